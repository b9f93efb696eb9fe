#include "panels/AdsAnimation.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "battle/SpineObject.h"
#include "data/AssetPaths.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/SaveTransaction.h"
#include "data/StoredValues.h"
#include "engine/Actions.h"
#include "engine/Menu.h"
#include "engine/Random.h"
#include "engine/UserDefault.h"
#include "game/GameApp.h"
#include "numbers/ClickerCalculation.h"
#include "panels/AdsZonePanel.h"
#include "panels/AlertView.h"
#include "platform/VideoAdsManager.h"
#include "ui/Widgets.h"

using namespace engine;

namespace {
using CC = ClickerCalculation;

AdsAnimation* s_layer = nullptr;  // retained for the run
const char* const kCheckKey = "loadAds";
// A check that a reward schedules comes this much after its gate opens: the
// timer counts frames, the gate whole seconds of the wall clock.
constexpr float kGateMargin = 0.5f;
constexpr int kDoubleCoinsAlertTag = 1, kCoinsAlertTag = 2;

bool videoReady() { return VideoAdsManager::sharedManager()->isVideoAdsAvailable(); }

bool onLayer(const Node* layer, const Node* node) { return node && node->getParent() == layer; }

// How far the coin offer reaches above its centre (its shine rises above the button).
constexpr float kCoinReachAbove = 95;

// Whether the button of that name under an offer is drawn in the window.
bool buttonOnScreen(const Node* offer, const std::string& name) {
    for (const Node* child : offer->getChildren()) {
        if (child->getName() == name) return child->isShownOnScreen();
        if (buttonOnScreen(child, name)) return true;
    }
    return false;
}

}  // namespace

// What the script driver's dump shows of it (the HUD's panel registry hands it on).
nlohmann::json AdsAnimation::dumpSection() {
    nlohmann::json j;
    // On the layer, its button drawn in the window.
    j["double_coins_badge"] = s_layer && s_layer->isDoubleCoinsOfferShown() &&
                              buttonOnScreen(s_layer->getDoubleCoinsNode(), "btnAdsDoubleCoins");
    j["coin_offer"] = s_layer && s_layer->isCoinOfferShown() && buttonOnScreen(s_layer->getCoinNode(), "btnAdsCoin");
    return j;
}

AdsAnimation* AdsAnimation::sharedManager() { return s_layer; }

float AdsAnimation::goalMessageBottom() const {
    float bottom = 1e9f;
    if (ctx.nav) ctx.nav->goalMessageBottom.emit(bottom);
    return bottom;
}

AdsAnimation* AdsAnimation::sharedManager(const ui::ScreenContext& ctx) {
    if (!s_layer) {
        auto* layer = new AdsAnimation();
        if (!layer->init(ctx)) {
            layer->release();
            return nullptr;
        }
        s_layer = layer;
    }
    return s_layer;
}

AdsAnimation* AdsAnimation::existingLayer() { return s_layer; }

void AdsAnimation::destroyInstance() {
    if (!s_layer) return;
    AdsAnimation* layer = s_layer;
    s_layer = nullptr;
    if (VideoAdsManager* ads = VideoAdsManager::existingManager()) ads->withdrawDelegate(layer);
    layer->removeFromParentAndCleanup(true);
    layer->release();
}

AdsAnimation::~AdsAnimation() {
    if (s_layer == this) s_layer = nullptr;
}

bool AdsAnimation::init(const ui::ScreenContext& context) {
    // A plain node: no backdrop, no touch of its own.
    if (!Node::init()) return false;
    ctx = context;
    setName("AdsAnimation");
    pendingOffer = kNone;
    coinsValue = CC::getNewVector("0");
    scheduleCheck(kFirstCheckSeconds);
    return true;
}

void AdsAnimation::scheduleCheck(float seconds) {
    // One check pending at a time: a new one replaces it.
    if (isScheduled(kCheckKey)) unschedule(kCheckKey);
    scheduleOnce([this](float dt) { loadAds(dt); }, seconds, kCheckKey);
}

bool AdsAnimation::gateOpen(const char* key, int gateSeconds) {
    const int64_t now = GameApp::getTime();
    return now - stored::settingsStamp(key, now) >= gateSeconds;
}

void AdsAnimation::loadAds(float) {
    if (videoReady()) {
        loadAdsAnimation();
    } else {
        scheduleCheck(kRecheckSeconds);
    }
}

void AdsAnimation::loadAdsAnimation() {
    if (!isDoubleCoinsOfferShown()) loadCoinsDoubleFor5Min();
    if (!isCoinOfferShown()) loadCoinsNode();
    // Neither passed its time gate (a clock moved back and forth): without a
    // later check the offers would be gone for the rest of the run.
    if (!isDoubleCoinsOfferShown() && !isCoinOfferShown()) scheduleCheck(kRecheckSeconds);
}

