/*
 * Plays a script of commands against the game and tells through the return value and stderr
 * whether it passed. The parent process, in runScript, reads and checks the script, handles repeat
 * blocks, restart and quit itself, and sends the other commands as JSON lines over a pipe to a
 * forked child that holds the engine. The child answers each with one ok or fail line, so the two
 * sides run in lockstep. A restart kills the child and forks another that starts at the clock last
 * reported, with the same data folder. Checks work on a JSON dump of scene, settings and audio.
 */
#include "engine/ScriptDriver.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/ProgressTimer.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/ScriptHooks.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

namespace engine {

using nlohmann::json;

// The length of one simulated frame. Script durations are turned into whole numbers of these, so
// half a second is 30 frames however fast the machine is.
static constexpr double kFrame = 1.0 / 60.0;
// Enough for hours of taps; a typo of a few extra digits is refused instead of running for days.
static constexpr long long kMaxRepeat = 1000000;

// ---------------------------------------------------------------- the dump

static double round2(double v) { return std::round(v * 100.0) / 100.0; }

// Fills out for one node and recurses into its visible children; the caller decides about the node
// itself. Name, tag and opacity are written only when they differ from their defaults, so a path
// to one of them can be missing on a valid node.
static void dumpNode(Node* node, json& out) {
    out["kind"] = node->getKind();
    if (!node->getName().empty()) out["name"] = node->getName();
    if (node->getTag() != Node::INVALID_TAG) out["tag"] = node->getTag();
    // A position is in the parent's coordinates, so the parent does the conversion. A node without
    // a parent keeps its position unchanged.
    Vec2 world = node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    out["x"] = round2(world.x);
    out["y"] = round2(world.y);
    Rect box = node->getWorldBoundingBox();
    // A skeleton is measured by its current pose, in its own space, hence the transform to world
    // space. centreOf measures it the same way, so that taps agree with the dump.
    if (auto* skel = dynamic_cast<SkeletonAnimation*>(node)) {
        box = node->getNodeToWorldTransform().applyToRect(skel->getPoseBounds());
        if (TrackEntry* e = skel->getCurrent(0)) out["animation"] = e->animationName;
    }
    out["w"] = round2(box.size.width);
    out["h"] = round2(box.size.height);
    if (auto* label = dynamic_cast<Label*>(node)) out["text"] = label->getString();
    if (auto* sprite = dynamic_cast<Sprite*>(node)) out["image"] = sprite->getTextureFile();
    if (auto* item = dynamic_cast<MenuItem*>(node)) out["enabled"] = item->isEnabled();
    if (auto* bar = dynamic_cast<ProgressTimer*>(node)) out["percentage"] = round2(bar->getPercentage());
    if (node->getOpacity() != 255) out["opacity"] = node->getOpacity();
    json kids = json::array();
    for (Node* c : node->getChildren()) {
        // Hidden children take no slot: children[1] in a path is the second visible child, and its
        // index shifts when an earlier sibling is hidden.
        if (!c->isVisible()) continue;
        json k;
        dumpNode(c, k);
        kids.push_back(std::move(k));
    }
    // A leaf has no "children" key at all, so a path into it finds nothing instead of an empty
    // array.
    if (!kids.empty()) out["children"] = std::move(kids);
}

// During a fade the running scene is the transition itself. Dumps and taps both go through here,
// so they work on the same tree.
static Scene* shownScene() {
    Scene* s = Director::getInstance()->getRunningScene();
    if (auto* fade = dynamic_cast<TransitionFade*>(s)) return fade->getShownScene();
    return s;
}

json dumpScene() {
    Scene* s = shownScene();
    // Becomes a JSON null, so "scene" is still present in the state when nothing is running.
    if (!s) return nullptr;
    json out;
    dumpNode(s, out);
    return out;
}

static json dumpSettings() {
    json out = json::object();
    for (const auto& e : UserDefault::getInstance()->entries()) {
        switch (e.type) {
            case UserDefault::Type::Integer:
                out[e.key] = e.integer;
                break;
            case UserDefault::Type::Boolean:
                out[e.key] = e.boolean;
                break;
            case UserDefault::Type::Float:
                // JSON has no infinity or NaN, so such a setting is written as null.
                out[e.key] = std::isfinite(e.number) ? json(e.number) : json(nullptr);
                break;
            case UserDefault::Type::Text:
                out[e.key] = e.text;
                break;
        }
    }
    return out;
}

static json dumpAudio() {
    json out = json::object();
    AudioEngine* a = AudioEngine::getInstance();
    out["musicPlaying"] = a->isBackgroundMusicPlaying();
    out["musicVolume"] = round2(a->getBackgroundMusicVolume());
    out["effectsVolume"] = round2(a->getEffectsVolume());
    // These keys exist only when the audio engine is the recorder; with another engine a path to
    // them finds nothing.
    if (auto* rec = dynamic_cast<AudioRecorder*>(a)) {
        out["music"] = rec->currentMusic();
        json effects = json::array();
        const auto& ev = rec->events();
        // The window is the last 200 events of whatever kind, not the last 200 effects: with 250
        // events it starts at index 50. The size test keeps the unsigned subtraction from wrapping
        // when there are fewer.
        for (size_t i = ev.size() > 200 ? ev.size() - 200 : 0; i < ev.size(); ++i)
            if (ev[i].op == "playEffect") effects.push_back(ev[i].file);
        out["effects"] = effects;
        out["looping"] = rec->loopingEffects();
    }
    return out;
}

json dumpState() {
    json out = json::object();
    out["frame"] = Director::getInstance()->getTotalFrames();
    out["time"] = round2(Clock::getInstance()->now());
    out["animating"] = Director::getInstance()->isAnimating();
    out["scene"] = dumpScene();
    out["settings"] = dumpSettings();
    out["audio"] = dumpAudio();
    // Registered sections come last, so one that uses a built-in key such as "audio" replaces that
    // part.
    for (auto& [name, fn] : ScriptHooks::dumpSections())
        if (fn) out[name] = fn();
    return out;
}

// Searches depth first, testing the node before its children, and returns the first match. The
// pointer leads into the given JSON and is valid only as long as that document lives unchanged.
static const json* findNamed(const json& node, const std::string& name) {
    if (!node.is_object()) return nullptr;
    auto it = node.find("name");
    if (it != node.end() && it->is_string() && it->get<std::string>() == name) return &node;
    auto kids = node.find("children");
    if (kids != node.end() && kids->is_array())
        for (const auto& k : *kids)
            if (const json* f = findNamed(k, name)) return f;
    return nullptr;
}

// Follows a path such as scene.children[0].text: the key "scene", the key "children" (ended by the
// bracket), index 0, then the key "text". Returns null as soon as a step doesn't fit, and root
// itself for an empty path. The result points into root, which must outlive it.
const json* lookupPath(const json& root, const std::string& path) {
    const json* cur = &root;
    size_t i = 0;
    if (path.rfind("find(", 0) == 0) {
        size_t close = path.find(')');
        if (close == std::string::npos) return nullptr;
        auto scene = root.find("scene");
        if (scene == root.end()) return nullptr;
        // find(ROW/NAME): NAME inside the first node named ROW.
        const std::string names = path.substr(5, close - 5);
        cur = &*scene;
        // For "row/buy" the first round searches "row" (slash at 3), the second "buy" from 4.
        // There min turns the missing slash into the length 7, so from becomes 8 and the loop
        // ends. Each search starts at the node just found and includes it.
        for (size_t from = 0; cur && from <= names.size();) {
            const size_t slash = std::min(names.find('/', from), names.size());
            cur = findNamed(*cur, names.substr(from, slash - from));
            from = slash + 1;
        }
        if (!cur) return nullptr;
        // The rest of the path goes on from the node found, as in find(row/buy).text.
        i = close + 1;
        if (i < path.size() && path[i] == '.') ++i;
    }
    while (i < path.size() && cur) {
        if (path[i] == '[') {
            size_t close = path.find(']', i);
            if (close == std::string::npos || !cur->is_array()) return nullptr;
            std::string num = path.substr(i + 1, close - i - 1);
            char* end = nullptr;
            long idx = std::strtol(num.c_str(), &end, 10);
            // The end test refuses text after the digits, as in [1x]. An empty, negative or too
            // large index also makes the path lead nowhere.
            if (num.empty() || *end || idx < 0 || size_t(idx) >= cur->size()) return nullptr;
            cur = &(*cur)[size_t(idx)];
            i = close + 1;
        } else {
            // A key runs up to the next dot or bracket, so a setting whose own key contains one of
            // these can't be reached by a path.
            size_t stop = path.find_first_of(".[", i);
            std::string key = path.substr(i, stop == std::string::npos ? std::string::npos : stop - i);
            if (!cur->is_object()) return nullptr;
            auto it = cur->find(key);
            if (it == cur->end()) return nullptr;
            cur = &*it;
            i = stop == std::string::npos ? path.size() : stop;
        }
        if (i < path.size() && path[i] == '.') ++i;
    }
    return cur;
}

// ---------------------------------------------------------------- parsing

namespace {

// One command of the script. The number is the line in the file, not the index in the vector,
// since blank and comment lines are dropped.
struct Line {
    int number = 0;
    std::string command;
    std::vector<std::string> args;  // words; for tap-text and expect see rest
    std::string rest;               // the text after the command (trimmed)
};

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The whole string must be a finite number. strtod also accepts "inf" and "nan" and returns
// infinity on overflow; isfinite refuses those. out may be written even when the result is false.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// The limit of seven characters keeps stoll far from overflow, which would throw. A value such as
// 9999999 passes that test and is then refused by kMaxRepeat.
bool parseCount(const std::string& s, long long& out) {
    if (s.empty() || s.size() > 7 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoll(s);
    return out <= kMaxRepeat;
}

// Text in double quotes is read as a JSON string, so escapes such as \n work. If it isn't valid
// JSON, just the outer quotes are removed; text without quotes comes back unchanged.
std::string unquote(const std::string& s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') {
        json j = json::parse(s, nullptr, false);
        if (j.is_string()) return j.get<std::string>();
        return s.substr(1, s.size() - 2);
    }
    return s;
}

// Checks the arguments of a built-in command; "" when fine.
std::string checkLine(const Line& l) {
    // Gives a message for a wrong count or a word that is no number, and "" otherwise. Callers
    // return on a message before they index args, so the positions they read exist.
    auto needNumbers = [&](size_t count, const char* usage) -> std::string {
        if (l.args.size() != count) return std::string("usage: ") + usage;
        for (const auto& a : l.args) {
            double v;
            std::string s = a;
            if (!s.empty() && s[0] == '+') s = s.substr(1);
            if (!parseNumber(s, v)) return "'" + a + "' is not a number (usage: " + usage + ")";
        }
        return "";
    };
    const std::string& c = l.command;
    if (c == "advance" || c == "background") {
        std::string e = needNumbers(1, c == "advance" ? "advance SECONDS" : "background SECONDS");
        if (!e.empty()) return e;
        double v;
        parseNumber(l.args[0], v);
        // For advance the upper limit amounts to 600 million frames.
        if (v < 0 || v > 1e7) return "SECONDS must be between 0 and 10000000";
        return "";
    }
    if (c == "wall") {
        std::string e = needNumbers(1, "wall +SECONDS | wall -SECONDS | wall EPOCH");
        if (!e.empty()) return e;
        double v;
        std::string s = l.args[0][0] == '+' ? l.args[0].substr(1) : l.args[0];
        parseNumber(s, v);
        // The sign picks the meaning: "wall +100" and "wall -100" move the clock, "wall 100" sets
        // it to epoch second 100. runCommand makes the same distinction and must stay in step with
        // this.
        const bool relative = l.args[0][0] == '+' || l.args[0][0] == '-';
        // Bounded as advance is: a clock moved by 1e300 seconds wraps the
        // 64-bit stamps the game writes from it.
        if (relative && std::fabs(v) > 1e10) return "SECONDS must be between -10000000000 and +10000000000";
        if (!relative && (v < 0 || v > 253402300799.0)) return "EPOCH must be between 0 and 253402300799 (9999-12-31)";
        return "";
    }
    if (c == "restart" || c == "quit" || c == "dump" || c == "end")
        return l.args.empty() ? "" : c + " takes no arguments";
    if (c == "repeat") {
        long long n = 0;
        if (l.args.size() != 1 || !parseCount(l.args[0], n))
            return "usage: repeat N (a whole number from 0 to 1000000)";
        return "";
    }
    if (c == "tap") return needNumbers(2, "tap X Y");
    if (c == "drag") {
        std::string e = needNumbers(5, "drag X1 Y1 X2 Y2 SECONDS");
        if (!e.empty()) return e;
        double v;
        parseNumber(l.args[4], v);
        if (v < 0 || v > 3600) return "SECONDS must be between 0 and 3600";
        return "";
    }
    if (c == "tap-node") return l.args.size() == 1 ? "" : "usage: tap-node NAME";
    if (c == "tap-text") return l.rest.empty() ? "usage: tap-text TEXT" : "";
    if (c == "expect") return l.args.size() >= 2 ? "" : "usage: expect JSON-PATH VALUE";
    // Hook commands are looked up after the built-in ones, so a built-in name wins. Their
    // arguments aren't checked before the run; the hook sees them when it is called.
    if (ScriptHooks::findCommand(c)) return "";
    return "unknown command '" + c + "'";
}

bool readScript(const std::string& file, std::vector<Line>& lines, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file;
        return false;
    }
    std::string raw;
    int n = 0;
    while (std::getline(in, raw)) {
        ++n;
        std::string t = trim(raw);
        // A # counts only as the first character: later in a line it belongs to the arguments. The
        // line has been counted by now, so the numbers match the file.
        if (t.empty() || t[0] == '#') continue;
        Line l;
        l.number = n;
        size_t sp = t.find_first_of(" \t");
        l.command = t.substr(0, sp);
        // Keeps the spacing inside the text, which the split into words below loses. tap-text and
        // the value of expect depend on it.
        l.rest = sp == std::string::npos ? "" : trim(t.substr(sp));
        std::stringstream words(l.rest);
        std::string w;
        while (words >> w) l.args.push_back(w);
        lines.push_back(std::move(l));
    }
    return true;
}

// Pairs every `repeat` with its `end` (blocks nest): jump[i] is the index of
// the partner line, -1 for other lines. "" when the blocks are well formed.
std::string matchBlocks(const std::vector<Line>& lines, std::vector<long>& jump, int& badLine) {
    // The stack holds the repeats still open, so an end closes the innermost one. For repeat,
    // repeat, tap, end, end the result is 4, 3, -1, 1, 0.
    jump.assign(lines.size(), -1);
    std::vector<size_t> open;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].command == "repeat") {
            open.push_back(i);
        } else if (lines[i].command == "end") {
            if (open.empty()) {
                badLine = lines[i].number;
                return "end without a repeat";
            }
            jump[i] = long(open.back());
            jump[open.back()] = long(i);
            open.pop_back();
        }
    }
    if (!open.empty()) {
        // Names the innermost block left open.
        badLine = lines[open.back()].number;
        return "repeat without its end";
    }
    return "";
}

