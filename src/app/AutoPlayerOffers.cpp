// The bot and the rewards of the battle screen, as a cautious player takes
// them: the offline earnings at a start (doubled when a video is there within
// a few seconds), the video offers over the battle when they show, the free
// bucks of the store now and then, and coins for bucks only above a reserve
// (the next artifact slot's price among it). It answers the alerts of these
// flows and puts a refused purchase aside; a video is sat through. A player
// who declines the offers cancels the coin panel and leaves the rest.
#include <string>

#include "app/AutoPlayer.h"
#include "battle/ZoneHud.h"
#include "battle/ZoneNode.h"
#include "data/ArtifactData.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "game/GameApp.h"
#include "numbers/ClickerCalculation.h"
#include "panels/AdsAnimation.h"
#include "panels/AdsWaitPanel.h"
#include "panels/AdsZonePanel.h"
#include "panels/AlertView.h"
#include "panels/ClickerMarket.h"
#include "panels/Goal.h"
#include "panels/InAppPurchase.h"
#include "panels/OfflineEarning.h"
#include "platform/VideoAdsManager.h"

namespace {

using CC = ClickerCalculation;

// A video may come within this long of the offline panel; after that the bot collects.
constexpr double kWaitForVideo = 3.0;
// A video that has not ended by then is given up (the bot goes on with the game).
constexpr double kVideoPatience = 120.0;
// The store is visited this often.
constexpr double kStoreEvery = 15 * 60.0;
// Bucks kept back for other things; a warp is bought only with what is above.
constexpr int kBucksReserve = 50;
// A player's pace in the panels.
constexpr double kPressGap = 0.25;

// The node's centre, tapped through the engine's touch dispatch.
void tapNode(engine::Node* node, int& touchId) {
    if (!node) return;
    const engine::Rect box = node->getWorldBoundingBox();
    const engine::Vec2 point(box.getMidX(), box.getMidY());
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    const int id = touchId++;
    if (touchId > 1000000) touchId = 1;
    dispatcher->dispatchTouchBegan(id, point);
    dispatcher->dispatchTouchEnded(id, point);
}

template <class T>
T* childOfHud() {
    GameApp* app = GameApp::sharedApplication();
    if (!app || !app->hudLayer) return nullptr;
    for (engine::Node* child : app->hudLayer->getChildren())
        if (auto* panel = dynamic_cast<T*>(child)) return panel;
    return nullptr;
}

bool videoReady() { return VideoAdsManager::sharedManager()->isVideoAdsAvailable(); }

int bucksAmount() {
    const std::string digits =
        CC::getStringValueForData(Resources::sharedManager()->amountOfResource(resource::kBucks));
    return digits.size() > 6 ? 1000000 : std::stoi(digits.empty() ? "0" : digits);
}

int slotPrice() {
    const std::string digits = CC::getStringValueForData(ArtifactData::getSlotBuyPrice());
    return digits.size() > 6 ? 1000000 : std::stoi(digits.empty() ? "0" : digits);
}

}  // namespace

engine::Node* AutoPlayer::findNamed(engine::Node* root, const std::string& name) {
    if (!root || !root->isVisible()) return nullptr;
    if (root->getName() == name) return root;
    for (engine::Node* child : root->getChildren())
        if (engine::Node* found = findNamed(child, name)) return found;
    return nullptr;
}

struct AutoPlayer::Rewards {
    std::string offlineTotal = "0";
    bool offlineSeen = false;
    double offlineSince = -1;
    double videoSince = -1;
    double nextPress = 0;
    double nextStoreVisit = kStoreEvery;
    enum class Store { Closed, Opening, Watching, Buying, Leaving } store = Store::Closed;
    double storeSince = 0;
    bool boughtThisVisit = false;
    int videos = 0;
    bool coinTakenLast = false;
};

std::string AutoPlayer::offlineTotal() const { return rewards ? rewards->offlineTotal : "0"; }
int AutoPlayer::videosWatched() const { return rewards ? rewards->videos : 0; }

