/*
 * Turns a skeleton's JSON and its text atlas into one shared, constant SkeletonData.
 * loadSkeletonData() looks in a cache, resolves both paths, runs the two parsers on the same new
 * object and hands it out only when both succeed. The JSON is read as bones, slots, skins, events,
 * then animations, because later sections refer to earlier ones by name and are stored by index.
 * Features that are not drawn are collected as text instead of failing the load. Curve::apply()
 * and the find methods serve readers of the finished data.
 */
#include "engine/SkeletonData.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/FileUtils.h"

namespace engine {

using nlohmann::json;

namespace {

// A missing key, a value of another type and a parent that is not an object all give the default,
// so callers need no checks of their own before reading an optional field.
float num(const json& j, const char* key, float def) {
    if (!j.is_object()) return def;
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : def;
}

std::string str(const json& j, const char* key, const std::string& def = "") {
    if (!j.is_object()) return def;
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : def;
}

// Reads RRGGBB or RRGGBBAA: "ff000080" gives 255, 0, 0 with alpha 128, and six digits give alpha
// 255. Any other length, the empty string included, gives the default.
Color4B parseColor(const std::string& hex, const Color4B& def) {
    if (hex.size() != 8 && hex.size() != 6) return def;
    // Checked beforehand because strtoul stops quietly at the first character that is not a digit
    // and would return a partial value.
    for (char c : hex)
        if (!std::isxdigit((unsigned char)c)) return def;
    auto byte = [&](size_t i) { return uint8_t(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)); };
    return Color4B(byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 255);
}

// Reads how the stretch after a key is eased. A key without "curve", or with a string other than
// "stepped", keeps the kind a new Curve has.
Curve parseCurve(const json& key) {
    Curve c;
    if (!key.is_object() || !key.contains("curve")) return c;
    const json& v = key["curve"];
    if (v.is_string()) {
        if (v.get<std::string>() == "stepped") c.kind = Curve::Stepped;
    } else if (v.is_number()) {
        // cx1 in "curve", then cy1, cx2, cy2 in "c2", "c3", "c4".
        c.kind = Curve::Bezier;
        c.cx1 = v.get<float>();
        // Control values left out fall back to 0, 1, 1, so a lone "curve": 0.25 means the control
        // points (0.25, 0) and (1, 1).
        c.cy1 = num(key, "c2", 0);
        c.cx2 = num(key, "c3", 1);
        c.cy2 = num(key, "c4", 1);
    } else if (v.is_array() && v.size() == 4 && v[0].is_number() && v[1].is_number() && v[2].is_number() &&
               v[3].is_number()) {
        // The older form: the four numbers in one array.
        c.kind = Curve::Bezier;
        c.cx1 = v[0].get<float>();
        c.cy1 = v[1].get<float>();
        c.cx2 = v[2].get<float>();
        c.cy2 = v[3].get<float>();
    }
    if (c.kind == Curve::Bezier) {
        // Time runs forward: control points outside 0..1 in time are held to it.
        c.cx1 = std::clamp(c.cx1, 0.0f, 1.0f);
        // cy1 and cy2 are not held, so the eased value may go below 0 or above 1 on the way.
        c.cx2 = std::clamp(c.cx2, 0.0f, 1.0f);
    }
    return c;
}

// Also strips the carriage return that getline leaves on files with CRLF line ends. A line of
// blanks alone becomes empty, which parseAtlas() takes as a separator.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Splits at commas: "12, 34" gives 12 and 34. Text that is no number counts as 0, so the size of
// the result says how many parts there were, not that they were numeric; callers pick by key
// first. An empty value gives an empty list.
std::vector<float> numbers(const std::string& v) {
    std::vector<float> out;
    std::stringstream ss(v);
    std::string part;
    while (std::getline(ss, part, ',')) out.push_back(std::strtof(trim(part).c_str(), nullptr));
    return out;
}

}  // namespace

