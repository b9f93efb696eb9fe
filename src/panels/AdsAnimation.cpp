#include "panels/AdsAnimation.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "battle/SpineObject.h"
#include "battle/ZoneHud.h"
#include "battle/ZoneNode.h"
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
#include "panels/Goal.h"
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

// The lower edge of the standing tutorial goal's message box, which the
// offers keep below (the message tells a new player what to do); far above
// the window when no goal stands.
float goalMessageBottom() {
    Goal* goal = Goal::sharedManager();
    GoalTutorial* tutorial = goal && goal->getCurrentGoal() != -1 ? goal->getTutorial() : nullptr;
    Label* message = tutorial && tutorial->getParent() ? tutorial->getMessage() : nullptr;
    if (!message || !message->isVisible()) return 1e9f;
    return message->getWorldBoundingBox().getMinY();
}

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

AdsAnimation* AdsAnimation::sharedManager() {
    if (!s_layer) {
        auto* layer = new AdsAnimation();
        if (!layer->init()) {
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

bool AdsAnimation::init() {
    // A plain node: no backdrop, no touch of its own.
    if (!Node::init()) return false;
    application = GameApp::sharedApplication();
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

    const float s = ui::scale();
    const Size win = application ? application->windowSize : getContentSize();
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
    const float half = button->getContentSize().height * s / 2;
    float y = win.height / 2 + 350 * s;
    engine::Rect message;
    if (application) application->navigator().goalMessageArea.emit(message);
    if (message.size.height > 0 && y - half < message.getMaxY() + 5 * s && y + half > message.getMinY() - 5 * s)
        y = message.getMaxY() + 5 * s + half;
    menu->setPosition(win.width - button->getContentSize().width * s / 2 - 8 * s, y);
    doubleCoinsNode->addChild(menu, 1);
}

void AdsAnimation::loadCoinsNode() {
    if (isCoinOfferShown()) coinNode->removeFromParentAndCleanup(true);
    coinNode = nullptr;
    if (!videoReady() || !gateOpen(SettingsKeys::CoinsRewardTime, kCoinsGateSeconds)) return;

    const float s = ui::scale();
    const Size win = application ? application->windowSize : getContentSize();
    coinNode = Node::create();
    coinNode->setName("adsCoinOffer");
    addChild(coinNode);
    auto* button = createButton(AssetPaths::Ads + "btn-adcoin.png");
    button->setScale(s);
    button->setTag(0);
    button->setName("btnAdsCoin");
    button->setCallback([this](Ref* sender) { coinsCallback(sender); });
    if (SpineObject* shine =
            SpineObject::create(GameApp::sharedApplication()->screenContext(), AssetPaths::Ads + "adcoin", 0.2f)) {
        shine->setPosition(button->getContentSize().width / 2, 0);
        shine->startAnimation(10);
        button->addChild(shine, 1);
    }
    auto* menu = Menu::create(button, nullptr);
    menu->setPosition(Vec2::ZERO);
    coinNode->addChild(menu, 1);
    // Just off the left edge, above the middle: the first move brings it in.
    coinNode->setPosition(-100 * s, std::min(win.height / 2 + 300 * s, coinCeiling()));
    loadCoinsNodeAnimation();
}

float AdsAnimation::coinCeiling() const {
    // Below the battle's top bar and the coin count under it (180 x s below
    // the top, swelling at each payment), and below a standing goal's message.
    const float s = ui::scale();
    const Size win = application ? application->windowSize : getContentSize();
    const Rect safe = application ? application->safeArea : Rect(0, 0, win.width, win.height);
    const float belowCoins = safe.origin.y + safe.size.height - 205 * s - kCoinReachAbove * s;
    const float belowMessage = goalMessageBottom() - kCoinReachAbove * s;
    return std::min(belowCoins, belowMessage);
}

void AdsAnimation::loadCoinsNodeAnimation() {
    if (!isCoinOfferShown()) return;
    const float s = ui::scale();
    const Size win = application ? application->windowSize : getContentSize();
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
        candidates.emplace_back(p.x + 100 * s + dx, p.y + 100 * s + dy);
    }
    if (p.x >= W / 2 && p.y <= H / 2) {
        const float dx = draw(halfW), dy = draw(halfH);
        candidates.emplace_back(p.x - 100 * s - dx, p.y + 100 * s + dy);
    }
    if (p.x <= W / 2 && p.y >= H / 2) {
        const float dx = draw(halfW), dy = draw(halfH);
        candidates.emplace_back(p.x + 100 * s + dx, p.y - 100 * s - dy);
    }
    if (p.x >= W / 2 && p.y >= H / 2) {
        const float dx = draw(halfW), dy = draw(halfH);
        candidates.emplace_back(p.x - 100 * s - dx, p.y - 100 * s - dy);
    }
    if (candidates.empty()) return;
    Vec2 target = candidates[random->next() % candidates.size()];

    // The coin stays where it can be seen and tapped: inside the window, above
    // the skill bar and the market's tabs, below the coin count and a goal's message.
    const Rect safe = application ? application->safeArea : Rect(0, 0, W, H);
    const float half = 60 * s;
    const float bottom = safe.origin.y + 420 * s, top = coinCeiling();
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
    GameApp* app = GameApp::sharedApplication();
    if (!app || !app->hudLayer) return;
    if (AdsZonePanel* panel = AdsZonePanel::create(AdsZonePanel::kCoinsOffer)) app->hudLayer->addChild(panel, 10);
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
    GameApp* app = GameApp::sharedApplication();
    if (app && app->battleNode) app->battleNode->setDoubleCoinsFor5Min();
    AlertView* alert = AlertView::create("Reward???", "You enable x2 coins reward for 5 min.", this);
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
        AlertView::create("Reward???", "You get " + CC::getAbbreviationForValue(coinsValue) + " Coins.", this);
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
