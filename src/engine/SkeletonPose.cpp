/*
 * Turns a moment of an animation into something drawable in three stages: apply writes keyed
 * values into each bone's local fields and the slot state, updateWorldTransform turns the local
 * fields into world matrices, and regions, bounds and quads read the result. Those readers use
 * whatever world matrices were last computed, so updateWorldTransform has to run after a change to
 * the bones and before any of them. Values that no timeline touches keep their last state, which
 * is why setToSetupPose comes first when a pose must not depend on the previous one. The event
 * lookup at the end works from times alone and needs no pose.
 */
#include "engine/SkeletonPose.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kDegrees = float(M_PI) / 180.0f;

float cosDeg(float d) { return std::cos(d * kDegrees); }
float sinDeg(float d) { return std::sin(d * kDegrees); }

// Index of the key at or before `time`.
size_t keyIndex(const std::vector<float>& times, float time) {
    // upper_bound finds the first key later than `time`, so the one before it is wanted. With keys
    // at 0, 1, 1 and 2 and a time of 1 the result is 2: of equal keys the last wins. A time before
    // the first key also gives 0, so callers check for that case themselves.
    auto it = std::upper_bound(times.begin(), times.end(), time);
    return it == times.begin() ? 0 : size_t(it - times.begin()) - 1;
}

// Where `time` falls on a keyed timeline past its first key: the key at or
// before it and the curved share of the way to the next key (0 when the key
// holds: the last key, or a stepped one).
struct Segment {
    size_t key = 0;
    float k = 0;
};

Segment segmentAt(const std::vector<float>& times, const std::vector<Curve>& curves, float time) {
    Segment seg;
    seg.key = keyIndex(times, time);
    const size_t i = seg.key;
    if (i + 1 >= times.size()) return seg;
    const float span = times[i + 1] - times[i];
    // The curve belongs to the key it leaves. A span of zero counts as fully passed, which avoids
    // dividing by it.
    seg.k = curves[i].apply(span <= 0 ? 1 : (time - times[i]) / span);
    return seg;
}

float valueAt(const std::vector<float>& times, const std::vector<float>& values, const std::vector<Curve>& curves,
              float time) {
    const Segment seg = segmentAt(times, curves, time);
    const size_t i = seg.key;
    // The last key has no successor to read, so its value holds.
    if (i + 1 >= values.size()) return values[i];
    return values[i] + (values[i + 1] - values[i]) * seg.k;
}

float angleAt(const std::vector<float>& times, const std::vector<float>& values, const std::vector<Curve>& curves,
              float time) {
    const Segment seg = segmentAt(times, curves, time);
    const size_t i = seg.key;
    if (i + 1 >= values.size()) return values[i];
    float d = values[i + 1] - values[i];
    // Brings the difference into -180 up to, but not including, 180. From 170 to -170 it is -340;
    // the floor gives -1, so d becomes 20 and the halfway angle is 180, not 0. An exact half turn
    // always goes in the negative direction.
    d -= 360 * std::floor((d + 180) / 360);  // the short way round
    return values[i] + d * seg.k;
}

// Matrices below are written as [a b; c d]: x' = a x + b y, y' = c x + d y.
struct M2 {
    float a, b, c, d;
};

// AffineTransform takes the matrix column by column, so b and c change places here.
// updateWorldTransform swaps them back when it reads a parent.
AffineTransform toAffine(const M2& m, float x, float y) { return {m.a, m.c, m.b, m.d, x, y}; }

// The columns are the bone's two axes: x at rotation + shearX with length scaleX, y a quarter turn
// further plus shearY with length scaleY. Rotation 90 with scales 2 and 1 gives [0 -1; 2 0], so
// (1, 0) lands on (0, 2).
M2 localMatrix(float rotation, float scaleX, float scaleY, float shearX, float shearY) {
    return {cosDeg(rotation + shearX) * scaleX, cosDeg(rotation + 90 + shearY) * scaleY,
            sinDeg(rotation + shearX) * scaleX, sinDeg(rotation + 90 + shearY) * scaleY};
}