// Rounds to whole seconds before choosing the format, so 59.6 becomes "1m 00s" and not "60s"; 3725
// gives "1h 02m 05s". Negative input counts as 0.
std::string durationText(double seconds) {
    long long s = std::llround(std::max(0.0, seconds));
    char buf[64];
    if (s >= 3600) std::snprintf(buf, sizeof buf, "%lldh %02lldm %02llds", s / 3600, s / 60 % 60, s % 60);
    else if (s >= 60) std::snprintf(buf, sizeof buf, "%lldm %02llds", s / 60, s % 60);
    else std::snprintf(buf, sizeof buf, "%llds", s);
    return buf;
}

// ---------------------------------------------------------------- one life (the child)

class EmptyApp : public Application {
public:
    // Used when no application is registered: an empty scene gives the commands something to run
    // on.
    bool applicationDidFinishLaunching() override {
        Director::getInstance()->runWithScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override { Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { Director::getInstance()->startAnimation(); }
};

// What one child process keeps between commands. A restart forks a new process, so touch ids and
// the frame count begin again.
struct Life {
    Application* app = nullptr;
    int nextTouchId = 1;
    long long framesRun = 0;  // reported with every answer: the play time of this life

    // The clock moves after the main loop, so code in a frame sees the time at which that frame
    // starts, and the first frame sees the starting time itself.
    void frame() {
        Director::getInstance()->mainLoop(float(kFrame));
        Clock::getInstance()->advance(kFrame);
        ++framesRun;
    }

    void frames(double seconds) {
        // Rounds to the nearest frame: 0.5 seconds give 30, while 0.008 seconds give 0 and nothing
        // runs.
        long long n = std::llround(seconds / kFrame);
        for (long long i = 0; i < n; ++i) frame();
    }

    // No frame passes between press and release or afterwards. Whatever the game does in its
    // updates in response needs a later advance.
    void tap(const Vec2& p) {
        EventDispatcher* d = Director::getInstance()->getEventDispatcher();
        int id = nextTouchId++;
        d->dispatchTouchBegan(id, p);
        d->dispatchTouchEnded(id, p);
    }

    void drag(const Vec2& a, const Vec2& b, double seconds) {
        EventDispatcher* d = Director::getInstance()->getEventDispatcher();
        int id = nextTouchId++;
        d->dispatchTouchBegan(id, a);
        // At least one step, so a drag of 0 seconds still moves to b and takes one frame. For 0.05
        // seconds there are 3 steps, at 1/3, 2/3 and the full way.
        long long n = std::max(1LL, std::llround(seconds / kFrame));
        for (long long i = 1; i <= n; ++i) {
            float k = float(i) / float(n);
            d->dispatchTouchMoved(id, a + (b - a) * k);
            frame();
        }
        d->dispatchTouchEnded(id, b);
    }
};

// Walks visible nodes in drawing order.
void walkVisible(Node* n, const std::function<void(Node*)>& fn) {
    // A hidden node hides its whole subtree. Children with a negative z order come before the
    // node, the others after it; the first loop stops at the first non-negative one, so the
    // children must be sorted by z order. Callers that keep the last match thereby get the one
    // drawn on top.
    if (!n->isVisible()) return;
    const auto& kids = n->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) walkVisible(kids[i], fn);
    fn(n);
    for (; i < kids.size(); ++i) walkVisible(kids[i], fn);
}

Vec2 centreOf(Node* n) {
    Rect box = n->getWorldBoundingBox();
    if (auto* skel = dynamic_cast<SkeletonAnimation*>(n))
        box = n->getNodeToWorldTransform().applyToRect(skel->getPoseBounds());
    // A node with no extent in either direction has no box to aim at, so its own position in world
    // space is used.
    if (box.size.width <= 0 && box.size.height <= 0)
        return n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
    return Vec2(box.getMidX(), box.getMidY());
}

// Reduces runs of white space to one space and drops them at both ends: " Buy\n  now " becomes
// "Buy now". A space is written only when another character follows, so none is left at the end.
std::string collapse(const std::string& s) {
    std::string out;
    bool space = false;
    for (char c : s) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            space = true;
            continue;
        }
        if (space && !out.empty()) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// Returns the last match of the walk, the label drawn on top, or null. The collapsed comparison
// lets one line of script text match a label broken over several lines. root itself is included.
Label* visibleLabelShowing(Node* root, const std::string& text) {
    Label* found = nullptr;
    walkVisible(root, [&](Node* n) {
        if (auto* l = dynamic_cast<Label*>(n))
            if (l->getString() == text || collapse(l->getString()) == collapse(text)) found = l;
    });
    return found;
}

bool sameValue(const json& got, const json& want, const std::string& wantText) {
    if (got.is_number() && want.is_number()) {
        double a = got.get<double>(), b = want.get<double>();
        // The tolerance is 1e-6 up to a magnitude of 1 and grows with the wanted value beyond
        // that: for 2000000 it is about 2 either way.
        return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b));
    }
    if (got == want) return true;
    // a dumped text compared with a bare word or number
    if (got.is_string()) return got.get<std::string>() == wantText;
    return false;
}

