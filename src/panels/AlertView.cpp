/*
 * Builds and runs a modal message box and keeps a list of the ones showing. create() lays out the
 * dimmed screen, the texts and an empty menu; buttons are then added, and show() lines them up and
 * attaches the alert to a host node. A tap, real or through pressButton(), ends in
 * buttonCallBack(), which passes the alert's tag and the button's index to the delegate and
 * removes the alert. A button's tag is also its place in both button vectors, so these must be
 * changed together.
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

using namespace engine;

// Asked anew at each show(); a null result falls back to the running scene just as an unset
// provider does.
std::function<Node*()> AlertView::hostProvider;

namespace {

// The pointers own nothing. An alert takes itself out when it is answered and, for one removed
// without an answer, in its destructor, so no entry outlives its object.
std::vector<AlertView*>& shownAlerts() {
    static std::vector<AlertView*> alerts;
    return alerts;
}

Label* makeLabel(const std::string& text, float size, const Size& box) {
    Label* label = Label::createWithTTF(text, AssetPaths::Fonts + "arial.ttf", size, box, TextHAlignment::CENTER,
                                        TextVAlignment::CENTER);
    if (label != nullptr) label->setTextColor(Color4B::BLACK);
    return label;
}

}  // namespace

AlertView* AlertView::create(const ui::ScreenContext& ctx, const std::string& title, const std::string& message,
                             AlertViewDelegate* delegate) {
    auto* alert = new AlertView();
    if (alert->init(ctx, title, message, delegate)) {
        alert->autorelease();
        return alert;
    }
    alert->release();
    return nullptr;
}

AlertView::~AlertView() {
    auto& alerts = shownAlerts();
    alerts.erase(std::remove(alerts.begin(), alerts.end(), this), alerts.end());
}

bool AlertView::init(const ui::ScreenContext& ctx, const std::string& title, const std::string& message,
                     AlertViewDelegate* delegate) {
    if (!Node::init()) return false;
    title_ = title;
    message_ = message;
    delegate_ = delegate;
    frame_ = ctx.frame;
    // A frame not yet laid out (a tool before the window): the director's window.
    if (frame_.window.width <= 0 || frame_.window.height <= 0) frame_.window = Director::getInstance()->getWinSize();
    setTag(INVALID_TAG);
    const ui::Frame& f = frame_;
    const Size win = f.window;
    setContentSize(win);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setPosition(win.width / 2, win.height / 2);

    // Modal: every touch stops here.
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 127), win.width, win.height);
    addChild(dim);

    Sprite* background = Sprite::create(AssetPaths::Store + "bg-store-small.png");
    // Stands in when the background image is missing. The title then sits 175 - 40 = 135 units
    // above the middle and the message wraps at 500 - 130 = 370 units.
    Size box = f.px(Size(500, 350));
    if (background != nullptr) {
        background->setScale(f.scale);
        background->setPosition(win.width / 2, win.height / 2);
        addChild(background);
        box = f.px(background->getContentSize());
    }

    if (Label* titleLabel = makeLabel(title, f.px(30), Size(box.width, f.px(30)))) {
        titleLabel->setName("lblTitle");
        titleLabel->setPosition(win.width / 2, win.height / 2 + box.height / 2 - f.px(40));
        addChild(titleLabel);
    }
    // 65 units in from each side of the window, so the message wraps alike at
    // every size (130 pixels at every size wrapped it sooner on small windows).
    if (Label* messageLabel = makeLabel(message, f.px(30), Size(box.width - f.px(130), f.px(200)))) {
        messageLabel->setName("lblMessage");
        messageLabel->setPosition(win.width / 2, win.height / 2 + f.px(20));
        addChild(messageLabel, 1);
    }

    menu_ = Menu::create();
    menu_->setPosition(win.width / 2, win.height / 2 - f.px(120));
    addChild(menu_);
    return true;
}

void AlertView::addButtonWithTitle(const std::string& title) {
    const std::string image = AssetPaths::Button + "btn_alert_view.png";
    Sprite* normal = Sprite::create(image);
    Sprite* selected = Sprite::create(image);
    if (selected != nullptr) selected->setColor(Color3B::GRAY);
    MenuItemSprite* button = MenuItemSprite::create(normal, selected, [this](Ref* sender) { buttonCallBack(sender); });
    // Nothing is recorded for a button that can't be made, so the indexes stay without gaps.
    if (button == nullptr) return;
    button->setScale(frame_.scale);
    button->setTag(static_cast<int>(buttonTitles_.size()));
    button->setName("btnAlert" + std::to_string(buttonTitles_.size()));
    const Size size = button->getContentSize();
    // The caption is a child of the scaled button, so it takes a plain 24 and the unscaled size;
    // frame_.px() here would scale it twice.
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
    // With every touch swallowed, an alert without a button would leave the player no way to close
    // it.
    if (buttonTitles_.empty()) addButtonWithTitle("OK");
    // Done here because all buttons are known by now; one added after show() would not be lined
    // up.
    menu_->alignItemsHorizontallyWithPadding(frame_.px(5));
    Node* host = hostProvider ? hostProvider() : nullptr;
    if (host == nullptr) host = Director::getInstance()->getRunningScene();
    if (host != nullptr) host->addChild(this, 1000);
    shownAlerts().push_back(this);
}

void AlertView::buttonCallBack(Ref* sender) {
    if (closed_) return;
    auto* button = dynamic_cast<Node*>(sender);
    const int index = button ? button->getTag() : 0;
    // Set before the delegate runs, so a second tap, or a pressButton() call from inside the
    // answer, does nothing.
    closed_ = true;
    // Kept alive until the answer is handled: the delegate may close panels
    // that hold this alert.
    retain();
    if (delegate_ != nullptr) delegate_->alertViewCallBack(getTag(), index);
    // The alert stays listed while the delegate runs. Erasing by value still finds it when the
    // delegate has shown further alerts in the meantime.
    auto& alerts = shownAlerts();
    alerts.erase(std::remove(alerts.begin(), alerts.end(), this), alerts.end());
    removeFromParentAndCleanup(true);
    release();
}

// True says that the index exists, even when the alert was already answered and the press did
// nothing.
bool AlertView::pressButton(int index) {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) return false;
    buttonCallBack(buttons_[static_cast<std::size_t>(index)]);
    return true;
}

// Hands out the live list: copy it before pressing buttons in a loop, since an answer removes its
// entry.
const std::vector<AlertView*>& AlertView::visibleAlerts() { return shownAlerts(); }
