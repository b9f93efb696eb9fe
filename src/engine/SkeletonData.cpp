/*
 * Turns a skeleton's JSON text and its text atlas into one SkeletonData that nodes can share.
 * loadSkeletonData looks in a cache, then has the JSON parsed and after it the atlas. The JSON is
 * read in a fixed order, because later parts name earlier ones: bones, slots, constraints, skins,
 * event defaults, animations. A Reader carries the name-to-index maps through these steps and
 * collects what cannot be drawn, which is listed in the result instead of failing the load. The
 * timeline functions here also serve playback, giving a value at a time.
 */
#include "engine/SkeletonData.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/FileUtils.h"

namespace engine {

using nlohmann::json;

namespace {

// The small readers here take a default instead of failing: a missing key, a value of another type
// or a parent that is no object all give def. A number written as a string, such as "12", counts
// as another type.
float num(const json& j, const char* key, float def) {
    if (!j.is_object()) return def;
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return def;
    // Beyond a float's range the value is infinite (the pose then reports
    // it), not an undefined conversion.
    const double d = it->get<double>();
    if (d > double(FLT_MAX)) return INFINITY;
    if (d < -double(FLT_MAX)) return -INFINITY;
    return float(d);
}

// A count or index from a number of the file, held to [lo, hi].
int whole(float v, int lo, int hi) {
    if (!(v >= float(lo))) return lo;  // NaN too
    // float(INT_MAX) rounds up to 2147483648, so >= also stops the values that int could not hold.
    if (v >= float(hi)) return hi;
    return int(v);
}

bool flag(const json& j, const char* key, bool def) {
    if (!j.is_object()) return def;
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() ? it->get<bool>() : def;
}

std::string str(const json& j, const char* key, const std::string& def = "") {
    if (!j.is_object()) return def;
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : def;
}

const json* member(const json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// Takes six or eight hex digits without a leading mark: "ff8000" gives 255, 128, 0 and full alpha,
// "ff800080" the same with alpha 128. Another length or character gives def as a whole, never half
// a colour.
Color4B parseColor(const std::string& hex, const Color4B& def) {
    if (hex.size() != 8 && hex.size() != 6) return def;
    for (char c : hex)
        if (!std::isxdigit((unsigned char)c)) return def;
    auto byte = [&](size_t i) { return uint8_t(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)); };
    return Color4B(byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 255);
}

// Dropping the carriage return too lets files with Windows line ends read like the others; a line
// of blanks comes back empty.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// Splits at commas: "12, 34" gives 12 and 34. A part that is no number gives 0 and not an error,
// so "true" gives one 0, and an empty string gives no element at all; callers therefore check the
// count.
std::vector<float> numbers(const std::string& v) {
    std::vector<float> out;
    std::stringstream ss(v);
    std::string part;
    while (std::getline(ss, part, ',')) out.push_back(std::strtof(trim(part).c_str(), nullptr));
    return out;
}

// The cubic over four control values: s = 0 gives p[0], s = 1 gives p[3]. The same formula serves
// times and values, since a curve keeps its x and y in separate arrays.
float bezierAt(const float p[4], float s) {
    const float u = 1 - s;
    return u * u * u * p[0] + 3 * u * u * s * p[1] + 3 * u * s * s * p[2] + s * s * s * p[3];
}

float bezierSlope(const float p[4], float s) {
    const float u = 1 - s;
    return 3 * u * u * (p[1] - p[0]) + 6 * u * s * (p[2] - p[1]) + 3 * s * s * (p[3] - p[2]);
}

}  // namespace

// Builds the curve between two keys from absolute control points. Only the times are clamped: with
// keys at 1 and 2 a control time of 0.5 becomes 1, while a control value may lie outside v0 and
// v1, so a curve can overshoot.
Timeline::Bezier Timeline::makeBezier(float t0, float v0, float cx1, float cy1, float cx2, float cy2, float t1,
                                      float v1) {
    Bezier b;
    // Time runs forward: control points outside the keys' span in time are
    // held to it, so the curve's time never turns back.
    b.x[0] = t0;
    b.x[1] = std::clamp(cx1, std::min(t0, t1), std::max(t0, t1));
    b.x[2] = std::clamp(cx2, std::min(t0, t1), std::max(t0, t1));
    b.x[3] = t1;
    b.y[0] = v0;
    b.y[1] = cy1;
    b.y[2] = cy2;
    b.y[3] = v1;
    for (int i = 0; i <= kSamples; ++i) b.sx[i] = bezierAt(b.x, float(i) / kSamples);
    return b;
}

// The last key at or before time, and key 0 for a time before the first. With keys at 0, 1 and 2,
// time 1.5 gives 1 and time 1 also gives 1; of several keys at one time the last wins. An empty
// timeline gives 0 too, which is then no valid key.
size_t Timeline::keyAt(float time) const {
    auto it = std::upper_bound(times.begin(), times.end(), time);
    return it == times.begin() ? 0 : size_t(it - times.begin()) - 1;
}

float Timeline::valueAt(size_t i, int v, float time) const {
    if (i + 1 >= times.size()) return key(i, v);
    return curveAt(i, v, time, key(i, v), key(i + 1, v));
}

// Moves from `from` to `to` along the curve after key i. Stepped and linear keys use the end
// values passed in, but a curved key answers from the values stored in its own Bezier and ignores
// both.
float Timeline::curveAt(size_t i, int v, float time, float from, float to) const {
    if (i + 1 >= times.size()) return to;
    switch (kinds[i]) {
        case Stepped:
            return from;
        case Linear: {
            const float span = times[i + 1] - times[i];
            // Two keys at one time jump straight to the later value. Otherwise the share is held
            // to 0..1: from 10 at 1 s to 20 at 3 s, time 1.5 gives k = 0.25 and the value 12.5.
            const float k = span <= 0 ? 1 : std::clamp((time - times[i]) / span, 0.0f, 1.0f);
            return from + (to - from) * k;
        }
        case Curved:
            break;
    }
    // Each value of a key has its own curve, laid one after another from first[i].
    const Bezier& b = curves[first[i] + uint32_t(v)];
    if (time <= b.sx[0]) return b.y[0];
    if (time >= b.sx[kSamples]) return b.y[3];
    // The step of the curve's parameter whose time span holds `time`, a
    // straight guess inside it, then Newton's method on the curve's time.
    int j = 0;
    while (j < kSamples - 1 && b.sx[j + 1] < time) ++j;
    const float s0 = float(j) / kSamples, s1 = float(j + 1) / kSamples;
    const float dx = b.sx[j + 1] - b.sx[j];
    float s = dx > 0 ? s0 + (s1 - s0) * (time - b.sx[j]) / dx : s0;
    for (int n = 0; n < 2; ++n) {
        const float slope = bezierSlope(b.x, s);
        // Where the curve's time hardly moves with s, the step would divide by almost nothing; the
        // guess so far is kept.
        if (std::fabs(slope) < 1e-6f) break;
        // Held within the stretch found, so a wild step cannot jump to another part of the curve.
        s = std::clamp(s - (bezierAt(b.x, s) - time) / slope, s0, s1);
    }
    return bezierAt(b.y, s);
}

int SkinData::find(size_t slot, const std::string& name) const {
    if (slot >= attachments.size()) return -1;
    auto it = attachments[slot].find(name);
    return it == attachments[slot].end() ? -1 : it->second;
}

const SkinData* SkeletonData::findSkin(const std::string& name) const {
    for (const auto& s : skins)
        if (s.name == name) return &s;
    return nullptr;
}

// The given skin goes first, and the default skin, which readSkins puts at index 0, fills in what
// it lacks. With skin null only the default is asked. The result points into attachments and is
// null when neither has the name.
const AttachmentData* SkeletonData::findAttachment(const SkinData* skin, size_t slot, const std::string& name) const {
    int id = skin ? skin->find(slot, name) : -1;
    if (id < 0 && !skins.empty()) id = skins[0].find(slot, name);
    return id < 0 ? nullptr : &attachments[size_t(id)];
}

// Maps a point of the untrimmed image, u and v running 0..1 from its top-left corner, to a pixel
// of the page. Take an original of 100 x 100, a packed part of 60 x 40 with offset (10, 20) and
// page corner (200, 300). The middle, u = v = 0.5, gives px = 50 - 10 = 40 and py = 50 - (100 - 20
// - 40) = 10, so (240, 310) on the page, or (210, 320) when the region is rotated.
Vec2 AtlasRegion::pagePixel(float u, float v) const {
    // The point in the packed image, upright, from its top-left corner.
    const float ow = original.width > 0 ? original.width : rect.size.width;
    const float oh = original.height > 0 ? original.height : rect.size.height;
    const float px = u * ow - offset.x;
    // The offset counts from the bottom edge and v from the top, so the blank strip above the
    // packed part is what remains of the height.
    const float py = v * oh - (oh - offset.y - rect.size.height);
    // Turned a quarter counter-clockwise, the image's top row is the page
    // rectangle's left column, read upwards.
    if (rotated) return {rect.origin.x + py, rect.origin.y + rect.size.width - px};
    return {rect.origin.x + px, rect.origin.y + py};
}

// Reads line by line with two pieces of state: whether a bare name starts a page, and which region
// the attributes go to. A blank line ends the page; the next bare name is a page, the ones after
// it are regions. With no region open, attributes belong to the last page. On false, out may hold
// part of the atlas.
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
                // A region name met again replaces the earlier region, and the attributes that
                // follow fill the new one.
                region = &(out.regions[line] = r);
            }
            continue;
        }
        if (out.pages.empty()) {
            error = "line " + std::to_string(lineNo) + ": attribute before any page";
            return false;
        }
        // Attributes right after a blank line still count for the last page, and the next bare
        // name is then a region.
        expectPage = false;
        std::string key = trim(line.substr(0, colon)), value = trim(line.substr(colon + 1));
        std::vector<float> v = numbers(value);
        if (!region) {
            if (key == "size" && v.size() >= 2) out.pages.back().size = Size(v[0], v[1]);
            else if (key == "pma") out.pages.back().premultiplied = value == "true";
            continue;  // format, filter, repeat: nothing to do headless
        }
        // pagePixel takes the size of a rotated region as that of the upright image, so the sides
        // are stored as written and not swapped here.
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
        } else if (key == "index" && !v.empty()) region->index = whole(v[0], -1, 1 << 30);
    }
    for (auto& kv : out.regions) {
        AtlasRegion& r = kv.second;
        // A region without an original size counts as untrimmed, so its packed size stands for
        // both.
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
    // Each name is listed once under its kind, so a feature used by many keys of one animation
    // gives one entry.
    void add(const std::string& kind, const std::string& name) {
        auto& names = _byKind[kind];
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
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

// An empty mode is the normal one. An unknown mode also acts as normal, but known turns false so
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

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower((unsigned char)c));
    return s;
}

