/*
 * Builds the labels, buttons and icon-with-amount nodes that screens use, and tests touches
 * against sprites. loadResourceNodeForScore builds a resource node, and updateResourceNodeForScore
 * later finds its label by name and its icon by type. Both leave the positions to
 * placeResourcePair, so a changed text is laid out just like a new one.
 */
#include "ui/Widgets.h"

#include "data/AssetPaths.h"
#include "data/DBResourceInfo.h"
#include "data/Resources.h"

using namespace engine;

namespace ui {

Label* createLabel(const std::string& text, float size) {
    return Label::createWithTTF(text, AssetPaths::Fonts + "arial.ttf", size);
}

Label* createLabelWithBold(const std::string& text, float size) {
    Label* label = createLabel(text, size);
    label->enableBold();
    return label;
}

// The colours are read once, so set the text colour and tint before calling this. The divisor
// 65025 is 255 * 255, which brings the lightness to 0..1: white gives 1 and a dark ring, black
// gives 0 and a light one, pure red gives 0.2126 and also a light one.
void outlineForReading(Label* label, const Frame& frame) {
    if (!label) return;
    const Color4B fill = label->getTextColor();
    const Color3B tint = label->getColor();
    // Perceived lightness of the fill as drawn (text colour times tint).
    const float light = (0.2126f * fill.r * tint.r + 0.7152f * fill.g * tint.g + 0.0722f * fill.b * tint.b) / 65025.0f;
    const Color4B ring = light > 0.45f ? Color4B(26, 18, 10, 255) : Color4B(255, 252, 240, 255);
    label->enableOutlineOnScreen(ring, frame.px(2));
}

MenuItemSprite* createButton(const std::string& path) {
    Sprite* normal = Sprite::create(path);
    // A second sprite of the same image, because a node can have only one parent and the grey tint
    // must not touch the normal state.
    Sprite* selected = Sprite::create(path);
    selected->setColor(Color3B::GRAY);
    return MenuItemSprite::create(normal, selected);
}

MenuItemSprite* createButton(const std::string& path, const std::string& selectedPath) {
    return MenuItemSprite::create(Sprite::create(path), Sprite::create(selectedPath));
}

// The point is converted into the sprite's own space, so its unscaled content size is the right
// bound even when it is scaled. Points exactly on the edge count as outside.
bool checkSpriteTouch(Sprite* sprite, const Vec2& worldPoint) {
    if (!sprite) return false;
    const Vec2 p = sprite->convertToNodeSpace(worldPoint);
    const Size size = sprite->getContentSize();
    return p.x > 0 && p.y > 0 && p.x < size.width && p.y < size.height;
}

namespace {
// The icon's box and the amount's place beside it, for the text's width.
void placeResourcePair(const Frame& frame, Node* node, Sprite* icon, Label* amount, float textWidth) {
    const Size iconSize(icon->getContentSize().width * icon->getScaleX(),
                        icon->getContentSize().height * icon->getScaleY());
    // At scale 1, a 40-wide icon and a 60-wide text put the icon's centre at -30 and the text's
    // start at -30 + 20 + 5 = -5; the node becomes 105 wide.
    icon->setPosition(-textWidth / 2, 0);
    amount->setPosition(icon->getPositionX() + iconSize.width / 2 + frame.px(5), icon->getPositionY());
    node->setContentSize(Size(iconSize.width + textWidth + frame.px(5), iconSize.height + frame.px(10)));
}
}  // namespace

Node* loadResourceNodeForScore(const Frame& frame, int resourceId, const std::string& text) {
    Node* node = Node::create();
    node->setTag(resourceId);

    const int rowId = Resources::sharedManager()->getResourceInfo(resourceId)->resourceId;
    // Measured on a throwaway label, because the shown one gets a fixed box whose width says
    // nothing about the text.
    const float w = createLabel(text, frame.px(24))->getContentSize().width;
    Sprite* icon = Sprite::create(AssetPaths::ResourcesBar + "r-" + std::to_string(rowId) + ".png");
    icon->setScale(frame.scale);
    node->addChild(icon, 1);

    Label* amount = createLabel(text, frame.px(24));
    amount->setName("lblAmountResource");
    // The box is as tall as the scaled icon, so vertical centring lines the text up with it; the
    // icon's scale must be set first.
    amount->setDimensions(frame.px(100), icon->getContentSize().height * icon->getScaleY());
    amount->setTextColor(Color4B::BLACK);
    outlineForReading(amount, frame);
    amount->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
    // The text starts just right of the icon: its box is anchored at its left
    // end, so a wide box cannot push the text back over the icon.
    amount->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    node->addChild(amount, 1);
    placeResourcePair(frame, node, icon, amount, w);
    return node;
}

void updateResourceNodeForScore(const Frame& frame, Node* node, const std::string& text) {
    if (!node) return;
    auto* amount = node->getChildByName<Label*>("lblAmountResource");
    // An unchanged text returns early, which spares the measuring label below.
    if (!amount || amount->getString() == text) return;
    amount->setString(text);
    Sprite* icon = nullptr;
    // The last sprite child is taken as the icon, so the node should hold no other sprite.
    for (Node* child : node->getChildren())
        if (auto* sprite = dynamic_cast<Sprite*>(child)) icon = sprite;
    if (!icon) return;
    // The font size must match the one used in loadResourceNodeForScore, or the measured width
    // would not fit the shown text.
    placeResourcePair(frame, node, icon, amount, createLabel(text, frame.px(24))->getContentSize().width);
}

}  // namespace ui
