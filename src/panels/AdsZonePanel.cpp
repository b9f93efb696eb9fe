/*
 * Asks the player to accept or decline a rewarded video and shows the amount it pays. init() takes
 * the type and the offer layer, then builds title, text, icon, amount and buttons from top to
 * bottom. Cancel just removes the panel; watch can first hand control to the layer's
 * coinsCallbackFinal() and then removes it too. Entering and leaving the scene send the signals
 * that hide and restore the goal message, so neither button has to do it.
 */
#include "panels/AdsZonePanel.h"

#include "data/AssetPaths.h"
#include "engine/Menu.h"
#include "numbers/ClickerCalculation.h"
#include "panels/AdsAnimation.h"
#include "ui/Widgets.h"

using namespace engine;

AdsZonePanel* AdsZonePanel::create(const ui::ScreenContext& ctx, int type, AdsAnimation* offers) {
    auto* panel = new AdsZonePanel();
    if (panel->init(ctx, type, offers)) {
        panel->autorelease();
        return panel;
    }
    panel->release();
    return nullptr;
}

bool AdsZonePanel::init(const ui::ScreenContext& context, int offerType, AdsAnimation* offerLayer) {
    // Held through a RefPtr from before the base init, so the layer stays alive as long as the
    // panel does, and a failed init gives the reference back when create() releases the panel.
    offers = offerLayer;
    if (!StorePanel::initWithSmallWindow(context)) return false;
    type = offerType;
    setName("AdsZonePanel");
    const float s = ctx.frame.scale;
    const Size win = getContentSize();
    loadSmallBackground(AssetPaths::Ads + "bg-ad-panel.png");

    // Top to bottom inside the 540 x 520 window: what it offers, the icon,
    // the amount, then the two buttons clear of its lower edge.
    const Vec2 centre(win.width / 2, win.height / 2);
    const bool gems = type == kGemsOffer;
    Label* title = createLabelWithBold(gems ? "Free Gems" : "Free Coins", ctx.px(36));
    title->setName("lblAdsOfferTitle");
    title->setTextColor(Color4B::BLACK);
    title->setPosition(centre + ctx.px(0, 200));
    addChild(title, 1);
    Label* info = createLabel(gems ? "Watch a short video to get these gems" : "Watch a short video to get these coins",
                              ctx.px(26));
    info->setName("lblAdsOfferInfo");
    info->setTextColor(Color4B::BLACK);
    info->setDimensions(ctx.px(460), 0);
    info->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    info->setPosition(centre + ctx.px(0, 145));
    addChild(info, 1);

    auto* icon = Sprite::create(AssetPaths::Ads + (gems ? "ad-panel-gem-icon.png" : "ad-panel-gold-icon.png"));
    icon->setScale(s);
    icon->setPosition(centre + ctx.px(0, 45));
    addChild(icon, 1);

    // The amount is read once, here: a later change of the layer's value does not reach a panel
    // that is already open. Without a layer it shows 0.
    Node* amount =
        loadResourceNodeForScore(1, offers ? offers->getCoinsValue() : ClickerCalculation::getNewVector("0"));
    amount->setPosition(centre + ctx.px(0, -70));
    amount->setName("adsOfferAmount");
    addChild(amount, 1);
    loadAllButtons();
    return true;
}

Node* AdsZonePanel::loadResourceNodeForScore(int resourceId, const BigNumber& value) {
    Node* node = Node::create();
    auto* icon = Sprite::create(AssetPaths::ResourcesBar + "r-" + std::to_string(resourceId) + ".png");
    icon->setScale(ctx.px(0.75f));
    Label* label = createLabel(ClickerCalculation::getAbbreviationForValue(value), ctx.px(32));
    label->setName("lblAmountResource");
    label->setTextColor(Color4B::BLACK);
    label->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
    // The content size is unscaled, so it takes the same 0.75 factor as setScale above; change one
    // and the other must follow.
    const Size iconSize = icon->getContentSize() * (ctx.px(0.75f));
    const float labelWidth = label->getContentSize().width;
    // The pair centred on the node.
    const float width = iconSize.width + ctx.px(1.5f) + labelWidth;
    // Laid out from a left edge at -width / 2. An icon 40 wide, a gap of 1.5 and a label 60 wide
    // make 101.5, so the icon's centre is at -30.75 and the label's at 20.75, which ends the label
    // at 50.75.
    icon->setPosition(-width / 2 + iconSize.width / 2, 0);
    label->setPosition(-width / 2 + iconSize.width + ctx.px(1.5f) + labelWidth / 2, 0);
    node->addChild(icon, 1);
    node->addChild(label, 1);
    node->setContentSize(Size(iconSize.width + labelWidth + ctx.px(5), iconSize.height + ctx.px(10)));
    return node;
}

void AdsZonePanel::loadAllButtons() {
    const float s = ctx.frame.scale;
    const Size win = getContentSize();
    auto* cancel = createButton(AssetPaths::Ads + "btn-cancel-ad.png");
    cancel->setScale(s);
    cancel->setName("btnAdsCancel");
    cancel->setCallback([this](Ref* sender) { cancelCallBack(sender); });
    auto* watch = createButton(AssetPaths::Ads + "btn-watch-ad.png");
    watch->setScale(s);
    watch->setName("btnAdsWatch");
    watch->setCallback([this](Ref* sender) { watchCallBack(sender); });
    auto* menu = Menu::create(cancel, watch, nullptr);
    menu->alignItemsHorizontallyWithPadding(ctx.px(50));
    menu->setPosition(win.width / 2, win.height / 2 - ctx.px(180));
    addChild(menu, 1);
}

void AdsZonePanel::onEnter() {
    StorePanel::onEnter();
    if (ctx.nav) ctx.nav->hideGoalMessage.emit();
}

// The reverse order of onEnter(): the signal goes out first, while the panel has not yet been
// through the base class's exit.
void AdsZonePanel::onExit() {
    if (ctx.nav) ctx.nav->showGoalMessage.emit("");
    StorePanel::onExit();
}

void AdsZonePanel::cancelCallBack(Ref*) { removeFromParentAndCleanup(true); }

void AdsZonePanel::watchCallBack(Ref*) {
    // The layer's code runs while the panel is still up, and the removal may drop the last outside
    // reference; this one holds the panel until the method returns.
    RefPtr<AdsZonePanel> keep(this);
    if (type == kCoinsOffer)
        if (offers) offers->coinsCallbackFinal();
    removeFromParentAndCleanup(true);
}
