/*
 * Gives panels their common base: a node the size of the window that dims what lies behind, stops
 * touches and removes itself when closed. One of the two init methods stores the screen context
 * and sets the size, on which the rest depends; a panel then calls the loaders it wants, the
 * background first, because the title and the small window's touch test measure it. The factories
 * and duration texts at the end mostly pass on to the shared ui helpers, adding the panel's frame
 * where a size depends on it.
 */
#include "panels/StorePanel.h"

#include <algorithm>

#include "data/AssetPaths.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Menu.h"
#include "engine/Touch.h"
#include "panels/ScrollableButton.h"
#include "ui/DurationText.h"
#include "ui/Widgets.h"

using namespace engine;

// In pixels. A safe area 960 high at UI scale 1 leaves 818, at scale 2 it leaves 676; one lower
// than the reserved band gives 0 instead of a negative height.
float StorePanel::panelHeight(const ui::Frame& frame) {
    // The band's lowest element is the hit-point bar with its label, down to
    // 140 units below the top of the safe area; 2 more keep the panel off it.
    // The close button, which stands up to 49 units above the panel's right
    // end, then stays clear of the boss buttons (down to 85 units below the
    // top) and beside the centred bar. The panel fills that room at every
    // size: held to 1015 units, it left a band of sky above it on a tall
    // window, with its close button apart from it.
    return std::max(0.0f, frame.safeArea.size.height - frame.px(142));
}

StorePanel* StorePanel::create(const ui::ScreenContext& ctx) {
    auto* panel = new StorePanel();
    if (panel->init(ctx)) {
        panel->autorelease();
        return panel;
    }
    panel->release();
    return nullptr;
}

StorePanel::~StorePanel() = default;

// The order matters: px and the frame sizes read ctx, and loadBackGroundColor takes its size from
// the content size set before it.
bool StorePanel::init(const ui::ScreenContext& context) {
    if (!Node::init()) return false;
    ctx = context;
    const Size win = ctx.frame.window;
    setContentSize(win);
    panelSize = Size(win.width, panelHeight(ctx.frame));
    loadBackGroundColor();
    setTouchEnable();
    return true;
}