// Maps the linear progress k to the eased progress. Stepped gives 0 for any k, even 1; the other
// kinds hold k to 0..1 first.
float Curve::apply(float k) const {
    if (kind == Stepped) return 0;
    k = std::clamp(k, 0.0f, 1.0f);
    if (kind == Linear) return k;
    // The curve's x grows with t (its time control points lie in 0..1): find
    // the t whose x is k by halving, then take the curve's y there.
    auto bez = [](float p1, float p2, float t) {
        // A cubic Bezier in one coordinate with its ends fixed at 0 and 1, so only the two middle
        // control values are passed.
        float u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    };
    float lo = 0, hi = 1;
    // Forty halvings shrink the interval to the limit of float precision, so no test for closeness
    // is needed and the cost is the same for each call.
    for (int i = 0; i < 40; ++i) {
        float mid = (lo + hi) / 2;
        if (bez(cx1, cx2, mid) < k) lo = mid;
        else hi = mid;
    }
    // With control points (0.5, 0) and (1, 1), a k of 0.6875 leads to t = 0.5, and the curve's y
    // there is 0.5.
    return bez(cy1, cy2, (lo + hi) / 2);
}

// Looks in this skin alone; falling back to the default skin is up to the caller. Null covers both
// a slot beyond the table and a name the slot does not have.
const RegionAttachmentData* SkinData::find(size_t slot, const std::string& name) const {
    if (slot >= attachments.size()) return nullptr;
    auto it = attachments[slot].find(name);
    return it == attachments[slot].end() ? nullptr : &it->second;
}

const SkinData* SkeletonData::findSkin(const std::string& name) const {
    for (const auto& s : skins)
        if (s.name == name) return &s;
    return nullptr;
}

// Reads the atlas line by line with two pieces of state: whether the next bare line names a page,
// and which region the attribute lines belong to. A blank line ends a page, the first bare line
// after it opens the next, and further bare lines open regions. The folder must end in a slash or
// be empty, as it is joined directly to the page name.
bool parseAtlas(const std::string& text, const std::string& folder, Atlas& out, std::string& error) {
    std::stringstream in(text);
    std::string raw;
    bool expectPage = true;
    AtlasRegion* region = nullptr;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty()) {
            expectPage = true;
            region = nullptr;
            continue;
        }
        size_t colon = line.find(':');
        if (colon == std::string::npos) {
            if (expectPage) {
                AtlasPage page;
                page.name = line;
                page.path = folder + line;
                out.pages.push_back(page);
                expectPage = false;
                region = nullptr;
            } else {
                if (out.pages.empty()) {
                    error = "line " + std::to_string(lineNo) + ": region before any page";
                    return false;
                }
                AtlasRegion r;
                r.name = line;
                r.page = int(out.pages.size()) - 1;
                // Points at the stored region, so the attribute lines that follow fill it in
                // place. A repeated name overwrites the earlier region as a whole.
                region = &(out.regions[line] = r);
            }
            continue;
        }
        if (out.pages.empty()) {
            error = "line " + std::to_string(lineNo) + ": attribute before any page";
            return false;
        }
        // An attribute right after a blank line belongs to the last page, and the next bare line
        // is then a region of that page instead of a new one.
        expectPage = false;
        std::string key = trim(line.substr(0, colon)), value = trim(line.substr(colon + 1));
        std::vector<float> v = numbers(value);
        if (!region) {
            // Attributes that come before the first region describe the page, so "size" here is
            // the page's size and not a region's.
            if (key == "size" && v.size() >= 2) out.pages.back().size = Size(v[0], v[1]);
            continue;  // format, filter, repeat, pma: nothing to do headless
        }
        // Both spellings of a quarter turn are accepted; any other value, "false" included, counts
        // as not rotated.
        if (key == "rotate") region->rotated = value == "true" || value == "90";
        else if (key == "xy" && v.size() >= 2) region->rect.origin = Vec2(v[0], v[1]);
        else if (key == "size" && v.size() >= 2) region->rect.size = Size(v[0], v[1]);
        else if (key == "bounds" && v.size() >= 4) {
            // One line that stands for "xy" and "size" together: x, y, width, height.
            region->rect = Rect(v[0], v[1], v[2], v[3]);
        } else if (key == "orig" && v.size() >= 2) region->original = Size(v[0], v[1]);
        else if (key == "offset" && v.size() >= 2) region->offset = Vec2(v[0], v[1]);
        else if (key == "offsets" && v.size() >= 4) {
            // One line that stands for "offset" and "orig" together: first the offset, then the
            // original size.
            region->offset = Vec2(v[0], v[1]);
            region->original = Size(v[2], v[3]);
        } else if (key == "index" && !v.empty()) region->index = int(v[0]);
    }
    // Done after the whole text is read, because the size may come on any line of a region. One
    // without an original size takes its packed size: 40 by 20 in the atlas gives an original of
    // 40 by 20.
    for (auto& kv : out.regions) {
        AtlasRegion& r = kv.second;
        if (r.original.width <= 0 || r.original.height <= 0) r.original = r.rect.size;
    }
    if (out.pages.empty()) {
        error = "no page";
        return false;
    }
    return true;
}

