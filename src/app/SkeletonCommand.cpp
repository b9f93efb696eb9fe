// tapbattle skeleton FILE.json [--atlas FILE] [--animation NAME] [--time S]
// [--skin NAME] [--png OUT] [--scale S]: a skeleton export as the game's
// runtime poses it, without starting the game. Prints its bones, slots,
// skins, animations and the box of the pose as one JSON object; with --png it
// also draws the pose on a transparent background.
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

struct Options {
    std::string json, atlas, animation, skin, png;
    float time = 0, scale = 1;
    bool timeGiven = false;
};

void printHelp() {
    tb::cli::Help help;
    help.usage = {
        "tapbattle skeleton FILE.json [--atlas FILE] [--animation NAME] [--time SECONDS]\n"
        "                          [--skin NAME] [--png OUT] [--scale S]"};
    help.about =
        "Poses a skeleton export as the game draws it and prints one JSON object: its skins,\n"
        "bones (with their world position in the pose), slots (with the attachment shown),\n"
        "animations with their durations, the box {x, y, width, height} of the pose in the\n"
        "skeleton's own units, the box its header states, and what the file holds that the\n"
        "game does not draw.\n";
    help.tables.push_back({"Options",
                           {{"--atlas FILE", "the text atlas (default: FILE.json with .atlas in place of .json)"},
                            {"--animation NAME", "pose that animation (default: the setup pose)"},
                            {"--time SECONDS", "how far into the animation (default 0; held at its end)"},
                            {"--skin NAME", "a named skin over the default one"},
                            {"--png OUT", "also draw the pose on a transparent background (needs the atlas)"},
                            {"--scale S", "pixels per skeleton unit in the picture (default 1)"}}});
    help.notes = "Exit status: 0 done, 1 a file or name that cannot be used, 2 bad usage.\n";
    tb::cli::printHelp(help, std::cout);
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool parseNumber(const std::string& text, float& out) {
    try {
        size_t used = 0;
        out = std::stof(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

double r3(float v) {
    const double r = std::round(double(v) * 1000.0) / 1000.0;
    return r == 0 ? 0.0 : r;  // no "-0" in the output
}

nlohmann::ordered_json box(const engine::Rect& r) {
    return {{"x", r3(r.origin.x)}, {"y", r3(r.origin.y)}, {"width", r3(r.size.width)}, {"height", r3(r.size.height)}};
}

int fail(const std::string& message) {
    std::cerr << "tapbattle skeleton: " << message << "\n";
    return 1;
}

bool drawPng(const engine::SkeletonPose& pose, const Options& o, const engine::Rect& bounds, std::string& error) {
    // The picture covers the pose's box, whole pixels outwards.
    const float x0 = std::floor(bounds.getMinX() * o.scale), y0 = std::floor(bounds.getMinY() * o.scale);
    const int w = int(std::ceil(bounds.getMaxX() * o.scale) - x0);
    const int h = int(std::ceil(bounds.getMaxY() * o.scale) - y0);
    auto canvas = engine::OffscreenCanvas::create(std::max(w, 1), std::max(h, 1), &error);
    if (!canvas) return false;
    engine::FrameInfo frame;
    frame.designSize = engine::Size(float(canvas->width()), float(canvas->height()));
    frame.frameSize = frame.designSize;
    frame.clearColor = engine::Color4B(0, 0, 0, 0);
    const engine::AffineTransform toWorld{o.scale, 0, 0, o.scale, -x0, -y0};
    std::vector<std::string> missing;
    engine::SdlRenderer* renderer = canvas->renderer();
    renderer->beginFrame(frame);
    for (const auto& q : pose.quads(toWorld, 255, engine::Color3B(255, 255, 255), &missing)) renderer->drawQuad(q);
    renderer->endFrame();
    for (const auto& region : missing)
        std::cerr << "tapbattle skeleton: the atlas has no region \"" << region << "\"\n";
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
    std::string why;
    if (!engine::writePng(o.png, shot.width, shot.height, shot.rgba, &why)) {
        error = "cannot write " + why;
        return false;
    }
    return true;
}

int runSkeleton(const std::vector<std::string>& args) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        printHelp();
        return 0;
    }
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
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
            if (!value(v) || !parseNumber(v, o.time) || o.time < 0)
                return tb::cli::usageError(kName, "--time needs a number of seconds, 0 or more");
            o.timeGiven = true;
        } else if (a == "--scale") {
            std::string v;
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
    if (o.timeGiven && o.animation.empty()) return tb::cli::usageError(kName, "--time goes with --animation");

    std::string text, error;
    if (!readFile(o.json, text)) return fail("cannot read " + o.json);
    engine::SkeletonData data;
    if (!engine::parseSkeletonJson(text, 1, data, error)) return fail(o.json + ": " + error);
    const bool atlasGiven = !o.atlas.empty();
    if (!atlasGiven) {
        std::filesystem::path p(o.json);
        o.atlas = p.replace_extension(".atlas").string();
    }
    std::string atlasText;
    if (readFile(o.atlas, atlasText)) {
        std::string folder = std::filesystem::absolute(o.atlas).parent_path().string() + "/";
        if (!engine::parseAtlas(atlasText, folder, data.atlas, error)) return fail(o.atlas + ": " + error);
    } else if (atlasGiven || !o.png.empty()) {
        return fail("cannot read the atlas " + o.atlas);
    }

    engine::SkeletonPose pose(data);
    if (!o.skin.empty() && !pose.setSkin(o.skin)) {
        std::string names;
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
        pose.apply(*animation, o.time);
    }
    pose.updateWorldTransform();
    const engine::Rect bounds = pose.bounds();

    using ojson = nlohmann::ordered_json;
    ojson out = ojson::object();
    out["file"] = o.json;
    out["skin"] = pose.skinName();
    out["skins"] = ojson::array();
    for (const auto& s : data.skins) out["skins"].push_back(s.name);
    out["animation"] = animation ? ojson(animation->name) : ojson(nullptr);
    out["time"] = animation ? r3(std::min(o.time, animation->duration)) : 0.0;
    out["bones"] = ojson::array();
    for (size_t i = 0; i < data.bones.size(); ++i) {
        const auto& b = data.bones[i];
        const auto& world = pose.bones()[i].world;
        out["bones"].push_back({{"name", b.name},
                                {"parent", b.parent >= 0 ? ojson(data.bones[size_t(b.parent)].name) : ojson(nullptr)},
                                {"worldX", r3(world.tx)},
                                {"worldY", r3(world.ty)}});
    }
    out["slots"] = ojson::array();
    std::map<std::string, std::string> shown;
    for (const auto& r : pose.regions()) shown[r.slot] = r.attachment;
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

    if (!o.png.empty()) {
        if (bounds.size.width <= 0 || bounds.size.height <= 0) return fail("the pose shows nothing to draw");
        if (!drawPng(pose, o, bounds, error)) return fail(error);
        out["png"] = o.png;
    }
    std::cout << out.dump() << "\n";
    return 0;
}

}  // namespace

TB_COMMAND("skeleton", "a skeleton export posed as the game draws it: its parts, box and a PNG", runSkeleton);
