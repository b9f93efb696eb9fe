/*
 * Holds a 2D skeleton's pose and turns it into bone matrices, outlines and draw commands. Pose
 * values come from setToSetupPose() and are overwritten by apply(); updateWorldTransform() builds
 * the bone matrices from them, then runs the constraints in data order, passing each change down
 * to the child bones. Drawing, regions() and bounds() read those matrices, so a bone change shows
 * after the next updateWorldTransform(). Constraints write to separate applied values and world
 * matrices, so they leave the pose values alone. The const drawing methods share scratch buffers,
 * so one pose must not be drawn from two threads at once.
 */
#include "engine/SkeletonPose.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Radians in one degree: multiplying by it gives radians, dividing by it gives degrees.
constexpr float kDegrees = float(M_PI) / 180.0f;
constexpr float kEpsilon = 1e-5f;

float cosDeg(float d) { return std::cos(d * kDegrees); }
float sinDeg(float d) { return std::sin(d * kDegrees); }
// The result lies in -180..180. A zero vector gives 0 rather than NaN, so a target lying on a
// bone's origin still yields a usable angle.
float atan2Deg(float y, float x) { return std::atan2(y, x) / kDegrees; }

// An angle in degrees brought into -180..180.
float wrapDeg(float d) { return d - 360 * std::floor((d + 180) / 360); }
// The same in radians. A difference of 3.5 becomes 3.5 - 6.283 = -2.783, so a partial mix turns
// the short way round.
float wrapRad(float r) { return r - float(2 * M_PI) * std::floor((r + float(M_PI)) / float(2 * M_PI)); }

// Matrices below are written as [a b; c d]: x' = a x + b y, y' = c x + d y.
struct M2 {
    // The column (a, c) is where the x axis goes and (b, d) where the y axis goes; the angle and
    // length sums below read these pairs.
    float a, b, c, d;
};

// AffineTransform stores the x axis as its a, b and the y axis as its c, d, so b and c change
// places on the way in and out. Mixing up the two layouts would transpose the matrix, which
// reverses a rotation.
AffineTransform toAffine(const M2& m, float x, float y) { return {m.a, m.c, m.b, m.d, x, y}; }
M2 linear(const AffineTransform& t) { return {t.a, t.c, t.b, t.d}; }

// The x axis points at rotation + shearX and the y axis at rotation + 90 + shearY, each as long as
// its scale. Rotation 90 with scales 1 and no shear gives [0 -1; 1 0].
M2 localMatrix(float rotation, float scaleX, float scaleY, float shearX, float shearY) {
    return {cosDeg(rotation + shearX) * scaleX, cosDeg(rotation + 90 + shearY) * scaleY,
            sinDeg(rotation + shearX) * scaleX, sinDeg(rotation + 90 + shearY) * scaleY};
}

// Applies l first and p second, so the parent goes on the left; swapped arguments give a different
// matrix.
M2 times(const M2& p, const M2& l) {
    return {p.a * l.a + p.b * l.c, p.a * l.b + p.b * l.d, p.c * l.a + p.d * l.c, p.c * l.b + p.d * l.d};
}

// The part of the parent's matrix a bone of this mode takes, and the angle
// its own rotation is measured from: for noRotationOrReflection the
// parent's scale without its rotation or reflection.
M2 inheritedMatrix(TransformMode mode, const M2& p, float& fromAngle) {
    // Set before the early return, so the caller can subtract the angle whatever the mode is.
    fromAngle = 0;
    if (mode != TransformMode::NoRotationOrReflection) return p;
    float s = p.a * p.a + p.c * p.c;
    if (s > 0.0001f) {
        // The parent's area over its squared x length gives the perpendicular size in x lengths;
        // fabs drops a reflection. For p = [0 -3; 2 0] (turned 90, scales 2 and 3) this is 6 / 4 =
        // 1.5, the result is [0 -3; 2 0] and fromAngle is 90, which the caller takes off the
        // bone's rotation.
        s = std::fabs(p.a * p.d - p.b * p.c) / s;
        fromAngle = atan2Deg(p.c, p.a);
        return {p.a, -p.c * s, p.c, p.a * s};
    }
    // The parent's x axis has collapsed, so the angle has to come from its y axis. An upright y
    // axis gives 90 - 90 = 0.
    fromAngle = 90 - atan2Deg(p.d, p.b);
    return {0, -p.b, 0, p.d};
}

// The bone's world matrix from its parent's, as its transform mode takes it.
M2 childMatrix(float rotation, float scaleX, float scaleY, float shearX, float shearY, TransformMode mode,
               const M2& p) {
    // Picks how much of the parent's matrix reaches the bone. Only the linear part is made here;
    // setApplied() places the origin through the whole parent transform in every mode.
    switch (mode) {
        case TransformMode::Normal:
            return times(p, localMatrix(rotation, scaleX, scaleY, shearX, shearY));
        case TransformMode::OnlyTranslation:
            return localMatrix(rotation, scaleX, scaleY, shearX, shearY);
        case TransformMode::NoRotationOrReflection: {
            // The parent's scale along its own x axis and the perpendicular,
            // without its rotation; its reflection is dropped too.
            float from;
            const M2 e = inheritedMatrix(mode, p, from);
            return times(e, localMatrix(rotation - from, scaleX, scaleY, shearX, shearY));
        }
        case TransformMode::NoScale:
        case TransformMode::NoScaleOrReflection: {
            // The bone's direction turned by the parent, at unit length; the
            // perpendicular axis follows, flipped when the parent reflects
            // and the mode keeps reflections.
            float za = p.a * cosDeg(rotation) + p.b * sinDeg(rotation);
            float zc = p.c * cosDeg(rotation) + p.d * sinDeg(rotation);
            float s = std::sqrt(za * za + zc * zc);
            // Too short a direction stays undivided, which avoids dividing by zero when the parent
            // is flattened along it.
            if (s > 0.00001f) {
                za /= s;
                zc /= s;
            }
            // Measured again: 1 after the division above, or still the tiny length when it was
            // skipped. It becomes the length of the perpendicular axis.
            s = std::sqrt(za * za + zc * zc);
            // A negative determinant means the parent mirrors. Negating the length points the y
            // axis the other way, which keeps the mirror image.
            if (mode == TransformMode::NoScale && p.a * p.d - p.b * p.c < 0) s = -s;
            const float r = float(M_PI) / 2 + std::atan2(zc, za);
            const M2 z{za, std::cos(r) * s, zc, std::sin(r) * s};
            // The rotation already went into z, so the local matrix gets 0; passing it again would
            // turn the bone twice.
            return times(z, localMatrix(0, scaleX, scaleY, shearX, shearY));
        }
    }
    // Reached just for a mode value outside the cases above; the identity keeps the result
    // defined.
    return {1, 0, 0, 1};
}

// Turns a world matrix by `r` radians.
void rotateWorld(AffineTransform& w, float r) {
    const float cs = std::cos(r), sn = std::sin(r);
    const M2 m = linear(w);
    // The turn is multiplied on the left, so it acts in skeleton axes, and the translation is
    // kept, so the bone turns about its own origin.
    w = toAffine({cs * m.a - sn * m.c, cs * m.b - sn * m.d, sn * m.a + cs * m.c, sn * m.b + cs * m.d}, w.tx, w.ty);
}

// p holds four x, y pairs: start point, its handle, the end's handle, end point. The four weights
// sum to 1; t = 0 gives the start and t = 1 the end.
Vec2 bezierPoint(const float* p, float t) {
    const float u = 1 - t;
    const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p[0] + b * p[2] + c * p[4] + d * p[6], a * p[1] + b * p[3] + c * p[5] + d * p[7]};
}

// The direction comes from the curve's derivative, in radians, for the same eight floats as
// bezierPoint().
float bezierAngle(const float* p, float t) {
    const float u = 1 - t;
    float dx = 3 * u * u * (p[2] - p[0]) + 6 * u * t * (p[4] - p[2]) + 3 * t * t * (p[6] - p[4]);
    float dy = 3 * u * u * (p[3] - p[1]) + 6 * u * t * (p[5] - p[3]) + 3 * t * t * (p[7] - p[5]);
    if (std::fabs(dx) < kEpsilon && std::fabs(dy) < kEpsilon) {  // a point where the handle sits on it
        // With no derivative to aim along, the straight line from the start to the end of the
        // curve gives the direction.
        dx = p[6] - p[0];
        dy = p[7] - p[1];
    }
    return std::atan2(dy, dx);
}

Color4B toColor4B(const Color4F& c) {
    // Clamped before the conversion, since an animated colour may leave 0..1 and would wrap round
    // in a byte: 1.2 gives 255. Rounding takes 0.5 to 128.
    auto b = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return Color4B(b(c.r), b(c.g), b(c.b), b(c.a));
}

// Twice the signed area of a polygon of x, y pairs (positive: counter-clockwise).
float signedArea2(const float* p, int n) {
    float a = 0;
    // j trails i by one and starts at the last vertex, so the closing edge is counted too. The
    // square (0,0), (1,0), (1,1), (0,1) gives 2.
    for (int i = 0, j = n - 1; i < n; j = i++) a += p[2 * j] * p[2 * i + 1] - p[2 * i] * p[2 * j + 1];
    return a;
}

// Positive when c lies to the left of the line from a to b: (0,0), (1,0), (0,1) gives 1. Ear
// clipping and triangle clipping both rest on this sign, with the inside of a counter-clockwise
// polygon on the left.
float cross(float ax, float ay, float bx, float by, float cx, float cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

}  // namespace

// The arrays are sized first because the calls at the end index them. setSkin() comes after
// setToSetupPose() since it sets the bones' active flags and looks the stored attachment names up
// again.
SkeletonPose::SkeletonPose(const SkeletonData& data) : _data(data) {
    _bones.resize(_data.bones.size());
    _slots.resize(_data.slots.size());
    _dirty.assign(_bones.size(), 0);
    // Every deform a slot can get fits its buffer from the start.
    for (size_t s = 0; s < _slots.size(); ++s) {
        size_t most = 0;
        for (const SkinData& skin : _data.skins)
            if (s < skin.attachments.size())
                for (const auto& [name, id] : skin.attachments[s])
                    most = std::max(most, size_t(_data.attachments[size_t(id)].deformFloats()));
        _slots[s].deform.reserve(most);
    }
    // Region lookups are flattened into one array, with the index of each attachment's first entry
    // kept beside it. Attachments with 1, 3 and 1 regions start at 0, 1 and 4. Reading it by
    // attachment id works as long as an id equals the attachment's position in this list.
    for (const AttachmentData& a : _data.attachments) {
        _regionStart.push_back(_regionOf.size());
        for (const std::string& name : a.regions) {
            auto it = _data.atlas.regions.find(name);
            // A name the atlas lacks still takes up an entry, as null, so that the later frames
            // keep their places; draw() reports such names.
            _regionOf.push_back(it == _data.atlas.regions.end() ? nullptr : &it->second);
        }
    }
    setToSetupPose();
    setSkin("");
    updateWorldTransform();
}