namespace {

// Unsupported features by kind, with the names of what uses them.
class Unsupported {
public:
    // A name is kept once per kind, so a feature used many times by the same item does not
    // lengthen the report.
    void add(const std::string& kind, const std::string& name) {
        auto& names = _byKind[kind];
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    // Gives one line per kind, such as "ik constraints: a, b", sorted by kind because the map is.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& [kind, names] : _byKind) {
            std::string line = kind;
            for (size_t i = 0; i < names.size(); ++i) line += (i ? ", " : ": ") + names[i];
            out.push_back(line);
        }
        return out;
    }

private:
    std::map<std::string, std::vector<std::string>> _byKind;
};

// An absent mode is normal. An unknown one is also treated as normal, but known turns false so
// that the caller can report it.
TransformMode parseTransformMode(const std::string& v, bool& known) {
    known = true;
    if (v.empty() || v == "normal") return TransformMode::Normal;
    if (v == "onlyTranslation") return TransformMode::OnlyTranslation;
    if (v == "noRotationOrReflection") return TransformMode::NoRotationOrReflection;
    if (v == "noScale") return TransformMode::NoScale;
    if (v == "noScaleOrReflection") return TransformMode::NoScaleOrReflection;
    known = false;
    return TransformMode::Normal;
}

// Reads attachments keyed by slot name and then by attachment name. The skin's table must already
// have one entry per slot, since it is indexed without a check. Slots the skeleton does not have
// are skipped.
void readSkinAttachments(const json& slots, const std::map<std::string, int>& slotIndex, float scale, SkinData& skin,
                         Unsupported& unsupported) {
    if (!slots.is_object()) return;
    for (auto it = slots.begin(); it != slots.end(); ++it) {
        auto si = slotIndex.find(it.key());
        if (si == slotIndex.end() || !it.value().is_object()) continue;
        for (auto at = it.value().begin(); at != it.value().end(); ++at) {
            const json& a = at.value();
            std::string type = str(a, "type", "region");
            if (type != "region") {
                unsupported.add(type + " attachments", at.key());
                continue;
            }
            RegionAttachmentData r;
            r.name = at.key();
            // The atlas region is named by "path", else by "name", else by the attachment's own
            // key.
            r.region = str(a, "path", str(a, "name", at.key()));
            r.x = num(a, "x", 0) * scale;
            r.y = num(a, "y", 0) * scale;
            r.rotation = num(a, "rotation", 0);
            r.scaleX = num(a, "scaleX", 1);
            r.scaleY = num(a, "scaleY", 1);
            // Scale is applied to positions and sizes but not to angles or scale factors. The
            // default of 32 is in file units, so at scale 0.5 it becomes 16.
            r.width = num(a, "width", 32) * scale;
            r.height = num(a, "height", 32) * scale;
            r.color = parseColor(str(a, "color"), Color4B::WHITE);
            // Stored under the key, not the region name, because several attachments may show the
            // same region.
            skin.attachments[size_t(si->second)][r.name] = r;
        }
    }
}