// The product applies `l` first and `p` second, so the parent goes on the left.
M2 times(const M2& p, const M2& l) {
    return {p.a * l.a + p.b * l.c, p.a * l.b + p.b * l.d, p.c * l.a + p.d * l.c, p.c * l.b + p.d * l.d};
}

// The bone's world matrix from its parent's, as its transform mode takes it.
M2 childMatrix(const SkeletonPose::Bone& b, TransformMode mode, const M2& p) {
    switch (mode) {
        case TransformMode::Normal:
            return times(p, localMatrix(b.rotation, b.scaleX, b.scaleY, b.shearX, b.shearY));
        case TransformMode::OnlyTranslation:
            return localMatrix(b.rotation, b.scaleX, b.scaleY, b.shearX, b.shearY);
        case TransformMode::NoRotationOrReflection: {
            // The parent's scale along its own x axis and the perpendicular,
            // without its rotation; its reflection is dropped too.
            float pa = p.a, pc = p.c, pb, pd, prx;
            float s = pa * pa + pc * pc;
            // s is the squared length of the parent's x axis, so this asks for a length above
            // 0.01. A shorter axis gives no reliable direction and would make the division below
            // blow up.
            if (s > 0.0001f) {
                // The absolute determinant over the squared length makes (-pb, pd) perpendicular
                // to the x axis, with the length the parent's area scaling leaves for it. Taking
                // the absolute value is what removes the reflection.
                s = std::fabs(p.a * p.d - p.b * p.c) / s;
                pb = pc * s;
                pd = pa * s;
                prx = std::atan2(pc, pa) / kDegrees;
            } else {
                pa = 0;
                pc = 0;
                pb = p.b;
                pd = p.d;
                prx = 90 - std::atan2(p.d, p.b) / kDegrees;
            }
            // Taking the parent's angle off first lets the product below cancel its rotation. A
            // parent turned 90 with scales 2 and 3 has pa 0, pc 2, pb 3, pd 0; an unrotated child
            // then gets [3 0; 0 2], stretched but not turned.
            const float rx = b.rotation + b.shearX - prx, ry = b.rotation + b.shearY - prx + 90;
            const float la = cosDeg(rx) * b.scaleX, lb = cosDeg(ry) * b.scaleY;
            const float lc = sinDeg(rx) * b.scaleX, ld = sinDeg(ry) * b.scaleY;
            return {pa * la - pb * lc, pa * lb - pb * ld, pc * la + pd * lc, pc * lb + pd * ld};
        }
        case TransformMode::NoScale:
        case TransformMode::NoScaleOrReflection: {
            // The bone's direction turned by the parent, at unit length; the
            // perpendicular axis follows, flipped when the parent reflects
            // and the mode keeps reflections.
            float za = p.a * cosDeg(b.rotation) + p.b * sinDeg(b.rotation);
            float zc = p.c * cosDeg(b.rotation) + p.d * sinDeg(b.rotation);
            float s = std::sqrt(za * za + zc * zc);
            // A direction the parent has squashed to almost nothing stays as it is, since
            // normalising it would divide by about zero.
            if (s > 0.00001f) {
                za /= s;
                zc /= s;
            }
            s = std::sqrt(za * za + zc * zc);
            // A negative determinant means the parent mirrors. For the parent [-1 0; 0 1] and
            // rotation 0, NoScale keeps that matrix, while NoScaleOrReflection yields [-1 0; 0
            // -1], a plain half turn.
            if (mode == TransformMode::NoScale && p.a * p.d - p.b * p.c < 0) s = -s;
            const float r = float(M_PI) / 2 + std::atan2(zc, za);
            const M2 z{za, std::cos(r) * s, zc, std::sin(r) * s};
            // The rotation is passed as 0 because z already contains it; only the bone's own scale
            // and shear remain to be added.
            return times(z, localMatrix(0, b.scaleX, b.scaleY, b.shearX, b.shearY));
        }
    }
    return {1, 0, 0, 1};
}

}  // namespace

// The order matters: setToSetupPose sizes the bone list whose active flags setSkin then fills in.
SkeletonPose::SkeletonPose(const SkeletonData& data) : _data(data) {
    setToSetupPose();
    setSkin("");
    updateWorldTransform();
}