// Differs from init in its touches: a tap beside the window closes it. It sets up its own listener
// for that instead of calling setTouchEnable, and leaves panelSize alone.
bool StorePanel::initWithSmallWindow(const ui::ScreenContext& context) {
    if (!Node::init()) return false;
    ctx = context;
    smallWindow = true;
    setContentSize(ctx.frame.window);
    loadBackGroundColor();

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claiming the touch here is what brings its end to the handler below.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [this](Touch* touch, Event*) {
        const Vec2 p = convertToNodeSpace(touch->getLocation());
        // Only the point where the finger lifts counts. The point is converted to the panel's
        // space because windowRect is given in it. Removal can destroy the panel, so nothing of it
        // may be used afterwards.
        if (!windowRect().containsPoint(p)) removeFromParentAndCleanup(true);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// Takes the background's position as its centre, as loadBackGround and loadSmallBackground place
// it: 400 x 300 at (320, 480) gives a corner at (120, 330). With no background the whole panel
// counts as the window, so no tap on it lies outside.
Rect StorePanel::windowRect() const {
    if (background) {
        const Size size(background->getContentSize().width * background->getScaleX(),
                        background->getContentSize().height * background->getScaleY());
        const Vec2 c = background->getPosition();
        return Rect(c.x - size.width / 2, c.y - size.height / 2, size.width, size.height);
    }
    return Rect(Vec2::ZERO, getContentSize());
}

void StorePanel::loadBackGroundColor() {
    // Black at about half strength; order -1 keeps it behind the background, which is added at the
    // default order.
    colorBackground = LayerColor::create(Color4B(0, 0, 0, 127), getContentSize().width, getContentSize().height);
    addChild(colorBackground, -1, std::string("colorBackground"));
}

void StorePanel::setTouchEnable() {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The panel covers the screen: every touch that reaches it stops here.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// Stretches each axis by itself to fill the window, so the image's proportions are not kept. The
// size test avoids a division by zero for an empty image.
void StorePanel::loadBackGround(const std::string& path) {
    background = Sprite::create(path);
    const Size win = ctx.frame.window;
    const Size img = background->getContentSize();
    if (img.width > 0 && img.height > 0) background->setScale(win.width / img.width, win.height / img.height);
    background->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(background);
}

// One scale for both axes: the window keeps its proportions and stands in the middle of the frame.
void StorePanel::loadSmallBackground(const std::string& path) {
    background = Sprite::create(path);
    background->setScale(ctx.frame.scale);
    background->setPosition(ctx.frame.centre());
    addChild(background);
}

// Fills the window's width but only panelHeight upwards. The bottom left anchor at zero keeps the
// panel on the lower edge, so a change of height moves just its top.
void StorePanel::loadSmallBackgroundClicker(const std::string& path) {
    background = Sprite::create(path);
    const Size win = ctx.frame.window;
    const Size img = background->getContentSize();
    if (img.width > 0 && img.height > 0)
        background->setScale(win.width / img.width, panelHeight(ctx.frame) / img.height);
    background->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    background->setPosition(Vec2::ZERO);
    addChild(background);
}

void StorePanel::loadBackGroundClicker() {}

void StorePanel::loadTopBar(const std::string& path) {
    topBar = Sprite::create(path);
    const Size img = topBar->getContentSize();
    // Across the window, at the UI scale in height: a wider window stretches
    // the band, not the header's height and title.
    const float s = ctx.frame.scale;
    topBar->setScale(img.width > 0 ? ctx.frame.window.width / img.width : s, s);
    // Half the scaled height below the top puts the band's upper edge on the window's: an image 80
    // high at scale 1.5 has its centre 60 down.
    topBar->setPosition(getContentSize().width / 2, getContentSize().height - img.height * s / 2);
    addChild(topBar, 1);
}

void StorePanel::loadCrossButton() {
    crossButton = createButton(AssetPaths::Store + "btn-cross.png");
    crossButton->setScale(ctx.frame.scale);
    crossButton->setCallback([this](Ref* sender) { crossCallBack(sender); });
    const Size item = ctx.px(crossButton->getContentSize());
    // Counted from the screen's middle, where the menu stands: half the width or height, less half
    // the button and 5 units, leads to the top right corner. A panel with a smaller window has to
    // move the button itself, allowing for the menu's position.
    crossButton->setPosition(ctx.frame.safeArea.size.width / 2 - item.width / 2 - px(5),
                             getContentSize().height / 2 - item.height / 2 - px(5));
    Menu* menu = Menu::create(crossButton, nullptr);
    menu->setName("menuCross");
    addChild(menu, 15);
}

// Once the parent lets go the panel may be destroyed, so an override must do its own work before
// calling this.
void StorePanel::crossCallBack(Ref*) { removeFromParentAndCleanup(true); }

void StorePanel::loadTitle(const std::string& text) {
    // The label is made once and later calls change only its text. Its width is therefore settled
    // at the first call, 100 units in from either side of the background or, without one, of the
    // panel: load the background first.
    if (!title || title->getParent() != this) {
        title = createLabel(text, px(28));
        const float width = background ? background->getContentSize().width * background->getScaleX() - px(200)
                                       : getContentSize().width - px(200);
        const Size box(width, px(74));
        title->setDimensions(box);
        title->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
        title->setPosition(getContentSize().width / 2, getContentSize().height - box.height / 2);
        addChild(title, 1);
    }
    title->setString(text);
}

// --- factories

Label* StorePanel::createLabel(const std::string& text, float size) { return ui::createLabel(text, size); }

void StorePanel::outlineForReading(Label* label) const { ui::outlineForReading(label, ctx.frame); }

Label* StorePanel::createLabelWithBold(const std::string& text, float size) {
    return ui::createLabelWithBold(text, size);
}

MenuItemSprite* StorePanel::createButton(const std::string& path) { return ui::createButton(path); }

MenuItemSprite* StorePanel::createButton(const std::string& path, const std::string& selectedPath) {
    return ui::createButton(path, selectedPath);
}

ScrollableButton* StorePanel::createScrollableButton(const std::string& path) const {
    return ScrollableButton::create(path, path, ctx.frame.scale);
}

// Shared by the two texts below, which differ only in position. The label's box is as large as the
// drawn button with the text centred in it, so moving the label shifts the whole box.
static Label* buttonText(ScrollableButton* button, const std::string& text) {
    Label* label = StorePanel::createLabel(text, button->px(25));
    label->setName("lbl");
    const Size size = button->getContentSize();
    label->setDimensions(size.width * button->getScaleX(), size.height * button->getScaleY());
    label->setTextColor(Color4B::WHITE);
    label->enableBold();
    // White on the cards' bright art: the ring carries it, 2 x the button's
    // own UI scale wide.
    ui::Frame frame;
    // The outline helper wants a frame, and a static function has no panel to take one from; one
    // with just the button's scale filled in stands in for it.
    frame.scale = button->px(1);
    ui::outlineForReading(label, frame);
    label->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    button->addChild(label);
    return label;
}

// The label's place is given from the button's centre, which is the middle of its box.
Label* StorePanel::createClickerButtonLowerText(ScrollableButton* button, const std::string& text) {
    Label* label = buttonText(button, text);
    const Size box = button->getContentSize();
    const float h = box.height * button->getScaleY();
    // The text's middle comes 45 units above the lower edge: with h 120 at scale 1 that is 45 - 60
    // = -15, a little below the button's centre.
    label->setPosition(box.width / 2, box.height / 2 + button->px(45) - h / 2);
    return label;
}

Label* StorePanel::createClickerButtonUpperText(ScrollableButton* button, const std::string& text) {
    Label* label = buttonText(button, text);
    const Size box = button->getContentSize();
    const float h = box.height * button->getScaleY();
    // Likewise 25 units below the upper edge: h 120 at scale 1 gives 60 - 25 = 35 above the
    // centre.
    label->setPosition(box.width / 2, box.height / 2 + h / 2 - button->px(25));
    return label;
}

bool StorePanel::checkSpriteTouch(Sprite* sprite, const Vec2& worldPoint) {
    return ui::checkSpriteTouch(sprite, worldPoint);
}

Node* StorePanel::loadResourceNodeForScore(int resourceId, const std::string& text) const {
    return ui::loadResourceNodeForScore(ctx.frame, resourceId, text);
}

void StorePanel::updateResourceNodeForScore(Node* node, const std::string& text) const {
    ui::updateResourceNodeForScore(ctx.frame, node, text);
}

// --- duration texts

int StorePanel::getStringTimeInSecond(const std::string& text) { return ui::getStringTimeInSecond(text); }

std::string StorePanel::convertTimeToString(int seconds) { return ui::convertTimeToString(seconds); }

std::string StorePanel::convertTimeToClockStringSmall(int seconds) {
    return ui::convertTimeToClockStringSmall(seconds);
}