// The slot order a draw-order key gives: the listed slots moved by their
// offsets, the others in their setup order around them. False on a key that
// names slots out of order or moves two onto one place.
bool drawOrderOf(const json& offsets, const std::map<std::string, int>& slotIndex, size_t slotCount,
                 std::vector<int>& order) {
    // Take slots a, b, c, d and one key that moves a by 2. Slot 0 goes to place 2, the unchanged
    // ones are 1, 2, 3, and filling the free places gives 1, 2, 0, 3, that is b, c, a, d.
    order.assign(slotCount, -1);
    std::vector<int> unchanged;
    int original = 0;
    for (const auto& o : offsets) {
        auto si = slotIndex.find(str(o, "slot"));
        // The listed slots must come in rising setup order. A slot listed twice fails here too,
        // because original has already passed it.
        if (si == slotIndex.end() || si->second < original) return false;
        while (original < si->second) unchanged.push_back(original++);
        // The loop above has brought original up to the listed slot, so the offset counts from
        // that slot's setup place.
        const int to = original + int(num(o, "offset", 0));
        if (to < 0 || to >= int(slotCount) || order[size_t(to)] != -1) return false;
        order[size_t(to)] = original++;
    }
    while (original < int(slotCount)) unchanged.push_back(original++);
    // Free places are filled from the back with the last unchanged slot first, which keeps those
    // slots in their setup order.
    size_t next = unchanged.size();
    for (size_t i = slotCount; i-- > 0;)
        if (order[i] == -1) {
            if (next == 0) return false;
            order[i] = unchanged[--next];
        }
    return true;
}