bool AdsAnimation::isDoubleCoinsOfferShown() const { return onLayer(this, doubleCoinsNode); }
bool AdsAnimation::isCoinOfferShown() const { return onLayer(this, coinNode); }

void AdsAnimation::loadCoinsDoubleFor5Min() {
    if (isDoubleCoinsOfferShown()) doubleCoinsNode->removeFromParentAndCleanup(true);
    doubleCoinsNode = nullptr;
    if (!videoReady() || !gateOpen(SettingsKeys::CoinsDoubleFor5Min, kDoubleCoinsGateSeconds)) return;

    const float s = ctx.frame.scale;
    const Size win = ctx.frame.window;
    doubleCoinsNode = Node::create();
    doubleCoinsNode->setName("adsDoubleCoinsOffer");
    addChild(doubleCoinsNode);
    auto* button = createButton(AssetPaths::Ads + "btn-ads-coins-double.png");
    button->setScale(s);
    button->setTag(0);
    button->setName("btnAdsDoubleCoins");
    button->setCallback([this](Ref* sender) { coinsDoubleFor5MinCallback(sender); });
    auto* menu = Menu::create(button, nullptr);
    // At the right edge with a margin (flush, it touched the edge at 480 wide).
    // A goal's message text it would meet sends it above the text: below the
    // text stands the waiting opponent, whose face it covered.
    const float half = ctx.px(button->getContentSize().height) / 2;
    float y = win.height / 2 + ctx.px(350);
    engine::Rect message;
    if (ctx.nav) ctx.nav->goalMessageArea.emit(message);
    if (message.size.height > 0 && y - half < message.getMaxY() + ctx.px(5) && y + half > message.getMinY() - ctx.px(5))
        y = message.getMaxY() + ctx.px(5) + half;
    menu->setPosition(win.width - ctx.px(button->getContentSize().width) / 2 - ctx.px(8), y);
    doubleCoinsNode->addChild(menu, 1);
}

void AdsAnimation::loadCoinsNode() {
    if (isCoinOfferShown()) coinNode->removeFromParentAndCleanup(true);
    coinNode = nullptr;
    if (!videoReady() || !gateOpen(SettingsKeys::CoinsRewardTime, kCoinsGateSeconds)) return;

    const float s = ctx.frame.scale;
    const Size win = ctx.frame.window;
    coinNode = Node::create();
    coinNode->setName("adsCoinOffer");
    addChild(coinNode);
    auto* button = createButton(AssetPaths::Ads + "btn-adcoin.png");
    button->setScale(s);
    button->setTag(0);
    button->setName("btnAdsCoin");
    button->setCallback([this](Ref* sender) { coinsCallback(sender); });
    // The shine hangs on the button, which is already scaled by s; the
    // skeleton applies the UI scale itself, so it is loaded at 0.2 / s.
    if (SpineObject* shine = SpineObject::create(ctx, AssetPaths::Ads + "adcoin", 0.2f / s)) {
        shine->setPosition(button->getContentSize().width / 2, 0);
        shine->startAnimation(10);
        button->addChild(shine, 1);
    }
    auto* menu = Menu::create(button, nullptr);
    menu->setPosition(Vec2::ZERO);
    coinNode->addChild(menu, 1);
    // Just off the left edge, above the middle: the first move brings it in.
    coinNode->setPosition(-ctx.px(100), std::min(win.height / 2 + ctx.px(300), coinCeiling()));
    loadCoinsNodeAnimation();
}

float AdsAnimation::coinCeiling() const {
    // Below the battle's top bar and the coin count under it (180 x s below
    // the top, swelling at each payment), and below a standing goal's message.
    const Rect safe = ctx.frame.safeArea;
    const float belowCoins = safe.origin.y + safe.size.height - ctx.px(205) - ctx.px(kCoinReachAbove);
    const float belowMessage = goalMessageBottom() - ctx.px(kCoinReachAbove);
    return std::min(belowCoins, belowMessage);
}