// Leaves the skin, the active flags and the world matrices alone. The setup draw order is simply
// the order of the slots in the data.
void SkeletonPose::setToSetupPose() {
    _bones.resize(_data.bones.size());
    for (size_t i = 0; i < _data.bones.size(); ++i) {
        const BoneData& d = _data.bones[i];
        Bone& b = _bones[i];
        b.x = d.x;
        b.y = d.y;
        b.rotation = d.rotation;
        b.scaleX = d.scaleX;
        b.scaleY = d.scaleY;
        b.shearX = d.shearX;
        b.shearY = d.shearY;
    }
    _slotColors.clear();
    _slotAttachments.clear();
    _drawOrder.clear();
    for (size_t i = 0; i < _data.slots.size(); ++i) {
        _slotColors.push_back(_data.slots[i].color);
        _slotAttachments.push_back(_data.slots[i].attachment);
        _drawOrder.push_back(int(i));
    }
}

bool SkeletonPose::setSkin(const std::string& name) {
    const SkinData* skin = nullptr;
    if (!name.empty() && name != "default") {
        skin = _data.findSkin(name);
        // Returning before anything is assigned keeps the current skin in place when the name is
        // unknown.
        if (!skin) return false;
    }
    _skin = skin;
    _skinName = skin ? name : "default";
    // Every flag is reset first, so bones turned on by the previous skin do not stay active.
    for (size_t i = 0; i < _bones.size(); ++i) _bones[i].active = !_data.bones[i].skinRequired;
    // Each listed bone also turns on its ancestors, up to the root with parent -1.
    if (_skin)
        for (int bone : _skin->bones)
            for (int b = bone; b >= 0; b = _data.bones[size_t(b)].parent) _bones[size_t(b)].active = true;
    return true;
}

// Results are computed from the setup values, not the current ones, so applying the same time
// twice changes nothing further. The time is clamped, not wrapped; a looping caller must wrap it
// beforehand. Each bone and slot timeline needs at least one key.
void SkeletonPose::apply(const AnimationData& a, float time) {
    time = std::clamp(time, 0.0f, a.duration);
    for (const auto& tl : a.bones) {
        // Before its first key a timeline leaves the bone as it is.
        if (time < tl.times.front()) continue;
        Bone& bone = _bones[size_t(tl.bone)];
        const BoneData& setup = _data.bones[size_t(tl.bone)];
        switch (tl.type) {
            case BoneTimeline::Rotate:
                bone.rotation = setup.rotation + angleAt(tl.times, tl.a, tl.curves, time);
                break;
            case BoneTimeline::Translate:
                bone.x = setup.x + valueAt(tl.times, tl.a, tl.curves, time);
                bone.y = setup.y + valueAt(tl.times, tl.b, tl.curves, time);
                break;
            case BoneTimeline::Scale:
                // Scale keys are factors while the other bone keys are offsets: setup 2 with a key
                // of 1.5 gives 3.
                bone.scaleX = setup.scaleX * valueAt(tl.times, tl.a, tl.curves, time);
                bone.scaleY = setup.scaleY * valueAt(tl.times, tl.b, tl.curves, time);
                break;
            case BoneTimeline::Shear:
                bone.shearX = setup.shearX + valueAt(tl.times, tl.a, tl.curves, time);
                bone.shearY = setup.shearY + valueAt(tl.times, tl.b, tl.curves, time);
                break;
        }
    }
    for (const auto& tl : a.slots) {
        if (time < tl.times.front()) continue;
        const size_t s = size_t(tl.slot);
        if (tl.type == SlotTimeline::AttachmentT) {
            // Attachments switch at the key and are not blended.
            const size_t i = keyIndex(tl.times, time);
            _slotAttachments[s] = tl.hasName[i] ? tl.names[i] : "";
            continue;
        }
        const Segment seg = segmentAt(tl.times, tl.curves, time);
        const size_t i = seg.key;
        if (i + 1 >= tl.colors.size()) {
            _slotColors[s] = tl.colors[i];
            continue;
        }
        const float k = seg.k;
        auto lerp = [k](uint8_t x, uint8_t y) {
            // The clamp matters when a curve's share leaves 0 to 1: from 200 to 250 at 1.2 gives
            // 260, which would wrap round in a byte without it.
            return uint8_t(std::clamp(std::lround(x + (float(y) - x) * k), 0l, 255l));
        };
        const Color4B &c0 = tl.colors[i], &c1 = tl.colors[i + 1];
        _slotColors[s] = Color4B(lerp(c0.r, c1.r), lerp(c0.g, c1.g), lerp(c0.b, c1.b), lerp(c0.a, c1.a));
    }
    const DrawOrderTimeline& dot = a.drawOrder;
    if (!dot.times.empty() && time >= dot.times.front()) {
        const std::vector<int>& order = dot.orders[keyIndex(dot.times, time)];
        if (order.empty())
            for (size_t i = 0; i < _drawOrder.size(); ++i) _drawOrder[i] = int(i);
        else _drawOrder = order;
    }
}