// Runs in the child. Status 0 is success, 1 a failed check or a target that wasn't found, 2 an
// unknown command; runScript passes the difference on in its return value. The arguments are
// indexed without tests because checkLine has accepted them in the parent.
ScriptCommandResult runCommand(Life& life, const std::string& command, const std::vector<std::string>& args,
                               const std::string& rest) {
    Clock* clock = Clock::getInstance();
    auto num = [](const std::string& s) {
        double v = 0;
        parseNumber(!s.empty() && s[0] == '+' ? s.substr(1) : s, v);
        return v;
    };
    if (command == "advance") {
        life.frames(num(args[0]));
    } else if (command == "wall") {
        const std::string& a = args[0];
        // Moves the clock alone: no frame runs, so timers driven by frames don't progress.
        if (a[0] == '+' || a[0] == '-') clock->advance(num(a));
        else clock->set(num(a));
    } else if (command == "background") {
        // The order matters: open touches are cancelled first, and the clock moves between the two
        // callbacks, so that the game finds the time gone when it returns to the foreground. No
        // frames run meanwhile.
        Director::getInstance()->getEventDispatcher()->cancelAllTouches();
        life.app->applicationDidEnterBackground();
        clock->advance(num(args[0]));
        life.app->applicationWillEnterForeground();
    } else if (command == "dump") {
        // One line per dump. The replace handler substitutes bytes that are not valid UTF-8, where
        // the default would throw.
        std::cout << dumpState().dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
    } else if (command == "tap") {
        life.tap(Vec2(float(num(args[0])), float(num(args[1]))));
    } else if (command == "drag") {
        life.drag(Vec2(float(num(args[0])), float(num(args[1]))), Vec2(float(num(args[2])), float(num(args[3]))),
                  num(args[4]));
    } else if (command == "tap-node") {
        // "ROW/NAME": the node named NAME inside the visible node named ROW
        // (a button of one table row among rows that all have one).
        Node* found = shownScene();
        const std::string& path = args[0];
        for (size_t from = 0; found && from <= path.size();) {
            const size_t slash = std::min(path.find('/', from), path.size());
            const std::string part = path.substr(from, slash - from);
            Node* inside = nullptr;
            // The last match wins, so among nodes of the same name the one drawn on top is taken.
            // find() in a path takes the first match instead, and the two can pick different
            // nodes.
            walkVisible(found, [&](Node* n) {
                if (n->getName() == part) inside = n;
            });
            found = inside;
            from = slash + 1;
        }
        if (!found) return {1, "no visible node named '" + args[0] + "'"};
        life.tap(centreOf(found));
    } else if (command == "tap-text") {
        std::string text = unquote(rest);
        Scene* s = shownScene();
        if (!s) return {1, "no scene is running"};
        EventDispatcher* d = Director::getInstance()->getEventDispatcher();
        Node* button = nullptr;
        walkVisible(s, [&](Node* n) {
            // A menu item counts as a button, and so does a node with listeners and some width. A
            // listener on a node without width doesn't make it one.
            bool tappable = dynamic_cast<MenuItem*>(n) || (d->hasListenersForNode(n) && n->getContentSize().width > 0);
            if (tappable && visibleLabelShowing(n, text)) button = n;
        });
        if (!button) {
            // With no button found, the label itself is the target: the touch goes to its centre,
            // for whatever listens at that point.
            if (Label* l = visibleLabelShowing(s, text)) button = l;
        }
        if (!button) return {1, "no visible button shows \"" + text + "\""};
        life.tap(centreOf(button));
    } else if (command == "expect") {
        // Each check takes a fresh dump, so it compares the rounded values: an x of 10.123 is seen
        // as 10.12.
        json state = dumpState();
        std::string path = args[0];
        // Takes the value from the untouched text after the path and not from args, so that spaces
        // inside it survive.
        std::string wantText = trim(rest.substr(rest.find(path) + path.size()));
        // A value that is JSON keeps its type, so 3 is a number and true a boolean. Anything else,
        // such as Buy now, is taken as plain text.
        json want = json::parse(wantText, nullptr, false);
        if (want.is_discarded()) want = wantText;
        const json* got = lookupPath(state, path);
        // A path that leads nowhere fails even when null is wanted; a null that is present in the
        // dump matches.
        if (!got || !sameValue(*got, want, unquote(wantText)))
            return {1, "expected " + path + " = " + wantText + ", got " +
                           (got ? got->dump(-1, ' ', false, json::error_handler_t::replace) : std::string("nothing"))};
    } else if (const ScriptHooks::CommandFn* fn = ScriptHooks::findCommand(command)) {
        return (*fn)(args);
    } else {
        return {2, "unknown command '" + command + "'"};
    }
    return {0, ""};
}