// Everything the reader of one file shares.
struct Reader {
    SkeletonData& data;
    float scale;
    bool newFormat;  // 4.x: curves in the timeline's units, one per value
    Unsupported unsupported;
    // Name to position in the matching vector of data. Each map is filled by the step that reads
    // its kind, so a lookup made before that step finds nothing.
    std::map<std::string, int> boneIndex, slotIndex, ikIndex, transformIndex, pathIndex;

    int bone(const json& j, const char* key) const {
        auto it = boneIndex.find(str(j, key));
        return it == boneIndex.end() ? -1 : it->second;
    }
    // One unknown name, an empty list or no list gives false, and out may then already hold the
    // bones before the bad name, so the caller must drop it.
    bool boneList(const json& c, std::vector<int>& out) const {
        const json* list = member(c, "bones");
        if (!list || !list->is_array()) return false;
        for (const auto& b : *list) {
            auto it = boneIndex.find(b.is_string() ? b.get<std::string>() : "");
            if (it == boneIndex.end()) return false;
            out.push_back(it->second);
        }
        return !out.empty();
    }

    // Timeline keys: the key's JSON object kept until the curves are made
    // (a curve needs the next key's values too).
    struct Keys {
        Timeline& t;
        std::vector<const json*> refs;
        // Copies t.values numbers, so t.values must be set before the first key is added. The
        // stored pointers lead into the parsed document, which has to stay unchanged until
        // finishCurves is done.
        void add(const json& k, float time, const float* values) {
            t.times.push_back(time);
            t.keys.insert(t.keys.end(), values, values + t.values);
            refs.push_back(&k);
        }
    };

    // The curve of each key to the next. `percent`: the curve runs from 0 to
    // 1 whatever the keys hold (deform keys).
    void finishCurves(Keys& keys, const std::string& where, bool percent = false) {
        Timeline& t = keys.t;
        const size_t n = t.size();
        // Straight lines are the starting point, so a key without a curve, or with one that cannot
        // be read, needs nothing more.
        t.kinds.assign(n, Timeline::Linear);
        t.first.assign(n, 0);
        // The last key leads nowhere, so its curve is not read.
        for (size_t i = 0; i + 1 < n; ++i) {
            const json* c = member(*keys.refs[i], "curve");
            if (!c) continue;
            if (c->is_string()) {
                if (c->get<std::string>() == "stepped") t.kinds[i] = Timeline::Stepped;
                continue;
            }
            const float t0 = t.times[i], t1 = t.times[i + 1];
            auto endpoints = [&](int v, float& v0, float& v1) {
                v0 = percent ? 0 : t.key(i, v);
                v1 = percent ? 1 : t.key(i + 1, v);
            };
            float cx1, cy1, cx2, cy2;
            if (newFormat) {
                // For each value: time and value of the first control point,
                // then of the second.
                if (!c->is_array() || c->size() != size_t(4 * t.values) ||
                    !std::all_of(c->begin(), c->end(), [](const json& x) { return x.is_number(); })) {
                    // A translate key has two values and so needs eight numbers here; a wrong
                    // count or a non-number keeps the key straight.
                    unsupported.add("malformed curves (drawn straight)", where);
                    continue;
                }
                t.kinds[i] = Timeline::Curved;
                // Curves are stored per value: a key with x and y adds two, and first[i] remembers
                // the place of the first, from which curveAt counts.
                t.first[i] = uint32_t(t.curves.size());
                for (int v = 0; v < t.values; ++v) {
                    float v0, v1;
                    endpoints(v, v0, v1);
                    const size_t o = size_t(4 * v);
                    t.curves.push_back(Timeline::makeBezier(t0, v0, (*c)[o].get<float>(), (*c)[o + 1].get<float>(),
                                                            (*c)[o + 2].get<float>(), (*c)[o + 3].get<float>(), t1,
                                                            v1));
                }
                continue;
            }
            // 3.x: one curve from (0, 0) to (1, 1) as shares of the way, for
            // every value: cx1 in "curve", then cy1, cx2, cy2 in "c2", "c3",
            // "c4" (missing c2 is 0, c3 and c4 are 1), or all four in an array.
            if (c->is_number()) {
                cx1 = c->get<float>();
                cy1 = num(*keys.refs[i], "c2", 0);
                cx2 = num(*keys.refs[i], "c3", 1);
                cy2 = num(*keys.refs[i], "c4", 1);
            } else if (c->is_array() && c->size() == 4 &&
                       std::all_of(c->begin(), c->end(), [](const json& x) { return x.is_number(); })) {
                cx1 = (*c)[0].get<float>();
                cy1 = (*c)[1].get<float>();
                cx2 = (*c)[2].get<float>();
                cy2 = (*c)[3].get<float>();
            } else {
                unsupported.add("malformed curves (drawn straight)", where);
                continue;
            }
            t.kinds[i] = Timeline::Curved;
            t.first[i] = uint32_t(t.curves.size());
            // Shares of the way become absolute points: from 10 at 1 s to 30 at 3 s, cx1 = 0.25
            // and cy1 = 0.5 give the control point (1 + 0.25 x 2, 10 + 0.5 x 20) = (1.5, 20). The
            // same shares serve each value of the key.
            const float dt = t1 - t0;
            for (int v = 0; v < t.values; ++v) {
                float v0, v1;
                endpoints(v, v0, v1);
                t.curves.push_back(Timeline::makeBezier(t0, v0, t0 + cx1 * dt, v0 + cy1 * (v1 - v0), t0 + cx2 * dt,
                                                        v0 + cy2 * (v1 - v0), t1, v1));
            }
        }
    }

    // How one number of a key is read: its name, its default in the file's units, a factor and, if
    // wanted, an earlier field to copy when it is absent.
    struct Value {
        const char* name;
        float def;
        float scale = 1;
        int sameAs = -1;  // absent: the value of this earlier one
    };

