/*
 * Builds a modal message box, keeps a list of the alerts that were shown and passes a single
 * answer to a delegate. The order of calls is create(), addButtonWithTitle() for each choice, then
 * show(), which lines the buttons up once and so comes last. Taps and pressButton() both end in
 * buttonCallBack(), which reports the answer, takes the alert off the list and detaches it.
 */
#include "panels/AlertView.h"

#include <algorithm>

#include "data/AssetPaths.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "game/GameApp.h"

using namespace engine;

// May stay empty or return null: show() handles both by falling back to the running scene.
std::function<Node*()> AlertView::hostProvider;

namespace {

// The list is built on first use, so it does not depend on the order in which statics are
// initialised. Its pointers hold no reference, which is why an alert must take itself off before
// it dies.
std::vector<AlertView*>& shownAlerts() {
    static std::vector<AlertView*> alerts;
    return alerts;
}

float uiScale() {
    GameApp* app = GameApp::sharedApplication();
    return app ? app->scale : 1.0f;
}

// The app's size counts only when both sides are positive; until then the Director's size is used.
Size windowSize() {
    GameApp* app = GameApp::sharedApplication();
    if (app && app->windowSize.width > 0 && app->windowSize.height > 0) return app->windowSize;
    return Director::getInstance()->getWinSize();
}

Label* makeLabel(const std::string& text, float size, const Size& box) {
    Label* label = Label::createWithTTF(text, AssetPaths::Fonts + "arial.ttf", size, box, TextHAlignment::CENTER,
                                        TextVAlignment::CENTER);
    if (label != nullptr) label->setTextColor(Color4B::BLACK);
    return label;
}

}  // namespace

AlertView* AlertView::create(const std::string& title, const std::string& message, AlertViewDelegate* delegate) {
    auto* alert = new AlertView();
    if (alert->init(title, message, delegate)) {
        alert->autorelease();
        return alert;
    }
    alert->release();
    return nullptr;
}

// Covers an alert destroyed without an answer, for example together with its parent. After a tap
// the entry is already gone and the erase finds nothing.
AlertView::~AlertView() {
    auto& alerts = shownAlerts();
    alerts.erase(std::remove(alerts.begin(), alerts.end(), this), alerts.end());
}

bool AlertView::init(const std::string& title, const std::string& message, AlertViewDelegate* delegate) {
    if (!Node::init()) return false;
    title_ = title;
    message_ = message;
    // Kept as a plain pointer without a reference, so the delegate has to live until the alert is
    // answered or gone.
    delegate_ = delegate;
    setTag(INVALID_TAG);
    const float s = uiScale();
    const Size win = windowSize();
    setContentSize(win);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setPosition(win.width / 2, win.height / 2);

    // Modal: every touch stops here.
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    // Scene-graph priority asks nodes drawn on top first, so the menu's buttons still get their
    // taps before this listener swallows the rest.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 127), win.width, win.height);
    addChild(dim);

    Sprite* background = Sprite::create(AssetPaths::Store + "bg-store-small.png");
    float bgWidth = 500 * s, bgHeight = 350 * s;
    if (background != nullptr) {
        background->setScale(s);
        background->setPosition(win.width / 2, win.height / 2);
        addChild(background);
        bgWidth = background->getContentSize().width * s;
        bgHeight = background->getContentSize().height * s;
    }

    if (Label* titleLabel = makeLabel(title, 30 * s, Size(bgWidth, 30 * s))) {
        titleLabel->setName("lblTitle");
        titleLabel->setPosition(win.width / 2, win.height / 2 + bgHeight / 2 - 40 * s);
        addChild(titleLabel);
    }
    if (Label* messageLabel = makeLabel(message, 30 * s, Size(bgWidth - 130, 200 * s))) {
        messageLabel->setName("lblMessage");
        messageLabel->setPosition(win.width / 2, win.height / 2 + 20 * s);
        addChild(messageLabel, 1);
    }

    menu_ = Menu::create();
    menu_->setPosition(win.width / 2, win.height / 2 - 120 * s);
    addChild(menu_);
    return true;
}

void AlertView::addButtonWithTitle(const std::string& title) {
    const float s = uiScale();
    const std::string image = AssetPaths::Button + "btn_alert_view.png";
    Sprite* normal = Sprite::create(image);
    Sprite* selected = Sprite::create(image);
    if (selected != nullptr) selected->setColor(Color3B::GRAY);
    MenuItemSprite* button = MenuItemSprite::create(normal, selected, [this](Ref* sender) { buttonCallBack(sender); });
    // Leaving before anything is appended keeps buttons_ and buttonTitles_ the same length, so
    // indices stay in step.
    if (button == nullptr) return;
    button->setScale(s);
    // Read before the title is appended: the first button gets tag 0 and the name "btnAlert0", the
    // second 1. The tag therefore equals the position in buttons_ that pressButton() looks up.
    button->setTag(static_cast<int>(buttonTitles_.size()));
    button->setName("btnAlert" + std::to_string(buttonTitles_.size()));
    const Size size = button->getContentSize();
    // The caption is a child of the scaled button, so its font size and box stay unscaled here;
    // applying s would scale it twice.
    if (Label* caption = makeLabel(title, 24, size)) {
        caption->setName("lbl");
        caption->setPosition(size.width / 2, size.height / 2);
        button->addChild(caption, 1);
    }
    menu_->addChild(button);
    buttons_.push_back(button);
    buttonTitles_.push_back(title);
}

void AlertView::show() {
    if (buttonTitles_.empty()) addButtonWithTitle("OK");
    menu_->alignItemsHorizontallyWithPadding(5 * uiScale());
    Node* host = hostProvider ? hostProvider() : nullptr;
    if (host == nullptr) host = Director::getInstance()->getRunningScene();
    // The parent's reference keeps the alert alive from here on, since create() returned it
    // autoreleased.
    if (host != nullptr) host->addChild(this, 1000);
    shownAlerts().push_back(this);
}

void AlertView::buttonCallBack(Ref* sender) {
    // Only the first answer counts. A second tap, or a delegate that calls pressButton() from its
    // callback, stops here.
    if (closed_) return;
    auto* button = dynamic_cast<Node*>(sender);
    const int index = button ? button->getTag() : 0;
    closed_ = true;
    // Kept alive until the answer is handled: the delegate may close panels
    // that hold this alert.
    retain();
    // The alert is still listed and attached while the delegate runs. A new alert shown from the
    // callback is appended behind it, so the removal below searches by pointer and not by
    // position.
    if (delegate_ != nullptr) delegate_->alertViewCallBack(getTag(), index);
    auto& alerts = shownAlerts();
    alerts.erase(std::remove(alerts.begin(), alerts.end(), this), alerts.end());
    removeFromParentAndCleanup(true);
    // This may destroy the alert, so no member can be used after it.
    release();
}

bool AlertView::pressButton(int index) {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return false;
    buttonCallBack(buttons_[static_cast<std::size_t>(index)]);
    return true;
}

const std::vector<AlertView*>& AlertView::visibleAlerts() { return shownAlerts(); }