// An answer is exactly one line. A line break inside a message would leave its tail to be read as
// the answer to the next command.
std::string escapeLine(const std::string& s) {
    std::string out;
    for (char c : s) out += (c == '\n' || c == '\r') ? ' ' : c;
    return out;
}

// Serves one life: sets up the engine, answers once for the launch, then once per command until
// quit, the end of the input or an unreadable message. Answers have a pipe of their own, which
// leaves stdout to the dumps. It leaves through _exit and doesn't return into the parent's code.
[[noreturn]] void childMain(const ScriptOptions& opt, int life, double clockStart, int cmdFd, int replyFd) {
    FILE* in = fdopen(cmdFd, "r");
    FILE* out = fdopen(replyFd, "w");
    // A clean engine, whatever the parent process held.
    Director::reset();
    UserDefault::destroyInstance();
    // Set before the application is created, so that its launch code already works with this
    // folder.
    if (!opt.dataDir.empty()) FileUtils::getInstance()->setWritablePath(withTrailingSlash(opt.dataDir));
    ScriptHooks::setScriptFile(opt.file);
    Clock::getInstance()->useVirtualTime(clockStart);
    // Each life has its own sequence, yet a run can be repeated: with seed 7 the lives get 7, 8, 9
    // and so on.
    Random::getInstance()->seed(opt.seed + uint32_t(life));
    GLView* view = GLView::create("tapbattle");
    view->setFrameSize(float(opt.width), float(opt.height));
    view->setDesignResolutionSize(float(opt.width), float(opt.height), ResolutionPolicy::NO_BORDER);
    Director::getInstance()->setOpenGLView(view);
    Life state;
    state.app = Application::createRegistered();
    if (!state.app) state.app = new EmptyApp();
    state.app->initGLContextAttrs();
    if (!state.app->applicationDidFinishLaunching()) {
        std::fprintf(out, "fail 1 the game did not launch\n");
        // _exit doesn't flush stdio buffers, so the answer would be lost without this.
        std::fflush(out);
        std::cout.flush();
        _exit(1);
    }
    // Let the first scene settle (a scene replaced during launch takes over here).
    std::fprintf(out, "ok %.6f 0\n", Clock::getInstance()->now());
    std::fflush(out);
    char* buf = nullptr;
    size_t cap = 0;
    // Also ends when the parent closes its end of the pipe. getline reuses buf and enlarges it as
    // needed.
    while (getline(&buf, &cap, in) > 0) {
        json msg = json::parse(buf, nullptr, false);
        if (msg.is_discarded() || !msg.is_object()) break;
        std::string command = msg.value("command", "");
        if (command == "quit") break;
        std::vector<std::string> args = msg.value("args", std::vector<std::string>{});
        std::string rest = msg.value("rest", "");
        ScriptCommandResult r = runCommand(state, command, args, rest);
        std::cout.flush();
        errno = 0;
        // A dump that didn't reach stdout turns a successful command into a failure; a command
        // that had already failed keeps its own message. errno is cleared first, so the reason
        // given belongs to this flush.
        if ((std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout) && r.status == 0)
            r = {1, std::string("the output could not be written to stdout") +
                        (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string())};
        // The clock sent here is where the next life starts after a restart.
        if (r.status == 0) std::fprintf(out, "ok %.6f %lld\n", Clock::getInstance()->now(), state.framesRun);
        else std::fprintf(out, "fail %d %s\n", r.status, escapeLine(r.message).c_str());
        // Without the flush the parent would wait for the answer while this side waits for the
        // next command.
        std::fflush(out);
    }
    std::cout.flush();
    std::fflush(stdout);
    // As on a phone, there is no shutdown step: whatever matters is on disk already.
    _exit(0);
}