// Looks the name up for this slot under the current skin and shows the result; a null or empty
// name empties the slot.
void SkeletonPose::setAttachment(size_t slot, const std::string* name) {
    Slot& s = _slots[slot];
    const AttachmentData* a = name && !name->empty() ? _data.findAttachment(_skin, slot, *name) : nullptr;
    // The name is kept even if nothing was found, so that setSkin() can try it again with another
    // skin. It is a pointer, not a copy, and may point into an animation's key names, so that
    // string must outlive its use here.
    s.attachmentName = name && !name->empty() ? name : nullptr;
    // Setting the same attachment again, as apply() does while one key lasts, keeps the current
    // deform and frame.
    if (a != s.attachment) {
        // A new attachment starts from its own shape and first frame.
        s.attachment = a;
        s.deform.clear();
        s.sequenceIndex = -1;
    }
}

// Resets the pose values, the draw order and the constraint settings. The skin, the active flags
// and the world matrices stay as they are, so updateWorldTransform() has to follow before drawing.
void SkeletonPose::setToSetupPose() {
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
    _drawOrder.resize(_data.slots.size());
    for (size_t i = 0; i < _data.slots.size(); ++i) {
        const SlotData& d = _data.slots[i];
        Slot& s = _slots[i];
        s.color = Color4F(d.color);
        s.dark = Color4F(d.dark);
        setAttachment(i, &d.attachment);
        // setAttachment() leaves these two alone when the attachment did not change, so they are
        // cleared here in any case.
        s.deform.clear();
        s.sequenceIndex = -1;
        // In the setup pose the slots are drawn in the order of the data.
        _drawOrder[i] = int(i);
    }
    // The constraint settings are copied out of the data, because animations overwrite them while
    // the data stays constant.
    _ik.resize(_data.ik.size());
    for (size_t i = 0; i < _ik.size(); ++i) {
        const IkConstraintData& d = _data.ik[i];
        _ik[i] = {d.mix, d.softness, d.bend, d.compress, d.stretch};
    }
    _transforms.resize(_data.transforms.size());
    for (size_t i = 0; i < _transforms.size(); ++i) {
        const TransformConstraintData& d = _data.transforms[i];
        _transforms[i] = {d.mixRotate, d.mixX, d.mixY, d.mixScaleX, d.mixScaleY, d.mixShearY};
    }
    _paths.resize(_data.paths.size());
    for (size_t i = 0; i < _paths.size(); ++i) {
        const PathConstraintData& d = _data.paths[i];
        _paths[i] = {d.position, d.spacing, d.mixRotate, d.mixX, d.mixY};
    }
}

// An empty name and "default" both mean no extra skin. Returns false for an unknown name before
// anything has changed, so the old skin stays in use. Run updateWorldTransform() afterwards, as
// the active flags decide which constraints run.
bool SkeletonPose::setSkin(const std::string& name) {
    const SkinData* skin = nullptr;
    if (!name.empty() && name != "default") {
        skin = _data.findSkin(name);
        if (!skin) return false;
    }
    _skin = skin;
    _skinName = skin ? name : "default";
    for (size_t i = 0; i < _bones.size(); ++i) _bones[i].active = !_data.bones[i].skinRequired;
    // Walks from each bone the skin lists up to the root, so ancestors marked skinRequired are
    // switched on along with it.
    if (_skin)
        for (int bone : _skin->bones)
            for (int b = bone; b >= 0; b = _data.bones[size_t(b)].parent) _bones[size_t(b)].active = true;
    // The same names can stand for other attachments in the new skin, so they are looked up again;
    // this has to come after _skin is set.
    for (size_t i = 0; i < _slots.size(); ++i) setAttachment(i, _slots[i].attachmentName);
    return true;
}

// Values are worked out from the setup pose and not added to the present ones, so applying one
// time twice gives the same pose. What the animation does not key keeps its earlier value; call
// setToSetupPose() first to drop what another animation left behind. Slot timelines run before
// deforms and sequences, because those test which attachment the slot shows.
void SkeletonPose::apply(const AnimationData& a, float time) {
    // Time stops at the two ends and does not wrap; a looping caller has to bring it into range
    // itself.
    time = std::clamp(time, 0.0f, a.duration);
    for (const auto& tl : a.bones) {
        // Before its first key a timeline leaves the bone as it is.
        const Timeline& t = tl.t;
        if (time < t.times.front()) continue;
        // The check above guarantees that a key at or before this time exists.
        const size_t i = t.keyAt(time);
        Bone& bone = _bones[size_t(tl.bone)];
        const BoneData& setup = _data.bones[size_t(tl.bone)];
        // v(n) is the n-th value of the key at this time; the timeline's type decides what each n
        // means.
        auto v = [&](int n) { return t.valueAt(i, n, time); };
        switch (tl.type) {
            case BoneTimeline::Rotate:
                // Rotation, translation and shear keys are offsets added to the setup value.
                bone.rotation = setup.rotation + v(0);
                break;
            case BoneTimeline::Translate:
                bone.x = setup.x + v(0);
                bone.y = setup.y + v(1);
                break;
            case BoneTimeline::TranslateX:
                bone.x = setup.x + v(0);
                break;
            case BoneTimeline::TranslateY:
                bone.y = setup.y + v(0);
                break;
            case BoneTimeline::Scale:
                // Scale keys are factors on the setup value: a setup scale of 2 with a key of 0.5
                // gives 1.
                bone.scaleX = setup.scaleX * v(0);
                bone.scaleY = setup.scaleY * v(1);
                break;
            case BoneTimeline::ScaleX:
                bone.scaleX = setup.scaleX * v(0);
                break;
            case BoneTimeline::ScaleY:
                bone.scaleY = setup.scaleY * v(0);
                break;
            case BoneTimeline::Shear:
                bone.shearX = setup.shearX + v(0);
                bone.shearY = setup.shearY + v(1);
                break;
            case BoneTimeline::ShearX:
                bone.shearX = setup.shearX + v(0);
                break;
            case BoneTimeline::ShearY:
                bone.shearY = setup.shearY + v(0);
                break;
        }
    }
    for (const auto& tl : a.slots) {
        const Timeline& t = tl.t;
        if (time < t.times.front()) continue;
        const size_t s = size_t(tl.slot), i = t.keyAt(time);
        Slot& slot = _slots[s];
        if (tl.type == SlotTimeline::AttachmentT) {
            // Names are not blended: the slot shows key i's name until the next key, and a key
            // without a name empties the slot.
            setAttachment(s, tl.hasName[i] ? &tl.names[i] : nullptr);
            continue;
        }
        auto v = [&](int n) { return t.valueAt(i, n, time); };
        switch (tl.type) {
            case SlotTimeline::Rgba:
                slot.color = Color4F(v(0), v(1), v(2), v(3));
                break;
            case SlotTimeline::Rgb:
                // The alpha is left alone, so a separate Alpha timeline can drive it on the same
                // slot.
                slot.color = Color4F(v(0), v(1), v(2), slot.color.a);
                break;
            case SlotTimeline::Alpha:
                slot.color.a = v(0);
                break;
            case SlotTimeline::TwoColour:
                slot.color = Color4F(v(0), v(1), v(2), v(3));
                // The dark colour has no keyed alpha, so it is held at 1.
                slot.dark = Color4F(v(4), v(5), v(6), 1);
                break;
            case SlotTimeline::Rgb2:
                slot.color = Color4F(v(0), v(1), v(2), slot.color.a);
                slot.dark = Color4F(v(3), v(4), v(5), 1);
                break;
            // Handled before the switch; the case is here to complete the list of types.
            case SlotTimeline::AttachmentT:
                break;
        }
    }
    for (const auto& tl : a.constraints) {
        const Timeline& t = tl.t;
        if (time < t.times.front()) continue;
        const size_t i = t.keyAt(time), c = size_t(tl.constraint);
        auto v = [&](int n) { return t.valueAt(i, n, time); };
        switch (tl.type) {
            case ConstraintTimeline::Ik: {
                Ik& ik = _ik[c];
                ik.mix = v(0);
                ik.softness = v(1);
                // The bend side and the two flags cannot be blended, so they hold key i's values,
                // while mix and softness run smoothly between keys.
                ik.bend = tl.bend[i];
                ik.compress = tl.compress[i];
                ik.stretch = tl.stretch[i];
                break;
            }
            case ConstraintTimeline::Transform:
                _transforms[c] = {v(0), v(1), v(2), v(3), v(4), v(5)};
                break;
            case ConstraintTimeline::PathPosition:
                _paths[c].position = v(0);
                break;
            case ConstraintTimeline::PathSpacing:
                _paths[c].spacing = v(0);
                break;
            case ConstraintTimeline::PathMix:
                _paths[c].mixRotate = v(0);
                _paths[c].mixX = v(1);
                _paths[c].mixY = v(2);
                break;
        }
    }
    for (const auto& tl : a.deforms) {
        const Timeline& t = tl.t;
        Slot& slot = _slots[size_t(tl.slot)];
        // Keys of a mesh move it and the linked meshes that follow its keys.
        if (time < t.times.front() || !slot.attachment || slot.attachment->deformFrom != tl.attachment) continue;
        // The keys lie one after another, n floats each: with n = 8, key 2 starts at float 16.
        const size_t i = t.keyAt(time), n = size_t(tl.floats);
        const float* from = tl.vertices.data() + i * n;
        slot.deform.resize(n);
        // No key follows the last one, so its shape is held; reading `to` would run past the
        // array.
        if (i + 1 >= t.size()) {
            std::copy(from, from + n, slot.deform.begin());
            continue;
        }
        // One eased fraction from 0 to 1 is shared by all the floats, so the whole mesh moves
        // together between two shapes.
        const float k = t.curveAt(i, 0, time, 0, 1);
        const float* to = from + n;
        for (size_t j = 0; j < n; ++j) slot.deform[j] = from[j] + (to[j] - from[j]) * k;
    }
    for (const auto& tl : a.sequences) {
        Slot& slot = _slots[size_t(tl.slot)];
        if (time < tl.times.front() || !slot.attachment || slot.attachment->id != tl.attachment) continue;
        // The last key at or before the time: for times 0, 0.5, 1 and time 0.5, upper_bound lands
        // on 2, less 1 gives key 1. The check above keeps this from going below 0.
        const size_t i = size_t(std::upper_bound(tl.times.begin(), tl.times.end(), time) - tl.times.begin()) - 1;
        // At least 1, because the count is used as a divisor below.
        const int count = std::max(1, slot.attachment->sequence.count);
        int index = tl.indices[i];
        const SequenceTimeline::Mode mode = tl.modes[i];
        if (mode != SequenceTimeline::Hold) {
            // Seconds per frame; 0 or less leaves the key's own index. The small amount added
            // below keeps a frame reached exactly on its time from being rounded down to the one
            // before.
            const float delay = tl.delays[i];
            // Frames passed since the key (held far below int's range).
            if (delay > 0) index += int(std::min((time - tl.times[i]) / delay + 0.0001f, 1e6f));
            // One trip there and back, with both end frames shown once: 4 frames give 6 steps,
            // shown as 0, 1, 2, 3, 2, 1.
            const int bounce = count * 2 - 2;
            switch (mode) {
                case SequenceTimeline::Once:
                    index = std::min(count - 1, index);
                    break;
                case SequenceTimeline::Loop:
                    index %= count;
                    break;
                case SequenceTimeline::PingPong:
                    index = bounce > 0 ? index % bounce : 0;
                    // The way back: with 4 frames, step 4 becomes 6 - 4 = 2. A single frame has a
                    // trip of 0 steps, which is caught above before the remainder is taken.
                    if (index >= count) index = bounce - index;
                    break;
                case SequenceTimeline::OnceReverse:
                    index = std::max(count - 1 - index, 0);
                    break;
                case SequenceTimeline::LoopReverse:
                    // Counts down from the last frame: with 4 frames, steps 0 to 4 give 3, 2, 1,
                    // 0, 3.
                    index = count - 1 - index % count;
                    break;
                case SequenceTimeline::PingPongReverse:
                    // The same trip started at its far end: with 4 frames, steps 0 to 3 become 3,
                    // 4, 5, 0 and show frames 3, 2, 1, 0.
                    index = bounce > 0 ? (index + count - 1) % bounce : 0;
                    if (index >= count) index = bounce - index;
                    break;
                case SequenceTimeline::Hold:
                    break;
            }
        }
        // Stored without a range check; frameOf() clamps it when the frame is looked up.
        slot.sequenceIndex = index;
    }
    const DrawOrderTimeline& dot = a.drawOrder;
    if (!dot.times.empty() && time >= dot.times.front()) {
        const size_t i = size_t(std::upper_bound(dot.times.begin(), dot.times.end(), time) - dot.times.begin()) - 1;
        // An empty order stands for the data's own slot order. Otherwise it is copied over
        // _drawOrder from the start, so it must not be longer than the slot list.
        const std::vector<int>& order = dot.orders[i];
        if (order.empty())
            for (size_t s = 0; s < _drawOrder.size(); ++s) _drawOrder[s] = int(s);
        else std::copy(order.begin(), order.end(), _drawOrder.begin());
    }
}