// One pass is enough only because a parent stands before its children in the bone list; a child
// placed earlier would read its parent's previous matrix. Inactive bones are updated as well.
void SkeletonPose::updateWorldTransform() {
    for (size_t i = 0; i < _bones.size(); ++i) {
        Bone& b = _bones[i];
        const BoneData& d = _data.bones[i];
        if (d.parent < 0) {
            b.world = toAffine(localMatrix(b.rotation, b.scaleX, b.scaleY, b.shearX, b.shearY), b.x, b.y);
            continue;
        }
        const AffineTransform& pw = _bones[size_t(d.parent)].world;
        const M2 p{pw.a, pw.c, pw.b, pw.d};
        // The position always follows the whole parent transform.
        const Vec2 at = pw.apply({b.x, b.y});
        b.world = toAffine(childMatrix(b, d.transform, p), at.x, at.y);
    }
}

// The chosen skin is asked first and the default skin fills the gaps, so a skin need only hold
// what it replaces.
const RegionAttachmentData* SkeletonPose::attachment(size_t slot) const {
    const std::string& name = _slotAttachments[slot];
    if (name.empty()) return nullptr;
    if (_skin)
        if (const RegionAttachmentData* r = _skin->find(slot, name)) return r;
    return _data.skins.empty() ? nullptr : _data.skins[0].find(slot, name);
}

std::vector<PosedRegion> SkeletonPose::regions() const {
    std::vector<PosedRegion> out;
    for (int si : _drawOrder) {
        const size_t s = size_t(si);
        const SlotData& slot = _data.slots[s];
        const Bone& bone = _bones[size_t(slot.bone)];
        if (!bone.active) continue;
        const RegionAttachmentData* r = attachment(s);
        if (!r) continue;
        const float c = cosDeg(r->rotation), sn = sinDeg(r->rotation);
        const AffineTransform local{c * r->scaleX, sn * r->scaleX, -sn * r->scaleY, c * r->scaleY, r->x, r->y};
        // Moves the box's bottom-left corner so that its middle sits on the attachment's origin: a
        // 100 x 40 box starts at (-50, -20). It has to come before the rotation and scale, which
        // then act about the centre.
        AffineTransform centre;
        centre.tx = -r->width / 2;
        centre.ty = -r->height / 2;
        PosedRegion pr;
        pr.slot = slot.name;
        pr.attachment = r->name;
        pr.region = r->region;
        pr.toNode = centre.then(local).then(bone.world);
        pr.size = Size(r->width, r->height);
        const Color4B& sc = _slotColors[s];
        pr.color = Color4B(uint8_t(sc.r * r->color.r / 255), uint8_t(sc.g * r->color.g / 255),
                           uint8_t(sc.b * r->color.b / 255), uint8_t(sc.a * r->color.a / 255));
        pr.blend = slot.blend;
        out.push_back(pr);
    }
    return out;
}

// Measures whole attachment boxes, including stripped whitespace, transparent slots and regions
// the atlas lacks. It starts from the first box because starting from a zero rectangle would pull
// the origin in.
Rect SkeletonPose::bounds() const {
    const auto regions = this->regions();
    if (regions.empty()) return Rect::ZERO;
    Rect box = regions[0].toNode.applyToRect(Rect(Vec2::ZERO, regions[0].size));
    for (const auto& r : regions) box = box.unionWithRect(r.toNode.applyToRect(Rect(Vec2::ZERO, r.size)));
    return box;
}