    // A timeline of numbers named in each key.
    // `unwrap`: angles turning the short way between keys (the older format's
    // rotations), so every curve runs between the unwrapped keys.
    void readNumbers(const json& list, std::initializer_list<Value> fields, Timeline& t, AnimationData& anim,
                     const std::string& where, bool unwrap = false) {
        t.values = int(fields.size());
        Keys keys{t, {}};
        // Room for eight fields; the longest list passed in this code has six.
        float values[8];
        for (const auto& k : list) {
            int v = 0;
            for (const Value& s : fields) {
                // values holds scaled numbers, so the copied one is divided by its own scale
                // before this field's scale goes on.
                const float def = s.sameAs >= 0 ? values[s.sameAs] / fields.begin()[s.sameAs].scale : s.def;
                values[v++] = num(k, s.name, def) * s.scale;
            }
            keys.add(k, num(k, "time", 0), values);
            // The animation lasts until the latest key of the timelines read into it.
            anim.duration = std::max(anim.duration, t.times.back());
        }
        if (unwrap)
            for (size_t i = 1; i < t.keys.size(); ++i) {
                // From 10 to 350 degrees d is 340; floor(520 / 360) is 1, so d becomes -20 and the
                // key is stored as -10. d ends up from -180 up to but not including 180, so a half
                // turn goes backwards. Neighbouring entries are neighbouring keys only in a
                // timeline of one value, so unwrap suits no other.
                float d = t.keys[i] - t.keys[i - 1];
                d -= 360 * std::floor((d + 180) / 360);
                t.keys[i] = t.keys[i - 1] + d;
            }
        // Last, because the curves take their end values from the keys, which the unwrapping may
        // just have changed.
        finishCurves(keys, where);
    }
};

// Reads plain or weighted vertices, told apart only by length: exactly two numbers a vertex means
// plain x, y pairs. False on a non-number, a missing list or a vertex count of 0; out may then be
// half filled, and the caller drops it.
bool readVertices(const json& a, int vertexCount, float scale, AttachmentData& out) {
    const json* v = member(a, "vertices");
    if (!v || !v->is_array() || vertexCount <= 0) return false;
    out.vertexCount = vertexCount;
    std::vector<float> flat;
    for (const auto& x : *v) {
        if (!x.is_number()) return false;
        flat.push_back(x.get<float>());
    }
    if (flat.size() == size_t(vertexCount) * 2) {
        for (float& f : flat) f *= scale;
        out.vertices = std::move(flat);
        return true;
    }
    // Weighted: per vertex the number of bones, then bone, x, y, weight for each.
    size_t i = 0;
    for (int n = 0; n < vertexCount; ++n) {
        if (i >= flat.size()) return false;
        // A vertex on bones 3 and 5 is written 2, 3, x, y, weight, 5, x, y, weight. It gives bones
        // {2, 3, 5} and six numbers in vertices.
        const int count = whole(flat[i++], 0, 1 << 20);
        // Checked before the inner loop reads, so a count larger than the data that is left cannot
        // run past the end.
        if (count <= 0 || i + size_t(count) * 4 > flat.size()) return false;
        out.bones.push_back(count);
        for (int b = 0; b < count; ++b) {
            out.bones.push_back(whole(flat[i], -1, 1 << 20));
            out.vertices.push_back(flat[i + 1] * scale);
            out.vertices.push_back(flat[i + 2] * scale);
            // A weight is a share, not a length, so it is not scaled.
            out.vertices.push_back(flat[i + 3]);
            i += 4;
        }
    }
    return i == flat.size();
}

// With start 1 and digits 2, index 0 of "fire" gives "fire01"; numbers longer than digits are not
// cut.
std::string sequenceName(const std::string& path, const SequenceData& s, int index) {
    std::string n = std::to_string(s.start + index);
    while (int(n.size()) < s.digits) n = "0" + n;
    return path + n;
}

// A linked mesh met while reading skins, kept until its parent can be looked up. id is its place
// in the attachments of the data.
struct LinkedMesh {
    int id;
    size_t slot;
    std::string parent, skin;
    bool inheritDeform;
};

// One attachment of a skin; false (with the reason) when it cannot be used.
bool readAttachment(const json& a, const std::string& name, Reader& r, AttachmentData& out,
                    std::vector<LinkedMesh>& linked, size_t slot, std::string& why) {
    const float scale = r.scale;
    const std::string type = str(a, "type", "region");
    out.name = name;
    // The atlas region's name: the path if given, else the name field, else the attachment's key
    // in the skin.
    out.region = str(a, "path", str(a, "name", name));
    out.color = parseColor(str(a, "color"), Color4B::WHITE);
    if (const json* seq = member(a, "sequence"); seq && seq->is_object()) {
        out.sequence.count = whole(num(*seq, "count", 0), 0, 10000);
        out.sequence.start = whole(num(*seq, "start", 1), -(1 << 24), 1 << 24);
        out.sequence.digits = whole(num(*seq, "digits", 0), 0, 9);
        out.sequence.setup = whole(num(*seq, "setup", 0), 0, 10000);
    }
    if (out.sequence.count > 0)
        for (int i = 0; i < out.sequence.count; ++i) out.regions.push_back(sequenceName(out.region, out.sequence, i));
    else out.regions.push_back(out.region);
    const int boneCount = int(r.data.bones.size());
    auto bonesValid = [&] {
        return std::all_of(out.bones.begin(), out.bones.end(), [&](int b) { return b >= 0 && b < boneCount; });
    };
    if (type == "region") {
        out.type = AttachmentType::Region;
        out.x = num(a, "x", 0) * scale;
        out.y = num(a, "y", 0) * scale;
        out.rotation = num(a, "rotation", 0);
        out.scaleX = num(a, "scaleX", 1);
        out.scaleY = num(a, "scaleY", 1);
        out.width = num(a, "width", 32) * scale;
        out.height = num(a, "height", 32) * scale;
        // Centred on (x, y), turned and scaled there.
        const float c = std::cos(out.rotation * float(M_PI) / 180), sn = std::sin(out.rotation * float(M_PI) / 180);
        // The angle becomes a matrix whose columns are the scaled and turned x and y axes, with
        // the attachment's place as the shift.
        const AffineTransform local{c * out.scaleX, sn * out.scaleX, -sn * out.scaleY, c * out.scaleY, out.x, out.y};
        AffineTransform centre;
        centre.tx = -out.width / 2;
        centre.ty = -out.height / 2;
        // A box of 40 x 20 at (5, 0), unturned and unscaled, has its corner (0, 0) moved to (-20,
        // -10) and then to (-15, -10).
        out.boxToBone = centre.then(local);
        return true;
    }
    if (type == "mesh" || type == "linkedmesh") {
        out.type = AttachmentType::Mesh;
        out.width = num(a, "width", 32) * scale;
        out.height = num(a, "height", 32) * scale;
        // Once listed here, the mesh must not be refused: readSkins stores it under out.id only
        // after a true return, and the list would otherwise name another attachment.
        if (type == "linkedmesh") {
            // Its shape is its parent's, found once every skin is read.
            linked.push_back(
                {out.id, slot, str(a, "parent"), str(a, "skin"), flag(a, r.newFormat ? "timelines" : "deform", true)});
            return true;
        }
        const json* uvs = member(a, "uvs");
        const json* tris = member(a, "triangles");
        if (!uvs || !uvs->is_array() || uvs->size() % 2 || !tris || !tris->is_array()) {
            why = "no uvs or triangles";
            return false;
        }
        for (const auto& u : *uvs) out.uvs.push_back(u.is_number() ? u.get<float>() : 0);
        const int count = int(out.uvs.size() / 2);
        if (!readVertices(a, count, scale, out) || !bonesValid()) {
            why = "vertices that do not match its uvs";
            return false;
        }
        for (const auto& t : *tris) {
            // A fraction or a non-number becomes -1 and is refused together with the indices out
            // of range, so the stored triangles name existing vertices.
            const int i = t.is_number_integer() ? t.get<int>() : -1;
            if (i < 0 || i >= count) {
                why = "a triangle naming a vertex it lacks";
                return false;
            }
            out.triangles.push_back(i);
        }
        // Indices that do not fill a last triangle are cut off: 8 become 6.
        out.triangles.resize(out.triangles.size() / 3 * 3);
        // Its own deform keys move it; a linked mesh may later point at its parent's instead.
        out.deformFrom = out.id;
        return true;
    }
    if (type == "path" || type == "clipping" || type == "boundingbox") {
        out.type = type == "path"       ? AttachmentType::Path
                   : type == "clipping" ? AttachmentType::Clipping
                                        : AttachmentType::BoundingBox;
        // These shapes have no uvs to count by, so the file must give vertexCount; without it the
        // count is 0 and the shape is refused.
        if (!readVertices(a, whole(num(a, "vertexCount", 0), 0, 1 << 20), scale, out) || !bonesValid()) {
            why = "vertices that do not match its vertex count";
            return false;
        }
        out.deformFrom = out.id;
        out.closed = flag(a, "closed", false);
        out.constantSpeed = flag(a, "constantSpeed", true);
        if (const json* l = member(a, "lengths"); l && l->is_array())
            for (const auto& x : *l) out.lengths.push_back(x.is_number() ? x.get<float>() * scale : 0);
        if (out.type == AttachmentType::Clipping) {
            auto it = r.slotIndex.find(str(a, "end"));
            out.endSlot = it == r.slotIndex.end() ? -1 : it->second;
        }
        return true;
    }
    if (type == "point") {
        out.type = AttachmentType::Point;
        out.x = num(a, "x", 0) * scale;
        out.y = num(a, "y", 0) * scale;
        out.rotation = num(a, "rotation", 0);
        return true;
    }
    why = "type " + type;
    return false;
}