// Sets a bone's applied values and its world matrix together, so the two agree. The parent's world
// matrix must be up to date, as it is read here. The pose values x, y, rotation and so on are not
// touched, and neither are the bone's children.
void SkeletonPose::setApplied(size_t i, float x, float y, float rotation, float scaleX, float scaleY, float shearX,
                              float shearY) {
    Bone& b = _bones[i];
    b.ax = x;
    b.ay = y;
    b.arotation = rotation;
    b.ascaleX = scaleX;
    b.ascaleY = scaleY;
    b.ashearX = shearX;
    b.ashearY = shearY;
    b.appliedValid = true;
    const BoneData& d = _data.bones[i];
    // A root has no parent to inherit from, so its transform mode plays no part.
    if (d.parent < 0) {
        b.world = toAffine(localMatrix(rotation, scaleX, scaleY, shearX, shearY), x, y);
        return;
    }
    const AffineTransform& pw = _bones[size_t(d.parent)].world;
    // The position always follows the whole parent transform.
    const Vec2 at = pw.apply({x, y});
    b.world = toAffine(childMatrix(rotation, scaleX, scaleY, shearX, shearY, d.transform, linear(pw)), at.x, at.y);
}

void SkeletonPose::updateApplied(size_t i) {
    // The local values that give the world transform as it stands, after a
    // constraint changed it directly.
    Bone& b = _bones[i];
    const M2 w = linear(b.world);
    const int parent = _data.bones[i].parent;
    M2 r = w;
    if (parent < 0) {
        b.ax = b.world.tx;
        b.ay = b.world.ty;
    } else {
        const AffineTransform& pw = _bones[size_t(parent)].world;
        const M2 p = linear(pw);
        const float det = p.a * p.d - p.b * p.c;
        // A parent flattened to a line has no inverse. A factor of 0 then gives zero offsets and
        // scales instead of infinities that would spread through the pose.
        const float id = std::fabs(det) > 1e-12f ? 1 / det : 0;
        const float dx = b.world.tx - pw.tx, dy = b.world.ty - pw.ty;
        // The world offset taken through the parent's inverse: a parent at x = 10 with scale 2 and
        // a bone at x = 14 give 4 * 2 / 4 = 2.
        b.ax = (dx * p.d - dy * p.b) * id;
        b.ay = (dy * p.a - dx * p.c) * id;
        const M2 inv{p.d * id, -p.b * id, -p.c * id, p.a * id};
        r = times(inv, w);
    }
    // r = [cos(rot) sx, cos(rot + 90 + shearY) sy; sin(rot) sx, sin(rot + 90 + shearY) sy]:
    // the x axis gives rotation and scaleX, the y axis's length and angle
    // from it scaleY and shearY (scaleY negative for a reflection).
    b.ashearX = 0;
    b.ascaleX = std::sqrt(r.a * r.a + r.c * r.c);
    // A mirrored matrix can be described by either axis being negative; here it is put on the y
    // axis, so scaleX comes out positive.
    const float sign = r.a * r.d - r.b * r.c < 0 ? -1.0f : 1.0f;
    b.ascaleY = sign * std::sqrt(r.b * r.b + r.d * r.d);
    if (b.ascaleX > 0.0001f) {
        b.arotation = atan2Deg(r.c, r.a);
        // The sign turns a mirrored y axis back before its angle is taken. For r = [1 0; 0 -1]
        // this gives scaleY -1, rotation 0 and 90 - 0 - 90 = 0 shear.
        b.ashearY = wrapDeg(atan2Deg(sign * r.d, sign * r.b) - b.arotation - 90);
    } else {
        // The x axis has no direction left, so the rotation comes from the y axis less its usual
        // 90 degrees. The sign of a determinant this near zero carries no meaning, so scaleY is
        // made positive.
        b.ascaleX = 0;
        b.ascaleY = std::fabs(b.ascaleY);
        b.ashearY = 0;
        b.arotation = atan2Deg(r.d, r.b) - 90;
    }
    b.appliedValid = true;
}

// The caller marks in _dirty the bones a constraint moved; this brings everything below them up to
// date and clears the marks.
void SkeletonPose::updateDescendants() {
    // Bones come after their parents: one pass carries a change down.
    for (size_t i = 0; i < _bones.size(); ++i) {
        const int parent = _data.bones[i].parent;
        // Marked bones already hold the constraint's result, and recomputing them would undo it. A
        // bone whose parent is unmarked has nothing new to follow.
        if (_dirty[i] || parent < 0 || !_dirty[size_t(parent)]) continue;
        const Bone& b = _bones[i];
        // Rebuilt from the pose values, not the applied ones. A change an earlier constraint made
        // to this bone is therefore replaced, so the order of the constraints matters.
        setApplied(i, b.x, b.y, b.rotation, b.scaleX, b.scaleY, b.shearX, b.shearY);
        // Marking it in turn makes its own children follow later in the same pass.
        _dirty[i] = 1;
    }
    std::fill(_dirty.begin(), _dirty.end(), 0);
}

// A constraint marked skinRequired runs just when the current skin lists it, and in either case
// each bone it moves has to be active. The callers test the target separately.
bool SkeletonPose::constraintActive(const std::vector<int>& bones, bool skinRequired, const std::vector<int>& skinList,
                                    int index) const {
    if (skinRequired && (!_skin || std::find(skinList.begin(), skinList.end(), index) == skinList.end())) return false;
    return std::all_of(bones.begin(), bones.end(), [&](int b) { return _bones[size_t(b)].active; });
}

// Starts again from the pose values, so the constraint results of the last call are gone and
// repeated calls do not add up. Parents come before their children in the bone list, which lets a
// single pass build the matrices. Inactive bones are computed too.
void SkeletonPose::updateWorldTransform() {
    for (size_t i = 0; i < _bones.size(); ++i) {
        const Bone& b = _bones[i];
        setApplied(i, b.x, b.y, b.rotation, b.scaleX, b.scaleY, b.shearX, b.shearY);
    }
    // Stands in for the skin's list when there is no skin, without building a vector on each call.
    static const std::vector<int> none;
    // The kind is 0 for IK and 1 for transform constraints; other values are taken as path
    // constraints.
    for (const auto& [kind, index] : _data.constraintOrder) {
        const size_t i = size_t(index);
        switch (kind) {
            case 0: {
                const IkConstraintData& d = _data.ik[i];
                // The `continue` in these cases goes on with the next constraint, skipping
                // updateDescendants() too, as nothing has moved.
                if (!constraintActive(d.bones, d.skinRequired, _skin ? _skin->ikConstraints : none, index) ||
                    !_bones[size_t(d.target)].active)
                    continue;
                applyIk(i);
                for (int b : d.bones) _dirty[size_t(b)] = 1;
                break;
            }
            case 1: {
                const TransformConstraintData& d = _data.transforms[i];
                if (!constraintActive(d.bones, d.skinRequired, _skin ? _skin->transformConstraints : none, index) ||
                    !_bones[size_t(d.target)].active)
                    continue;
                applyTransform(i);
                for (int b : d.bones) _dirty[size_t(b)] = 1;
                break;
            }
            default: {
                const PathConstraintData& d = _data.paths[i];
                // A path constraint's target is a slot, so the bone tested is the one that slot
                // hangs on.
                if (!constraintActive(d.bones, d.skinRequired, _skin ? _skin->pathConstraints : none, index) ||
                    !_bones[size_t(_data.slots[size_t(d.target)].bone)].active)
                    continue;
                applyPath(i);
                for (int b : d.bones) _dirty[size_t(b)] = 1;
                break;
            }
        }
        updateDescendants();
    }
}

