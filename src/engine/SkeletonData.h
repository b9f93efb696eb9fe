#pragma once
// The loaded form of a skeleton JSON file and its text atlas. Shared by every
// SkeletonAnimation made from the same files; SkeletonPose holds the state of
// one posed instance.
//
// Both export formats (3.x and 4.0-4.2, told apart by the version in the
// file's header) load into this one form: every keyed value has its curve
// to the next key in the timeline's own units (time in seconds, the value as
// keyed), so posing does not care which format a rig came from.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

struct AtlasRegion {
    std::string name;
    int page = 0;
    // In the page image, from its top-left corner. The size is the packed
    // (whitespace-stripped) image upright: a rotated region covers
    // size.height x size.width pixels of the page.
    Rect rect;
    bool rotated = false;  // stored turned a quarter counter-clockwise in the page
    Size original;         // size before whitespace was stripped
    Vec2 offset;           // of the packed part inside the original, from the bottom-left
    int index = -1;
    // The page pixel (from its top-left corner) of a point of the original
    // image given as fractions of it (u right, v down from its top edge).
    Vec2 pagePixel(float u, float v) const;
};

struct AtlasPage {
    std::string name, path;
    Size size;
    bool premultiplied = false;  // "pma: true": colours stored multiplied by alpha
};

struct Atlas {
    std::vector<AtlasPage> pages;
    std::map<std::string, AtlasRegion> regions;
};

// What a bone takes of its parent's transform beyond the position.
enum class TransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

enum class BlendMode { Normal, Additive, Multiply, Screen };

struct BoneData {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0, length = 0;
    TransformMode transform = TransformMode::Normal;
    bool skinRequired = false;  // only active while the skin lists it
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;
    Color4B color;
    bool hasDark = false;  // two-colour tint: the dark colour replaces the image's black
    Color3B dark = Color3B(0, 0, 0);
    BlendMode blend = BlendMode::Normal;
};

enum class AttachmentType { Region, Mesh, Path, Clipping, BoundingBox, Point };

// Numbered images shown in turn on one attachment: the region of frame i is
// the path followed by start + i, zero-padded to `digits`.
struct SequenceData {
    int count = 0;  // 0: no sequence
    int start = 1, digits = 0, setup = 0;
};

struct AttachmentData {
    AttachmentType type = AttachmentType::Region;
    std::string name;                  // as the skin lists it
    std::string region;                // the atlas region (the first frame of a sequence)
    std::vector<std::string> regions;  // every frame's region (one without a sequence)
    SequenceData sequence;
    Color4B color;
    int id = 0;  // index in SkeletonData::attachments

    // Region: a box of width x height centred on (x, y) in the slot's bone.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 32, height = 32;
    AffineTransform boxToBone;  // the box (0,0)-(width, height) into the bone, from the values above

    // Vertices (mesh, path, clipping, bounding box). Unweighted: x, y in the
    // slot's bone per vertex, `bones` empty. Weighted: per vertex the number of
    // bones and their indices in `bones`, and x, y, weight per bone in
    // `vertices`.
    std::vector<int> bones;
    std::vector<float> vertices;
    int vertexCount = 0;
    // The attachment whose deform keys move this one's vertices: its own id,
    // or for a linked mesh that inherits them its parent's.
    int deformFrom = -1;

    // Mesh: uvs as fractions of the original image (v down from the top).
    std::vector<float> uvs;
    std::vector<int> triangles;

    // Path: its curves' lengths, added up, for paths not at constant speed.
    bool closed = false, constantSpeed = true;
    std::vector<float> lengths;

    // Clipping: the last slot it clips (-1: to the end of the draw order).
    int endSlot = -1;

    bool isVertexBased() const { return type != AttachmentType::Region && type != AttachmentType::Point; }
    // Floats in a posed copy of its vertices: x, y per vertex.
    int worldFloats() const { return vertexCount * 2; }
    // Floats a deform key holds: x, y per vertex, or per weight when weighted.
    int deformFloats() const { return bones.empty() ? vertexCount * 2 : int(vertices.size() / 3 * 2); }
};
// The older name, for callers that only know regions.
using RegionAttachmentData = AttachmentData;

struct SkinData {
    std::string name;
    // slot index -> attachment name -> attachment id
    std::vector<std::map<std::string, int>> attachments;
    std::vector<int> bones;                                                 // skin-required bones this skin turns on
    std::vector<int> ikConstraints, transformConstraints, pathConstraints;  // skin-required ones it turns on
    int find(size_t slot, const std::string& name) const;                   // -1 when absent
};

// Keyed values and how each moves to the next key. Key i holds `values`
// numbers; the curve of value v from key i to key i + 1 is linear, stepped
// (held until the next key) or a cubic bezier in the timeline's units.
struct Timeline {
    static constexpr int kSamples = 16;
    struct Bezier {
        float x[4], y[4];        // control points: time, value
        float sx[kSamples + 1];  // the curve's time at equal steps of its parameter
    };
    enum Kind : uint8_t { Linear, Stepped, Curved };
    int values = 1;
    std::vector<float> times;
    std::vector<float> keys;      // times.size() x values
    std::vector<Kind> kinds;      // per key
    std::vector<uint32_t> first;  // per curved key: its first bezier in `curves`, then one per value
    std::vector<Bezier> curves;

    size_t size() const { return times.size(); }
    float key(size_t i, int v) const { return keys[i * size_t(values) + size_t(v)]; }
    // Index of the key at or before `time` (0 before the first).
    size_t keyAt(float time) const;
    // Value v at `time`, which lies at or after key i.
    float valueAt(size_t i, int v, float time) const;
    // The same for a curve that runs from `from` at key i to `to` at key
    // i + 1 (deform keys: their curve runs from 0 to 1).
    float curveAt(size_t i, int v, float time, float from, float to) const;
    // A bezier from (t0, v0) to (t1, v1) with control points (cx1, cy1),
    // (cx2, cy2) in the same units.
    static Bezier makeBezier(float t0, float v0, float cx1, float cy1, float cx2, float cy2, float t1, float v1);
};