// The slot order a draw-order key gives: the listed slots moved by their
// offsets, the others in their setup order around them. False on a key that
// names slots out of order or moves two onto one place.
bool drawOrderOf(const json& offsets, const std::map<std::string, int>& slotIndex, size_t slotCount,
                 std::vector<int>& order) {
    // Example with slots 0 to 3 and one entry moving slot 3 by -2: slots 0, 1 and 2 go to
    // unchanged, and order[3 - 2] = 3. The free places are then filled from the back with 2, 1 and
    // 0, giving 0, 3, 1, 2.
    order.assign(slotCount, -1);
    std::vector<int> unchanged;
    int original = 0;
    for (const auto& o : offsets) {
        auto si = slotIndex.find(str(o, "slot"));
        // An index below original has already been passed, so the entry is out of order or a
        // repeat. An unknown slot fails as well.
        if (si == slotIndex.end() || si->second < original) return false;
        while (original < si->second) unchanged.push_back(original++);
        const int to = original + whole(num(o, "offset", 0), -(1 << 20), 1 << 20);
        if (to < 0 || to >= int(slotCount) || order[size_t(to)] != -1) return false;
        order[size_t(to)] = original++;
    }
    while (original < int(slotCount)) unchanged.push_back(original++);
    size_t next = unchanged.size();
    for (size_t i = slotCount; i-- > 0;)
        if (order[i] == -1) {
            if (next == 0) return false;
            order[i] = unchanged[--next];
        }
    return true;
}

bool readBones(const json& doc, Reader& r, std::string& error) {
    SkeletonData& data = r.data;
    // The caller has checked that "bones" is an array; this lookup on a constant document must not
    // be made for a missing key.
    for (const auto& b : doc["bones"]) {
        BoneData bone;
        bone.name = str(b, "name");
        std::string parent = str(b, "parent");
        if (!parent.empty()) {
            // A parent must stand earlier in the file, so in data.bones a parent has a lower index
            // than its children, and one pass in order can build on parents already done.
            auto it = r.boneIndex.find(parent);
            if (it == r.boneIndex.end()) {
                error = "bone " + bone.name + ": unknown parent " + parent;
                return false;
            }
            bone.parent = it->second;
        }
        // Only lengths take the file scale here; angles, scale factors and shears do not depend on
        // size.
        bone.x = num(b, "x", 0) * r.scale;
        bone.y = num(b, "y", 0) * r.scale;
        bone.rotation = num(b, "rotation", 0);
        bone.scaleX = num(b, "scaleX", 1);
        bone.scaleY = num(b, "scaleY", 1);
        bone.shearX = num(b, "shearX", 0);
        bone.shearY = num(b, "shearY", 0);
        bone.length = num(b, "length", 0) * r.scale;
        // "inherit" is the newer name of the same setting.
        const std::string mode = str(b, "inherit", str(b, "transform"));
        bool known = true;
        bone.transform = parseTransformMode(mode, known);
        if (!known) r.unsupported.add("transform mode " + mode, bone.name);
        bone.skinRequired = flag(b, "skin", false);
        r.boneIndex[bone.name] = int(data.bones.size());
        data.bones.push_back(bone);
    }
    if (data.bones.empty()) {
        error = "no bones";
        return false;
    }
    return true;
}

bool readSlots(const json& doc, Reader& r, std::string& error) {
    SkeletonData& data = r.data;
    const json* slots = member(doc, "slots");
    if (!slots || !slots->is_array()) return true;
    for (const auto& s : *slots) {
        SlotData slot;
        slot.name = str(s, "name");
        auto it = r.boneIndex.find(str(s, "bone"));
        if (it == r.boneIndex.end()) {
            error = "slot " + slot.name + ": unknown bone";
            return false;
        }
        slot.bone = it->second;
        slot.attachment = str(s, "attachment");
        slot.color = parseColor(str(s, "color"), Color4B::WHITE);
        if (const std::string dark = str(s, "dark"); !dark.empty()) {
            // An unreadable dark colour becomes black but still counts as given. Its alpha is not
            // used.
            const Color4B d = parseColor(dark, Color4B(0, 0, 0, 255));
            slot.hasDark = true;
            slot.dark = Color3B(d.r, d.g, d.b);
        }
        const std::string blend = str(s, "blend", "normal");
        if (blend == "additive") slot.blend = BlendMode::Additive;
        else if (blend != "normal") r.unsupported.add(blend + " blending (drawn as normal)", slot.name);
        r.slotIndex[slot.name] = int(data.slots.size());
        data.slots.push_back(slot);
    }
    return true;
}

