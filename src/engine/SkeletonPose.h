#pragma once
// One posed instance of a skeleton: the bones' local values and world
// transforms, the slots' colours, attachments and deformed vertices, the
// constraints' mixes, the draw order and the skin. Animations are applied
// onto it at a time; the node, the preview tool and the asset generator share
// this one computation of where every part is.
//
// Posing and drawing a warm pose allocate nothing: every buffer a frame
// needs is kept and reused.
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "engine/SkeletonData.h"

namespace engine {

// An attachment as it stands in the pose (tests, dumps and tools; drawing
// does not go through these).
struct PosedRegion {
    std::string slot, attachment, region;
    AffineTransform toNode;  // regions: attachment box local (0,0)-(size) -> skeleton space
    Size size;
    bool mesh = false;
    std::vector<Vec2> vertices;  // skeleton space: a region's corners, a mesh's vertices
    Color4B color;               // slot colour times attachment colour
    bool hasDark = false;
    Color3B dark = Color3B(0, 0, 0);
    BlendMode blend = BlendMode::Normal;
};

class SkeletonPose {
public:
    struct Bone {
        // Local values, as the setup pose and the animations set them.
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
        // The values the world transform was made from (constraints change
        // these, not the local ones).
        float ax = 0, ay = 0, arotation = 0, ascaleX = 1, ascaleY = 1, ashearX = 0, ashearY = 0;
        bool appliedValid = true;  // false: the world transform was changed directly
        AffineTransform world;     // bone -> skeleton space
        bool active = true;
    };
    struct Slot {
        Color4F color;
        Color4F dark = Color4F(0, 0, 0, 1);
        const std::string* attachmentName = nullptr;  // null: nothing shown
        const AttachmentData* attachment = nullptr;   // as the current skin resolves the name
        int sequenceIndex = -1;                       // -1: the attachment's setup frame
        std::vector<float> deform;                    // empty: the attachment's own vertices
    };
    struct Ik {
        float mix = 1, softness = 0;
        int bend = 1;
        bool compress = false, stretch = false;
    };
    struct Transform {
        float mixRotate = 1, mixX = 1, mixY = 1, mixScaleX = 1, mixScaleY = 1, mixShearY = 1;
    };
    struct Path {
        float position = 0, spacing = 0, mixRotate = 1, mixX = 1, mixY = 1;
    };

    // In the setup pose with the default skin, world transforms computed.
    // `data` (and its atlas) must outlive the pose.
    explicit SkeletonPose(const SkeletonData& data);

    // The setup values of every bone, slot and constraint and the setup draw order.
    void setToSetupPose();
    // A named skin over the default one ("" or "default": the default alone).
    // False, keeping the current skin, when there is no such skin.
    bool setSkin(const std::string& name);
    const std::string& skinName() const { return _skinName; }
    // Sets what the animation keys at `time` (seconds, clamped to it), over the
    // current values; what it does not key is left as it is.
    void apply(const AnimationData& animation, float time);
    // Bones' world transforms from their local values, parents first, then
    // the constraints in their order.
    void updateWorldTransform();

    const std::vector<Bone>& bones() const { return _bones; }
    std::vector<Bone>& bones() { return _bones; }
    const std::vector<Slot>& slots() const { return _slots; }
    const std::vector<int>& drawOrder() const { return _drawOrder; }
    const std::vector<Ik>& ik() const { return _ik; }

    // The region and mesh attachments drawn, back to front.
    std::vector<PosedRegion> regions() const;
    // The box of every drawn region's rectangle and mesh's vertices, in
    // skeleton space (zero when nothing is drawn).
    Rect bounds() const;
    // False when a bone or a drawn vertex is not a finite number.
    bool isFinite() const;
    // Draws the pose through `toWorld` with the node's opacity and tint:
    // plain regions as quads, meshes, clipped parts and two-colour parts as
    // triangles. Regions the atlas lacks are left out and named in
    // `missing` (each once).
    void draw(Renderer& renderer, const AffineTransform& toWorld, uint8_t opacity, const Color3B& tint,
              std::vector<std::string>* missing = nullptr) const;
    // The quads draw() gives (tests).
    std::vector<QuadCommand> quads(const AffineTransform& toWorld, uint8_t opacity, const Color3B& tint,
                                   std::vector<std::string>* missing = nullptr) const;

private:
    void setAttachment(size_t slot, const std::string* name);
    void setApplied(size_t bone, float x, float y, float rotation, float scaleX, float scaleY, float shearX,
                    float shearY);
    void updateApplied(size_t bone);
    void updateDescendants();
    void applyIk(size_t index);
    void applyTransform(size_t index);
    void applyPath(size_t index);
    bool constraintActive(const std::vector<int>& bones, bool skinRequired, const std::vector<int>& skinList,
                          int index) const;
    // The attachment's vertices in skeleton space, x and y each, into `out`.
    void worldVertices(size_t slot, const AttachmentData& a, float* out) const;
    const AtlasRegion* regionOf(const Slot& slot, const AttachmentData& a) const;
    const std::string& regionName(const Slot& slot, const AttachmentData& a) const;
    int frameOf(const Slot& slot, const AttachmentData& a) const;
    // One region or mesh drawn: a quad, or triangles when clipped or tinted in two colours.
    void drawPart(Renderer& renderer, size_t slot, const AtlasRegion& region, const AffineTransform& toWorld,
                  const Color4B& colour, bool clipping) const;
    // Clipping: the clip polygon split into convex pieces, and triangles cut by it.
    void startClip(size_t slot, const AttachmentData& a) const;
    void clipTriangles(size_t firstVertex, size_t firstIndex) const;

    const SkeletonData& _data;
    const SkinData* _skin = nullptr;  // null: the default skin alone
    std::string _skinName = "default";
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    std::vector<int> _drawOrder;
    std::vector<Ik> _ik;
    std::vector<Transform> _transforms;
    std::vector<Path> _paths;
    std::vector<uint8_t> _dirty;
    // Atlas regions per attachment and sequence frame (null: missing).
    std::vector<size_t> _regionStart;
    std::vector<const AtlasRegion*> _regionOf;

    // Scratch kept between frames.
    mutable std::vector<float> _world;
    mutable std::vector<TriangleVertex> _verts;
    mutable std::vector<int> _indices;
    mutable std::vector<float> _clipPolygon, _clipPieces, _polyA, _polyB;
    mutable std::vector<int> _clipPieceSizes, _ear;
    mutable std::vector<TriangleVertex> _clippedVerts;
    mutable std::vector<int> _clippedIndices;
    std::vector<float> _pathWorld, _spaces, _lengths, _positions, _curveLengths, _segments;
};

// The events an animation passes over from `from` (exclusive; negative: from
// its start, inclusive) to `to` (inclusive), both in seconds since the entry
// started; a looping animation passes its events once each round.
std::vector<const SkeletonEvent*> eventsBetween(const AnimationData& animation, float from, float to, bool loop);

}  // namespace engine