// The parent's end of one life. A pid of -1 means there is no process, or that it has already been
// waited for.
struct Child {
    pid_t pid = -1;
    FILE* cmd = nullptr;
    FILE* reply = nullptr;
};

bool startChild(const ScriptOptions& opt, int life, double clock, Child& c) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0) return false;
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return false;
    }
    // Output still buffered at the fork would exist in both processes and could be written twice.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    const pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // A harness that kills the driver alone (a timeout) must not leave the
        // game running on the data folder: the child dies with its parent. The
        // parent may have died before the request was made, hence the check.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(1);
        // Each side closes the ends it doesn't use. If the child kept this write end, it would not
        // see the end of its input when the parent goes away.
        close(toChild[1]);
        close(fromChild[0]);
        childMain(opt, life, clock, toChild[0], fromChild[1]);
    }
    // Without closing the child's write end here, readReply would not get an end of file when the
    // child dies, and would block.
    close(toChild[0]);
    close(fromChild[1]);
    c.pid = pid;
    c.cmd = fdopen(toChild[1], "w");
    c.reply = fdopen(fromChild[0], "r");
    return true;
}

// Kills, then waits, so no zombie remains. With a pid of -1 only the streams are closed, since the
// system may have given the number to another process. The reset at the end makes a second call do
// nothing.
void killChild(Child& c) {
    if (c.pid > 0) {
        kill(c.pid, SIGKILL);
        waitpid(c.pid, nullptr, 0);
    }
    if (c.cmd) fclose(c.cmd);
    if (c.reply) fclose(c.reply);
    c = Child();
}