void readConstraints(const json& doc, Reader& r) {
    SkeletonData& data = r.data;
    // Reads what the kinds of constraint share. False, already reported, means that the caller
    // must leave the constraint out.
    auto common = [&](const json& c, auto& out, const char* kind) {
        out.name = str(c, "name");
        out.order = whole(num(c, "order", 0), -(1 << 30), 1 << 30);
        out.skinRequired = flag(c, "skin", false);
        if (!r.boneList(c, out.bones)) {
            r.unsupported.add(std::string("malformed ") + kind + " constraints (left out)", out.name);
            return false;
        }
        return true;
    };
    if (const json* list = member(doc, "ik"); list && list->is_array())
        for (const auto& c : *list) {
            IkConstraintData ik;
            if (!common(c, ik, "ik")) continue;
            ik.target = r.bone(c, "target");
            // Ik takes one bone, or two where the second is the direct child of the first.
            const bool chain =
                ik.bones.size() == 1 || (ik.bones.size() == 2 && data.bones[size_t(ik.bones[1])].parent == ik.bones[0]);
            if (ik.target < 0 || !chain) {
                r.unsupported.add("malformed ik constraints (left out)", ik.name);
                continue;
            }
            ik.mix = num(c, "mix", 1);
            ik.softness = num(c, "softness", 0) * r.scale;
            ik.bend = flag(c, "bendPositive", true) ? 1 : -1;
            ik.compress = flag(c, "compress", false);
            ik.stretch = flag(c, "stretch", false);
            ik.uniform = flag(c, "uniform", false);
            r.ikIndex[ik.name] = int(data.ik.size());
            data.ik.push_back(ik);
        }
    if (const json* list = member(doc, "transform"); list && list->is_array())
        for (const auto& c : *list) {
            TransformConstraintData t;
            if (!common(c, t, "transform")) continue;
            t.target = r.bone(c, "target");
            if (t.target < 0) {
                r.unsupported.add("malformed transform constraints (left out)", t.name);
                continue;
            }
            t.offsetRotation = num(c, "rotation", 0);
            t.offsetX = num(c, "x", 0) * r.scale;
            t.offsetY = num(c, "y", 0) * r.scale;
            t.offsetScaleX = num(c, "scaleX", 0);
            t.offsetScaleY = num(c, "scaleY", 0);
            t.offsetShearY = num(c, "shearY", 0);
            t.relative = flag(c, "relative", false);
            t.local = flag(c, "local", false);
            if (r.newFormat) {
                t.mixRotate = num(c, "mixRotate", 1);
                t.mixX = num(c, "mixX", 1);
                // Each y mix falls back to its x mix, so a file may name just one of them. The
                // older format has a single number for both.
                t.mixY = num(c, "mixY", t.mixX);
                t.mixScaleX = num(c, "mixScaleX", 1);
                t.mixScaleY = num(c, "mixScaleY", t.mixScaleX);
                t.mixShearY = num(c, "mixShearY", 1);
            } else {
                t.mixRotate = num(c, "rotateMix", 1);
                t.mixX = t.mixY = num(c, "translateMix", 1);
                t.mixScaleX = t.mixScaleY = num(c, "scaleMix", 1);
                t.mixShearY = num(c, "shearMix", 1);
            }
            r.transformIndex[t.name] = int(data.transforms.size());
            data.transforms.push_back(t);
        }
    if (const json* list = member(doc, "path"); list && list->is_array())
        for (const auto& c : *list) {
            PathConstraintData p;
            if (!common(c, p, "path")) continue;
            // Unlike the other two kinds, a path constraint aims at a slot, as a path is an
            // attachment and not a bone.
            auto slot = r.slotIndex.find(str(c, "target"));
            if (slot == r.slotIndex.end()) {
                r.unsupported.add("malformed path constraints (left out)", p.name);
                continue;
            }
            p.target = slot->second;
            const std::string position = str(c, "positionMode", "percent");
            const std::string spacing = str(c, "spacingMode", "length");
            const std::string rotate = str(c, "rotateMode", "tangent");
            // Names not known here fall to the last choice: percent, length and tangent, which are
            // also the defaults for a missing field.
            p.positionMode =
                position == "fixed" ? PathConstraintData::PositionFixed : PathConstraintData::PositionPercent;
            p.spacingMode = spacing == "fixed"          ? PathConstraintData::SpacingFixed
                            : spacing == "percent"      ? PathConstraintData::SpacingPercent
                            : spacing == "proportional" ? PathConstraintData::SpacingProportional
                                                        : PathConstraintData::SpacingLength;
            p.rotateMode = rotate == "chain"        ? PathConstraintData::Chain
                           : rotate == "chainScale" ? PathConstraintData::ChainScale
                                                    : PathConstraintData::Tangent;
            p.offsetRotation = num(c, "rotation", 0);
            p.position = num(c, "position", 0);
            // A fixed position is a length and grows with the skeleton; a percent position is a
            // share and must not.
            if (p.positionMode == PathConstraintData::PositionFixed) p.position *= r.scale;
            p.spacing = num(c, "spacing", 0);
            if (p.spacingMode == PathConstraintData::SpacingLength || p.spacingMode == PathConstraintData::SpacingFixed)
                p.spacing *= r.scale;
            if (r.newFormat) {
                p.mixRotate = num(c, "mixRotate", 1);
                p.mixX = num(c, "mixX", 1);
                p.mixY = num(c, "mixY", p.mixX);
            } else {
                p.mixRotate = num(c, "rotateMix", 1);
                p.mixX = p.mixY = num(c, "translateMix", 1);
            }
            r.pathIndex[p.name] = int(data.paths.size());
            data.paths.push_back(p);
        }
    if (const json* list = member(doc, "physics"); list && list->is_array())
        for (const auto& c : *list) r.unsupported.add("physics constraints", str(c, "name"));
    // Applied by their order, ties in the order of their kinds.
    struct Entry {
        int order, kind, index;
    };
    std::vector<Entry> all;
    for (size_t i = 0; i < data.ik.size(); ++i) all.push_back({data.ik[i].order, 0, int(i)});
    for (size_t i = 0; i < data.transforms.size(); ++i) all.push_back({data.transforms[i].order, 1, int(i)});
    for (size_t i = 0; i < data.paths.size(); ++i) all.push_back({data.paths[i].order, 2, int(i)});
    // The sort is stable and the list was filled ik, transform, path. So an ik of order 1, a
    // transform of order 0 and a path of order 1 run as transform, ik, path. The numbers 0, 1 and
    // 2 in kind tell which vector the index belongs to.
    std::stable_sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (const Entry& e : all) data.constraintOrder.push_back({e.kind, e.index});
}

void readSkins(const json& doc, Reader& r) {
    SkeletonData& data = r.data;
    // Skins: [{"name": "default", "attachments": {slot: {...}}}], or the older
    // {"default": {slot: {...}}}. The default skin comes first.
    data.skins.resize(1);
    // Made even if the file has none, since findAttachment falls back on index 0.
    data.skins[0].name = "default";
    // Finds or adds, so a skin named twice in a list is merged into one. The reference is good
    // until the next skin is added, and so must not be kept beyond one round of the loop.
    auto skinNamed = [&](const std::string& name) -> SkinData& {
        for (auto& s : data.skins)
            if (s.name == name) return s;
        data.skins.push_back(SkinData{});
        data.skins.back().name = name;
        return data.skins.back();
    };
    std::vector<LinkedMesh> linked;
    const json* skins = member(doc, "skins");
    if (skins) {
        // Both layouts are brought to one list of name and object; only the older layout has the
        // slots directly in that object.
        std::vector<std::pair<std::string, const json*>> listed;
        if (skins->is_object())
            for (auto it = skins->begin(); it != skins->end(); ++it) listed.push_back({it.key(), &it.value()});
        if (skins->is_array())
            for (const auto& s : *skins) listed.push_back({str(s, "name"), &s});
        for (auto& [name, j] : listed) {
            SkinData& skin = skinNamed(name);
            skin.attachments.resize(data.slots.size());
            const json* attachments = j;
            if (skins->is_array()) {
                attachments = member(*j, "attachments");
                // Names of unknown bones and constraints are passed over without a report.
                if (const json* bones = member(*j, "bones"); bones && bones->is_array())
                    for (const auto& b : *bones) {
                        auto bi = r.boneIndex.find(b.is_string() ? b.get<std::string>() : "");
                        if (bi != r.boneIndex.end()) skin.bones.push_back(bi->second);
                    }
                // Clang before 16 cannot capture a structured binding in a
                // lambda: the skin's JSON goes in under a plain name.
                const json* skinJson = j;
                auto constraints = [&](const char* kind, const std::map<std::string, int>& index,
                                       std::vector<int>& into) {
                    const json* list = member(*skinJson, kind);
                    if (!list || !list->is_array()) return;
                    for (const auto& c : *list) {
                        auto it = index.find(c.is_string() ? c.get<std::string>() : "");
                        if (it != index.end()) into.push_back(it->second);
                    }
                };
                constraints("ik", r.ikIndex, skin.ikConstraints);
                constraints("transform", r.transformIndex, skin.transformConstraints);
                constraints("path", r.pathIndex, skin.pathConstraints);
                if (const json* ph = member(*j, "physics"); ph && ph->is_array() && !ph->empty())
                    r.unsupported.add("physics constraints", "skin " + name);
            }
            if (!attachments || !attachments->is_object()) continue;
            for (auto it = attachments->begin(); it != attachments->end(); ++it) {
                auto si = r.slotIndex.find(it.key());
                if (si == r.slotIndex.end() || !it.value().is_object()) continue;
                for (auto at = it.value().begin(); at != it.value().end(); ++at) {
                    AttachmentData a;
                    // The id is the place the attachment will take. A refused one is not stored,
                    // and its id goes to the next.
                    a.id = int(data.attachments.size());
                    std::string why;
                    if (!readAttachment(at.value(), at.key(), r, a, linked, size_t(si->second), why)) {
                        r.unsupported.add("attachments with " + why + " (left out)", at.key());
                        continue;
                    }
                    skin.attachments[size_t(si->second)][a.name] = a.id;
                    data.attachments.push_back(std::move(a));
                }
            }
        }
    }
    // Skins that the loop above did not touch, such as a default skin the file lacks, still need a
    // map for each slot.
    for (auto& s : data.skins) s.attachments.resize(data.slots.size());
    // Linked meshes take their parent's shape; a parent may itself be linked,
    // so passes go on while they resolve something.
    std::vector<bool> resolved(linked.size(), false);
    // With A linked to B and B linked to C, listed in that order, the first pass leaves A waiting
    // and fills B, the second fills A, and a third finds nothing to do and ends the loop. Links in
    // a circle or to a missing parent never resolve, so the loop stops without them too.
    for (bool progress = true; progress;) {
        progress = false;
        for (size_t i = 0; i < linked.size(); ++i) {
            if (resolved[i]) continue;
            const LinkedMesh& l = linked[i];
            const SkinData* skin = l.skin.empty() ? &data.skins[0] : data.findSkin(l.skin);
            const int pid = skin ? skin->find(l.slot, l.parent) : -1;
            if (pid < 0) continue;
            const AttachmentData& parent = data.attachments[size_t(pid)];
            if (parent.type != AttachmentType::Mesh) continue;
            if (std::any_of(linked.begin(), linked.end(), [&](const LinkedMesh& o) { return o.id == pid; }) &&
                parent.vertexCount == 0)
                continue;  // its own parent is not resolved yet
            // Only the shape is taken over; region, colour and size stay the linked mesh's own.
            AttachmentData& mesh = data.attachments[size_t(l.id)];
            mesh.bones = parent.bones;
            mesh.vertices = parent.vertices;
            mesh.vertexCount = parent.vertexCount;
            mesh.uvs = parent.uvs;
            mesh.triangles = parent.triangles;
            // An inheriting mesh takes its parent's source, not the parent itself, so a longer
            // chain of links still names the mesh whose keys count.
            mesh.deformFrom = l.inheritDeform ? parent.deformFrom : mesh.id;
            resolved[i] = progress = true;
        }
    }
    for (size_t i = 0; i < linked.size(); ++i)
        if (!resolved[i])
            r.unsupported.add("linked meshes without their parent (left out)",
                              data.attachments[size_t(linked[i].id)].name);
}

