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

Color4B parseColor(const std::string& hex, const Color4B& def) {
    if (hex.size() != 8 && hex.size() != 6) return def;
    for (char c : hex)
        if (!std::isxdigit((unsigned char)c)) return def;
    auto byte = [&](size_t i) { return uint8_t(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)); };
    return Color4B(byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 255);
}

Curve parseCurve(const json& key) {
    Curve c;
    c.stepped = key.is_object() && key.contains("curve") && key["curve"].is_string() &&
                key["curve"].get<std::string>() == "stepped";
    return c;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::vector<float> numbers(const std::string& v) {
    std::vector<float> out;
    std::stringstream ss(v);
    std::string part;
    while (std::getline(ss, part, ',')) out.push_back(std::strtof(trim(part).c_str(), nullptr));
    return out;
}

}  // namespace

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
                region = &(out.regions[line] = r);
            }
            continue;
        }
        if (out.pages.empty()) {
            error = "line " + std::to_string(lineNo) + ": attribute before any page";
            return false;
        }
        expectPage = false;
        std::string key = trim(line.substr(0, colon)), value = trim(line.substr(colon + 1));
        std::vector<float> v = numbers(value);
        if (!region) {
            if (key == "size" && v.size() >= 2) out.pages.back().size = Size(v[0], v[1]);
            continue;  // format, filter, repeat, pma: nothing to do headless
        }
        if (key == "rotate") region->rotated = value == "true" || value == "90";
        else if (key == "xy" && v.size() >= 2) region->rect.origin = Vec2(v[0], v[1]);
        else if (key == "size" && v.size() >= 2) region->rect.size = Size(v[0], v[1]);
        else if (key == "bounds" && v.size() >= 4) {
            region->rect = Rect(v[0], v[1], v[2], v[3]);
        } else if (key == "orig" && v.size() >= 2) region->original = Size(v[0], v[1]);
        else if (key == "offset" && v.size() >= 2) region->offset = Vec2(v[0], v[1]);
        else if (key == "offsets" && v.size() >= 4) {
            region->offset = Vec2(v[0], v[1]);
            region->original = Size(v[2], v[3]);
        } else if (key == "index" && !v.empty()) region->index = int(v[0]);
    }
    for (auto& kv : out.regions) {
        AtlasRegion& r = kv.second;
        if (r.original.width <= 0 || r.original.height <= 0)
            r.original = r.rotated ? Size(r.rect.size.height, r.rect.size.width) : r.rect.size;
    }
    if (out.pages.empty()) {
        error = "no page";
        return false;
    }
    return true;
}