std::vector<QuadCommand> SkeletonPose::quads(const AffineTransform& toWorld, uint8_t opacity, const Color3B& tint,
                                             std::vector<std::string>* missing) const {
    std::vector<QuadCommand> out;
    for (const auto& pr : regions()) {
        auto rit = _data.atlas.regions.find(pr.region);
        if (rit == _data.atlas.regions.end()) {
            // A name is added for every slot that uses it, so the list can hold repeats.
            if (missing) missing->push_back(pr.region);
            continue;
        }
        const AtlasRegion& region = rit->second;
        const AtlasPage& page = _data.atlas.pages[size_t(region.page)];
        // The packed image, upright, inside the attachment's box: the box is
        // the original (unstripped) image stretched to the attachment size.
        const float kx = pr.size.width / (region.original.width > 0 ? region.original.width : 1);
        const float ky = pr.size.height / (region.original.height > 0 ? region.original.height : 1);
        // An original 100 wide shown 200 wide gives kx 2, so an offset of 10 becomes 20.
        const AffineTransform inner{kx, 0, 0, ky, region.offset.x * kx, region.offset.y * ky};
        const Size packed = region.rect.size;
        QuadCommand q;
        q.texture = page.path;
        AffineTransform place = inner.then(pr.toNode);
        if (region.rotated) {
            // Stored a quarter turn counter-clockwise: the page holds the
            // image's top row as its left column, read upwards.
            q.source = Rect(region.rect.origin.x, region.rect.origin.y, packed.height, packed.width);
            q.size = Size(packed.height, packed.width);
            // Maps (x, y) of the stored quad to (y, height - x) of the upright image. For a 30 x
            // 50 image the quad is 50 x 30: its corner (0, 0) goes to (0, 50), the top left, and
            // (50, 30) to (30, 0), the bottom right.
            const AffineTransform turn{0, -1, 1, 0, 0, packed.height};
            place = turn.then(place);
        } else {
            q.source = region.rect;
            q.size = packed;
        }
        q.transform = place.then(toWorld);
        q.color = Color3B(uint8_t(pr.color.r * tint.r / 255), uint8_t(pr.color.g * tint.g / 255),
                          uint8_t(pr.color.b * tint.b / 255));
        q.opacity = uint8_t(unsigned(pr.color.a) * opacity / 255);
        q.additive = pr.blend == BlendMode::Additive;
        // Integer division can reach zero for faint quads too: alpha 1 at opacity 254 is dropped.
        if (q.opacity) out.push_back(q);
    }
    return out;
}

// The returned pointers refer into `a.events`, so they last only as long as that list is
// unchanged. With `loop`, the times keep counting up across rounds and must not be wrapped by the
// caller.
std::vector<const SkeletonEvent*> eventsBetween(const AnimationData& a, float from, float to, bool loop) {
    std::vector<const SkeletonEvent*> out;
    if (a.events.empty() || to < 0 || to <= from) return out;
    // The start is excluded and the end included, so passing each call's `to` as the next `from`
    // does not repeat an event. A negative `from` means nothing has played yet and lets events at
    // 0 through.
    auto passed = [&](float at) { return (from < 0 ? at >= 0 : at > from) && at <= to; };
    if (!loop || a.duration <= 0) {
        for (const auto& e : a.events)
            if (passed(e.time)) out.push_back(&e);
        return out;
    }
    // With duration 2, going from 1.5 to 2.5 spans rounds 0 and 1: an event at 1.8 fires in the
    // first, and one at 0.5 fires as 2.5 in the second.
    long first = from < 0 ? 0 : long(std::floor(from / a.duration));
    const long last = long(std::floor(to / a.duration));
    // A long jump passes many rounds: their events are not all worth firing.
    first = std::max(first, last - 1);
    // At most two rounds are visited: from 1 to 21 with duration 2 only rounds 9 and 10 are
    // searched.
    for (long round = first; round <= last; ++round)
        for (const auto& e : a.events)
            if (passed(float(round) * a.duration + e.time)) out.push_back(&e);
    return out;
}

}  // namespace engine