// The colour timelines: how many values they key and where they are in a key.
bool readSlotColours(const std::string& name, const json& list, Reader& r, SlotTimeline& t, AnimationData& anim) {
    // values is the count of numbers a key holds: red, green, blue and alpha for 4, a light and a
    // dark colour for 7 or 6, where the dark one has no alpha.
    struct Kind {
        const char* name;
        SlotTimeline::Type type;
        int values;
    };
    static const Kind kinds[] = {{"color", SlotTimeline::Rgba, 4},
                                 {"rgba", SlotTimeline::Rgba, 4},
                                 {"rgb", SlotTimeline::Rgb, 3},
                                 {"alpha", SlotTimeline::Alpha, 1},
                                 {"twocolor", SlotTimeline::TwoColour, 7},
                                 {"rgba2", SlotTimeline::TwoColour, 7},
                                 {"rgb2", SlotTimeline::Rgb2, 6}};
    const Kind* kind = nullptr;
    for (const Kind& k : kinds)
        if (lower(name) == k.name) kind = &k;
    if (!kind) return false;
    t.type = kind->type;
    t.t.values = kind->values;
    Reader::Keys keys{t.t, {}};
    for (const auto& k : list) {
        // Seven places for the largest kind; a smaller kind has only its first values copied.
        float v[7] = {1, 1, 1, 1, 0, 0, 0};
        // Writes a colour from place `at` on as shares of 255, so 128 becomes about 0.502. With
        // alpha false the fourth place is left alone, as another number or none belongs there.
        auto put = [&](const Color4B& c, int at, bool alpha) {
            v[at] = c.r / 255.0f;
            v[at + 1] = c.g / 255.0f;
            v[at + 2] = c.b / 255.0f;
            if (alpha) v[at + 3] = c.a / 255.0f;
        };
        switch (kind->type) {
            case SlotTimeline::Rgba:
            case SlotTimeline::Rgb:
                put(parseColor(str(k, "color", str(k, "rgba")), Color4B::WHITE), 0, kind->type == SlotTimeline::Rgba);
                break;
            case SlotTimeline::Alpha:
                v[0] = num(k, "value", 1);
                break;
            case SlotTimeline::TwoColour:
                put(parseColor(str(k, "light"), Color4B::WHITE), 0, true);
                // The dark colour starts at 4, after light's alpha; in Rgb2 it starts at 3, as
                // light has none.
                put(parseColor(str(k, "dark"), Color4B(0, 0, 0, 255)), 4, false);
                break;
            case SlotTimeline::Rgb2:
                put(parseColor(str(k, "light"), Color4B::WHITE), 0, false);
                put(parseColor(str(k, "dark"), Color4B(0, 0, 0, 255)), 3, false);
                break;
            case SlotTimeline::AttachmentT:
                break;
        }
        keys.add(k, num(k, "time", 0), v);
        anim.duration = std::max(anim.duration, t.t.times.back());
    }
    r.finishCurves(keys, anim.name);
    return true;
}

void readBoneTimelines(const json& bones, Reader& r, AnimationData& anim) {
    const float s = r.scale;
    for (auto bt = bones.begin(); bt != bones.end(); ++bt) {
        auto bi = r.boneIndex.find(bt.key());
        if (bi == r.boneIndex.end() || !bt.value().is_object()) continue;
        for (auto tl = bt.value().begin(); tl != bt.value().end(); ++tl) {
            // An empty list would make a timeline without keys, which has no value to give.
            if (!tl.value().is_array() || tl.value().empty()) continue;
            BoneTimeline t;
            t.bone = bi->second;
            const std::string kind = lower(tl.key());
            // The older format keys a rotation as "angle"; the newer as "value".
            const char* one = r.newFormat ? "value" : "angle";
            if (kind == "rotate") {
                t.type = BoneTimeline::Rotate;
                // Only the older format's rotations are unwrapped; the newer one's are taken as
                // written, so a key may ask for more than one turn.
                r.readNumbers(tl.value(), {{one, 0}}, t.t, anim, anim.name, !r.newFormat);
            } else if (kind == "translate" || kind == "scale" || kind == "shear") {
                // A missing scale means 1 and a missing shift or shear 0, the values that change
                // nothing. Only translations are lengths and take the file scale.
                const float def = kind == "scale" ? 1 : 0, sc = kind == "translate" ? s : 1;
                t.type = kind == "translate" ? BoneTimeline::Translate
                         : kind == "scale"   ? BoneTimeline::Scale
                                             : BoneTimeline::Shear;
                r.readNumbers(tl.value(), {{"x", def, sc}, {"y", def, sc}}, t.t, anim, anim.name);
            } else if (kind == "translatex" || kind == "translatey" || kind == "scalex" || kind == "scaley" ||
                       kind == "shearx" || kind == "sheary") {
                static const std::map<std::string, BoneTimeline::Type> types = {
                    {"translatex", BoneTimeline::TranslateX}, {"translatey", BoneTimeline::TranslateY},
                    {"scalex", BoneTimeline::ScaleX},         {"scaley", BoneTimeline::ScaleY},
                    {"shearx", BoneTimeline::ShearX},         {"sheary", BoneTimeline::ShearY}};
                // Finds an entry each time, as the branch is entered only for the six names in the
                // table.
                t.type = types.at(kind);
                // The name's beginning decides for x and y alike: "scalex" defaults to 1, and
                // "translatey" takes the file scale.
                const float def = kind.rfind("scale", 0) == 0 ? 1 : 0;
                r.readNumbers(tl.value(), {{"value", def, kind.rfind("translate", 0) == 0 ? s : 1}}, t.t, anim,
                              anim.name);
            } else {
                r.unsupported.add(tl.key() + " timelines", anim.name);
                continue;
            }
            anim.bones.push_back(std::move(t));
        }
    }
}

void readSlotTimelines(const json& slots, Reader& r, AnimationData& anim) {
    for (auto st = slots.begin(); st != slots.end(); ++st) {
        auto si = r.slotIndex.find(st.key());
        if (si == r.slotIndex.end() || !st.value().is_object()) continue;
        for (auto tl = st.value().begin(); tl != st.value().end(); ++tl) {
            if (!tl.value().is_array() || tl.value().empty()) continue;
            SlotTimeline t;
            t.slot = si->second;
            if (tl.key() == "attachment") {
                t.type = SlotTimeline::AttachmentT;
                // Attachment keys hold names and no numbers. There is nothing to blend, so no
                // curves are made either.
                t.t.values = 0;
                for (const auto& k : tl.value()) {
                    // A null name is a key too: hasName is false and the empty text is only a
                    // filler, so the two lists stay in step with times.
                    const bool has = k.is_object() && k.contains("name") && k["name"].is_string();
                    t.t.times.push_back(num(k, "time", 0));
                    t.hasName.push_back(has);
                    t.names.push_back(has ? k["name"].get<std::string>() : "");
                    anim.duration = std::max(anim.duration, t.t.times.back());
                }
            } else if (!readSlotColours(tl.key(), tl.value(), r, t, anim)) {
                r.unsupported.add(tl.key() + " timelines", anim.name);
                continue;
            }
            anim.slots.push_back(std::move(t));
        }
    }
}

