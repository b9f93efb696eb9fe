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
    ctx = context;
    offers = offerLayer;
    if (!initWithSmallWindow()) return false;
    type = offerType;
    setName("AdsZonePanel");
    const float s = ctx.frame.scale;
    const Size win = getContentSize();
    loadSmallBackground(AssetPaths::Ads + "bg-ad-panel.png");

    auto* icon =
        Sprite::create(AssetPaths::Ads + (type == kGemsOffer ? "ad-panel-gem-icon.png" : "ad-panel-gold-icon.png"));
    icon->setScale(s);
    icon->setPosition(win.width / 2, win.height / 2 + ctx.px(50));
    addChild(icon, 1);

    Node* amount =
        loadResourceNodeForScore(1, offers ? offers->getCoinsValue() : ClickerCalculation::getNewVector("0"));
    amount->setPosition(win.width / 2, win.height / 2 - ctx.px(150));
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
    const Size iconSize = icon->getContentSize() * (ctx.px(0.75f));
    const float labelWidth = label->getContentSize().width;
    // The pair centred on the node.
    const float width = iconSize.width + ctx.px(1.5f) + labelWidth;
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
    menu->setPosition(win.width / 2, win.height / 2 - ctx.px(250));
    addChild(menu, 1);
}

void AdsZonePanel::cancelCallBack(Ref*) { removeFromParentAndCleanup(true); }

void AdsZonePanel::watchCallBack(Ref*) {
    RefPtr<AdsZonePanel> keep(this);
    if (type == kCoinsOffer)
        if (offers) offers->coinsCallbackFinal();
    removeFromParentAndCleanup(true);
}