// Waits for the child's "ok CLOCK FRAMES" / "fail STATUS MESSAGE" line
// (FRAMES: the frames its life has run so far).
// Returns false when the child died; `why` then says how.
bool readReply(Child& c, int& status, std::string& message, double& clock, long long& frames, std::string& why) {
    char* buf = nullptr;
    size_t cap = 0;
    // Blocks until a whole line or the end of the pipe arrives; there is no time limit.
    ssize_t n = getline(&buf, &cap, c.reply);
    if (n <= 0) {
        free(buf);
        int ws = 0;
        if (c.pid > 0 && waitpid(c.pid, &ws, 0) == c.pid) {
            if (WIFSIGNALED(ws)) why = std::string("the game crashed (") + strsignal(WTERMSIG(ws)) + ")";
            else why = "the game exited with status " + std::to_string(WEXITSTATUS(ws));
            // The process has been waited for, so killChild must not signal this number any more.
            c.pid = -1;
        } else {
            why = "the game stopped answering";
        }
        return false;
    }
    std::string line(buf, size_t(n));
    free(buf);
    line = trim(line);
    if (line.rfind("ok ", 0) == 0) {
        status = 0;
        char* end = nullptr;
        // For "ok 1700000000.000000 42" strtod stops at the space after the clock, and strtoll
        // reads 42 from there. A fail line leaves clock and frames at their last values.
        clock = std::strtod(line.c_str() + 3, &end);
        frames = std::strtoll(end, nullptr, 10);
        return true;
    }
    if (line.rfind("fail ", 0) == 0) {
        char* end = nullptr;
        status = int(std::strtol(line.c_str() + 5, &end, 10));
        message = trim(end ? end : "");
        return true;
    }
    why = "the game answered nonsense: " + line;
    return false;
}

}  // namespace