struct BoneTimeline {
    enum Type { Rotate, Translate, TranslateX, TranslateY, Scale, ScaleX, ScaleY, Shear, ShearX, ShearY } type = Rotate;
    int bone = 0;
    Timeline t;
};

struct SlotTimeline {
    // Colours as fractions: Rgba r g b a; Rgb r g b; Alpha a; TwoColour r g b a
    // and dark r g b; Rgb2 r g b and dark r g b.
    enum Type { AttachmentT, Rgba, Rgb, Alpha, TwoColour, Rgb2 } type = Rgba;
    int slot = 0;
    Timeline t;                      // colours; the attachment keys' times
    std::vector<std::string> names;  // attachment keys
    std::vector<bool> hasName;       // a key without a name clears the slot
};

struct ConstraintTimeline {
    enum Type { Ik, Transform, PathPosition, PathSpacing, PathMix } type = Ik;
    int constraint = 0;
    // Ik: mix, softness; Transform: rotate, x, y, scaleX, scaleY, shearY
    // mixes; PathPosition: position; PathSpacing: spacing; PathMix: rotate,
    // x, y mixes.
    Timeline t;
    std::vector<int8_t> bend;                // Ik: per key, 1 or -1
    std::vector<uint8_t> compress, stretch;  // Ik: per key
};

struct DeformTimeline {
    int skin = 0, slot = 0, attachment = 0;  // attachment id
    Timeline t;                              // one value per key running 0 to 1
    std::vector<float> vertices;             // per key deformFloats() numbers
    int floats = 0;
};

struct SequenceTimeline {
    enum Mode { Hold, Once, Loop, PingPong, OnceReverse, LoopReverse, PingPongReverse };
    int slot = 0, attachment = 0;
    std::vector<float> times, delays;
    std::vector<Mode> modes;
    std::vector<int> indices;
};

struct DrawOrderTimeline {
    std::vector<float> times;
    std::vector<std::vector<int>> orders;  // slot indices back to front; empty: the setup order
};

struct SkeletonEvent {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    float time = 0;  // in the animation
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<ConstraintTimeline> constraints;
    std::vector<DeformTimeline> deforms;
    std::vector<SequenceTimeline> sequences;
    DrawOrderTimeline drawOrder;
    std::vector<SkeletonEvent> events;  // by time
};

struct IkConstraintData {
    std::string name;
    int order = 0;
    bool skinRequired = false;
    std::vector<int> bones;  // one or two: the parent first
    int target = 0;
    float mix = 1, softness = 0;
    int bend = 1;  // the direction the joint bends: 1 or -1
    bool compress = false, stretch = false, uniform = false;
};

struct TransformConstraintData {
    std::string name;
    int order = 0;
    bool skinRequired = false;
    std::vector<int> bones;
    int target = 0;
    float mixRotate = 1, mixX = 1, mixY = 1, mixScaleX = 1, mixScaleY = 1, mixShearY = 1;
    float offsetRotation = 0, offsetX = 0, offsetY = 0, offsetScaleX = 0, offsetScaleY = 0, offsetShearY = 0;
    bool relative = false, local = false;
};

struct PathConstraintData {
    enum PositionMode { PositionFixed, PositionPercent };
    enum SpacingMode { SpacingLength, SpacingFixed, SpacingPercent, SpacingProportional };
    enum RotateMode { Tangent, Chain, ChainScale };
    std::string name;
    int order = 0;
    bool skinRequired = false;
    std::vector<int> bones;
    int target = 0;  // slot
    PositionMode positionMode = PositionPercent;
    SpacingMode spacingMode = SpacingLength;
    RotateMode rotateMode = Tangent;
    float offsetRotation = 0, position = 0, spacing = 0, mixRotate = 1, mixX = 1, mixY = 1;
};

struct SkeletonData {
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<AttachmentData> attachments;
    std::vector<SkinData> skins;  // [0] is the default skin (maybe empty)
    std::vector<IkConstraintData> ik;
    std::vector<TransformConstraintData> transforms;
    std::vector<PathConstraintData> paths;
    // Every constraint, in the order they are applied: kind (0 ik, 1
    // transform, 2 path) and index.
    std::vector<std::pair<int, int>> constraintOrder;
    std::map<std::string, AnimationData> animations;
    Atlas atlas;
    // The format version the header names ("" when it has none): 3 or 4.
    std::string version;
    int formatMajor = 3;
    // The box the exporting editor wrote for the setup pose, if any.
    bool hasHeaderBounds = false;
    Rect headerBounds;
    // What the file holds that is not drawn (physics, ...), one line each:
    // the loader reports them once and skips them.
    std::vector<std::string> unsupported;
    const SkinData* findSkin(const std::string& name) const;
    // The attachment `name` of the slot in the skin, else in the default skin.
    const AttachmentData* findAttachment(const SkinData* skin, size_t slot, const std::string& name) const;
};

// Loads (and caches) the pair; null with `error` set when either cannot be used.
std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonPath, const std::string& atlasPath,
                                                     float scale, std::string& error);
// The skeleton JSON alone (its atlas left empty).
bool parseSkeletonJson(const std::string& text, float scale, SkeletonData& out, std::string& error);
// The atlas text format alone.
bool parseAtlas(const std::string& text, const std::string& folder, Atlas& out, std::string& error);

}  // namespace engine
