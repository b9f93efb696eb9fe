// tapbattle skeleton FILE.json [--atlas FILE] [--animation NAME] [--time S]
// [--skin NAME] [--png OUT] [--scale S] [--background COLOUR]: a skeleton
// export as the game's runtime poses it, without starting the game. Prints
// its bones, slots, skins, animations and the box of the pose as one JSON
// object; with --png it also draws the pose (on a transparent background
// unless one is given).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Commands.h"
#include "engine/Png.h"
#include "engine/SkeletonData.h"
#include "engine/SkeletonPose.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/SdlRenderer.h"

namespace {

constexpr const char* kName = "skeleton";

// What the command line asked for; the defaults here are the ones printHelp() states, so the two
// change together. An empty string means the option was not given. timeGiven is kept apart because
// --time 0 leaves the same value as no --time at all.
struct Options {
    std::string json, atlas, animation, skin, png;
    float time = 0, scale = 1;
    bool timeGiven = false;
    engine::Color4B background = engine::Color4B(0, 0, 0, 0);
};

// Exit statuses beyond 0 (done), 1 (unusable file or name, or no picture)
// and 2 (bad usage): the run finished and wrote what it was asked, but the
// result is not the whole rig, so scripts must not take it as a good one.
constexpr int kMissingRegions = 3;  // parts the atlas lacks were left out
constexpr int kNothingVisible = 4;  // the picture shows nothing but the background

void printHelp() {
    tb::cli::Help help;
    help.usage = {
        "tapbattle skeleton FILE.json [--atlas FILE] [--animation NAME] [--time SECONDS]\n"
        "                          [--skin NAME] [--png OUT] [--scale S] [--background COLOUR]"};
    help.about =
        "Poses a skeleton export as the game draws it and prints one JSON object: its skins,\n"
        "bones (with their world position in the pose), slots (with the attachment shown),\n"
        "animations with their durations, the box {x, y, width, height} of the pose in the\n"
        "skeleton's own units, the box its header states, the atlas regions it lacks, and\n"
        "what the file holds that the game does not draw.\n";
    help.tables.push_back(
        {"Options",
         {{"--atlas FILE", "the text atlas (default: FILE.atlas beside it, else for NAME-part.json NAME.atlas)"},
          {"--animation NAME", "pose that animation (default: the setup pose)"},
          {"--time SECONDS", "how far into the animation (default 0; held at its end)"},
          {"--skin NAME", "a named skin over the default one"},
          {"--png OUT", "also draw the pose, on --background or transparent (needs the atlas)"},
          {"--scale S", "pixels per skeleton unit in the picture (default 1)"},
          {"--background COLOUR",
           "the picture's background as RRGGBB or RRGGBBAA (default transparent; additive\n"
           "parts only show over a background)"}}});
    help.notes =
        "Exit status: 0 done; 1 a file or name that cannot be used, or a pose that cannot be drawn\n"
        "(coordinates that are not finite numbers, nothing to draw); 2 bad usage; 3 done, but\n"
        "attachments whose region the atlas lacks were left out (named on stderr); 4 done, but the\n"
        "picture shows nothing but its background (every part hidden or transparent).\n";
    tb::cli::printHelp(help, std::cout);
}

// Reads in binary so the bytes arrive unchanged. False means the file could not be opened; an
// empty file gives true with empty text.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Accepts only text that is a number to its last character: for "1.5s" three of four characters
// are used, so it is refused. Text without a number, or one out of range, makes stof() throw, and
// "inf" and "nan" fail the finite test. out may have been changed even when the result is false.
bool parseNumber(const std::string& text, float& out) {
    try {
        size_t used = 0;
        out = std::stof(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// RRGGBB or RRGGBBAA, with or without a leading '#'.
bool parseColour(std::string text, engine::Color4B& out) {
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    if (text.size() != 6 && text.size() != 8) return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    // Takes the two hex digits at position i; stoul() cannot throw since each character was
    // checked above. "ff8000" gives 255, 128, 0 and, having no fourth pair, an alpha of 255.
    auto byte = [&](size_t i) { return uint8_t(std::stoul(text.substr(i, 2), nullptr, 16)); };
    out = engine::Color4B(byte(0), byte(2), byte(4), text.size() == 8 ? byte(6) : 255);
    return true;
}

// The atlas beside FILE.json: FILE.atlas, else for a rig exported into
// several files (NAME-ess.json, NAME-pro.json) the NAME.atlas they share.
std::string defaultAtlas(const std::string& json) {
    const std::filesystem::path p(json);
    std::string stem = p.stem().string();
    std::filesystem::path candidate = p.parent_path() / (stem + ".atlas");
    // Cuts the name at its last dash each time round, so the longest shared name wins: a-b-c.json
    // tries a-b-c.atlas, then a-b.atlas, then a.atlas. A dash at the very start ends the search,
    // since cutting there would leave no name.
    for (size_t dash;
         !std::filesystem::exists(candidate) && (dash = stem.rfind('-')) != std::string::npos && dash > 0;) {
        stem.erase(dash);
        const std::filesystem::path shorter = p.parent_path() / (stem + ".atlas");
        if (std::filesystem::exists(shorter)) return shorter.string();
    }
    // When nothing was found this is the path named after the JSON file itself, so the caller's
    // error message names the file a user would expect.
    return candidate.string();
}

// Three decimals for the JSON. A value such as -0.0004 rounds to negative zero, which equals 0 and
// is replaced by the positive one.
double r3(float v) {
    const double r = std::round(double(v) * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r;  // no "-0" in the output
}

nlohmann::ordered_json box(const engine::Rect& r) {
    return {{"x", r3(r.origin.x)}, {"y", r3(r.origin.y)}, {"width", r3(r.size.width)}, {"height", r3(r.size.height)}};
}

// Returns the exit status 1 so that a caller can report and leave in one statement.
int fail(const std::string& message) {
    std::cerr << "tapbattle skeleton: " << message << "\n";
    return 1;
}

// Draws the pose into an offscreen canvas and writes it to o.png. False comes with a message in
// error; visible is only meaningful when the result is true. The caller has already refused an
// empty box.
bool drawPng(const engine::SkeletonPose& pose, const Options& o, const engine::Rect& bounds, bool& visible,
             std::string& error) {
    // The picture covers the pose's box, whole pixels outwards.
    const float x0 = std::floor(bounds.getMinX() * o.scale), y0 = std::floor(bounds.getMinY() * o.scale);
    // With scale 1, a box from -10.3 to 20.2 starts at pixel -11 and ends at 21, so it is 32
    // pixels wide and no edge is cut off.
    const int w = int(std::ceil(bounds.getMaxX() * o.scale) - x0);
    const int h = int(std::ceil(bounds.getMaxY() * o.scale) - y0);
    auto canvas = engine::OffscreenCanvas::create(std::max(w, 1), std::max(h, 1), &error);
    if (!canvas) return false;
    engine::FrameInfo frame;
    frame.designSize = engine::Size(float(canvas->width()), float(canvas->height()));
    frame.frameSize = frame.designSize;
    frame.clearColor = o.background;
    // Scales first, then moves the corner of the picture to the origin: in the example above, x
    // -10.3 lands at 0.7, inside the first pixel.
    const engine::AffineTransform toWorld{o.scale, 0, 0, o.scale, -x0, -y0};
    engine::SdlRenderer* renderer = canvas->renderer();
    renderer->beginFrame(frame);
    // Full opacity and white leave the colours of the parts as they are.
    pose.draw(*renderer, toWorld, 255, engine::Color3B(255, 255, 255));
    renderer->endFrame();
    // A page that cannot be drawn would leave a blank picture that looks like
    // a pose with nothing in it: no picture is written and the run fails.
    const std::vector<std::string> unloaded = renderer->unloadedImages();
    if (!unloaded.empty()) {
        error = "cannot draw the atlas page " + unloaded.front();
        return false;
    }
    engine::Capture shot;
    if (!canvas->read(shot)) {
        error = "cannot read the picture";
        return false;
    }
    // A pixel shows when its alpha differs from the background's, or its
    // colour does where it is not fully transparent (the colour of a
    // transparent pixel, as additive parts leave it, is never seen).
    const engine::Color4B bg = o.background;
    visible = false;
    // Stops at the first pixel that shows. On the default background a pixel of alpha 0 does not
    // count whatever its colour, while one of alpha 1 does.
    for (size_t i = 0; i + 3 < shot.rgba.size() && !visible; i += 4) {
        const uint8_t* p = &shot.rgba[i];
        visible = p[3] != bg.a || (p[3] > 0 && (p[0] != bg.r || p[1] != bg.g || p[2] != bg.b));
    }
    std::string why;
    // The picture is written even when nothing in it is visible; runSkeleton() then reports that
    // through the exit status.
    if (!engine::writePng(o.png, shot.width, shot.height, shot.rgba, &why)) {
        error = "cannot write " + why;
        return false;
    }
    return true;
}

// Reads the options, loads the skeleton and its atlas, poses it, gathers the JSON, draws the
// picture if asked and prints last. Because of that order, a failure on the way leaves standard
// output empty, and a script never gets half a result.
int runSkeleton(const std::vector<std::string>& args) {
    // Help is recognised only as the first argument; further along it is an unknown option.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        printHelp();
        return 0;
    }
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // see it again. A missing or empty value is refused, but one starting with '-' is taken,
        // which lets "--time -1" reach its own range check and message.
        auto value = [&](std::string& into) {
            if (!hasValue || args[i + 1].empty()) return false;
            into = args[++i];
            return true;
        };
        if (a == "--atlas") {
            if (!value(o.atlas)) return tb::cli::usageError(kName, "--atlas needs a FILE");
        } else if (a == "--animation") {
            if (!value(o.animation)) return tb::cli::usageError(kName, "--animation needs a NAME");
        } else if (a == "--skin") {
            if (!value(o.skin)) return tb::cli::usageError(kName, "--skin needs a NAME");
        } else if (a == "--png") {
            if (!value(o.png)) return tb::cli::usageError(kName, "--png needs a file OUT");
        } else if (a == "--time") {
            std::string v;
            // The order matters: value() fills v, parseNumber() fills o.time, and only then can
            // the range be tested.
            if (!value(v) || !parseNumber(v, o.time) || o.time < 0)
                return tb::cli::usageError(kName, "--time needs a number of seconds, 0 or more");
            o.timeGiven = true;
        } else if (a == "--background") {
            std::string v;
            if (!value(v) || !parseColour(v, o.background))
                return tb::cli::usageError(kName, "--background needs a colour RRGGBB or RRGGBBAA");
        } else if (a == "--scale") {
            std::string v;
            // The picture's sides grow with the scale, so it is bounded above, and zero would
            // leave no picture at all.
            if (!value(v) || !parseNumber(v, o.scale) || o.scale <= 0 || o.scale > 16)
                return tb::cli::usageError(kName, "--scale needs a number above 0 and at most 16");
        } else if (!a.empty() && a[0] == '-') {
            return tb::cli::usageError(kName, "unknown option " + a);
        } else if (o.json.empty()) {
            o.json = a;
        } else {
            return tb::cli::usageError(kName, "expects one skeleton FILE.json");
        }
    }
    if (o.json.empty()) return tb::cli::usageError(kName, "expects a skeleton FILE.json");
    // The setup pose does not change with time, so a time without an animation is refused rather
    // than ignored.
    if (o.timeGiven && o.animation.empty()) return tb::cli::usageError(kName, "--time goes with --animation");

    std::string text, error;
    if (!readFile(o.json, text)) return fail("cannot read " + o.json);
    engine::SkeletonData data;
    if (!engine::parseSkeletonJson(text, 1, data, error)) return fail(o.json + ": " + error);
    // Remembered before the default is filled in, because afterwards o.atlas no longer tells
    // whether the user named it.
    const bool atlasGiven = !o.atlas.empty();
    if (!atlasGiven) o.atlas = defaultAtlas(o.json);
    std::string atlasText;
    // Failing to read the atlas is an error only if it was named or a picture is wanted. Otherwise
    // the pose is still printed, without a check for missing regions.
    const bool atlasRead = readFile(o.atlas, atlasText);
    if (atlasRead) {
        // Made absolute first: a bare "hero.atlas" has an empty parent path, and adding the slash
        // to that would point at the root folder.
        std::string folder = std::filesystem::absolute(o.atlas).parent_path().string() + "/";
        if (!engine::parseAtlas(atlasText, folder, data.atlas, error)) return fail(o.atlas + ": " + error);
    } else if (atlasGiven || !o.png.empty()) {
        return fail("cannot read the atlas " + o.atlas);
    }

    // Built only after the atlas has been parsed into data, which the pose works from and which
    // must outlive it.
    engine::SkeletonPose pose(data);
    if (!o.skin.empty() && !pose.setSkin(o.skin)) {
        std::string names;
        // Joins the names with commas, so a mistyped skin is answered with the ones the file has.
        for (const auto& s : data.skins) names += (names.empty() ? "" : ", ") + s.name;
        return fail("no skin \"" + o.skin + "\" (it has: " + names + ")");
    }
    const engine::AnimationData* animation = nullptr;
    if (!o.animation.empty()) {
        auto it = data.animations.find(o.animation);
        if (it == data.animations.end()) {
            std::string names;
            for (const auto& [name, a] : data.animations) names += (names.empty() ? "" : ", ") + name;
            return fail("no animation \"" + o.animation + "\" (it has: " + (names.empty() ? "none" : names) + ")");
        }
        animation = &it->second;
        // Skin first, then the animation, then the world transforms: the checks, the box, the bone
        // positions and the drawing below all read the result of updateWorldTransform().
        pose.apply(*animation, o.time);
    }
    pose.updateWorldTransform();
    // A bone thrown to infinity (or a curve that overflows) has no picture:
    // the box would be meaningless and the PNG a single pixel.
    if (!pose.isFinite()) {
        // Looks for the first bone with a bad value in its transform so the message can name it.
        // If the bones are all finite, the fault lies in the vertices and the general message
        // follows.
        for (size_t i = 0; i < data.bones.size(); ++i) {
            const auto& w = pose.bones()[i].world;
            if (!std::isfinite(w.tx) || !std::isfinite(w.ty) || !std::isfinite(w.a) || !std::isfinite(w.b) ||
                !std::isfinite(w.c) || !std::isfinite(w.d))
                return fail("the pose puts bone " + data.bones[i].name + " at coordinates that are not finite numbers");
        }
        return fail("the pose has vertices at coordinates that are not finite numbers");
    }
    const engine::Rect bounds = pose.bounds();
    std::vector<std::string> missing;
    if (atlasRead) {
        // A trial drawing that produces no picture; it is run for the list of regions the atlas
        // lacks, so they are known without --png too. With no atlas read, the list stays empty and
        // is printed that way.
        engine::NullRenderer none;
        pose.draw(none, engine::AffineTransform::IDENTITY, 255, engine::Color3B(255, 255, 255), &missing);
    }

    using ojson = nlohmann::ordered_json;
    ojson out = ojson::object();
    out["file"] = o.json;
    // The header's version and the format it was read as.
    out["version"] = data.version.empty() ? ojson(nullptr) : ojson(data.version);
    out["format"] = data.formatMajor >= 4 ? "4.x" : "3.x";
    out["skin"] = pose.skinName();
    out["skins"] = ojson::array();
    for (const auto& s : data.skins) out["skins"].push_back(s.name);
    out["animation"] = animation ? ojson(animation->name) : ojson(nullptr);
    // Reports the time actually held: 4 seconds into an animation of 1.5 seconds is printed as
    // 1.5. Without an animation it is 0.
    out["time"] = animation ? r3(std::min(o.time, animation->duration)) : 0.0;
    out["bones"] = ojson::array();
    for (size_t i = 0; i < data.bones.size(); ++i) {
        const auto& b = data.bones[i];
        const auto& world = pose.bones()[i].world;
        // A negative parent index marks a bone without a parent and becomes null. The same index i
        // fits both the data's bones and the pose's.
        out["bones"].push_back({{"name", b.name},
                                {"parent", b.parent >= 0 ? ojson(data.bones[size_t(b.parent)].name) : ojson(nullptr)},
                                {"worldX", r3(world.tx)},
                                {"worldY", r3(world.ty)}});
    }
    out["slots"] = ojson::array();
    std::map<std::string, std::string> shown;
    // Maps a slot's name to the attachment the pose shows in it; a slot that is not in the map
    // shows nothing and gets null below.
    for (const auto& r : pose.regions()) shown[r.slot] = r.attachment;
    // The slots are listed in the pose's drawing order, which need not be their order in
    // data.slots.
    for (int si : pose.drawOrder()) {
        const auto& s = data.slots[size_t(si)];
        auto it = shown.find(s.name);
        out["slots"].push_back({{"name", s.name},
                                {"bone", data.bones[size_t(s.bone)].name},
                                {"attachment", it == shown.end() ? ojson(nullptr) : ojson(it->second)}});
    }
    out["animations"] = ojson::array();
    for (const auto& [name, a] : data.animations)
        out["animations"].push_back({{"name", name}, {"duration", r3(a.duration)}});
    out["bounds"] = box(bounds);
    out["header"] = data.hasHeaderBounds ? box(data.headerBounds) : ojson(nullptr);
    out["unsupported"] = data.unsupported;
    out["missingRegions"] = missing;

    // Starts as true so that a run without --png cannot end with the status for an invisible
    // picture.
    bool visible = true;
    if (!o.png.empty()) {
        // Without this test the canvas would be widened to at least one pixel, and an empty pose
        // would come out as a tiny picture instead of an error.
        if (bounds.size.width <= 0 || bounds.size.height <= 0) return fail("the pose shows nothing to draw");
        if (!drawPng(pose, o, bounds, visible, error)) return fail(error);
        out["png"] = o.png;
    }
    // Compact form on a single line. The warnings that follow go to stderr, so standard output
    // stays pure JSON.
    std::cout << out.dump() << "\n";
    for (const auto& region : missing)
        std::cerr << "tapbattle skeleton: the atlas has no region \"" << region << "\"; its parts are left out\n";
    // Missing regions outrank an invisible picture: when both apply the status is 3, and the
    // message about visibility is not printed.
    if (!missing.empty()) return kMissingRegions;
    if (!visible) {
        std::cerr << "tapbattle skeleton: nothing in the picture is visible (every part hidden or transparent)\n";
        return kNothingVisible;
    }
    return 0;
}

}  // namespace

// The way into this command from outside, as everything above sits in an unnamed namespace. kName
// repeats the name for the usage errors, so the two change together.
TB_COMMAND("skeleton", "a skeleton export posed as the game draws it: its parts, box and a PNG", runSkeleton);
