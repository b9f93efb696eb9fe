/*
 * Declares a Layer that is given a colour and a size and draws itself through its own draw
 * override. Later resizing only replaces the content size, which also marks the node's transform
 * for recalculation.
 */
#pragma once
// A layer filled with one colour (opacity from the colour's alpha).
#include "engine/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    // The current height is read back and passed on, so only the width changes.
    void changeWidth(float w) { setContentSize(Size(w, _contentSize.height)); }
    void changeHeight(float h) { setContentSize(Size(_contentSize.width, h)); }
    void changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }
    const char* getKind() const override { return "LayerColor"; }
    void draw(Renderer* renderer, const AffineTransform& toWorld, uint8_t opacity, const Color3B& color) override;

protected:
    LayerColor() = default;
};

}  // namespace engine
