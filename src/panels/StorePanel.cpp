#include "panels/StorePanel.h"

#include <algorithm>

#include "data/AssetPaths.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Menu.h"
#include "engine/Touch.h"
#include "game/GameApp.h"
#include "panels/ScrollableButton.h"
#include "ui/DurationText.h"
#include "ui/Widgets.h"

using namespace engine;

namespace {

float uiScale() {
    GameApp* app = GameApp::sharedApplication();
    return app ? app->scale : 1.0f;
}

Size windowSize() {
    GameApp* app = GameApp::sharedApplication();
    return app ? app->windowSize : Size(720, 1280);
}

Rect safeArea() {
    GameApp* app = GameApp::sharedApplication();
    return app ? app->safeArea : Rect(Vec2::ZERO, windowSize());
}

}  // namespace

float StorePanel::panelHeight() {
    const float s = uiScale();
    // The band's lowest element is the hit-point bar with its label, down to
    // 140 x scale below the top of the safe area; 2 x scale keep the panel
    // off it. The close button, which stands up to 49 x scale above the
    // panel's right end, then stays clear of the boss buttons (down to 85 x
    // scale below the top) and beside the centred bar.
    const float room = safeArea().size.height - 142 * s;
    return std::max(0.0f, std::min(1015 * s, room));
}

StorePanel* StorePanel::create() {
    auto* panel = new StorePanel();
    if (panel->init()) {
        panel->autorelease();
        return panel;
    }
    panel->release();
    return nullptr;
}

StorePanel::~StorePanel() = default;

bool StorePanel::init() {
    if (!Node::init()) return false;
    application = GameApp::sharedApplication();
    const Size win = windowSize();
    setContentSize(win);
    panelSize = Size(win.width, panelHeight());
    loadBackGroundColor();
    setTouchEnable();
    return true;
}

bool StorePanel::initWithSmallWindow() {
    if (!Node::init()) return false;
    application = GameApp::sharedApplication();
    smallWindow = true;
    setContentSize(windowSize());
    loadBackGroundColor();

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [this](Touch* touch, Event*) {
        const Vec2 p = convertToNodeSpace(touch->getLocation());
        if (!windowRect().containsPoint(p)) removeFromParentAndCleanup(true);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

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

void StorePanel::loadBackGround(const std::string& path) {
    background = Sprite::create(path);
    const Size win = windowSize();
    const Size img = background->getContentSize();
    if (img.width > 0 && img.height > 0) background->setScale(win.width / img.width, win.height / img.height);
    background->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(background);
}

void StorePanel::loadSmallBackground(const std::string& path) {
    background = Sprite::create(path);
    background->setScale(uiScale());
    const Size win = windowSize();
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);
}

void StorePanel::loadSmallBackgroundClicker(const std::string& path) {
    background = Sprite::create(path);
    const Size win = windowSize();
    const Size img = background->getContentSize();
    if (img.width > 0 && img.height > 0) background->setScale(win.width / img.width, panelHeight() / img.height);
    background->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    background->setPosition(Vec2::ZERO);
    addChild(background);
}

void StorePanel::loadBackGroundClicker() {}

void StorePanel::loadTopBar(const std::string& path) {
    topBar = Sprite::create(path);
    const Size img = topBar->getContentSize();
    const float s = img.width > 0 ? windowSize().width / img.width : 1.0f;
    topBar->setScale(s);
    topBar->setPosition(getContentSize().width / 2, getContentSize().height - img.height * s / 2);
    addChild(topBar, 1);
}

void StorePanel::loadCrossButton() {
    const float s = uiScale();
    crossButton = createButton(AssetPaths::Store + "btn-cross.png");
    crossButton->setScale(s);
    crossButton->setCallback([this](Ref* sender) { crossCallBack(sender); });
    const Size item = crossButton->getContentSize();
    crossButton->setPosition(safeArea().size.width / 2 - item.width * s / 2 - 5 * s,
                             getContentSize().height / 2 - item.height * s / 2 - 5 * s);
    Menu* menu = Menu::create(crossButton, nullptr);
    menu->setName("menuCross");
    addChild(menu, 15);
}

void StorePanel::crossCallBack(Ref*) { removeFromParentAndCleanup(true); }

void StorePanel::loadTitle(const std::string& text) {
    if (!title || title->getParent() != this) {
        const float s = uiScale();
        title = createLabel(text, 28 * s);
        const float width = background ? background->getContentSize().width * background->getScaleX() - 200 * s
                                       : getContentSize().width - 200 * s;
        const Size box(width, 74 * s);
        title->setDimensions(box);
        title->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
        title->setPosition(getContentSize().width / 2, getContentSize().height - box.height / 2);
        addChild(title, 1);
    }
    title->setString(text);
}

engine::Signal<int>& StorePanel::panelRequested() {
    static engine::Signal<int> signal;
    return signal;
}

// --- factories

Label* StorePanel::createLabel(const std::string& text, float size) { return ui::createLabel(text, size); }

void StorePanel::outlineForReading(Label* label) { ui::outlineForReading(label); }

Label* StorePanel::createLabelWithBold(const std::string& text, float size) {
    return ui::createLabelWithBold(text, size);
}

MenuItemSprite* StorePanel::createButton(const std::string& path) { return ui::createButton(path); }

MenuItemSprite* StorePanel::createButton(const std::string& path, const std::string& selectedPath) {
    return ui::createButton(path, selectedPath);
}

ScrollableButton* StorePanel::createScrollableButton(const std::string& path) {
    return ScrollableButton::create(path, path);
}

static Label* buttonText(ScrollableButton* button, const std::string& text) {
    const float s = uiScale();
    Label* label = StorePanel::createLabel(text, 25 * s);
    label->setName("lbl");
    const Size size = button->getContentSize();
    label->setDimensions(size.width * button->getScaleX(), size.height * button->getScaleY());
    label->setTextColor(Color4B::WHITE);
    label->enableBold();
    // White on the cards' bright art: the ring carries it.
    ui::outlineForReading(label);
    label->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    button->addChild(label);
    return label;
}

// The label's place is given from the button's centre, which is the middle of its box.
Label* StorePanel::createClickerButtonLowerText(ScrollableButton* button, const std::string& text) {
    Label* label = buttonText(button, text);
    const Size box = button->getContentSize();
    const float h = box.height * button->getScaleY();
    label->setPosition(box.width / 2, box.height / 2 + 45 * uiScale() - h / 2);
    return label;
}

Label* StorePanel::createClickerButtonUpperText(ScrollableButton* button, const std::string& text) {
    Label* label = buttonText(button, text);
    const Size box = button->getContentSize();
    const float h = box.height * button->getScaleY();
    label->setPosition(box.width / 2, box.height / 2 + h / 2 - 25 * uiScale());
    return label;
}

bool StorePanel::checkSpriteTouch(Sprite* sprite, const Vec2& worldPoint) {
    return ui::checkSpriteTouch(sprite, worldPoint);
}

Node* StorePanel::loadResourceNodeForScore(int resourceId, const std::string& text) {
    return ui::loadResourceNodeForScore(resourceId, text);
}

void StorePanel::updateResourceNodeForScore(Node* node, const std::string& text) {
    ui::updateResourceNodeForScore(node, text);
}

// --- duration texts

int StorePanel::getStringTimeInSecond(const std::string& text) { return ui::getStringTimeInSecond(text); }

std::string StorePanel::convertTimeToString(int seconds) { return ui::convertTimeToString(seconds); }

std::string StorePanel::convertTimeToClockStringSmall(int seconds) {
    return ui::convertTimeToClockStringSmall(seconds);
}