// Returns 0 when the script passed, 2 when it can't be read or has a bad line or unknown command,
// and 1 for other failures: a check, a launch, a crash. The script is checked before a process is
// started, and the first failure ends the run.
int runScript(const ScriptOptions& options) {
    std::vector<Line> lines;
    std::string error;
    if (!readScript(options.file, lines, error)) {
        std::cerr << "tapbattle script: " << error << "\n";
        return 2;
    }
    // Check the whole script first: a typo on line 90 should not cost a long run.
    for (const auto& l : lines) {
        std::string e = checkLine(l);
        if (!e.empty()) {
            std::cerr << options.file << ":" << l.number << ": " << e << "\n";
            return 2;
        }
    }
    std::vector<long> jump;
    int badLine = 0;
    if (std::string e = matchBlocks(lines, jump, badLine); !e.empty()) {
        std::cerr << options.file << ":" << badLine << ": " << e << "\n";
        return 2;
    }
    ScriptOptions opt = options;
    // Without a named folder a script plays a fresh game: never the player's
    // own save unless asked to by --data-dir.
    ThrowawayFolder throwaway;
    // The folder object lives until this function ends, so the lives of one run share the folder
    // and a restart finds what was saved.
    if (opt.dataDir.empty()) {
        if (!throwaway.make("tapbattle-script-", error)) {
            std::cerr << "tapbattle script: " << error << "\n";
            return 1;
        }
        opt.dataDir = throwaway.path();
    }
    // A start time of 0 or less means now, cut to a whole second.
    const double clockStart = opt.startTime > 0 ? opt.startTime : std::floor(Clock::systemNow());
    double clock = clockStart;
    int life = 0;
    Child child;
    int status = 0;
    std::string message, why;
    // Play time: the frames of the lives before this one, and of this one.
    long long framesBefore = 0, lifeFrames = 0;
    // Starts a life and takes its first answer. clock goes in as the starting time and comes back
    // as the child's own. On failure after the fork the child is already gone, so the later
    // killChild has nothing left to do.
    auto launch = [&](int lineNo) -> int {
        if (!startChild(opt, life, clock, child)) {
            std::cerr << "tapbattle script: could not start the game: " << std::strerror(errno) << "\n";
            return 1;
        }
        if (!readReply(child, status, message, clock, lifeFrames, why)) {
            std::cerr << opt.file << ":" << lineNo << ": " << why << " while launching\n";
            killChild(child);
            return 1;
        }
        if (status != 0) {
            std::cerr << opt.file << ":" << lineNo << ": " << message << "\n";
            killChild(child);
            return 1;
        }
        return 0;
    };
    // A child that dies mid-command must not take the driver with it.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction oldPipe {};
    // Must come before the first launch: the child inherits the setting through fork, so a closed
    // stdout shows up there as a write error that it can report, instead of ending it by a signal.
    sigaction(SIGPIPE, &ignore, &oldPipe);
    long long commandsRun = 0, checksPassed = 0;
    // The open repeat blocks: the line of each `repeat` and the rounds left.
    std::vector<std::pair<size_t, long long>> loops;
    // An empty script still launches the game once. A failed launch is reported at the first
    // command's line, or at 0.
    int result = launch(lines.empty() ? 0 : lines.front().number);
    for (size_t i = 0; result == 0 && i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.command == "quit") break;
        if (l.command == "repeat") {
            long long n = 0;
            parseCount(l.args[0], n);
            // Lands on the end line, and the loop's own ++i moves past it, so the block's end is
            // not executed.
            if (n == 0) i = size_t(jump[i]);  // skip the block
            else loops.emplace_back(i, n);
            continue;
        }
        if (l.command == "end") {
            // Going back to the repeat line followed by ++i reaches the first line of the body, so
            // the repeat isn't entered anew. With "repeat 3" the count goes 3, 2, 1, 0 and the
            // body runs three times. matchBlocks has made sure that loops isn't empty here.
            if (--loops.back().second > 0) i = loops.back().first;
            else loops.pop_back();
            continue;
        }
        ++commandsRun;
        if (l.command == "restart") {
            // Saved before the launch, whose answer overwrites lifeFrames with the new life's 0.
            framesBefore += lifeFrames;
            lifeFrames = 0;
            killChild(child);  // SIGKILL: nothing unsaved survives
            ++life;
            result = launch(l.number);
            continue;
        }
        // The dump escapes line breaks, so a command is one line on the pipe, as the child's
        // getline expects.
        json msg = {{"command", l.command}, {"args", l.args}, {"rest", l.rest}};
        std::string text = msg.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
        if (std::fputs(text.c_str(), child.cmd) < 0 || std::fflush(child.cmd) != 0) {
            // Called for its side effect: it waits for the dead child and puts the cause into why.
            readReply(child, status, message, clock, lifeFrames, why);
            std::cerr << opt.file << ":" << l.number << ": " << (why.empty() ? "the game stopped" : why) << "\n";
            result = 1;
            break;
        }
        if (!readReply(child, status, message, clock, lifeFrames, why)) {
            std::cerr << opt.file << ":" << l.number << ": " << why << "\n";
            result = 1;
            break;
        }
        if (status == 2) {
            std::cerr << opt.file << ":" << l.number << ": " << message << "\n";
            result = 2;
        } else if (status != 0) {
            std::cerr << opt.file << ":" << l.number << ": " << message << "\n";
            result = 1;
        } else if (l.command == "expect") {
            ++checksPassed;
        }
    }
    // The child sends no answer to quit, so its exit is awaited instead. After a failure this step
    // is skipped and killChild ends the process.
    if (child.pid > 0 && result == 0) {
        // Ask the child to stop on its own, so its output is complete.
        std::fputs("{\"command\":\"quit\"}\n", child.cmd);
        std::fflush(child.cmd);
        int ws = 0;
        waitpid(child.pid, &ws, 0);
        child.pid = -1;
    }
    killChild(child);
    sigaction(SIGPIPE, &oldPipe, nullptr);
    if (result == 0) {
        // On stderr, so that stdout keeps only what the script dumped.
        // The game time is what the frames played; the wall clock may have
        // been moved apart from them (wall, background), either way.
        const double played = double(framesBefore + lifeFrames) * kFrame;
        const double moved = clock - clockStart;
        std::string wall;
        // Mentioned only when the two differ in whole seconds. After "advance 60" and "background
        // 3600" the game time is 1m 00s, and the wall clock is said to have moved 1h 01m 00s.
        if (std::llround(moved) != std::llround(played))
            wall = ", the wall clock moved " + std::string(moved < 0 ? "back " : "") + durationText(std::fabs(moved));
        std::cerr << opt.file << ": passed: " << commandsRun << (commandsRun == 1 ? " command, " : " commands, ")
                  << checksPassed << (checksPassed == 1 ? " check, " : " checks, ") << durationText(played)
                  << " of game time" << wall << (throwaway.path().empty() ? "" : " (in a throwaway data folder)")
                  << "\n";
    }
    return result;
}

}  // namespace engine