void SkeletonPose::applyIk(size_t index) {
    const IkConstraintData& d = _data.ik[index];
    const Ik& state = _ik[index];
    const float alpha = state.mix;
    if (alpha == 0) return;
    const AffineTransform& target = _bones[size_t(d.target)].world;
    const Vec2 goal(target.tx, target.ty);
    // Transform and path constraints write world matrices directly and leave the applied values
    // stale. They are worked out again here, since the solution below starts from them.
    for (int b : d.bones)
        if (!_bones[size_t(b)].appliedValid) updateApplied(size_t(b));
    // The space the first bone's rotation is in: its parent's (or the skeleton's).
    auto parentSpace = [&](size_t bone, M2& m, Vec2& origin) {
        const int p = _data.bones[bone].parent;
        if (p < 0) {
            m = {1, 0, 0, 1};
            origin = Vec2::ZERO;
            return;
        }
        const AffineTransform& w = _bones[size_t(p)].world;
        m = linear(w);
        origin = Vec2(w.tx, w.ty);
    };
    auto toLocal = [](const M2& m, const Vec2& v) {
        const float det = m.a * m.d - m.b * m.c;
        // A flattened space cannot be inverted; the zero vector stands in, and its angle counts as
        // 0.
        if (std::fabs(det) < 1e-12f) return Vec2::ZERO;
        return Vec2((v.x * m.d - v.y * m.b) / det, (v.y * m.a - v.x * m.c) / det);
    };

    if (d.bones.size() == 1) {
        const size_t i = size_t(d.bones[0]);
        Bone& bone = _bones[i];
        const TransformMode mode = _data.bones[i].transform;
        M2 pm;
        Vec2 po;
        parentSpace(i, pm, po);
        const Vec2 origin(bone.world.tx, bone.world.ty);
        // The target as seen in the space the bone's rotation turns in.
        Vec2 to;
        float from = 0;
        // In this mode the bone's rotation ignores the parent, so the target's direction is taken
        // in skeleton axes.
        if (mode == TransformMode::OnlyTranslation) to = goal - origin;
        else to = toLocal(inheritedMatrix(mode, pm, from), goal - origin);
        // The turn still needed. The x axis is drawn at rotation + shearX, hence the shear, and
        // `from` is added because childMatrix() will take it off again. A bone at 30 with its
        // target at 80 needs 50; a mix of 0.5 brings it to 80 - 25 = 55.
        float turn = atan2Deg(to.y, to.x) + from - bone.ashearX - bone.arotation;
        // With a negative x scale the bone points backwards, so it has to turn half round to face
        // the target.
        if (bone.ascaleX < 0) turn += 180;
        turn = wrapDeg(turn);
        float sx = bone.ascaleX, sy = bone.ascaleY;
        if (state.compress || state.stretch) {
            const float reach = _data.bones[i].length * sx;
            // These modes do not pass the parent's scale to the bone, so its reach is compared
            // with the distance in skeleton space and not in the parent's.
            const float dist = mode == TransformMode::NoScale || mode == TransformMode::NoScaleOrReflection
                                   ? (goal - origin).length()
                                   : to.length();
            // A compressing bone has dist < reach, so reach is above 0; a stretching one is tested
            // for it. Either way the division below has a divisor above zero.
            if ((state.compress && dist < reach) || (state.stretch && dist > reach && reach > 0.0001f)) {
                // Reach 100, distance 150 and mix 0.5 give (1.5 - 1) * 0.5 + 1 = 1.25.
                const float s = (dist / reach - 1) * alpha + 1;
                sx *= s;
                if (d.uniform) sy *= s;
            }
        }
        setApplied(i, bone.ax, bone.ay, bone.arotation + turn * alpha, sx, sy, bone.ashearX, bone.ashearY);
        return;
    }

    // Two bones: the parent turns and the child bends so that the child's
    // tip reaches the target, solved in the parent's parent's space by the
    // law of cosines (the parent's scale taken as uniform, its shear dropped).
    const size_t pi = size_t(d.bones[0]), ci = size_t(d.bones[1]);
    Bone& parent = _bones[pi];
    Bone& child = _bones[ci];
    float psx = parent.ascaleX, psy = parent.ascaleY, csx = child.ascaleX;
    // Signs taken out of the scales so that the triangle can be solved with positive lengths; they
    // come back in r1 and r2. `reflect` is -1 if just one of the parent's axes is negative; with
    // both negative the mirrorings cancel to a half turn, held in flipParent.
    float flipParent = 0, flipChild = 0, reflect = 1;
    if (psx < 0) {
        psx = -psx;
        flipParent = 180;
        reflect = -1;
    }
    if (psy < 0) {
        psy = -psy;
        reflect = -reflect;
    }
    if (csx < 0) {
        csx = -csx;
        flipChild = 180;
    }
    M2 qm;
    Vec2 qo;
    parentSpace(pi, qm, qo);
    const float cx = child.ax, cy = child.ay;
    // The distance from the parent's origin to the child's, in the space that holds the parent.
    const float l1 = psx * std::sqrt(cx * cx + cy * cy);
    const float l2 = _data.bones[ci].length * csx * psx;
    // The target seen from the parent bone's origin, in that same space.
    Vec2 to = toLocal(qm, goal - qo) - Vec2(parent.ax, parent.ay);
    float dist = to.length();
    float sx = parent.ascaleX;
    if (l1 < 0.0001f) {
        // The child sits on the parent's origin: only the parent can aim.
        const float turn = wrapDeg(atan2Deg(to.y, to.x) - parent.ashearX - parent.arotation + flipParent);
        setApplied(pi, parent.ax, parent.ay, parent.arotation + turn * alpha, parent.ascaleX, parent.ascaleY,
                   parent.ashearX, parent.ashearY);
        // The child keeps its values but must be set again, because its world matrix depends on
        // the parent just turned.
        setApplied(ci, cx, cy, child.arotation, child.ascaleX, child.ascaleY, child.ashearX, child.ashearY);
        return;
    }
    const float reach = l1 + l2;
    if (state.softness > 0 && dist > 0) {
        // Within `softness` of full reach the bones straighten gradually:
        // a quadratic ease that meets full reach with no kink.
        const float soft = state.softness, start = reach - soft, over = dist - start;
        if (over > 0) {
            // Reach 100 and softness 20 start the ease at 80. A target at 100 gives x = 20 and 80
            // + 20 - 400 / 80 = 95; from 120 on x stays 40 and gives 80 + 40 - 20 = 100, full
            // reach. The slope falls from 1 to 0 in between.
            const float x = std::min(over, 2 * soft);
            const float eased = start + x - x * x / (4 * soft);
            to = to * (eased / dist);
            dist = eased;
        }
    }
    float bend, aim;   // the child's angle to the parent->child line; that line's direction
    float offset = 0;  // of the child's origin from the parent's x axis
    if (std::fabs(psx - psy) <= 0.0001f) {
        // Law of cosines for the angle between the two bones' directions, 0 when straight. Lengths
        // 3 and 4 with distance 5 give (25 - 9 - 16) / 24 = 0, a bend of 90 degrees.
        float cosBend = (dist * dist - l1 * l1 - l2 * l2) / (2 * l1 * l2);
        // Nearer than the two bones can fold: the child is turned right back. acos() would give
        // NaN outside -1..1.
        if (cosBend < -1) cosBend = -1;
        else if (cosBend > 1) {
            cosBend = 1;
            // Out of reach with the bones straight: the parent is lengthened along x. Reach 100
            // and distance 110 give a factor of 1.1 at full mix.
            if (state.stretch && reach > 0) sx *= (dist / reach - 1) * alpha + 1;
        }
        // acos() gives one of the two mirrored solutions, and the factor `bend` chooses the side.
        bend = std::acos(cosBend) * float(state.bend);
        // The target's direction less the angle at which the child's tip is seen from the parent.
        // For lengths 3 and 4 bent by 90 degrees that angle is atan2(4, 3), about 53 degrees.
        aim = std::atan2(to.y, to.x) - std::atan2(l2 * std::sin(bend), l1 + l2 * std::cos(bend));
        offset = std::atan2(cy, cx) * reflect;
    } else {
        // The parent scales x and y unequally, so the child's tip runs on an
        // ellipse round the parent: with c the cosine of the child's angle in
        // the parent's frame (its origin taken on the parent's x axis),
        // psx^2 (cx + L c)^2 + psy^2 L^2 (1 - c^2) = dist^2 is a quadratic
        // in c. Out of reach, the c nearest to reaching it.
        const float len = _data.bones[ci].length * csx, x = std::fabs(cx);
        const float qa = (psx * psx - psy * psy) * len * len, qb = 2 * psx * psx * x * len;
        const float qc = psx * psx * x * x + psy * psy * len * len - dist * dist;
        // How far a cosine is from solving the equation, used to rank the candidates when the
        // target cannot be reached.
        auto miss = [&](float c) { return std::fabs((qa * c + qb) * c + qc); };
        float best = miss(1) <= miss(-1) ? 1.0f : -1.0f;
        // Where the quadratic turns round: if it does not cross zero, this can be closer to a
        // solution than both ends of the range.
        const float vertex = -qb / (2 * qa);
        if (vertex > -1 && vertex < 1 && miss(vertex) < miss(best)) best = vertex;
        const float disc = qb * qb - 4 * qa * qc;
        if (disc >= 0) {
            const float root = std::sqrt(disc);
            // Both roots may lie in range; when they are about equally good, the larger cosine
            // wins, which is the straighter bend.
            for (float c : {(-qb + root) / (2 * qa), (-qb - root) / (2 * qa)})
                if (c >= -1 && c <= 1 && (miss(c) < miss(best) - 1e-6f || (miss(c) <= miss(best) && c > best)))
                    best = c;
        }
        bend = std::acos(std::clamp(best, -1.0f, 1.0f)) * float(state.bend);
        aim = std::atan2(to.y, to.x) - std::atan2(psy * len * std::sin(bend), psx * (x + len * std::cos(bend)));
        // x was taken without its sign. A child on the negative side of the parent's x axis makes
        // the line to it run backwards, so half a turn is put back.
        if (cx < 0) offset = float(M_PI) * reflect;
    }
    // The rotation that puts the parent->child line on `aim`, less the present one, wrapped so
    // that a partial mix takes the short way.
    float r1 = wrapDeg((aim - offset) / kDegrees + flipParent - parent.arotation);
    // A uniform constraint scales y by the same ratio as x; an x scale of 0 has no ratio to take.
    const float sy = d.uniform && parent.ascaleX != 0 ? parent.ascaleY * sx / parent.ascaleX : parent.ascaleY;
    // The solution leaves the parent's shear out, so it is set to 0 here. The parent has to be set
    // before the child, whose world matrix is built on it.
    setApplied(pi, parent.ax, parent.ay, parent.arotation + r1 * alpha, sx, sy, 0, 0);
    // The child's angle is measured from the parent's x axis, and in a mirrored parent it runs the
    // other way, hence `reflect`.
    float r2 = wrapDeg(((bend + offset) / kDegrees - child.ashearX) * reflect + flipChild - child.arotation);
    setApplied(ci, cx, cy, child.arotation + r2 * alpha, child.ascaleX, child.ascaleY, child.ashearX, child.ashearY);
}