// Fills data by appending, so it must be given an empty one. On false it may be partly filled and
// has to be thrown away. Missing sections other than the bones are allowed.
bool parseSkeleton(const json& doc, float scale, SkeletonData& data, std::string& error) {
    if (!doc.is_object() || !doc.contains("bones") || !doc["bones"].is_array()) {
        error = "no bones";
        return false;
    }
    Unsupported unsupported;
    if (doc.contains("skeleton") && doc["skeleton"].is_object()) {
        const json& h = doc["skeleton"];
        if (h.contains("width") && h.contains("height")) {
            data.hasHeaderBounds = true;
            data.headerBounds = Rect(num(h, "x", 0), num(h, "y", 0), num(h, "width", 0), num(h, "height", 0));
        }
    }
    std::map<std::string, int> boneIndex, slotIndex;
    for (const auto& b : doc["bones"]) {
        BoneData bone;
        bone.name = str(b, "name");
        std::string parent = str(b, "parent");
        if (!parent.empty()) {
            auto it = boneIndex.find(parent);
            // A parent must be listed before its child, since only bones already read are in the
            // map. Every parent index is therefore smaller than the child's, and a bone cannot be
            // its own ancestor.
            if (it == boneIndex.end()) {
                error = "bone " + bone.name + ": unknown parent " + parent;
                return false;
            }
            bone.parent = it->second;
        }
        bone.x = num(b, "x", 0) * scale;
        bone.y = num(b, "y", 0) * scale;
        bone.rotation = num(b, "rotation", 0);
        bone.scaleX = num(b, "scaleX", 1);
        bone.scaleY = num(b, "scaleY", 1);
        bone.shearX = num(b, "shearX", 0);
        bone.shearY = num(b, "shearY", 0);
        bone.length = num(b, "length", 0) * scale;
        bool known = true;
        bone.transform = parseTransformMode(str(b, "transform"), known);
        if (!known) unsupported.add("transform mode " + str(b, "transform"), bone.name);
        bone.skinRequired = b.is_object() && b.contains("skin") && b["skin"].is_boolean() && b["skin"].get<bool>();
        // The size before the push is the index the bone is about to get.
        boneIndex[bone.name] = int(data.bones.size());
        data.bones.push_back(bone);
    }
    if (data.bones.empty()) {
        error = "no bones";
        return false;
    }
    if (doc.contains("slots") && doc["slots"].is_array()) {
        for (const auto& s : doc["slots"]) {
            SlotData slot;
            slot.name = str(s, "name");
            auto it = boneIndex.find(str(s, "bone"));
            // A slot without a known bone has nothing to be placed by, so this fails the load,
            // while an unknown slot name in a skin or animation is only skipped.
            if (it == boneIndex.end()) {
                error = "slot " + slot.name + ": unknown bone";
                return false;
            }
            slot.bone = it->second;
            slot.attachment = str(s, "attachment");
            slot.color = parseColor(str(s, "color"), Color4B::WHITE);
            const std::string blend = str(s, "blend", "normal");
            if (blend == "additive") slot.blend = BlendMode::Additive;
            else if (blend != "normal") unsupported.add(blend + " blending (drawn as normal)", slot.name);
            if (s.is_object() && s.contains("dark")) unsupported.add("dark colour", slot.name);
            slotIndex[slot.name] = int(data.slots.size());
            data.slots.push_back(slot);
        }
    }
    // Constraints are noted for the report and have no other effect; the bones they would steer
    // keep their own keys.
    for (const char* kind : {"ik", "transform", "path"}) {
        if (!doc.contains(kind) || !doc[kind].is_array()) continue;
        for (const auto& c : doc[kind]) unsupported.add(std::string(kind) + " constraints", str(c, "name"));
    }
    // Skins: [{"name": "default", "attachments": {slot: {...}}}], or the older
    // {"default": {slot: {...}}}. The default skin comes first.
    data.skins.resize(1);
    // Index 0 is the default skin even when the file lists it later or not at all.
    data.skins[0].name = "default";
    // Finds or adds a skin, so two listings of one name end up in the same skin. Adding may move
    // the vector's elements, so a returned reference must not be kept across another call.
    auto skinNamed = [&](const std::string& name) -> SkinData& {
        for (auto& s : data.skins)
            if (s.name == name) return s;
        data.skins.push_back(SkinData{});
        data.skins.back().name = name;
        return data.skins.back();
    };
    if (doc.contains("skins")) {
        const json& skins = doc["skins"];
        // Brings both forms to pairs of name and value. The pointers lead into doc, which outlives
        // the loop.
        std::vector<std::pair<std::string, const json*>> listed;
        if (skins.is_object())
            for (auto it = skins.begin(); it != skins.end(); ++it) listed.push_back({it.key(), &it.value()});
        if (skins.is_array())
            for (const auto& s : skins) listed.push_back({str(s, "name"), &s});
        for (auto& [name, j] : listed) {
            SkinData& skin = skinNamed(name);
            // Must come before readSkinAttachments(), which indexes this table by slot.
            skin.attachments.resize(data.slots.size());
            const json* attachments = j;
            if (skins.is_array()) {
                if (!j->contains("attachments")) continue;
                attachments = &(*j)["attachments"];
                if (j->contains("bones") && (*j)["bones"].is_array())
                    for (const auto& b : (*j)["bones"]) {
                        // An entry that is not a string is looked up as an empty name; names that
                        // match no bone are left out.
                        auto bi = boneIndex.find(b.is_string() ? b.get<std::string>() : "");
                        if (bi != boneIndex.end()) skin.bones.push_back(bi->second);
                    }
                for (const char* kind : {"ik", "transform", "path"})
                    if (j->contains(kind) && (*j)[kind].is_array() && !(*j)[kind].empty())
                        unsupported.add(std::string(kind) + " constraints", "skin " + name);
            }
            readSkinAttachments(*attachments, slotIndex, scale, skin, unsupported);
        }
    }
    // Covers skins that did not get their table above, such as a default skin the file never
    // lists.
    for (auto& s : data.skins) s.attachments.resize(data.slots.size());
    std::map<std::string, SkeletonEvent> eventDefaults;
    if (doc.contains("events") && doc["events"].is_object())
        for (auto it = doc["events"].begin(); it != doc["events"].end(); ++it) {
            SkeletonEvent e;
            e.name = it.key();
            e.intValue = int(num(it.value(), "int", 0));
            e.floatValue = num(it.value(), "float", 0);
            e.stringValue = str(it.value(), "string");
            eventDefaults[e.name] = e;
        }
    if (doc.contains("animations") && doc["animations"].is_object()) {
        for (auto an = doc["animations"].begin(); an != doc["animations"].end(); ++an) {
            AnimationData anim;
            anim.name = an.key();
            const json& a = an.value();
            auto keyTime = [](const json& k) { return num(k, "time", 0); };
            // The duration is the latest key time over all timelines read: with the last rotation
            // key at 0.8 and an event at 1.2 the animation lasts 1.2.
            auto extend = [&anim](float t) { anim.duration = std::max(anim.duration, t); };
            if (a.contains("bones") && a["bones"].is_object()) {
                for (auto bt = a["bones"].begin(); bt != a["bones"].end(); ++bt) {
                    auto bi = boneIndex.find(bt.key());
                    if (bi == boneIndex.end() || !bt.value().is_object()) continue;
                    for (auto tl = bt.value().begin(); tl != bt.value().end(); ++tl) {
                        BoneTimeline t;
                        t.bone = bi->second;
                        if (tl.key() == "rotate") t.type = BoneTimeline::Rotate;
                        else if (tl.key() == "translate") t.type = BoneTimeline::Translate;
                        else if (tl.key() == "scale") t.type = BoneTimeline::Scale;
                        else if (tl.key() == "shear") t.type = BoneTimeline::Shear;
                        else {
                            unsupported.add(tl.key() + " timelines", anim.name);
                            continue;
                        }
                        if (!tl.value().is_array()) continue;
                        for (const auto& k : tl.value()) {
                            t.times.push_back(keyTime(k));
                            if (t.type == BoneTimeline::Rotate) {
                                // The angle may be under either of two names. The unused second
                                // value is filled with 0, so that times, a, b and curves stay
                                // equally long and share one index.
                                t.a.push_back(num(k, "angle", num(k, "value", 0)));
                                t.b.push_back(0);
                            } else {
                                // A left-out axis means no change, which is 1 for scale and 0 for
                                // translate and shear. Only translations are lengths and take the
                                // skeleton's scale.
                                float def = t.type == BoneTimeline::Scale ? 1 : 0;
                                float s = t.type == BoneTimeline::Translate ? scale : 1;
                                t.a.push_back(num(k, "x", def) * s);
                                t.b.push_back(num(k, "y", def) * s);
                            }
                            t.curves.push_back(parseCurve(k));
                            extend(t.times.back());
                        }
                        // Lists without keys are dropped, so each stored timeline has at least one
                        // key.
                        if (!t.times.empty()) anim.bones.push_back(std::move(t));
                    }
                }
            }
            if (a.contains("slots") && a["slots"].is_object()) {
                for (auto st = a["slots"].begin(); st != a["slots"].end(); ++st) {
                    auto si = slotIndex.find(st.key());
                    if (si == slotIndex.end() || !st.value().is_object()) continue;
                    for (auto tl = st.value().begin(); tl != st.value().end(); ++tl) {
                        SlotTimeline t;
                        t.slot = si->second;
                        if (tl.key() == "color" || tl.key() == "rgba") t.type = SlotTimeline::ColorT;
                        else if (tl.key() == "attachment") t.type = SlotTimeline::AttachmentT;
                        else {
                            unsupported.add(tl.key() + " timelines", anim.name);
                            continue;
                        }
                        if (!tl.value().is_array()) continue;
                        for (const auto& k : tl.value()) {
                            t.times.push_back(keyTime(k));
                            if (t.type == SlotTimeline::ColorT) {
                                t.colors.push_back(parseColor(str(k, "color", str(k, "rgba")), Color4B::WHITE));
                            } else {
                                // A key whose name is null or absent is marked apart from one that
                                // names an attachment, since the name stored for it is just an
                                // empty string.
                                bool has = k.is_object() && k.contains("name") && k["name"].is_string();
                                t.hasName.push_back(has);
                                t.names.push_back(has ? k["name"].get<std::string>() : "");
                            }
                            t.curves.push_back(parseCurve(k));
                            extend(t.times.back());
                        }
                        if (!t.times.empty()) anim.slots.push_back(std::move(t));
                    }
                }
            }
            const char* drawOrderKey = a.contains("drawOrder") ? "drawOrder" : "draworder";
            if (a.contains(drawOrderKey) && a[drawOrderKey].is_array()) {
                for (const auto& k : a[drawOrderKey]) {
                    std::vector<int> order;
                    // A key without offsets passes through with an empty order, which stands for
                    // the setup order.
                    if (k.is_object() && k.contains("offsets") && k["offsets"].is_array() &&
                        !drawOrderOf(k["offsets"], slotIndex, data.slots.size(), order)) {
                        unsupported.add("malformed draw-order keys (setup order kept)", anim.name);
                        // A refused key may leave the order half filled with -1 entries; emptying
                        // it turns the key into one for the setup order and keeps its time.
                        order.clear();
                    }
                    anim.drawOrder.times.push_back(keyTime(k));
                    anim.drawOrder.orders.push_back(std::move(order));
                    extend(anim.drawOrder.times.back());
                }
            }
            if (a.contains("events") && a["events"].is_array()) {
                for (const auto& k : a["events"]) {
                    auto def = eventDefaults.find(str(k, "name"));
                    // Only events declared in the skeleton's own list are kept. The declared
                    // values serve as defaults for whatever the key leaves out.
                    if (def == eventDefaults.end()) continue;
                    SkeletonEvent e = def->second;
                    e.time = keyTime(k);
                    e.intValue = int(num(k, "int", float(e.intValue)));
                    e.floatValue = num(k, "float", e.floatValue);
                    e.stringValue = str(k, "string", e.stringValue);
                    anim.events.push_back(e);
                    extend(e.time);
                }
                // Events must be in time order; the stable sort keeps those with equal times in
                // file order.
                std::stable_sort(anim.events.begin(), anim.events.end(),
                                 [](const SkeletonEvent& x, const SkeletonEvent& y) { return x.time < y.time; });
            }
            for (const char* kind : {"ik", "transform", "path", "paths", "deform"})
                if (a.contains(kind) && !a[kind].empty()) unsupported.add(std::string(kind) + " timelines", anim.name);
            // std::move only casts here, so anim.name is still whole when it is used as the key;
            // the contents move with the assignment.
            data.animations[anim.name] = std::move(anim);
        }
    }
    data.unsupported = unsupported.lines();
    return true;
}

}  // namespace