void AdsAnimation::loadCoinsNodeAnimation() {
    if (!isCoinOfferShown()) return;
    const Size win = ctx.frame.window;
    const float W = win.width, H = win.height;
    const uint32_t halfW = std::max<uint32_t>(1, uint32_t(W / 2)), halfH = std::max<uint32_t>(1, uint32_t(H / 2));
    Random* random = Random::getInstance();
    const Vec2 p = coinNode->getPosition();

    // Away from the quarter the coin is in, towards and past the centre. Each
    // target draws its x before its y into named values: as two arguments of
    // one call the compiler would pick the order, and one seed would play
    // another game with another compiler.
    std::vector<Vec2> candidates;
    const auto draw = [random](uint32_t span) { return float(random->next() % span); };
    if (p.x <= W / 2 && p.y <= H / 2) {
        const float dx = draw(halfW), dy = draw(halfH);
        candidates.emplace_back(p.x + ctx.px(100) + dx, p.y + ctx.px(100) + dy);
    }
    if (p.x >= W / 2 && p.y <= H / 2) {
        const float dx = draw(halfW), dy = draw(halfH);
        candidates.emplace_back(p.x - ctx.px(100) - dx, p.y + ctx.px(100) + dy);
    }
    if (p.x <= W / 2 && p.y >= H / 2) {
        const float dx = draw(halfW), dy = draw(halfH);
        candidates.emplace_back(p.x + ctx.px(100) + dx, p.y - ctx.px(100) - dy);
    }
    if (p.x >= W / 2 && p.y >= H / 2) {
        const float dx = draw(halfW), dy = draw(halfH);
        candidates.emplace_back(p.x - ctx.px(100) - dx, p.y - ctx.px(100) - dy);
    }
    if (candidates.empty()) return;
    Vec2 target = candidates[random->next() % candidates.size()];

    // The coin stays where it can be seen and tapped: inside the window, above
    // the skill bar and the market's tabs, below the coin count and a goal's message.
    const Rect safe = ctx.frame.safeArea;
    const float half = ctx.px(60);
    const float bottom = safe.origin.y + ctx.px(420), top = coinCeiling();
    target.x = std::clamp(target.x, half, std::max(half, W - half));
    target.y = std::clamp(target.y, bottom, std::max(bottom, top));

    coinNode->runAction(Sequence::create(MoveTo::create(kWanderSeconds, target),
                                         CallFunc::create([this] { loadCoinsNodeAnimation(); }), nullptr));
}

void AdsAnimation::coinsDoubleFor5MinCallback(Ref*) {
    pendingOffer = kDoubleCoins;
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    ads->setRunningAdsType(VideoAdsManager::RewardedVideo);
    ads->showVideoAds(this);
}

void AdsAnimation::coinsCallback(Ref*) {
    setCoinsValue();
    if (!ctx.nav) return;
    if (AdsZonePanel* panel = AdsZonePanel::create(ctx, AdsZonePanel::kCoinsOffer, this))
        ctx.nav->showOnHud.emit(panel, 10);
}

void AdsAnimation::setCoinsValue() { coinsValue = CC::multiplication("100", "60"); }

void AdsAnimation::coinsCallbackFinal() {
    pendingOffer = kCoins;
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    ads->setRunningAdsType(VideoAdsManager::RewardedVideo);
    ads->showVideoAds(this);
}

void AdsAnimation::provideContentForViewAdd(const std::string&) {
    const int offer = pendingOffer;
    pendingOffer = kNone;
    if (offer == kDoubleCoins) giveCoinsDoubleFor5MinReward();
    else if (offer == kCoins) giveCoinsReward();
    removeAdsAnimation();
}

void AdsAnimation::giveCoinsDoubleFor5MinReward() {
    UserDefault::getInstance()->setInteger64ForKey(SettingsKeys::CoinsDoubleFor5Min, GameApp::getTime());
    scheduleCheck(kAfterDoubleCoinsSeconds + kGateMargin);
    if (isDoubleCoinsOfferShown()) doubleCoinsNode->removeFromParentAndCleanup(true);
    doubleCoinsNode = nullptr;
    if (ui::BattleActions* battle = ctx.battleActions()) battle->setDoubleCoinsFor5Min();
    AlertView* alert = AlertView::create(ctx, "Reward???", "You enable x2 coins reward for 5 min.", this);
    if (!alert) return;
    alert->addButtonWithTitle("OK");
    alert->setTag(kDoubleCoinsAlertTag);
    alert->show();
}

void AdsAnimation::giveCoinsReward() {
    if (isCoinOfferShown()) coinNode->removeFromParentAndCleanup(true);
    coinNode = nullptr;
    // The coins and the time of the reward land together.
    SaveTransaction change;
    change.setInteger(SettingsKeys::CoinsRewardTime, GameApp::getTime());
    Resources::sharedManager()->addResource(resource::kCoins, coinsValue);
    const bool paid = change.commit();
    scheduleCheck(kAfterCoinsSeconds + kGateMargin);
    // Not saved: the player is told the game could not save, and the coins
    // come once it can.
    if (!paid) {
        Resources::sharedManager()->payWhenSaved(resource::kCoins, coinsValue);
        return;
    }
    AlertView* alert =
        AlertView::create(ctx, "Reward???", "You get " + CC::getAbbreviationForValue(coinsValue) + " Coins.", this);
    if (!alert) return;
    alert->addButtonWithTitle("OK");
    alert->setTag(kCoinsAlertTag);
    alert->show();
}

void AdsAnimation::removeAdsAnimation() {
    if (isDoubleCoinsOfferShown()) doubleCoinsNode->removeFromParentAndCleanup(true);
    if (isCoinOfferShown()) coinNode->removeFromParentAndCleanup(true);
    doubleCoinsNode = coinNode = nullptr;
}

void AdsAnimation::alertViewCallBack(int, int) {}