static bool parseSkeleton(const json& doc, float scale, SkeletonData& data, std::string& error) {
    if (!doc.is_object() || !doc.contains("bones") || !doc["bones"].is_array()) {
        error = "no bones";
        return false;
    }
    std::map<std::string, int> boneIndex, slotIndex;
    for (const auto& b : doc["bones"]) {
        BoneData bone;
        bone.name = str(b, "name");
        std::string parent = str(b, "parent");
        if (!parent.empty()) {
            auto it = boneIndex.find(parent);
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
        bone.length = num(b, "length", 0) * scale;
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
            if (it == boneIndex.end()) {
                error = "slot " + slot.name + ": unknown bone";
                return false;
            }
            slot.bone = it->second;
            slot.attachment = str(s, "attachment");
            slot.color = parseColor(str(s, "color"), Color4B::WHITE);
            slotIndex[slot.name] = int(data.slots.size());
            data.slots.push_back(slot);
        }
    }
    data.skin.resize(data.slots.size());
    // Skins: {"default": {slot: {...}}} or [{"name": "default", "attachments": {slot: {...}}}]
    const json* skin = nullptr;
    if (doc.contains("skins")) {
        const json& skins = doc["skins"];
        if (skins.is_object() && skins.contains("default")) skin = &skins["default"];
        if (skins.is_array())
            for (const auto& s : skins)
                if (str(s, "name") == "default" && s.contains("attachments")) skin = &s["attachments"];
    }
    if (skin && skin->is_object()) {
        for (auto it = skin->begin(); it != skin->end(); ++it) {
            auto si = slotIndex.find(it.key());
            if (si == slotIndex.end() || !it.value().is_object()) continue;
            for (auto at = it.value().begin(); at != it.value().end(); ++at) {
                const json& a = at.value();
                std::string type = str(a, "type", "region");
                if (type != "region") continue;  // meshes and the like are outside what we draw
                RegionAttachmentData r;
                r.name = at.key();
                r.region = str(a, "path", str(a, "name", at.key()));
                r.x = num(a, "x", 0) * scale;
                r.y = num(a, "y", 0) * scale;
                r.rotation = num(a, "rotation", 0);
                r.scaleX = num(a, "scaleX", 1);
                r.scaleY = num(a, "scaleY", 1);
                r.width = num(a, "width", 32) * scale;
                r.height = num(a, "height", 32) * scale;
                r.color = parseColor(str(a, "color"), Color4B::WHITE);
                data.skin[size_t(si->second)][r.name] = r;
            }
        }
    }
    if (doc.contains("animations") && doc["animations"].is_object()) {
        for (auto an = doc["animations"].begin(); an != doc["animations"].end(); ++an) {
            AnimationData anim;
            anim.name = an.key();
            const json& a = an.value();
            auto keyTime = [](const json& k) { return num(k, "time", 0); };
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
                        else continue;
                        if (!tl.value().is_array()) continue;
                        for (const auto& k : tl.value()) {
                            t.times.push_back(keyTime(k));
                            if (t.type == BoneTimeline::Rotate) {
                                t.a.push_back(num(k, "angle", num(k, "value", 0)));
                                t.b.push_back(0);
                            } else {
                                float def = t.type == BoneTimeline::Scale ? 1 : 0;
                                float s = t.type == BoneTimeline::Translate ? scale : 1;
                                t.a.push_back(num(k, "x", def) * s);
                                t.b.push_back(num(k, "y", def) * s);
                            }
                            t.curves.push_back(parseCurve(k));
                            anim.duration = std::max(anim.duration, t.times.back());
                        }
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
                        else continue;
                        if (!tl.value().is_array()) continue;
                        for (const auto& k : tl.value()) {
                            t.times.push_back(keyTime(k));
                            if (t.type == SlotTimeline::ColorT) {
                                t.colors.push_back(parseColor(str(k, "color", str(k, "rgba")), Color4B::WHITE));
                            } else {
                                bool has = k.is_object() && k.contains("name") && k["name"].is_string();
                                t.hasName.push_back(has);
                                t.names.push_back(has ? k["name"].get<std::string>() : "");
                            }
                            t.curves.push_back(parseCurve(k));
                            anim.duration = std::max(anim.duration, t.times.back());
                        }
                        if (!t.times.empty()) anim.slots.push_back(std::move(t));
                    }
                }
            }
            data.animations[anim.name] = std::move(anim);
        }
    }
    return true;
}

// How many loaded skeletons are kept alive beyond their last node.
constexpr std::size_t kKeptSkeletons = 128;

std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonPath, const std::string& atlasPath,
                                                     float scale, std::string& error) {
    static std::map<std::string, std::weak_ptr<const SkeletonData>> cache;
    std::string key = jsonPath + "\n" + atlasPath + "\n" + std::to_string(scale);
    auto it = cache.find(key);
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
    json doc = json::parse(fu->getStringFromFile(jsonFull), nullptr, false);
    if (doc.is_discarded()) {
        error = "skeleton file " + jsonPath + " is not valid JSON";
        return nullptr;
    }
    std::string why;
    if (!parseSkeleton(doc, scale, *data, why)) {
        error = "skeleton file " + jsonPath + ": " + why;
        return nullptr;
    }
    std::string folder = atlasFull.substr(0, atlasFull.rfind('/') + 1);
    if (!parseAtlas(fu->getStringFromFile(atlasFull), folder, data->atlas, why)) {
        error = "atlas file " + atlasPath + ": " + why;
        return nullptr;
    }
    cache[key] = data;
    // The most recent skeletons stay loaded even while no node shows them:
    // opponents come and go every few seconds, and each would otherwise be
    // parsed from its file again. The files do not change while the game runs.
    static std::deque<std::shared_ptr<const SkeletonData>> recent;
    recent.push_back(data);
    if (recent.size() > kKeptSkeletons) recent.pop_front();
    return data;
}

}  // namespace engine
