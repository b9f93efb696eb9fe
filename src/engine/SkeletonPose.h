#pragma once
// One posed instance of a skeleton: the bones' local values and world
// transforms, the slots' colours and attachments, the draw order and the
// skin. Animations are applied onto it at a time; the node, the preview tool
// and the asset generator share this one computation of where every part is.
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "engine/SkeletonData.h"

namespace engine {

// A region attachment as it stands in the pose.
struct PosedRegion {
    std::string slot, attachment, region;
    AffineTransform toNode;  // attachment box local (0,0)-(size) -> skeleton space
    Size size;
    Color4B color;  // slot colour times attachment colour
    BlendMode blend = BlendMode::Normal;
};

class SkeletonPose {
public:
    struct Bone {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
        AffineTransform world;  // bone -> skeleton space
        bool active = true;
    };

    // In the setup pose with the default skin, world transforms computed.
    // `data` must outlive the pose.
    explicit SkeletonPose(const SkeletonData& data);

    // The setup values of every bone and slot and the setup draw order.
    void setToSetupPose();
    // A named skin over the default one ("" or "default": the default alone).
    // False, keeping the current skin, when there is no such skin.
    bool setSkin(const std::string& name);
    const std::string& skinName() const { return _skinName; }
    // Sets what the animation keys at `time` (seconds, clamped to it), over the
    // current values; what it does not key is left as it is.
    void apply(const AnimationData& animation, float time);
    // Bones' world transforms from their local values, parents first.
    void updateWorldTransform();

    const std::vector<Bone>& bones() const { return _bones; }
    std::vector<Bone>& bones() { return _bones; }
    const std::vector<int>& drawOrder() const { return _drawOrder; }

    // The attachments drawn, back to front.
    std::vector<PosedRegion> regions() const;
    // The box of every drawn attachment's rectangle, in skeleton space (zero
    // when nothing is drawn).
    Rect bounds() const;
    // The draw commands of the pose through `toWorld`, with the node's opacity
    // and tint. Attachments whose region the atlas lacks are left out and
    // named in `missing`.
    std::vector<QuadCommand> quads(const AffineTransform& toWorld, uint8_t opacity, const Color3B& tint,
                                   std::vector<std::string>* missing = nullptr) const;

private:
    const RegionAttachmentData* attachment(size_t slot) const;
    const SkeletonData& _data;
    const SkinData* _skin = nullptr;  // null: the default skin alone
    std::string _skinName = "default";
    std::vector<Bone> _bones;
    std::vector<Color4B> _slotColors;
    std::vector<std::string> _slotAttachments;
    std::vector<int> _drawOrder;
};

// The events an animation passes over from `from` (exclusive; negative: from
// its start, inclusive) to `to` (inclusive), both in seconds since the entry
// started; a looping animation passes its events once each round.
std::vector<const SkeletonEvent*> eventsBetween(const AnimationData& animation, float from, float to, bool loop);

}  // namespace engine