void SkeletonPose::applyTransform(size_t index) {
    const TransformConstraintData& d = _data.transforms[index];
    const Transform& m = _transforms[index];
    Bone& target = _bones[size_t(d.target)];
    if (d.local) {
        // On the local values: the target's added to (relative) or mixed
        // into (absolute) each bone's.
        if (!target.appliedValid) updateApplied(size_t(d.target));
        for (int bi : d.bones) {
            const size_t i = size_t(bi);
            Bone& b = _bones[i];
            if (!b.appliedValid) updateApplied(i);
            float rotation = b.arotation, x = b.ax, y = b.ay, sx = b.ascaleX, sy = b.ascaleY, shy = b.ashearY;
            if (d.relative) {
                rotation += (target.arotation + d.offsetRotation) * m.mixRotate;
                x += (target.ax + d.offsetX) * m.mixX;
                y += (target.ay + d.offsetY) * m.mixY;
                // The mix works on the target scale's distance from 1: a target scale of 1.5 at
                // mix 0.5 multiplies by 1.25, and mix 0 multiplies by 1.
                sx *= (target.ascaleX - 1 + d.offsetScaleX) * m.mixScaleX + 1;
                sy *= (target.ascaleY - 1 + d.offsetScaleY) * m.mixScaleY + 1;
                shy += (target.ashearY + d.offsetShearY) * m.mixShearY;
            } else {
                // Wrapped, so going from 170 to -170 turns by 20 degrees and not by -340.
                rotation += wrapDeg(target.arotation - rotation + d.offsetRotation) * m.mixRotate;
                x += (target.ax - x + d.offsetX) * m.mixX;
                y += (target.ay - y + d.offsetY) * m.mixY;
                // A scale of exactly 0 stays 0, so a bone hidden that way is not brought back by
                // the mix.
                if (sx != 0) sx += (target.ascaleX - sx + d.offsetScaleX) * m.mixScaleX;
                if (sy != 0) sy += (target.ascaleY - sy + d.offsetScaleY) * m.mixScaleY;
                shy += wrapDeg(target.ashearY - shy + d.offsetShearY) * m.mixShearY;
            }
            setApplied(i, x, y, rotation, sx, sy, b.ashearX, shy);
        }
        return;
    }
    // On the world transforms.
    const M2 t = linear(target.world);
    // In a mirrored target angles run the other way, so the rotation and shear offsets change sign
    // with it.
    const float reflect = t.a * t.d - t.b * t.c > 0 ? 1.0f : -1.0f;
    const float offRotation = d.offsetRotation * kDegrees * reflect, offShear = d.offsetShearY * kDegrees * reflect;
    // The offset is a point in the target's own space, so it turns and scales with the target.
    const Vec2 offsetPoint = target.world.apply({d.offsetX, d.offsetY});
    const float targetSx = std::sqrt(t.a * t.a + t.c * t.c), targetSy = std::sqrt(t.b * t.b + t.d * t.d);
    for (int bi : d.bones) {
        Bone& b = _bones[size_t(bi)];
        if (m.mixRotate != 0) {
            const M2 w = linear(b.world);
            float r = d.relative ? std::atan2(t.c, t.a) + offRotation
                                 : std::atan2(t.c, t.a) - std::atan2(w.c, w.a) + offRotation;
            rotateWorld(b.world, wrapRad(r) * m.mixRotate);
        }
        if (d.relative) {
            b.world.tx += offsetPoint.x * m.mixX;
            b.world.ty += offsetPoint.y * m.mixY;
        } else {
            b.world.tx += (offsetPoint.x - b.world.tx) * m.mixX;
            b.world.ty += (offsetPoint.y - b.world.ty) * m.mixY;
        }
        // Read again after the rotation above; scale and shear build on the turned matrix.
        M2 w = linear(b.world);
        // An axis's length brought towards the target's (or scaled by it).
        auto scaleAxis = [&](float& x, float& y, float target, float offset, float mix) {
            if (mix == 0) return;
            const float s = std::sqrt(x * x + y * y);
            // Relative multiplies by the target's length, absolute moves towards it: length 2,
            // target 4 and mix 0.5 give (2 + 1) / 2 = 1.5, so a length of 3. In absolute mode an
            // axis without length has no direction to grow in and is left alone.
            const float k = d.relative ? (target - 1 + offset) * mix + 1
                            : s != 0   ? (s + (target - s + offset) * mix) / s
                                       : 1;
            x *= k;
            y *= k;
        };
        scaleAxis(w.a, w.c, targetSx, d.offsetScaleX, m.mixScaleX);
        scaleAxis(w.b, w.d, targetSy, d.offsetScaleY, m.mixScaleY);
        if (m.mixShearY != 0) {
            // The y axis's angle from the x axis, brought towards the target's.
            const float by = std::atan2(w.d, w.b);
            // The target's angle between its two axes. Absolute mode takes the bone's own angle
            // off it and mixes in the difference; relative mode takes off the normal 90 degrees
            // and adds the skew that remains.
            float r = std::atan2(t.d, t.b) - std::atan2(t.c, t.a);
            if (!d.relative) r -= by - std::atan2(w.c, w.a);
            else r -= float(M_PI) / 2;
            r = by + (wrapRad(r) + offShear) * m.mixShearY;
            // The y axis is rebuilt at its old length, so the shear step changes its direction
            // alone.
            const float s = std::sqrt(w.b * w.b + w.d * w.d);
            w.b = std::cos(r) * s;
            w.d = std::sin(r) * s;
        }
        b.world = toAffine(w, b.world.tx, b.world.ty);
        // The local values no longer match the matrix; updateApplied() works them out if a later
        // constraint needs them.
        b.appliedValid = false;
    }
}

