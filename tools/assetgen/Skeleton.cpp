/*
 * Builds a Spine skeleton from a JSON rig: a packed texture page, its atlas text and the skeleton
 * document. buildSkeleton draws and packs the parts, checks and writes bones and slots, then has
 * motion generate keyframes for each animation. The set of bone names gathered on the way decides
 * which timelines are made, so one motion serves rigs with different bones. Region names tie the
 * atlas to the skin, and the finished document is parsed once by the engine to measure its
 * bounding box.
 */
#include "Skeleton.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "engine/SkeletonData.h"
#include "engine/SkeletonPose.h"

namespace assetgen {

using nlohmann::json;
using ordered = nlohmann::ordered_json;

// Each successfully built rig has an animation under every one of these names, spelled exactly as
// here. The list is built on first use and the returned reference stays valid.
const std::vector<std::string>& codeAnimationNames() {
    static const std::vector<std::string> names = {"idle",    "walk",  "move",    "eat",       "prep",     "attack",
                                                   "defence", "power", "skill",   "anim",      "work",     "run",
                                                   "hit",     "death", "attack2", "animation", "standing", "runing"};
    return names;
}

namespace {

// Collects the timelines of one animation, keyed by bone or slot name and then by timeline kind.
// Setting the same kind twice for one bone replaces the first.
struct Anim {
    std::set<std::string> bones, slots;
    ordered bonesJ = ordered::object(), slotsJ = ordered::object();
};

// Timeline helpers: keys are (time, value...) and the last key may be stepped.
void rotate(Anim& a, const std::set<std::string>& have, const std::string& bone,
            std::vector<std::pair<float, float>> keys) {
    // A rig without this bone simply goes without the timeline, so motion can address bones that
    // many rigs lack.
    if (!have.count(bone)) return;
    ordered arr = ordered::array();
    for (auto& [t, ang] : keys) arr.push_back({{"time", t}, {"angle", ang}});
    a.bonesJ[bone]["rotate"] = arr;
}
void translate(Anim& a, const std::set<std::string>& have, const std::string& bone,
               std::vector<std::array<float, 3>> keys) {
    if (!have.count(bone)) return;
    ordered arr = ordered::array();
    for (auto& k : keys) arr.push_back({{"time", k[0]}, {"x", k[1]}, {"y", k[2]}});
    a.bonesJ[bone]["translate"] = arr;
}
void scale(Anim& a, const std::set<std::string>& have, const std::string& bone,
           std::vector<std::array<float, 3>> keys) {
    if (!have.count(bone)) return;
    ordered arr = ordered::array();
    for (auto& k : keys) arr.push_back({{"time", k[0]}, {"x", k[1]}, {"y", k[2]}});
    a.bonesJ[bone]["scale"] = arr;
}
// Colours are RRGGBBAA hex. With stepped set, every key holds its colour until the next one
// instead of blending. Unlike the bone helpers this does no name check, so callers pass names
// taken from the slot list.
void color(Anim& a, const std::string& slot, std::vector<std::pair<float, std::string>> keys, bool stepped) {
    ordered arr = ordered::array();
    for (auto& [t, c] : keys) {
        ordered k = {{"time", t}, {"color", c}};
        if (stepped) k["curve"] = "stepped";
        arr.push_back(k);
    }
    a.slotsJ[slot]["color"] = arr;
}

// Rounds to three decimals, so a third of a second is written as 0.333.
float r2(float v) { return std::round(v * 1000.0f) / 1000.0f; }

// One animation from a motion name. T is the length in seconds, v a variant
// number (attack1..attack10 differ), amp a strength.
ordered motion(const std::string& kind, float T, int v, float amp, const std::set<std::string>& bones,
               const std::vector<std::string>& slots, const std::map<std::string, std::string>& alts) {
    Anim a;
    auto& B = bones;
    // Keeps the keys apart in time even when a rig asks for a zero or negative length.
    T = std::max(0.1f, T);
    if (kind == "breathe") {
        // The first and last keys are equal here, so the pose joins up when the animation loops.
        scale(a, B, "body", {{0, 1, 1}, {r2(T / 2), 1 + 0.02f * amp, 1 + 0.05f * amp}, {T, 1, 1}});
        translate(a, B, "head", {{0, 0, 0}, {r2(T / 2), 0, 4 * amp}, {T, 0, 0}});
        rotate(a, B, "armR", {{0, 0}, {r2(T / 2), -6 * amp}, {T, 0}});
        rotate(a, B, "armL", {{0, 0}, {r2(T / 2), 6 * amp}, {T, 0}});
        rotate(a, B, "weapon", {{0, 0}, {r2(T / 2), 4 * amp}, {T, 0}});
        rotate(a, B, "fx", {{0, 0}, {T, 360}});
    } else if (kind == "squash") {
        scale(a, B, "body", {{0, 1, 1}, {r2(T / 2), 1 + 0.06f * amp, 1 - 0.06f * amp}, {T, 1, 1}});
        translate(a, B, "head", {{0, 0, 0}, {r2(T / 2), 0, -6 * amp}, {T, 0, 0}});
        rotate(a, B, "armL", {{0, 0}, {r2(T / 2), 10 * amp}, {T, 0}});
        rotate(a, B, "armR", {{0, 0}, {r2(T / 2), -10 * amp}, {T, 0}});
    } else if (kind == "run") {
        // The limbs swing once per cycle while the body bounces twice, at q and 3q. For T = 0.8
        // the peaks fall at 0.2 and 0.6. The constant body angle is a forward lean.
        float q = T / 4;
        rotate(a, B, "legL", {{0, 30}, {r2(2 * q), -30}, {T, 30}});
        rotate(a, B, "legR", {{0, -30}, {r2(2 * q), 30}, {T, -30}});
        rotate(a, B, "armL", {{0, -35}, {r2(2 * q), 35}, {T, -35}});
        rotate(a, B, "armR", {{0, 35}, {r2(2 * q), -35}, {T, 35}});
        translate(a, B, "body",
                  {{0, 0, 0}, {r2(q), 0, 10 * amp}, {r2(2 * q), 0, 0}, {r2(3 * q), 0, 10 * amp}, {T, 0, 0}});
        rotate(a, B, "body", {{0, -8}, {T, -8}});
    } else if (kind == "hop") {
        translate(a, B, "root", {{0, 0, 0}, {r2(T / 2), 0, 30 * amp}, {T, 0, 0}});
        scale(a, B, "body", {{0, 1.08f, 0.92f}, {r2(T / 2), 0.95f, 1.05f}, {T, 1.08f, 0.92f}});
    } else if (kind == "swing") {
        // Wind up, strike, recover; the variant picks the stroke.
        float w = r2(T * 0.3f), s = r2(T * 0.55f);
        // The variant chooses the stroke and also lengthens the lunge: v = 4 gives style 1, the
        // thrust, and a lunge of 41.
        int style = v % 3;
        float lunge = 25 + 4 * float(v);
        if (style == 0) {  // overhead chop
            rotate(a, B, "armR", {{0, 0}, {w, 70 + 2 * float(v)}, {s, -80}, {T, 0}});
            rotate(a, B, "weapon", {{0, 0}, {w, 20}, {s, -25}, {T, 0}});
        } else if (style == 1) {  // thrust
            rotate(a, B, "armR", {{0, 0}, {w, 15}, {s, -60}, {T, 0}});
            translate(a, B, "armR", {{0, 0, 0}, {w, -20, 0}, {s, 30, 0}, {T, 0, 0}});
        } else {  // spinning slash
            rotate(a, B, "armR", {{0, 0}, {w, 40}, {s, -120}, {T, 0}});
            rotate(a, B, "body", {{0, 0}, {w, 8}, {s, -12}, {T, 0}});
        }
        translate(a, B, "root", {{0, 0, 0}, {w, -10, 0}, {s, lunge, 6}, {T, 0, 0}});
        rotate(a, B, "armL", {{0, 0}, {s, 25}, {T, 0}});
        rotate(a, B, "head", {{0, 0}, {s, -6}, {T, 0}});
        // The effect stays small until the wind-up ends at w, grows to full size at the strike s,
        // then shrinks. Its colour is opaque at w and fades from there to T.
        scale(a, B, "fx", {{0, 0.2f, 0.2f}, {w, 0.2f, 0.2f}, {s, 1.2f, 1.2f}, {T, 0.2f, 0.2f}});
        for (const auto& sl : slots)
            if (sl == "fx") color(a, sl, {{0, "ffffff00"}, {w, "ffffffff"}, {T, "ffffff00"}}, false);
    } else if (kind == "flinch") {
        float k = r2(T * 0.3f);
        translate(a, B, "root", {{0, 0, 0}, {k, -28 * amp, 4}, {T, 0, 0}});
        rotate(a, B, "body", {{0, 0}, {k, 10 * amp}, {T, 0}});
        rotate(a, B, "head", {{0, 0}, {k, 12 * amp}, {T, 0}});
        scale(a, B, "body", {{0, 1, 1}, {k, 0.92f, 1.06f}, {T, 1, 1}});
        // A hard red flash: stepped so it reads as a hit, not a fade.
        for (const auto& sl : slots)
            if (sl != "shadow" && sl != "fx")
                color(a, sl, {{0, "ff7a7aff"}, {k, "ffc0c0ff"}, {r2(T * 0.6f), "ffffffff"}}, true);
    } else if (kind == "die") {
        // The body falls by k = 0.45T and then only settles, while the root shrinks and every slot
        // fades to transparent at T.
        float k = r2(T * 0.45f);
        rotate(a, B, "body", {{0, 0}, {k, -80}, {T, -85}});
        translate(a, B, "root", {{0, 0, 0}, {r2(T * 0.2f), -10, 40}, {k, -40, -10}, {T, -45, -15}});
        scale(a, B, "root", {{0, 1, 1}, {k, 1, 0.9f}, {T, 0.7f, 0.5f}});
        for (const auto& sl : slots) color(a, sl, {{0, "ffffffff"}, {k, "ff9090ff"}, {T, "ffffff00"}}, false);
        // Slots with a "dead" part switch to it at a tenth of the length and never switch back.
        // The name must exist in the skin for that slot, which buildSkeleton ensures. The fade set
        // above stays, since it is a separate timeline.
        for (auto& [slot, alt] : alts)
            a.slotsJ[slot]["attachment"] = ordered::array({ordered{{"time", r2(T * 0.1f)}, {"name", alt}}});
    } else if (kind == "tap") {
        // A finger presses v times within the animation, the ring spreads each time.
        // The press moves the hand bone by (-10, -30): rigs rest the fingertip that
        // far up and right of the point it shows.
        int n = std::max(1, v);
        std::vector<std::array<float, 3>> tk, rk;
        std::vector<std::pair<float, std::string>> ck = {{0.0f, "ffffff00"}};
        rk.push_back({0.0f, 0.3f, 0.3f});
        for (int i = 0; i < n; ++i) {
            // Each press takes an equal share dt of T. With T = 1 and v = 2, the first press is
            // down from 0.2 to 0.275 and its ring spreads from 0.225 to 0.475; the second follows
            // 0.5 later. Between spreads the ring shrinks back while fading in.
            float t0 = T * float(i) / float(n), dt = T / float(n);
            tk.push_back({r2(t0), 0, 0});
            tk.push_back({r2(t0 + dt * 0.4f), -10, -30});
            tk.push_back({r2(t0 + dt * 0.55f), -10, -30});
            rk.push_back({r2(t0 + dt * 0.45f), 0.3f, 0.3f});
            rk.push_back({r2(t0 + dt * 0.95f), 1.3f, 1.3f});
            ck.push_back({r2(t0 + dt * 0.45f), "ffffffff"});
            ck.push_back({r2(t0 + dt * 0.95f), "ffffff00"});
        }
        tk.push_back({T, 0, 0});
        translate(a, B, "hand", tk);
        scale(a, B, "fx", rk);
        for (const auto& sl : slots)
            if (sl == "fx") color(a, sl, ck, false);
    } else if (kind == "burst") {
        rotate(a, B, "fx", {{0, 0}, {T, 200}});
        scale(a, B, "fx", {{0, 0.2f, 0.2f}, {r2(T * 0.4f), 1.2f * amp, 1.2f * amp}, {T, 1.5f * amp, 1.5f * amp}});
        rotate(a, B, "fx2", {{0, 0}, {T, -140}});
        scale(a, B, "fx2", {{0, 0.5f, 0.5f}, {r2(T * 0.5f), 1.0f * amp, 1.0f * amp}, {T, 0.3f, 0.3f}});
        translate(a, B, "body", {{0, 0, 0}, {r2(T * 0.5f), 0, 30}, {T, 0, 0}});
        for (const auto& sl : slots)
            color(a, sl, {{0, "ffffffff"}, {r2(T * 0.6f), "ffffffff"}, {T, "ffffff00"}}, false);
    } else if (kind == "spin") {
        // Scaling x through zero to -1 and back makes the body look like a flat card turning:
        // edge-on near the quarters and mirrored at half time.
        scale(a, B, "body",
              {{0, 1, 1}, {r2(T / 4), 0.1f, 1}, {r2(T / 2), -1, 1}, {r2(T * 0.75f), -0.1f, 1}, {T, 1, 1}});
        translate(a, B, "body", {{0, 0, 0}, {r2(T / 2), 0, 12}, {T, 0, 0}});
        rotate(a, B, "fx", {{0, 0}, {T, 90}});
    } else if (kind == "stir") {
        // The arm rocks to and fro in sixths of T, while the effect grows and rises up to 5q and
        // then shrinks and fades as it climbs on.
        float q = T / 6;
        rotate(a, B, "armR",
               {{0, 0}, {r2(q), -30}, {r2(2 * q), 20}, {r2(3 * q), -30}, {r2(4 * q), 20}, {r2(5 * q), -10}, {T, 0}});
        scale(a, B, "fx", {{0, 0.6f, 0.6f}, {r2(3 * q), 1.0f, 1.0f}, {r2(5 * q), 1.6f, 1.6f}, {T, 0.4f, 0.4f}});
        translate(a, B, "fx", {{0, 0, 0}, {r2(5 * q), 0, 60}, {T, 0, 90}});
        scale(a, B, "pot", {{0, 1, 1}, {r2(2 * q), 1.05f, 0.95f}, {r2(4 * q), 0.95f, 1.05f}, {T, 1, 1}});
        translate(a, B, "head", {{0, 0, 0}, {r2(3 * q), 0, 6}, {T, 0, 0}});
        for (const auto& sl : slots)
            if (sl == "fx") color(a, sl, {{0, "ffffff80"}, {r2(5 * q), "ffffffff"}, {T, "ffffff00"}}, false);
    } else {
        // "still": one key so the animation exists and lasts T.
        rotate(a, B, B.count("body") ? "body" : "root", {{0, 0}, {T, 0}});
    }
    // A key is left out when it has no timelines, so readers of the result must test for "bones"
    // and "slots" first.
    ordered out = ordered::object();
    if (!a.bonesJ.empty()) out["bones"] = a.bonesJ;
    if (!a.slotsJ.empty()) out["slots"] = a.slotsJ;
    return out;
}

// One drawn part with its top-left corner on the page; the corner is set later by the packing.
struct Region {
    std::string name;
    Canvas canvas;
    int x = 0, y = 0;
};

}  // namespace

// Returns false with ctx.error set when the rig is incomplete, names something undefined or yields
// a document the engine cannot parse. The page and atlas are filled before the bones are checked,
// so out may be partly written on failure. Animation names are appended to out.animations, so it
// should start empty.
bool buildSkeleton(const json& rig, const std::string& pageName, DrawContext& ctx, SkeletonFiles& out) {
    if (!rig.is_object() || !rig.contains("bones") || !rig.contains("slots") || !rig.contains("parts")) {
        ctx.error = "a rig needs bones, slots and parts";
        return false;
    }
    // "scale" enlarges the whole rig (parts are drawn at the larger size, so
    // the art stays sharp where the game shows the skeleton small).
    const float k = std::clamp(rig.value("scale", 1.0f), 0.1f, 8.0f);
    // Used for the canvas sizes and again for the attachment sizes, so both round alike: 33 at
    // scale 1.5 gives 50 in both places.
    auto px = [k](const json& v) { return int(std::lround(v.get<float>() * k)); };
    // Parts: each drawn on its own canvas, then packed in shelves.
    std::vector<Region> regions;
    for (auto& [name, part] : rig["parts"].items()) {
        int w = px(part["size"][0]), h = px(part["size"][1]);
        Region r{name, Canvas(w, h)};
        // A part's variables apply to that part alone. Their values are expanded with the saved
        // set, so they can refer to outer variables but not to each other.
        Vars saved = ctx.vars;
        if (part.contains("vars"))
            for (auto& [k, v] : part["vars"].items()) ctx.vars[k] = substitute(v.get<std::string>(), saved);
        drawLayers(r.canvas, part["layers"], ctx);
        ctx.vars = saved;
        regions.push_back(std::move(r));
    }
    // The page width is a power of two of at least 256 that holds the widest part with two pixels
    // of margin on each side. A widest part of 300 needs 304 and gets 512.
    int widest = 0;
    for (auto& r : regions) widest = std::max(widest, r.canvas.width());
    int pageW = 64;
    while (pageW < widest + 4 || pageW < 256) pageW *= 2;
    // Tall regions first gives tight shelves.
    std::vector<size_t> order(regions.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Only the indices are sorted, so regions keeps its own order for the atlas. Stability keeps
    // parts of equal height in that order, so the same rig gives the same layout.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return regions[a].canvas.height() > regions[b].canvas.height(); });
    int x = 2, y = 2, shelf = 0;
    for (size_t i : order) {
        Region& r = regions[i];
        // Starts a new shelf when the part and its right margin do not fit. On a 256 page, a
        // 150x80 part goes to (2, 2); a 120x60 one would end at 276 with its margin, so it goes to
        // (2, 84).
        if (x + r.canvas.width() + 2 > pageW) {
            x = 2;
            y += shelf + 2;
            shelf = 0;
        }
        r.x = x;
        r.y = y;
        x += r.canvas.width() + 2;
        shelf = std::max(shelf, r.canvas.height());
    }
    // The height counts the last shelf, which y does not include yet. In the example above 84 + 60
    // + 2 = 146 gives a page height of 256.
    int pageH = 64;
    while (pageH < y + shelf + 2) pageH *= 2;
    Canvas page(pageW, pageH);
    for (auto& r : regions) page.draw(r.canvas, r.x, r.y);
    out.pageW = pageW;
    out.pageH = pageH;
    out.page = page.rgba();

    // Atlas, in file order of the regions.
    std::string atlas = "\n" + pageName + "\nsize: " + std::to_string(pageW) + "," + std::to_string(pageH) +
                        "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    // Nothing is rotated or trimmed, so size and orig are equal and the offset is zero.
    for (auto& r : regions) {
        std::string w = std::to_string(r.canvas.width()), h = std::to_string(r.canvas.height());
        atlas += r.name + "\n  rotate: false\n  xy: " + std::to_string(r.x) + ", " + std::to_string(r.y) +
                 "\n  size: " + w + ", " + h + "\n  orig: " + w + ", " + h + "\n  offset: 0, 0\n  index: -1\n";
    }
    out.atlas = atlas;

    // Skeleton data.
    ordered doc = ordered::object();
    // The box of the setup pose is filled in once the bones and skin are known.
    doc["skeleton"] = {{"hash", pageName}, {"spine", "3.8.99"}, {"x", 0.0f},     {"y", 0.0f},
                       {"width", 0.0f},    {"height", 0.0f},    {"images", "./"}};
    std::set<std::string> boneNames;
    ordered bones = ordered::array();
    for (const json& b : rig["bones"]) {
        std::string name = b["name"].get<std::string>();
        ordered bj = {{"name", name}};
        if (b.contains("parent")) {
            std::string parent = b["parent"].get<std::string>();
            // Parents must come before their children in the list, because the Spine format
            // resolves a parent while reading the bone. The order also rules out cycles.
            if (!boneNames.count(parent)) {
                ctx.error = "bone \"" + name + "\" names parent \"" + parent + "\" before it is defined";
                return false;
            }
            bj["parent"] = parent;
        }
        // Only lengths grow with the rig scale; angles and scale factors are copied as they are.
        // Absent values are left out, so the format's defaults apply.
        for (const char* key : {"x", "y"})
            if (b.contains(key)) bj[key] = b[key].get<float>() * k;
        for (const char* key : {"rotation", "scaleX", "scaleY"})
            if (b.contains(key)) bj[key] = b[key];
        bones.push_back(bj);
        boneNames.insert(name);
    }
    doc["bones"] = bones;
    ordered slots = ordered::array();
    ordered skin = ordered::object();
    std::vector<std::string> slotNames;
    std::map<std::string, std::string> alts;
    // The order of the slots is the drawing order, back to front, so it is kept from the rig.
    for (const json& s : rig["slots"]) {
        std::string name = s["name"].get<std::string>(), bone = s["bone"].get<std::string>();
        // A slot without "part" shows the part that shares its name.
        std::string part = s.value("part", name);
        if (!boneNames.count(bone) || !rig["parts"].contains(part)) {
            ctx.error = "slot \"" + name + "\" needs bone \"" + bone + "\" and part \"" + part + "\"";
            return false;
        }
        slots.push_back(
            {{"name", name}, {"bone", bone}, {"color", s.value("color", "ffffffff")}, {"attachment", part}});
        // Places a part on the slot's bone. The alternative part uses the same offset and
        // rotation, so a swap changes the picture and its size but not its position.
        auto region = [&](const std::string& p) {
            const json& pj = rig["parts"][p];
            return ordered{{"x", s.value("x", 0.0f) * k},
                           {"y", s.value("y", 0.0f) * k},
                           {"rotation", s.value("rotation", 0.0f)},
                           {"width", px(pj["size"][0])},
                           {"height", px(pj["size"][1])}};
        };
        // The attachment is named after the part, which is also the region name in the atlas; the
        // runtime finds the picture by that name.
        skin[name][part] = region(part);
        if (s.contains("dead")) {
            // The alternative is only registered here, while the setup pose keeps showing the
            // normal part. motion makes the switch through alts.
            std::string alt = s["dead"].get<std::string>();
            if (!rig["parts"].contains(alt)) {
                ctx.error = "slot \"" + name + "\" names a missing part \"" + alt + "\"";
                return false;
            }
            skin[name][alt] = region(alt);
            alts[name] = alt;
        }
        slotNames.push_back(name);
    }
    doc["slots"] = slots;
    doc["skins"] = ordered::array({ordered{{"name", "default"}, {"attachments", skin}}});

    // Animations: the rig's own list, then every code name it lacks with the
    // rig's default motion.
    ordered anims = ordered::object();
    // value returns a temporary, and binding it to a const reference keeps it alive to the end of
    // the function, as the loops below need.
    const json& list = rig.value("animations", json::object());
    auto add = [&](const std::string& name, const json& m) {
        // Missing settings fall back to a still pose of one second, variant 0 and strength 1.
        ordered a = motion(m.value("motion", "still"), m.value("t", 1.0f), m.value("v", 0), m.value("amp", 1.0f),
                           boneNames, slotNames, alts);
        if (a.contains("bones"))
            for (auto& [bone, tl] : a["bones"].items())
                if (tl.contains("translate"))
                    for (auto& key : tl["translate"]) {
                        key["x"] = r2(key["x"].get<float>() * k);
                        key["y"] = r2(key["y"].get<float>() * k);
                    }
        anims[name] = a;
        out.animations.push_back(name);
    };
    for (auto& [name, m] : list.items()) add(name, m);
    json fallback = rig.value("default", json{{"motion", "breathe"}, {"t", 1.2}});
    // A name in the rig's own list wins, then an entry under "codes", then the default motion.
    // Names in "codes" that are not code names are not used.
    for (const auto& name : codeAnimationNames())
        if (!list.contains(name))
            add(name, rig.contains("codes") && rig["codes"].contains(name) ? rig["codes"][name] : fallback);
    doc["animations"] = anims;

    // The header holds the box of the setup pose, as the editor writes it:
    // measured by the runtime itself, so the two cannot disagree.
    engine::SkeletonData data;
    // The parse needs the finished bones, slots and skin, so it comes last. It reads the box as
    // zeros, and the measured values replace them below.
    if (!engine::parseSkeletonJson(doc.dump(), 1, data, ctx.error)) return false;
    const engine::Rect box = engine::SkeletonPose(data).bounds();
    // Hides the three-decimal function of the same name; the box is rounded to two decimals.
    auto r2 = [](float v) { return std::round(v * 100.0f) / 100.0f; };
    doc["skeleton"]["x"] = r2(box.origin.x);
    doc["skeleton"]["y"] = r2(box.origin.y);
    doc["skeleton"]["width"] = r2(box.size.width);
    doc["skeleton"]["height"] = r2(box.size.height);
    out.json = doc.dump(1);
    return true;
}

}  // namespace assetgen