void readConstraintTimelines(const json& a, Reader& r, AnimationData& anim) {
    const bool nf = r.newFormat;
    if (const json* ik = member(a, "ik"); ik && ik->is_object())
        for (auto it = ik->begin(); it != ik->end(); ++it) {
            auto ci = r.ikIndex.find(it.key());
            if (ci == r.ikIndex.end() || !it.value().is_array() || it.value().empty()) continue;
            ConstraintTimeline t;
            t.type = ConstraintTimeline::Ik;
            t.constraint = ci->second;
            // Only these two numbers run along curves; bend, compress and stretch are kept beside
            // them, one entry a key.
            r.readNumbers(it.value(), {{"mix", 1}, {"softness", 0, r.scale}}, t.t, anim, anim.name);
            for (const auto& k : it.value()) {
                t.bend.push_back(flag(k, "bendPositive", true) ? 1 : -1);
                t.compress.push_back(flag(k, "compress", false));
                t.stretch.push_back(flag(k, "stretch", false));
            }
            anim.constraints.push_back(std::move(t));
        }
    if (const json* tc = member(a, "transform"); tc && tc->is_object())
        for (auto it = tc->begin(); it != tc->end(); ++it) {
            auto ci = r.transformIndex.find(it.key());
            if (ci == r.transformIndex.end() || !it.value().is_array() || it.value().empty()) continue;
            ConstraintTimeline t;
            t.type = ConstraintTimeline::Transform;
            t.constraint = ci->second;
            // Both formats end up as six numbers in one order: rotate, x, y, scale x, scale y,
            // shear y. The newer one lets an absent y copy the x at field 1 or 3; the older one
            // reads the same name twice to fill both.
            if (nf)
                r.readNumbers(it.value(),
                              {{"mixRotate", 1},
                               {"mixX", 1},
                               {"mixY", 1, 1, 1},
                               {"mixScaleX", 1},
                               {"mixScaleY", 1, 1, 3},
                               {"mixShearY", 1}},
                              t.t, anim, anim.name);
            else
                r.readNumbers(it.value(),
                              {{"rotateMix", 1},
                               {"translateMix", 1},
                               {"translateMix", 1},
                               {"scaleMix", 1},
                               {"scaleMix", 1},
                               {"shearMix", 1}},
                              t.t, anim, anim.name);
            anim.constraints.push_back(std::move(t));
        }
    // The format's own spelling is tried first, then the other one.
    const json* paths = member(a, nf ? "path" : "paths");
    if (!paths) paths = member(a, nf ? "paths" : "path");
    if (paths && paths->is_object())
        for (auto it = paths->begin(); it != paths->end(); ++it) {
            auto ci = r.pathIndex.find(it.key());
            if (ci == r.pathIndex.end() || !it.value().is_object()) continue;
            // The constraint's modes decide whether a key is a length, as in readConstraints, so
            // constraints must be read before animations.
            const PathConstraintData& pc = r.data.paths[size_t(ci->second)];
            for (auto tl = it.value().begin(); tl != it.value().end(); ++tl) {
                if (!tl.value().is_array() || tl.value().empty()) continue;
                ConstraintTimeline t;
                t.constraint = ci->second;
                const char* one = nf ? "value" : nullptr;
                if (tl.key() == "position") {
                    t.type = ConstraintTimeline::PathPosition;
                    const float sc = pc.positionMode == PathConstraintData::PositionFixed ? r.scale : 1;
                    r.readNumbers(tl.value(), {{one ? one : "position", 0, sc}}, t.t, anim, anim.name);
                } else if (tl.key() == "spacing") {
                    t.type = ConstraintTimeline::PathSpacing;
                    const bool scaled = pc.spacingMode == PathConstraintData::SpacingLength ||
                                        pc.spacingMode == PathConstraintData::SpacingFixed;
                    r.readNumbers(tl.value(), {{one ? one : "spacing", 0, scaled ? r.scale : 1}}, t.t, anim, anim.name);
                } else if (tl.key() == "mix") {
                    t.type = ConstraintTimeline::PathMix;
                    if (nf)
                        r.readNumbers(tl.value(), {{"mixRotate", 1}, {"mixX", 1}, {"mixY", 1, 1, 1}}, t.t, anim,
                                      anim.name);
                    else
                        r.readNumbers(tl.value(), {{"rotateMix", 1}, {"translateMix", 1}, {"translateMix", 1}}, t.t,
                                      anim, anim.name);
                } else {
                    r.unsupported.add("path " + tl.key() + " timelines", anim.name);
                    continue;
                }
                anim.constraints.push_back(std::move(t));
            }
        }
}

// Deform keys of one attachment: its vertices moved from the setup shape.
void readDeform(const json& list, int skin, int slot, const AttachmentData& att, Reader& r, AnimationData& anim) {
    DeformTimeline t;
    t.skin = skin;
    t.slot = slot;
    t.attachment = att.id;
    t.floats = att.deformFloats();
    t.t.values = 1;
    Reader::Keys keys{t.t, {}};
    const bool weighted = !att.bones.empty();
    for (const auto& k : list) {
        const size_t at = t.vertices.size();
        // The keys hold offsets from the setup vertices; unweighted ones are
        // kept as the whole shape.
        if (weighted) t.vertices.resize(at + size_t(t.floats), 0.0f);
        else t.vertices.insert(t.vertices.end(), att.vertices.begin(), att.vertices.end());
        // Where the given run starts; the vertices before and after it stay as they are in the
        // setup. A plain shape 0, 0, 10, 0 with offset 2 and one number 3 becomes 0, 0, 13, 0 at
        // scale 1. A negative offset becomes -1 and is refused.
        const int offset = whole(num(k, "offset", 0), -1, 1 << 24);
        if (const json* v = member(k, "vertices"); v && v->is_array()) {
            if (offset < 0 || offset + int(v->size()) > t.floats) {
                // One bad key drops the whole timeline, since it is stored only at the end.
                r.unsupported.add("malformed deform keys (left out)", anim.name);
                return;
            }
            for (size_t i = 0; i < v->size(); ++i)
                t.vertices[at + size_t(offset) + i] += ((*v)[i].is_number() ? (*v)[i].get<float>() : 0) * r.scale;
        }
        // The key's own number is a dummy: with percent set, the curves run from 0 to 1 and give
        // the share of the way between two shapes.
        const float zero = 0;
        keys.add(k, num(k, "time", 0), &zero);
        anim.duration = std::max(anim.duration, t.t.times.back());
    }
    r.finishCurves(keys, anim.name, true);
    if (!t.t.times.empty()) anim.deforms.push_back(std::move(t));
}

void readSequence(const json& list, int slot, const AttachmentData& att, AnimationData& anim) {
    static const std::map<std::string, SequenceTimeline::Mode> modes = {
        {"hold", SequenceTimeline::Hold},
        {"once", SequenceTimeline::Once},
        {"loop", SequenceTimeline::Loop},
        {"pingpong", SequenceTimeline::PingPong},
        {"onceReverse", SequenceTimeline::OnceReverse},
        {"loopReverse", SequenceTimeline::LoopReverse},
        {"pingpongReverse", SequenceTimeline::PingPongReverse}};
    SequenceTimeline t;
    t.slot = slot;
    t.attachment = att.id;
    for (const auto& k : list) {
        t.times.push_back(num(k, "time", 0));
        auto m = modes.find(str(k, "mode", "hold"));
        t.modes.push_back(m == modes.end() ? SequenceTimeline::Hold : m->second);
        t.indices.push_back(whole(num(k, "index", 0), 0, 1 << 24));
        t.delays.push_back(num(k, "delay", 0));
        anim.duration = std::max(anim.duration, t.times.back());
    }
    if (!t.times.empty()) anim.sequences.push_back(std::move(t));
}

// skin -> slot -> attachment -> what `each` reads.
template <typename Each>
void forAttachmentKeys(const json& skins, Reader& r, Each each) {
    if (!skins.is_object()) return;
    for (auto sk = skins.begin(); sk != skins.end(); ++sk) {
        int skin = -1;
        for (size_t i = 0; i < r.data.skins.size(); ++i)
            if (r.data.skins[i].name == sk.key()) skin = int(i);
        if (skin < 0 || !sk.value().is_object()) continue;
        for (auto sl = sk.value().begin(); sl != sk.value().end(); ++sl) {
            auto si = r.slotIndex.find(sl.key());
            if (si == r.slotIndex.end() || !sl.value().is_object()) continue;
            for (auto at = sl.value().begin(); at != sl.value().end(); ++at) {
                // Looked up in this skin alone, without falling back on the default one, as the
                // keys name the skin themselves.
                const int id = r.data.skins[size_t(skin)].find(size_t(si->second), at.key());
                if (id < 0) continue;
                each(skin, si->second, r.data.attachments[size_t(id)], at.value());
            }
        }
    }
}