void SkeletonPose::applyPath(size_t index) {
    const PathConstraintData& d = _data.paths[index];
    const Path& state = _paths[index];
    if (state.mixRotate == 0 && state.mixX == 0 && state.mixY == 0) return;
    const Slot& slot = _slots[size_t(d.target)];
    const AttachmentData* path = slot.attachment;
    // Three vertices make one path point, so fewer than 6 cannot form a curve.
    if (!path || path->type != AttachmentType::Path || path->vertexCount < 6) return;
    const size_t boneCount = d.bones.size();
    const bool tangents = d.rotateMode == PathConstraintData::Tangent;
    const bool scale = d.rotateMode == PathConstraintData::ChainScale;
    // A chain bone aims at the next point, so the last bone needs one more point beyond it.
    // Tangent mode reads the direction at the bone's own point.
    const size_t points = tangents ? boneCount : boneCount + 1;
    const bool percentSpacing =
        d.spacingMode == PathConstraintData::SpacingPercent || d.spacingMode == PathConstraintData::SpacingProportional;

    // How far along the path each bone's point lies from the one before.
    _spaces.assign(points, 0);
    _lengths.assign(boneCount, 0);
    float total = 0;
    for (size_t i = 0; i < boneCount; ++i) {
        const Bone& b = _bones[size_t(d.bones[i])];
        const float setup = _data.bones[size_t(d.bones[i])].length;
        // The setup length times the length of the world x axis, so the scales of the bone and its
        // ancestors count.
        const float worldLength = setup * std::sqrt(b.world.a * b.world.a + b.world.b * b.world.b);
        _lengths[i] = worldLength;
        total += worldLength;
        if (i + 1 >= points) continue;
        float space = 0;
        switch (d.spacingMode) {
            case PathConstraintData::SpacingLength:
                // Spacing is given at setup size and grows with the bone: setup length 50, world
                // length 100 and spacing 10 give 60 * 100 / 50 = 120. A bone of no length is
                // skipped, as it would divide by zero.
                space = setup < kEpsilon ? 0 : (setup + state.spacing) * worldLength / setup;
                break;
            case PathConstraintData::SpacingFixed:
                // The older format scales a fixed spacing with the bone, as it does a length.
                if (_data.formatMajor >= 4) space = state.spacing;
                else space = setup < kEpsilon ? 0 : state.spacing * worldLength / setup;
                break;
            case PathConstraintData::SpacingPercent:
                // Still a fraction here; it is multiplied by the path's length once that is known.
                space = state.spacing;
                break;
            case PathConstraintData::SpacingProportional:
                // Raw lengths for now; dividing by their total below turns them into shares.
                // Lengths 30 and 10 with spacing 1 give 0.75 and 0.25 of the path.
                space = worldLength;
                break;
        }
        // Entry 0 stays 0, so the first point sits exactly at the constraint's position.
        _spaces[i + 1] = space;
    }
    if (d.spacingMode == PathConstraintData::SpacingProportional && total > 0)
        for (float& s : _spaces) s = s / total * state.spacing;

    // The path in skeleton space, its curves and their lengths.
    const int floats = path->worldFloats();
    _pathWorld.resize(size_t(floats) + 2);
    worldVertices(size_t(d.target), *path, _pathWorld.data());
    const int vertexCount = path->vertexCount;  // in-handle, point, out-handle per path point
    const int pathPoints = vertexCount / 3;
    // Three points make two curves on an open path; a closed one has a third, back to the start.
    const int curves = path->closed ? pathPoints : pathPoints - 1;
    if (curves <= 0) return;
    auto vertex = [&](int v, float* out) {
        // Wraps past the end, which a closed path's last curve needs to reach the first point.
        v %= vertexCount;
        out[0] = _pathWorld[size_t(2 * v)];
        out[1] = _pathWorld[size_t(2 * v + 1)];
    };
    auto curve = [&](int c, float* p) {  // point, its out-handle, the next in-handle, the next point
        // Point c is vertex 3c + 1, after its in-handle. Curve 1 uses vertices 4 to 7; curve 2 of
        // a closed path of 9 vertices uses 7, 8, 0 and 1.
        for (int k = 0; k < 4; ++k) vertex(3 * c + 1 + k, p + 2 * k);
    };
    // Straight steps used to measure a curve; more would follow it more closely at a higher cost
    // per update.
    constexpr int kSteps = 16;
    _curveLengths.assign(size_t(curves), 0);
    _segments.assign(size_t(curves) * kSteps, 0);
    float p[8];
    for (int c = 0; c < curves; ++c) {
        float length = c > 0 ? _curveLengths[size_t(c - 1)] : 0;
        // Constant speed measures the curves as they are posed now. Otherwise the lengths stored
        // with the path are used, read as running totals.
        if (path->constantSpeed) {
            curve(c, p);
            Vec2 last(p[0], p[1]);
            for (int s = 1; s <= kSteps; ++s) {
                const Vec2 at = bezierPoint(p, float(s) / kSteps);
                length += (at - last).length();
                // Running totals over the whole path and not per curve, so they can be compared
                // directly with a distance along it.
                _segments[size_t(c * kSteps + s - 1)] = length;
                last = at;
            }
        } else {
            length = size_t(c) < path->lengths.size() ? path->lengths[size_t(c)] : length;
        }
        _curveLengths[size_t(c)] = length;
    }
    const float pathLength = _curveLengths.back();
    float position = state.position;
    if (d.positionMode == PathConstraintData::PositionPercent) position *= pathLength;
    if (percentSpacing)
        for (float& s : _spaces) s *= pathLength;

    // Each point: x, y and the path's direction there (radians).
    _positions.assign(points * 3, 0);
    float along = position;
    for (size_t k = 0; k < points; ++k) {
        // The spaces add up, so each point's distance includes those before it.
        along += _spaces[k];
        float at = along;
        float* out = &_positions[k * 3];
        if (path->closed && pathLength > 0) {
            // fmod() keeps the sign of its input: -30 on a path of 200 gives -30, and adding the
            // length gives 170.
            at = std::fmod(at, pathLength);
            if (at < 0) at += pathLength;
        } else if (at < 0 || at > pathLength || pathLength <= 0) {
            // Off an open path's ends: along the line of the end's handle.
            float e[4];
            if (at <= 0) {
                // e holds two points in path order: the first point and its out-handle here, the
                // last in-handle and the last point after the swap below. The angle r therefore
                // runs forward along the path at both ends.
                vertex(1, e);
                vertex(2, e + 2);
            } else {
                vertex(vertexCount - 3, e + 2);
                vertex(vertexCount - 2, e);
                std::swap(e[0], e[2]);
                std::swap(e[1], e[3]);
            }
            const float r = std::atan2(e[3] - e[1], e[2] - e[0]);
            // Negative before the start, so stepping along r goes backwards from the first point;
            // past the end it is the overshoot beyond the last one.
            const float dist = at <= 0 ? at : at - pathLength;
            const float* base = at <= 0 ? e : e + 2;
            out[0] = base[0] + dist * std::cos(r);
            out[1] = base[1] + dist * std::sin(r);
            out[2] = r;
            continue;
        }
        int c = 0;
        while (c < curves - 1 && _curveLengths[size_t(c)] < at) ++c;
        const float start = c > 0 ? _curveLengths[size_t(c - 1)] : 0;
        const float span = _curveLengths[size_t(c)] - start;
        // The share of the curve's length is used directly as its parameter, so without constant
        // speed the points come out unevenly spaced where the curve's own speed changes.
        float t = span > 0 ? (at - start) / span : 0;
        if (path->constantSpeed && span > 0) {
            // The parameter at that arc length, between two sampled steps.
            const float* seg = &_segments[size_t(c * kSteps)];
            int s = 0;
            while (s < kSteps - 1 && seg[s] < at) ++s;
            const float s0 = s > 0 ? seg[s - 1] : start, s1 = seg[s];
            const float f = s1 > s0 ? (at - s0) / (s1 - s0) : 0;
            // Whole steps plus the part of the next one: s = 4 and f = 0.5 give 4.5 / 16 =
            // 0.28125.
            t = (float(s) + f) / kSteps;
        }
        curve(c, p);
        const Vec2 pt = bezierPoint(p, std::clamp(t, 0.0f, 1.0f));
        out[0] = pt.x;
        out[1] = pt.y;
        out[2] = bezierAngle(p, std::clamp(t, 0.0f, 1.0f));
    }

    // Each bone goes to its point and turns along the path (tangent) or
    // towards the next point (chain). A chain without a rotation offset puts
    // the next bone at this one's tip as turned, so the chain stays joined.
    const float offsetRotation = d.offsetRotation * kDegrees;
    // Chain scale is left out because it stretches its bones to reach the points, and an offset
    // would turn the bone away from the line to its tip.
    const bool tip = d.rotateMode == PathConstraintData::Chain && d.offsetRotation == 0;
    // Where the current bone should start; carried from bone to bone, as the tip correction below
    // can move it off the path's point.
    float bx = _positions[0], by = _positions[1];
    for (size_t i = 0; i < boneCount; ++i) {
        Bone& b = _bones[size_t(d.bones[i])];
        b.world.tx += (bx - b.world.tx) * state.mixX;
        b.world.ty += (by - b.world.ty) * state.mixY;
        // False just for the last bone in tangent mode, which has no point after its own and needs
        // none.
        const bool hasNext = i + 1 < points;
        const float x = hasNext ? _positions[(i + 1) * 3] : bx, y = hasNext ? _positions[(i + 1) * 3 + 1] : by;
        const float dx = x - bx, dy = y - by;
        if (scale && _lengths[i] > kEpsilon) {
            // Stretches the x axis so that the bone spans the gap to the next point: a gap of 60
            // for a length of 40 gives 1.5 at full mix. The rotation mix controls this as well.
            const float s = (std::sqrt(dx * dx + dy * dy) / _lengths[i] - 1) * state.mixRotate + 1;
            b.world.a *= s;
            b.world.b *= s;
        }
        bx = x;
        by = y;
        if (state.mixRotate > 0) {
            float r;
            if (tangents) r = _positions[i * 3 + 2];
            else if (hasNext && (_spaces[i + 1] == 0 || dx * dx + dy * dy < kEpsilon * kEpsilon))
                r = _positions[(i + 1) * 3 + 2];  // no step to aim along: the path's own direction
            else r = std::atan2(dy, dx);
            // From here on r is the turn from the bone's present angle, not an absolute direction.
            r -= std::atan2(b.world.b, b.world.a);
            if (tip) {
                const float cs = std::cos(r), sn = std::sin(r), length = _data.bones[size_t(d.bones[i])].length;
                // bx already holds the next point. At full mix, adding the turned bone's tip and
                // taking dx off leaves the old start plus the tip, so the next bone begins where
                // this one ends.
                bx += (length * (cs * b.world.a - sn * b.world.b) - dx) * state.mixRotate;
                by += (length * (sn * b.world.a + cs * b.world.b) - dy) * state.mixRotate;
            } else {
                r += offsetRotation;
            }
            rotateWorld(b.world, wrapRad(r) * state.mixRotate);
        }
        b.appliedValid = false;
    }
}

// Writes x, y pairs in skeleton space, two floats for each vertex; the caller sizes `out` from
// worldFloats(). Reads the bones' world matrices, so they must be up to date.
void SkeletonPose::worldVertices(size_t slotIndex, const AttachmentData& a, float* out) const {
    const Slot& slot = _slots[slotIndex];
    const Bone& bone = _bones[size_t(_data.slots[slotIndex].bone)];
    // A buffer of another size belongs to a different shape and is ignored.
    const bool deformed = !slot.deform.empty() && slot.deform.size() == size_t(a.deformFloats());
    if (a.bones.empty()) {
        // Here a deform holds complete vertex positions and replaces the attachment's own. In the
        // weighted case below it holds offsets that are added to them.
        const float* v = deformed ? slot.deform.data() : a.vertices.data();
        const AffineTransform& w = bone.world;
        for (int i = 0; i < a.vertexCount; ++i) {
            const float x = v[2 * i], y = v[2 * i + 1];
            out[2 * i] = w.a * x + w.c * y + w.tx;
            out[2 * i + 1] = w.b * x + w.d * y + w.ty;
        }
        return;
    }
    // Weighted: each vertex is the weighted sum of its place in each of its bones.
    size_t b = 0, w = 0, f = 0;
    for (int i = 0; i < a.vertexCount; ++i) {
        const int count = a.bones[b++];
        float x = 0, y = 0;
        for (int n = 0; n < count; ++n, w += 3, f += 2) {
            const AffineTransform& m = _bones[size_t(a.bones[b++])].world;
            float vx = a.vertices[w], vy = a.vertices[w + 1];
            if (deformed) {
                vx += slot.deform[f];
                vy += slot.deform[f + 1];
            }
            const float weight = a.vertices[w + 2];
            // The weights are used as stored, with no division by their sum.
            x += (m.a * vx + m.c * vy + m.tx) * weight;
            y += (m.b * vx + m.d * vy + m.ty) * weight;
        }
        out[2 * i] = x;
        out[2 * i + 1] = y;
    }
}

int SkeletonPose::frameOf(const Slot& slot, const AttachmentData& a) const {
    if (a.regions.size() <= 1) return 0;
    // A negative index means no sequence key has set a frame, so the attachment's setup frame is
    // shown. The clamp below keeps an index stored by apply() inside the region list.
    const int i = slot.sequenceIndex >= 0 ? slot.sequenceIndex : a.sequence.setup;
    return std::clamp(i, 0, int(a.regions.size()) - 1);
}

// Gives null when the atlas lacks the frame's region name.
const AtlasRegion* SkeletonPose::regionOf(const Slot& slot, const AttachmentData& a) const {
    return _regionOf[_regionStart[size_t(a.id)] + size_t(frameOf(slot, a))];
}

// Expects an attachment with at least one region name, since frameOf() gives 0 for an empty list
// as well.
const std::string& SkeletonPose::regionName(const Slot& slot, const AttachmentData& a) const {
    return a.regions[size_t(frameOf(slot, a))];
}

namespace {

// The transform of a region attachment's box (0,0)-(width, height) into
// skeleton space.
AffineTransform regionBox(const AttachmentData& r, const AffineTransform& bone) { return r.boxToBone.then(bone); }

}  // namespace