// The false argument makes the parser return a discarded value on bad text instead of throwing, so
// a broken file becomes an ordinary error.
bool parseSkeletonJson(const std::string& text, float scale, SkeletonData& out, std::string& error) {
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    return parseSkeleton(doc, scale, out, error);
}

// How many loaded skeletons are kept alive beyond their last node.
constexpr std::size_t kKeptSkeletons = 128;

// Returns the shared skeleton, or null with error set. Failures are not remembered, so a later
// call tries the files again.
std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonPath, const std::string& atlasPath,
                                                     float scale, std::string& error) {
    static std::map<std::string, std::weak_ptr<const SkeletonData>> cache;
    // Scale is part of the key because it is worked into the parsed positions. The line breaks
    // keep the two paths from running together.
    std::string key = jsonPath + "\n" + atlasPath + "\n" + std::to_string(scale);
    auto it = cache.find(key);
    // The cache holds weak pointers and does not keep a skeleton alive itself. An expired entry
    // falls through to a new load, which replaces it.
    if (it != cache.end())
        if (auto live = it->second.lock()) return live;
    FileUtils* fu = FileUtils::getInstance();
    std::string jsonFull = fu->fullPathForFilename(jsonPath), atlasFull = fu->fullPathForFilename(atlasPath);
    if (jsonFull.empty()) {
        error = "skeleton file " + jsonPath + " not found";
        return nullptr;
    }
    if (atlasFull.empty()) {
        error = "atlas file " + atlasPath + " not found";
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    std::string why;
    if (!parseSkeletonJson(fu->getStringFromFile(jsonFull), scale, *data, why)) {
        error = "skeleton file " + jsonPath + ": " + why;
        return nullptr;
    }
    // Keeps the slash: "a/b/c.atlas" gives "a/b/". Without a slash, rfind gives npos, adding 1
    // wraps to 0, and the folder is empty.
    std::string folder = atlasFull.substr(0, atlasFull.rfind('/') + 1);
    if (!parseAtlas(fu->getStringFromFile(atlasFull), folder, data->atlas, why)) {
        error = "atlas file " + atlasPath + ": " + why;
        return nullptr;
    }
    // Reached only after both parsers succeeded, so a half-filled skeleton never enters the cache.
    cache[key] = data;
    // The most recent skeletons stay loaded even while no node shows them:
    // opponents come and go every few seconds, and each would otherwise be
    // parsed from its file again. The files do not change while the game runs.
    static std::deque<std::shared_ptr<const SkeletonData>> recent;
    // Pushed only on a real load, not on a cache hit, so the order is that of loading and not of
    // last use. The 129th load lets go of the first, which is freed once nothing else holds it.
    recent.push_back(data);
    if (recent.size() > kKeptSkeletons) recent.pop_front();
    return data;
}

}  // namespace engine
