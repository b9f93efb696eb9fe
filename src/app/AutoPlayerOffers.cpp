// The bot and the rewards of the battle screen. It answers the alerts of
// these flows and puts a refused purchase aside; a video is sat through. A
// player who declines the offers cancels the coin panel and leaves the rest.
#include "app/AutoPlayerOffers.h"

#include <string>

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

engine::Node* AutoPlayerOffers::findNamed(engine::Node* root, const std::string& name) {
    if (!root || !root->isVisible()) return nullptr;
    if (root->getName() == name) return root;
    for (engine::Node* child : root->getChildren())
        if (engine::Node* found = findNamed(child, name)) return found;
    return nullptr;
}

bool AutoPlayerOffers::step(double now, const Player& player, int& touchId) {
    if (now < nextPress) return storeStep != Store::Closed || videoSince >= 0;
    VideoAdsManager* ads = VideoAdsManager::sharedManager();

    // A video plays: the player watches it to its end.
    if (ads->getWaitingDelegate()) {
        if (videoSince < 0) {
            videoSince = now;
            ++videos;
        }
        if (now - videoSince < kVideoPatience) return true;
    }
    videoSince = -1;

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
            nextPress = now + kPressGap;
            return true;
        }
        return false;
    }

    if (AdsWaitPanel* wait = childOfHud<AdsWaitPanel>()) {
        tapNode(findNamed(wait, "btnAdsWaitClose"), touchId);
        nextPress = now + kPressGap;
        return true;
    }

    // The offline earnings at a start.
    OfflineEarning* offline = OfflineEarning::existingPanel();
    if (offline && offline->getParent() && !offline->isPaid()) {
        if (!offlineSeen) {
            offlineSeen = true;
            offlineSince = now;
        }
        if (offline->isWaitingForVideo()) return true;
        const bool doubled = videoReady();
        if (doubled || now - offlineSince >= kWaitForVideo) {
            const BigNumber total = offline->getTotal();
            tapNode(findNamed(offline, doubled ? "btnCollectDouble" : "btnCollect"), touchId);
            offlineCollected =
                CC::getAbbreviationForValue(doubled ? CC::multiplication(total, CC::getNewVector("2")) : total);
            nextPress = now + kPressGap;
        }
        return true;
    }
    offlineSeen = false;

    GameApp* app = GameApp::sharedApplication();
    ZoneNode* battle = app ? app->battleNode : nullptr;
    if (!battle || !battle->isGameStarted()) return false;

    // The coins offer panel: watch when a video is there.
    if (AdsZonePanel* offer = childOfHud<AdsZonePanel>()) {
        tapNode(findNamed(offer, videoReady() && !player.declineOffers ? "btnAdsWatch" : "btnAdsCancel"), touchId);
        nextPress = now + kPressGap;
        return true;
    }

    // The store, now and then, from the fight with the market down.
    ClickerMarket* market = ClickerMarket::sharedManager();
    switch (storeStep) {
        case Store::Closed:
            break;
        case Store::Opening:
            if (InAppPurchase::openPanel()) {
                storeStep = Store::Watching;
            } else if (now - storeSince > 3) {
                storeStep = Store::Leaving;
            }
            nextPress = now + kPressGap;
            return true;
        case Store::Watching:
            if (InAppPurchase* store = InAppPurchase::openPanel(); store && videoReady()) {
                tapNode(findNamed(store, "btnWatchAdsBucks"), touchId);
                nextPress = now + kPressGap;
            }
            storeStep = Store::Buying;
            return true;
        case Store::Buying: {
            InAppPurchase* store = InAppPurchase::openPanel();
            const int bucks = bucksAmount();
            // Artifact slots last across resets, a warp's coins only this run:
            // the next slot's price stays in reserve beside the usual one.
            const int reserve = kBucksReserve + (player.artifactsAllowed ? slotPrice() : 0);
            int pick = -1;
            for (int i = InAppPurchase::kOfferCount - 1; i >= 0 && !boughtThisVisit; --i)
                if (bucks - std::stoi(InAppPurchase::getBuyBucksForIndex(i)) >= reserve) {
                    pick = i;
                    break;
                }
            if (store && pick >= 0) {
                tapNode(findNamed(store, "btnBuyCoin" + std::to_string(pick + 1)), touchId);
                boughtThisVisit = true;
            } else {
                storeStep = Store::Leaving;
            }
            nextPress = now + kPressGap;
            return true;
        }
        case Store::Leaving:
            if (market && market->getOpenPanel() == ClickerMarket::kInAppPurchase && !market->isClosing())
                market->crossCallBack(nullptr);
            if (!market || (market->getOpenPanel() == -1 && !market->isClosing())) storeStep = Store::Closed;
            nextPress = now + kPressGap;
            return storeStep != Store::Closed;
    }
    Goal* goal = Goal::sharedManager();
    const bool tutorialDone = !goal || goal->getCurrentGoal() == -1;
    if (now >= nextStoreVisit && player.fightingIdle() && !battle->isBossFightRunning() && market && tutorialDone) {
        nextStoreVisit = now + kStoreEvery;
        storeStep = Store::Opening;
        storeSince = now;
        boughtThisVisit = false;
        // Its tab, as a player presses it (the tutorial keeps it shut until its goals are done).
        for (engine::MenuItemSprite* tab : market->getTabButtons())
            if (tab && tab->getTag() == ClickerMarket::kInAppPurchase) market->bttonCallBack(tab);
        nextPress = now + kPressGap;
        return true;
    }

    // The offers over the battle, while fighting with the market down.
    if (!player.fightingIdle()) return false;
    AdsAnimation* offers = AdsAnimation::existingLayer();
    if (offers && videoReady() && !player.declineOffers) {
        // Both offers in turn: the one not taken last, when both are there.
        engine::Node* doubleCoins =
            offers->isDoubleCoinsOfferShown() ? findNamed(offers->getDoubleCoinsNode(), "btnAdsDoubleCoins") : nullptr;
        engine::Node* coin = offers->isCoinOfferShown() ? findNamed(offers->getCoinNode(), "btnAdsCoin") : nullptr;
        engine::Node* target = coinTakenLast ? (doubleCoins ? doubleCoins : coin) : (coin ? coin : doubleCoins);
        if (target) {
            const engine::Rect box = target->getWorldBoundingBox();
            const engine::Size win = app->windowSize;
            // Only once the coin has come onto the screen.
            if (box.getMidX() > 0 && box.getMidX() < win.width && box.getMidY() > 0 && box.getMidY() < win.height) {
                tapNode(target, touchId);
                coinTakenLast = target == coin;
                nextPress = now + kPressGap;
                return true;
            }
        }
    }
    return false;
}