// Lists what the visible slots show, in draw order. Regions the atlas lacks are listed too, since
// just their names are used, and clipping is not taken into account.
std::vector<PosedRegion> SkeletonPose::regions() const {
    std::vector<PosedRegion> out;
    for (int si : _drawOrder) {
        const size_t s = size_t(si);
        const SlotData& slotData = _data.slots[s];
        const Slot& slot = _slots[s];
        const Bone& bone = _bones[size_t(slotData.bone)];
        const AttachmentData* a = slot.attachment;
        if (!bone.active || !a) continue;
        if (a->type != AttachmentType::Region && a->type != AttachmentType::Mesh) continue;
        PosedRegion pr;
        pr.slot = slotData.name;
        pr.attachment = a->name;
        pr.region = regionName(slot, *a);
        pr.mesh = a->type == AttachmentType::Mesh;
        if (pr.mesh) {
            _world.resize(size_t(a->worldFloats()));
            worldVertices(s, *a, _world.data());
            for (int i = 0; i < a->vertexCount; ++i)
                pr.vertices.push_back({_world[size_t(2 * i)], _world[size_t(2 * i + 1)]});
        } else {
            pr.toNode = regionBox(*a, bone.world);
            pr.size = Size(a->width, a->height);
            for (Vec2 c : {Vec2(0, 0), Vec2(a->width, 0), Vec2(a->width, a->height), Vec2(0, a->height)})
                pr.vertices.push_back(pr.toNode.apply(c));
        }
        const Color4B sc = toColor4B(slot.color);
        // The two colours multiplied as bytes, rounded down: 200 and 128 give 25600 / 255 = 100.
        pr.color = Color4B(uint8_t(sc.r * a->color.r / 255), uint8_t(sc.g * a->color.g / 255),
                           uint8_t(sc.b * a->color.b / 255), uint8_t(sc.a * a->color.a / 255));
        pr.hasDark = slotData.hasDark;
        const Color4B dk = toColor4B(slot.dark);
        pr.dark = Color3B(dk.r, dk.g, dk.b);
        pr.blend = slotData.blend;
        out.push_back(std::move(pr));
    }
    return out;
}

Rect SkeletonPose::bounds() const {
    // An inside-out box: the first point added becomes both corners.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    auto add = [&](float x, float y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    };
    for (int si : _drawOrder) {
        const size_t s = size_t(si);
        const SlotData& slotData = _data.slots[s];
        const Slot& slot = _slots[s];
        const Bone& bone = _bones[size_t(slotData.bone)];
        const AttachmentData* a = slot.attachment;
        if (!bone.active || !a) continue;
        if (a->type == AttachmentType::Region) {
            const AffineTransform box = regionBox(*a, bone.world);
            for (Vec2 c : {Vec2(0, 0), Vec2(a->width, 0), Vec2(a->width, a->height), Vec2(0, a->height)}) {
                const Vec2 p = box.apply(c);
                add(p.x, p.y);
            }
        } else if (a->type == AttachmentType::Mesh && a->vertexCount > 0) {
            _world.resize(size_t(a->worldFloats()));
            worldVertices(s, *a, _world.data());
            for (int i = 0; i < a->vertexCount; ++i) add(_world[size_t(2 * i)], _world[size_t(2 * i + 1)]);
        }
    }
    // Still inside out, so nothing was added. Without this test the result would have an infinite
    // size.
    if (x0 > x1) return Rect::ZERO;
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Checks each bone directly before the box, because std::min and std::max keep their first
// argument when the second is NaN and the box would not show such a bone. The box then covers
// vertices that reach infinity.
bool SkeletonPose::isFinite() const {
    for (const Bone& b : _bones) {
        const AffineTransform& w = b.world;
        if (!std::isfinite(w.a) || !std::isfinite(w.b) || !std::isfinite(w.c) || !std::isfinite(w.d) ||
            !std::isfinite(w.tx) || !std::isfinite(w.ty))
            return false;
    }
    const Rect box = bounds();
    return std::isfinite(box.origin.x) && std::isfinite(box.origin.y) && std::isfinite(box.size.width) &&
           std::isfinite(box.size.height);
}

void SkeletonPose::startClip(size_t slot, const AttachmentData& a) const {
    // The clip polygon, counter-clockwise, cut into triangles by ear clipping;
    // every piece is convex, so a triangle is clipped against each in turn.
    _clipPieces.clear();
    _clipPieceSizes.clear();
    const int n = a.vertexCount;
    // Too few points leave the piece list empty, which draw() takes as hiding what is clipped.
    if (n < 3) return;
    _clipPolygon.resize(size_t(2 * n));
    worldVertices(slot, a, _clipPolygon.data());
    // A negative area means clockwise. The points are reversed, because the tests below and in
    // clipTriangles() take the inside to be on the left of each edge.
    if (signedArea2(_clipPolygon.data(), n) < 0)
        for (int i = 0, j = n - 1; i < j; ++i, --j) {
            std::swap(_clipPolygon[size_t(2 * i)], _clipPolygon[size_t(2 * j)]);
            std::swap(_clipPolygon[size_t(2 * i + 1)], _clipPolygon[size_t(2 * j + 1)]);
        }
    // The polygon's corners not cut off yet. px and py look corners up through this list, so i,
    // prev and next are places in it and not vertex numbers.
    _ear.resize(size_t(n));
    for (int i = 0; i < n; ++i) _ear[size_t(i)] = i;
    auto px = [&](int i) { return _clipPolygon[size_t(2 * _ear[size_t(i)])]; };
    auto py = [&](int i) { return _clipPolygon[size_t(2 * _ear[size_t(i)] + 1)]; };
    // Each try counts, so a shape that offers no ear, such as one that crosses itself, ends the
    // loop: 5 points allow at most 100 tries.
    int left = n, guard = 0;
    int i = 0;
    while (left > 3 && guard < 4 * n * n) {
        ++guard;
        const int prev = (i + left - 1) % left, next = (i + 1) % left;
        // An ear needs a corner that bulges outwards; straight and inward corners fail.
        bool ear = cross(px(prev), py(prev), px(i), py(i), px(next), py(next)) > 0;
        // It also must not hold another remaining corner, inside or on its border, or the cut
        // would run through outside area.
        for (int k = 0; ear && k < left; ++k) {
            if (k == prev || k == i || k == next) continue;
            if (cross(px(prev), py(prev), px(i), py(i), px(k), py(k)) >= 0 &&
                cross(px(i), py(i), px(next), py(next), px(k), py(k)) >= 0 &&
                cross(px(next), py(next), px(prev), py(prev), px(k), py(k)) >= 0)
                ear = false;
        }
        if (!ear) {
            i = next;
            continue;
        }
        for (int k : {prev, i, next}) {
            _clipPieces.push_back(px(k));
            _clipPieces.push_back(py(k));
        }
        _clipPieceSizes.push_back(3);
        // Removing the tip moves the next corner into place i, so the search goes on from there;
        // the remainder below handles a removal at the end of the list.
        _ear.erase(_ear.begin() + i);
        --left;
        i %= left;
    }
    // The last three corners form the final piece unless they have no area. If the loop gave up
    // earlier, more than three are left and they are dropped.
    if (left == 3 && cross(px(0), py(0), px(1), py(1), px(2), py(2)) > 0) {
        for (int k = 0; k < 3; ++k) {
            _clipPieces.push_back(px(k));
            _clipPieces.push_back(py(k));
        }
        _clipPieceSizes.push_back(3);
    }
}

void SkeletonPose::clipTriangles(size_t firstVertex, size_t firstIndex) const {
    // The triangles from `firstIndex` on, cut to the clip pieces; their
    // vertices' uvs are carried over by barycentric weights.
    _clippedVerts.clear();
    _clippedIndices.clear();
    for (size_t t = firstIndex; t + 2 < _indices.size(); t += 3) {
        const TriangleVertex& A = _verts[size_t(_indices[t])];
        const TriangleVertex& B = _verts[size_t(_indices[t + 1])];
        const TriangleVertex& C = _verts[size_t(_indices[t + 2])];
        const float det = (B.position.x - A.position.x) * (C.position.y - A.position.y) -
                          (C.position.x - A.position.x) * (B.position.y - A.position.y);
        // A triangle without area shows nothing, and its determinant is the divisor of the weights
        // below.
        if (std::fabs(det) < 1e-12f) continue;
        size_t piece = 0;
        for (int size : _clipPieceSizes) {
            const float* clip = &_clipPieces[piece];
            piece += size_t(2 * size);
            // Each piece starts from the full triangle again; what lies in several pieces comes
            // out as several polygons side by side.
            _polyA.assign({A.position.x, A.position.y, B.position.x, B.position.y, C.position.x, C.position.y});
            // Sutherland-Hodgman against each edge of the convex piece.
            for (int e = 0; e < size && _polyA.size() >= 6; ++e) {
                const float ex0 = clip[2 * e], ey0 = clip[2 * e + 1];
                const float ex1 = clip[2 * ((e + 1) % size)], ey1 = clip[2 * ((e + 1) % size) + 1];
                _polyB.clear();
                const size_t m = _polyA.size() / 2;
                for (size_t k = 0; k < m; ++k) {
                    const float x0 = _polyA[2 * k], y0 = _polyA[2 * k + 1];
                    const float x1 = _polyA[2 * ((k + 1) % m)], y1 = _polyA[2 * ((k + 1) % m) + 1];
                    // The signed side of the clip edge for both ends of this polygon edge; 0 or
                    // more is inside.
                    const float s0 = cross(ex0, ey0, ex1, ey1, x0, y0), s1 = cross(ex0, ey0, ex1, ey1, x1, y1);
                    if (s0 >= 0) {
                        _polyB.push_back(x0);
                        _polyB.push_back(y0);
                    }
                    if ((s0 >= 0) != (s1 >= 0)) {
                        // Where the edge crosses the line: sides of 2 and -6 give 2 / 8 = 0.25 of
                        // the way. The two ends lie on different sides, so the divisor is not 0.
                        const float f = s0 / (s0 - s1);
                        _polyB.push_back(x0 + (x1 - x0) * f);
                        _polyB.push_back(y0 + (y1 - y0) * f);
                    }
                }
                // What this edge left over becomes the input for the next one.
                std::swap(_polyA, _polyB);
            }
            const size_t m = _polyA.size() / 2;
            if (m < 3) continue;
            const int base = int(_clippedVerts.size());
            for (size_t k = 0; k < m; ++k) {
                const float x = _polyA[2 * k], y = _polyA[2 * k + 1];
                // The weights of B and C at the point; A gets the rest, so they sum to 1.
                // Numerators and determinant change sign together, so both windings work.
                const float wb = ((x - A.position.x) * (C.position.y - A.position.y) -
                                  (C.position.x - A.position.x) * (y - A.position.y)) /
                                 det;
                const float wc = ((B.position.x - A.position.x) * (y - A.position.y) -
                                  (x - A.position.x) * (B.position.y - A.position.y)) /
                                 det;
                const float wa = 1 - wb - wc;
                TriangleVertex v;
                v.position = Vec2(x, y);
                v.uv = A.uv * wa + B.uv * wb + C.uv * wc;
                // One colour for the whole result, which fits because drawPart() gives its
                // vertices a single colour.
                v.color = A.color;
                _clippedVerts.push_back(v);
            }
            // Cutting by convex pieces leaves a convex polygon, so a fan from its first corner
            // fills it: 5 corners give 0 1 2, 0 2 3 and 0 3 4.
            for (size_t k = 1; k + 1 < m; ++k) {
                _clippedIndices.push_back(base);
                _clippedIndices.push_back(base + int(k));
                _clippedIndices.push_back(base + int(k) + 1);
            }
        }
    }
    // The uncut triangles can go only now, since A, B and C referred into _verts during the loop.
    _verts.resize(firstVertex);
    _indices.resize(firstIndex);
    // The new indices were counted from 0 and must point behind the vertices that are kept.
    const int shift = int(firstVertex);
    _verts.insert(_verts.end(), _clippedVerts.begin(), _clippedVerts.end());
    for (int idx : _clippedIndices) _indices.push_back(idx + shift);
}

namespace {

// The quad of a region attachment: the packed image, upright, inside the
// attachment's box (the original, unstripped image stretched to the
// attachment's size). `place` takes the quad's local space to skeleton space.
QuadCommand regionQuad(const AttachmentData& a, const AtlasRegion& region, const AtlasPage& page,
                       const AffineTransform& bone, AffineTransform& place) {
    // From the original image's pixels to the attachment's size: an image 100 wide on a width of
    // 50 gives 0.5, and an offset of 20 then becomes 10. An original size of 0 is replaced by 1 to
    // avoid dividing by it.
    const float kx = a.width / (region.original.width > 0 ? region.original.width : 1);
    const float ky = a.height / (region.original.height > 0 ? region.original.height : 1);
    const AffineTransform inner{kx, 0, 0, ky, region.offset.x * kx, region.offset.y * ky};
    const Size packed = region.rect.size;
    QuadCommand q;
    q.texture = page.path;
    place = inner.then(regionBox(a, bone));
    if (region.rotated) {
        // Stored a quarter turn counter-clockwise: the page holds the
        // image's top row as its left column, read upwards.
        q.source = Rect(region.rect.origin.x, region.rect.origin.y, packed.height, packed.width);
        q.size = Size(packed.height, packed.width);
        // Takes the quad's (x, y) to (y, height - x) in the upright image: its corner (0, 0) goes
        // to the image's top left and (height, 0) to the bottom left.
        const AffineTransform turn{0, -1, 1, 0, 0, packed.height};
        place = turn.then(place);
    } else {
        q.source = region.rect;
        q.size = packed;
    }
    return q;
}

}  // namespace

// Draws one slot. A plain region goes out as a quad; meshes, clipped parts and slots with a dark
// colour go out as triangles. The caller has checked that the slot has an attachment and the
// region exists.
void SkeletonPose::drawPart(Renderer& renderer, size_t s, const AtlasRegion& region, const AffineTransform& toWorld,
                            const Color4B& colour, bool clipping) const {
    const SlotData& slotData = _data.slots[s];
    const Slot& slot = _slots[s];
    const AttachmentData& a = *slot.attachment;
    const AtlasPage& page = _data.atlas.pages[size_t(region.page)];
    const bool additive = slotData.blend == BlendMode::Additive;
    // Triangles in skeleton space first: a clip polygon is there.
    if (a.type == AttachmentType::Region) {
        AffineTransform place;
        QuadCommand q = regionQuad(a, region, page, _bones[size_t(slotData.bone)].world, place);
        q.transform = place.then(toWorld);
        q.color = Color3B(colour.r, colour.g, colour.b);
        q.opacity = colour.a;
        q.additive = additive;
        q.premultiplied = page.premultiplied;
        if (!clipping && !slotData.hasDark) {
            renderer.drawQuad(q);
            return;
        }
        // The quad as two triangles: local (x, y) shows page pixel
        // (source x + x, source y + height - y).
        _verts.clear();
        _indices.clear();
        const Rect& src = q.source;
        for (Vec2 c : {Vec2(0, 0), Vec2(q.size.width, 0), Vec2(q.size.width, q.size.height), Vec2(0, q.size.height)})
            _verts.push_back({place.apply(c), Vec2(src.origin.x + c.x, src.origin.y + src.size.height - c.y), colour});
        // Both triangles share the diagonal from corner 0 to corner 2.
        for (int k : {0, 1, 2, 0, 2, 3}) _indices.push_back(k);
    } else {
        _world.resize(size_t(a.worldFloats()));
        worldVertices(s, a, _world.data());
        _verts.resize(size_t(a.vertexCount));
        for (int i = 0; i < a.vertexCount; ++i) {
            TriangleVertex& v = _verts[size_t(i)];
            v.position = Vec2(_world[size_t(2 * i)], _world[size_t(2 * i + 1)]);
            // The mesh's own uvs are turned into pixels of the atlas page, the same unit the
            // quad's vertices use above.
            v.uv = region.pagePixel(a.uvs[size_t(2 * i)], a.uvs[size_t(2 * i + 1)]);
            v.color = colour;
        }
        _indices.assign(a.triangles.begin(), a.triangles.end());
    }
    // Has to come before toWorld is applied below, as the clip pieces are in skeleton space.
    if (clipping) clipTriangles(0, 0);
    if (_indices.empty()) return;
    for (TriangleVertex& v : _verts) v.position = toWorld.apply(v.position);
    TrianglesCommand t;
    t.texture = page.path;
    // The command points into buffers that the next part overwrites, so the data is valid just for
    // the duration of drawTriangles().
    t.vertices = _verts.data();
    t.vertexCount = _verts.size();
    t.indices = _indices.data();
    t.indexCount = _indices.size();
    t.additive = additive;
    t.premultiplied = page.premultiplied;
    t.twoColour = slotData.hasDark;
    const Color4B dk = toColor4B(slot.dark);
    t.dark = Color3B(dk.r, dk.g, dk.b);
    renderer.drawTriangles(t);
}

void SkeletonPose::draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity, const Color3B& tint,
                        std::vector<std::string>* missing) const {
    int clipEnd = -2;  // the slot whose drawing ends the clip; -2: no clip
    for (int si : _drawOrder) {
        const size_t s = size_t(si);
        const SlotData& slotData = _data.slots[s];
        const Slot& slot = _slots[s];
        // A slot on an inactive bone counts as empty, but the loop still goes on to the
        // end-of-clip test for it.
        const AttachmentData* a = _bones[size_t(slotData.bone)].active ? slot.attachment : nullptr;
        if (a && a->type == AttachmentType::Clipping) {
            // A new clip takes the place of one still running; they do not nest.
            startClip(s, *a);
            clipEnd = a->endSlot;
            continue;
        }
        const bool drawn =
            a && (a->type == AttachmentType::Region || (a->type == AttachmentType::Mesh && a->vertexCount > 0));
        const AtlasRegion* region = drawn ? regionOf(slot, *a) : nullptr;
        // Each missing name is added once, however many slots use it.
        if (drawn && !region && missing) {
            const std::string& name = regionName(slot, *a);
            if (std::find(missing->begin(), missing->end(), name) == missing->end()) missing->push_back(name);
        }
        const bool clipping = clipEnd != -2;
        // A clip of no area hides what it clips.
        if (region && !(clipping && _clipPieceSizes.empty())) {
            const Color4B sc = toColor4B(slot.color);
            // Slot, attachment and tint colours multiplied as bytes, rounding down at each
            // division; the alpha takes the overall opacity instead of the tint.
            const Color4B colour(uint8_t(sc.r * a->color.r / 255 * tint.r / 255),
                                 uint8_t(sc.g * a->color.g / 255 * tint.g / 255),
                                 uint8_t(sc.b * a->color.b / 255 * tint.b / 255),
                                 uint8_t(unsigned(sc.a) * a->color.a / 255 * opacity / 255));
            if (colour.a > 0) drawPart(renderer, s, *region, toWorld, colour, clipping);
        }
        // Tested after drawing, so the end slot is still clipped itself, and also when that slot
        // is empty, or the clip would run on to later slots.
        if (clipping && clipEnd == si) {
            clipEnd = -2;
            _clipPieces.clear();
            _clipPieceSizes.clear();
        }
    }
}