bool AutoPlayer::tendRewards(double now) {
    if (!rewards) rewards = std::make_shared<Rewards>();
    Rewards& r = *rewards;
    if (now < r.nextPress) return r.store != Rewards::Store::Closed || r.videoSince >= 0;
    VideoAdsManager* ads = VideoAdsManager::sharedManager();

    // A video plays: the player watches it to its end.
    if (ads->getWaitingDelegate()) {
        if (r.videoSince < 0) {
            r.videoSince = now;
            ++r.videos;
        }
        if (now - r.videoSince < kVideoPatience) return true;
    }
    r.videoSince = -1;

    // The alerts these flows put up.
    const auto& alerts = AlertView::visibleAlerts();
    if (!alerts.empty()) {
        AlertView* alert = alerts.back();
        const std::string& title = alert->getTitle();
        int press = -1;
        if (title == "Reward???" || title == "Reward" || title == "Buy Complete") press = 0;
        else if (title == "Buy Coins?") press = 1;
        // LATER: a refused purchase is put aside and the game goes on (the
        // bot prices what it buys, so only a race with the coins gets here).
        else if (title == "Can't Purchase!") press = 1;
        if (press >= 0) {
            alert->pressButton(press);
            r.nextPress = now + kPressGap;
            return true;
        }
        return false;
    }

    if (AdsWaitPanel* wait = childOfHud<AdsWaitPanel>()) {
        tapNode(findNamed(wait, "btnAdsWaitClose"), nextTouchId);
        r.nextPress = now + kPressGap;
        return true;
    }

    // The offline earnings at a start.
    OfflineEarning* offline = OfflineEarning::existingPanel();
    if (offline && offline->getParent() && !offline->isPaid()) {
        if (!r.offlineSeen) {
            r.offlineSeen = true;
            r.offlineSince = now;
        }
        if (offline->isWaitingForVideo()) return true;
        const bool doubled = videoReady();
        if (doubled || now - r.offlineSince >= kWaitForVideo) {
            const BigNumber total = offline->getTotal();
            tapNode(findNamed(offline, doubled ? "btnCollectDouble" : "btnCollect"), nextTouchId);
            r.offlineTotal =
                CC::getAbbreviationForValue(doubled ? CC::multiplication(total, CC::getNewVector("2")) : total);
            r.nextPress = now + kPressGap;
        }
        return true;
    }
    r.offlineSeen = false;

    GameApp* app = GameApp::sharedApplication();
    ZoneNode* battle = app ? app->battleNode : nullptr;
    if (!battle || !battle->isGameStarted()) return false;

    // The coins offer panel: watch when a video is there.
    if (AdsZonePanel* offer = childOfHud<AdsZonePanel>()) {
        tapNode(findNamed(offer, videoReady() && !declineOffers ? "btnAdsWatch" : "btnAdsCancel"), nextTouchId);
        r.nextPress = now + kPressGap;
        return true;
    }

    // The store, now and then, from the fight with the market down.
    ClickerMarket* market = ClickerMarket::sharedManager();
    switch (r.store) {
        case Rewards::Store::Closed:
            break;
        case Rewards::Store::Opening:
            if (InAppPurchase::openPanel()) {
                r.store = Rewards::Store::Watching;
            } else if (now - r.storeSince > 3) {
                r.store = Rewards::Store::Leaving;
            }
            r.nextPress = now + kPressGap;
            return true;
        case Rewards::Store::Watching:
            if (InAppPurchase* store = InAppPurchase::openPanel(); store && videoReady()) {
                tapNode(findNamed(store, "btnWatchAdsBucks"), nextTouchId);
                r.nextPress = now + kPressGap;
            }
            r.store = Rewards::Store::Buying;
            return true;
        case Rewards::Store::Buying: {
            InAppPurchase* store = InAppPurchase::openPanel();
            const int bucks = bucksAmount();
            // Artifact slots last across resets, a warp's coins only this run:
            // the next slot's price stays in reserve beside the usual one.
            const int reserve = kBucksReserve + (prestige.areArtifactsAllowed() ? slotPrice() : 0);
            int pick = -1;
            for (int i = InAppPurchase::kOfferCount - 1; i >= 0 && !r.boughtThisVisit; --i)
                if (bucks - std::stoi(InAppPurchase::getBuyBucksForIndex(i)) >= reserve) {
                    pick = i;
                    break;
                }
            if (store && pick >= 0) {
                tapNode(findNamed(store, "btnBuyCoin" + std::to_string(pick + 1)), nextTouchId);
                r.boughtThisVisit = true;
            } else {
                r.store = Rewards::Store::Leaving;
            }
            r.nextPress = now + kPressGap;
            return true;
        }
        case Rewards::Store::Leaving:
            if (market && market->getOpenPanel() == ClickerMarket::kInAppPurchase && !market->isClosing())
                market->crossCallBack(nullptr);
            if (!market || (market->getOpenPanel() == -1 && !market->isClosing())) r.store = Rewards::Store::Closed;
            r.nextPress = now + kPressGap;
            return r.store != Rewards::Store::Closed;
    }
    Goal* goal = Goal::sharedManager();
    const bool tutorialDone = !goal || goal->getCurrentGoal() == -1;
    if (mode == Mode::Fighting && now >= r.nextStoreVisit && marketIdle() && !battle->isBossFightRunning() && market &&
        tutorialDone) {
        r.nextStoreVisit = now + kStoreEvery;
        r.store = Rewards::Store::Opening;
        r.storeSince = now;
        r.boughtThisVisit = false;
        // Its tab, as a player presses it (the tutorial keeps it shut until its goals are done).
        for (engine::MenuItemSprite* tab : market->getTabButtons())
            if (tab && tab->getTag() == ClickerMarket::kInAppPurchase) market->bttonCallBack(tab);
        r.nextPress = now + kPressGap;
        return true;
    }

    // The offers over the battle, while fighting with the market down.
    if (mode != Mode::Fighting || !marketIdle()) return false;
    AdsAnimation* offers = AdsAnimation::existingLayer();
    if (offers && videoReady() && !declineOffers) {
        // Both offers in turn: the one not taken last, when both are there.
        engine::Node* doubleCoins =
            offers->isDoubleCoinsOfferShown() ? findNamed(offers->getDoubleCoinsNode(), "btnAdsDoubleCoins") : nullptr;
        engine::Node* coin = offers->isCoinOfferShown() ? findNamed(offers->getCoinNode(), "btnAdsCoin") : nullptr;
        engine::Node* target = r.coinTakenLast ? (doubleCoins ? doubleCoins : coin) : (coin ? coin : doubleCoins);
        if (target) {
            const engine::Rect box = target->getWorldBoundingBox();
            const engine::Size win = app->windowSize;
            // Only once the coin has come onto the screen.
            if (box.getMidX() > 0 && box.getMidX() < win.width && box.getMidY() > 0 && box.getMidY() < win.height) {
                tapNode(target, nextTouchId);
                r.coinTakenLast = target == coin;
                r.nextPress = now + kPressGap;
                return true;
            }
        }
    }
    return false;
}