void readAnimation(const std::string& name, const json& a, Reader& r,
                   const std::map<std::string, SkeletonEvent>& eventDefaults) {
    AnimationData anim;
    anim.name = name;
    if (const json* bones = member(a, "bones"); bones && bones->is_object()) readBoneTimelines(*bones, r, anim);
    if (const json* slots = member(a, "slots"); slots && slots->is_object()) readSlotTimelines(*slots, r, anim);
    readConstraintTimelines(a, r, anim);
    // Shared by both places where deform keys may stand. A linked mesh without its parent also has
    // no vertices and ends here.
    auto deform = [&](int skin, int slot, const AttachmentData& att, const json& keys) {
        if (!keys.is_array() || keys.empty()) return;
        if (!att.isVertexBased() || att.vertexCount == 0) {
            r.unsupported.add("deform keys of attachments without vertices (left out)", anim.name);
            return;
        }
        readDeform(keys, skin, slot, att, r, anim);
    };
    // Deform keys sit in "deform" (3.x, 4.0) or under "attachments" (later).
    if (const json* d = member(a, "deform")) forAttachmentKeys(*d, r, deform);
    if (const json* at = member(a, "attachments"))
        forAttachmentKeys(*at, r, [&](int skin, int slot, const AttachmentData& att, const json& timelines) {
            if (!timelines.is_object()) return;
            for (auto tl = timelines.begin(); tl != timelines.end(); ++tl) {
                if (tl.key() == "deform") deform(skin, slot, att, tl.value());
                else if (tl.key() == "sequence" && tl.value().is_array()) readSequence(tl.value(), slot, att, anim);
                else r.unsupported.add("attachment " + tl.key() + " timelines", anim.name);
            }
        });
    const char* drawOrderKey = a.contains("drawOrder") ? "drawOrder" : "draworder";
    if (const json* dor = member(a, drawOrderKey); dor && dor->is_array()) {
        for (const auto& k : *dor) {
            std::vector<int> order;
            const json* offsets = member(k, "offsets");
            // A key without offsets means the setup order, kept as an empty list; a malformed key
            // is stored the same way, so that its time still ends the order before it.
            if (offsets && offsets->is_array() && !drawOrderOf(*offsets, r.slotIndex, r.data.slots.size(), order)) {
                r.unsupported.add("malformed draw-order keys (setup order kept)", anim.name);
                order.clear();
            }
            anim.drawOrder.times.push_back(num(k, "time", 0));
            anim.drawOrder.orders.push_back(std::move(order));
            anim.duration = std::max(anim.duration, anim.drawOrder.times.back());
        }
    }
    if (const json* events = member(a, "events"); events && events->is_array()) {
        for (const auto& k : *events) {
            auto def = eventDefaults.find(str(k, "name"));
            // An event must be declared in the skeleton's own list; keys of others are dropped.
            if (def == eventDefaults.end()) continue;
            // Starts from the declared values, and the key replaces only those it gives.
            SkeletonEvent e = def->second;
            e.time = num(k, "time", 0);
            e.intValue = whole(num(k, "int", float(e.intValue)), INT_MIN, INT_MAX);
            e.floatValue = num(k, "float", e.floatValue);
            e.stringValue = str(k, "string", e.stringValue);
            anim.events.push_back(e);
            anim.duration = std::max(anim.duration, e.time);
        }
        // Stable, so events keyed at the same time keep the order of the file.
        std::stable_sort(anim.events.begin(), anim.events.end(),
                         [](const SkeletonEvent& x, const SkeletonEvent& y) { return x.time < y.time; });
    }
    if (const json* ph = member(a, "physics"); ph && !ph->empty()) r.unsupported.add("physics timelines", anim.name);
    r.data.animations[anim.name] = std::move(anim);
}

bool parseSkeleton(const json& doc, float scale, SkeletonData& data, std::string& error) {
    // Bones are the one part a skeleton cannot lack; the check also allows readBones to take the
    // array directly.
    if (!doc.is_object() || !doc.contains("bones") || !doc["bones"].is_array()) {
        error = "no bones";
        return false;
    }
    Reader r{data, scale, false, {}, {}, {}, {}, {}, {}};
    if (const json* h = member(doc, "skeleton"); h && h->is_object()) {
        if (h->contains("width") && h->contains("height")) {
            data.hasHeaderBounds = true;
            data.headerBounds = Rect(num(*h, "x", 0), num(*h, "y", 0), num(*h, "width", 0), num(*h, "height", 0));
        }
        // "3.8.99", "4.1.23": the major and minor numbers choose the reading.
        data.version = str(*h, "spine");
        int major = 0, minor = 0;
        // "3.8.99" gives 3 and 8, so the older reading; "4.1.23" gives 4 and 1, so the newer one.
        // "4.3" is also read as the newer but reported. Text without a leading number leaves
        // formatMajor at its default.
        if (std::sscanf(data.version.c_str(), "%d.%d", &major, &minor) >= 1) {
            data.formatMajor = major >= 4 ? 4 : 3;
            if (major > 4 || (major == 4 && minor > 2))
                r.unsupported.add("a newer format version (read as 4.2)", data.version);
            else if (major < 3) r.unsupported.add("an older format version (read as 3.8)", data.version);
        }
    }
    // Set before any part is read, as curves, rotations, mixes and linked meshes all depend on it.
    r.newFormat = data.formatMajor >= 4;
    // From here on only these two can fail the load. They come first, as the parts after them
    // refer to bones and slots by index.
    if (!readBones(doc, r, error) || !readSlots(doc, r, error)) return false;
    readConstraints(doc, r);
    // Skins need the constraint maps just filled, and the animations below need the skins'
    // attachments for their deform keys.
    readSkins(doc, r);
    std::map<std::string, SkeletonEvent> eventDefaults;
    if (const json* events = member(doc, "events"); events && events->is_object())
        for (auto it = events->begin(); it != events->end(); ++it) {
            SkeletonEvent e;
            e.name = it.key();
            e.intValue = whole(num(it.value(), "int", 0), INT_MIN, INT_MAX);
            e.floatValue = num(it.value(), "float", 0);
            e.stringValue = str(it.value(), "string");
            eventDefaults[e.name] = e;
        }
    if (const json* anims = member(doc, "animations"); anims && anims->is_object())
        for (auto an = anims->begin(); an != anims->end(); ++an)
            if (an.value().is_object()) readAnimation(an.key(), an.value(), r, eventDefaults);
    data.unsupported = r.unsupported.lines();
    return true;
}

}  // namespace

bool parseSkeletonJson(const std::string& text, float scale, SkeletonData& out, std::string& error) {
    // With the exceptions switched off, broken text comes back as a discarded value and not as a
    // throw.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    return parseSkeleton(doc, scale, out, error);
}

// How many loaded skeletons are kept alive beyond their last node.
constexpr std::size_t kKeptSkeletons = 128;

std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonPath, const std::string& atlasPath,
                                                     float scale, std::string& error) {
    // Weak entries: the cache finds a skeleton that someone still holds but does not keep it alive
    // itself. An entry whose skeleton is gone is written over by the next load.
    static std::map<std::string, std::weak_ptr<const SkeletonData>> cache;
    // The scale is part of the key because it is worked into the stored positions; a line break
    // keeps the two paths apart.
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
    std::string why;
    // Both files must be read without error before anything is cached, so a failed load is tried
    // again at the next call.
    if (!parseSkeletonJson(fu->getStringFromFile(jsonFull), scale, *data, why)) {
        error = "skeleton file " + jsonPath + ": " + why;
        return nullptr;
    }
    // "art/hero.atlas" gives "art/". Without a slash rfind gives npos, and npos + 1 is 0, so the
    // folder is empty.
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
    // The oldest load goes first, at the 129th; a find in the cache does not renew its place. A
    // skeleton dropped here lives on while a node holds it, and the cache still finds it.
    if (recent.size() > kKeptSkeletons) recent.pop_front();
    return data;
}

}  // namespace engine