namespace {

// Records the quads that draw() sends out. Parts sent as triangles are not recorded, so meshes,
// clipped regions and regions with a dark colour are absent from what quads() returns.
class QuadCollector : public NullRenderer {
public:
    std::vector<QuadCommand> quads;
    void drawQuad(const QuadCommand& q) override { quads.push_back(q); }
};

}  // namespace

std::vector<QuadCommand> SkeletonPose::quads(const AffineTransform& toWorld, uint8_t opacity, const Color3B& tint,
                                             std::vector<std::string>* missing) const {
    QuadCollector c;
    draw(c, toWorld, opacity, tint, missing);
    return c.quads;
}

// The events passed on the way from `from` to `to`, as pointers into the animation, which must
// outlive the result. An event at `from` itself is left out and one at `to` is included, so calls
// on adjoining spans fire it once. A negative `from` means the start, so events at 0 count.
std::vector<const SkeletonEvent*> eventsBetween(const AnimationData& a, float from, float to, bool loop) {
    std::vector<const SkeletonEvent*> out;
    if (a.events.empty() || to < 0 || to <= from) return out;
    auto passed = [&](float at) { return (from < 0 ? at >= 0 : at > from) && at <= to; };
    if (!loop || a.duration <= 0) {
        for (const auto& e : a.events)
            if (passed(e.time)) out.push_back(&e);
        return out;
    }
    // `from` and `to` run on over the loops without wrapping, and the round is the number of whole
    // durations passed.
    long first = from < 0 ? 0 : long(std::floor(from / a.duration));
    const long last = long(std::floor(to / a.duration));
    // A long jump passes many rounds: their events are not all worth firing.
    first = std::max(first, last - 1);
    // Each round moves the events on by one duration. With a duration of 2, going from 1.5 to 2.5
    // covers rounds 0 and 1, and an event at 0.2 fires as 2.2.
    for (long round = first; round <= last; ++round)
        for (const auto& e : a.events)
            if (passed(float(round) * a.duration + e.time)) out.push_back(&e);
    return out;
}

}  // namespace engine
