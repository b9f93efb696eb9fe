#pragma once
// The UI toolkit every screen shares: labels in the game's font, buttons whose
// pressed image is the same file tinted grey, the resource widget (a
// resource's icon beside its amount) and the sprite hit test. Label sizes are
// pixel sizes (a screen passes frame.px(design size)); what lays itself out
// takes the screen's frame.
#include <string>

#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "ui/ScreenContext.h"

namespace ui {

engine::Label* createLabel(const std::string& text, float size);
engine::Label* createLabelWithBold(const std::string& text, float size);
// A ring round the glyphs, 2 x the UI scale wide on screen at whatever scale
// the label is drawn, so the text reads on any art behind it: dark round a
// light fill, light round a dark one (the fill as it is set when this is called).
void outlineForReading(engine::Label* label, const Frame& frame);
// The selected image is the same file tinted grey.
engine::MenuItemSprite* createButton(const std::string& path);
engine::MenuItemSprite* createButton(const std::string& path, const std::string& selectedPath);
// The world point lies strictly inside the sprite's own rectangle.
bool checkSpriteTouch(engine::Sprite* sprite, const engine::Vec2& worldPoint);
// Icon "r-<id>.png" and the amount label "lblAmountResource"; tagged with the resource id.
engine::Node* loadResourceNodeForScore(const Frame& frame, int resourceId, const std::string& text);
// A new amount for such a node, the icon and amount centred again as a pair.
void updateResourceNodeForScore(const Frame& frame, engine::Node* node, const std::string& text);

}  // namespace ui
