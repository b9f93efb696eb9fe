/*
 * Runs the bot's prestige decisions in a fixed order: rewards, a slot, bucks, points, then perhaps
 * a reset. `step` notes a zone change on every call, ahead of its timer, because the time since
 * that change governs both the deals and `wantsReset`. Wallet and artifacts are read afresh from
 * the shared `Resources` and `GameApp`, so this class keeps only timers, counters, a switch and
 * the log.
 */
#include "app/AutoPlayerPrestige.h"

#include <cmath>

#include "app/AutoPlayer.h"

#include "battle/ZoneNode.h"
#include "data/ArtifactData.h"
#include "data/DBZone.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "game/GameApp.h"
#include "numbers/ClickerCalculation.h"
#include "numbers/PortableMath.h"
#include "panels/AchievementList.h"
#include "panels/ArtifactList.h"
#include "panels/HeroSoulPanel.h"

using CC = ClickerCalculation;

void AutoPlayerPrestige::step(double now, int zone, bool resetsAllowed) {
    // A fall counts like a rise, so dropping to a lower zone restarts the stall clock too.
    if (zone != lastZone) {
        lastZone = zone;
        lastZoneAt = now;
    }
    if (now < nextLook) return;
    nextLook = now + kLookEvery;
    collectRewards();
    // A slot is for good (bucks go back to their start at a reset), so it
    // comes first; boosts and bags of gold help most where the run is stuck:
    // spent at once they only hurry zones that fall anyway.
    if (artifactsAllowed) buySlot();
    // Deals start after 120 s without a zone change, long before the 480 s from which a reset is
    // considered.
    if (now - lastZoneAt >= kStuckSeconds) spendBucks();
    if (artifactsAllowed) spendPoints();
    if (!resetsAllowed || !wantsReset(now, zone)) return;
    // Read once and kept: the same figure goes into the reset and, afterwards, into the log.
    const BigNumber points = HeroSoulPanel::currentPrestigePoints();
    if (!HeroSoulPanel::performReset(GameApp::sharedApplication()->screenContext(), points)) return;
    ++resetCount;
    // The points of the reset go to artifacts at once.
    if (artifactsAllowed) spendPoints();
    Resources* wallet = Resources::sharedManager();
    // Logged after the spending above, so the unspent points and the next price show what the
    // artifacts left over; `zone` is still the one the run ended in.
    log.push_back({now, zone, AutoPlayer::log10Of(points),
                   AutoPlayer::log10Of(wallet->amountOfResource(resource::kPrestige)), nextPointPrice(),
                   AutoPlayer::log10Of(wallet->amountOfResource(resource::kLifetimePrestige))});
}

double AutoPlayerPrestige::nextPointPrice() const {
    GameApp* app = GameApp::sharedApplication();
    if (!app || !artifactsAllowed) return -1;
    // With a slot free the next purchase is a new artifact; level prices count only once all slots
    // are full.
    if (static_cast<int>(app->artifactList.size()) < ArtifactData::getArtifactSlotNumber())
        return AutoPlayer::log10Of(ArtifactData::getArtifactPrice());
    double cheapest = -1;
    for (const ArtifactData* artifact : app->artifactList) {
        const BigNumber price = artifact->getUpdatePrice();
        // An empty price or a leading "-1" means there is no further level to buy.
        if (price.empty() || price[0] == "-1") continue;
        const double l = AutoPlayer::log10Of(price);
        // The negative start means none found yet; a price of 1 has log10 0 and still counts as
        // found.
        if (cheapest < 0 || l < cheapest) cheapest = l;
    }
    return cheapest;
}

void AutoPlayerPrestige::collectRewards() {
    GameApp* app = GameApp::sharedApplication();
    if (!app) return;
    // Each achievement is asked again until it refuses, so several rewards due on one are taken in
    // the same look.
    for (int i = 0; i < static_cast<int>(app->achievementList.size()); ++i)
        while (AchievementList::collectReward(i)) ++rewards;
}

bool AutoPlayerPrestige::savingForSlot() {
    GameApp* app = GameApp::sharedApplication();
    // Without the empty check, no artifacts and no slots would pass as full (0 >= 0).
    return app && !app->artifactList.empty() &&
           static_cast<int>(app->artifactList.size()) >= ArtifactData::getArtifactSlotNumber();
}

void AutoPlayerPrestige::buySlot() {
    if (savingForSlot() &&
        Resources::sharedManager()->checkResourceAvailable(resource::kBucks, ArtifactData::getSlotBuyPrice(), false))
        ArtifactList::buySlot();
}

// Bucks: nothing while saving for a slot, otherwise the deals, the gold bag
// first (coins now), while the boosts are idle.
void AutoPlayerPrestige::spendBucks() {
    GameApp* app = GameApp::sharedApplication();
    Resources* wallet = Resources::sharedManager();
    if (!app || savingForSlot()) return;
    // Comes before the `dealStock` calls below so that they see the current day's stock.
    HeroSoulPanel::refreshDailyStock();
    // The next slot's price stays in reserve: the artifacts of the next
    // reset will need it.
    const BigNumber reserve =
        CC::addition(ArtifactData::getSlotBuyPrice(), CC::getNewVector(std::to_string(HeroSoulPanel::kDealPrice), "0"));
    for (int deal : {HeroSoulPanel::kGoldBag, HeroSoulPanel::kAutoTapper, HeroSoulPanel::kMagnet}) {
        // Asked again before each deal, as the last one lowered the wallet. With a slot at 100
        // bucks and a deal at 20, 130 bucks buy one deal; the 110 left are under the reserve of
        // 120, so the round ends.
        if (!wallet->checkResourceAvailable(resource::kBucks, reserve, false)) return;
        if (HeroSoulPanel::dealStock(deal) > 0 &&
            HeroSoulPanel::buyDeal(GameApp::sharedApplication()->screenContext(), deal))
            ++deals;
    }
}

// Points: a new artifact while a slot is free, otherwise the cheapest level.
void AutoPlayerPrestige::spendPoints() {
    GameApp* app = GameApp::sharedApplication();
    if (!app) return;
    // Bounds one call to 5000 purchases; whatever is still affordable waits for the next look.
    for (int guard = 0; guard < 5000; ++guard) {
        if (ArtifactList::canBuyArtifact(false)) {
            if (ArtifactList::buyRandomArtifact() == 0) return;
            ++artifacts;
            continue;
        }
        if (static_cast<int>(app->artifactList.size()) < ArtifactData::getArtifactSlotNumber()) return;  // saving
        int cheapest = -1;
        BigNumber best;
        for (int i = 0; i < static_cast<int>(app->artifactList.size()); ++i) {
            const BigNumber price = app->artifactList[size_t(i)]->getUpdatePrice();
            if (price.empty() || price[0] == "-1") continue;
            // Strictly smaller, so on equal prices the earlier artifact stays chosen. The scan is
            // repeated after each level because that purchase can change the prices.
            if (cheapest < 0 || CC::isSmaller(price, best)) {
                cheapest = i;
                best = price;
            }
        }
        if (cheapest < 0 || !Resources::sharedManager()->checkResourceAvailable(resource::kPrestige, best, false))
            return;
        if (!ArtifactList::upgradeArtifact(cheapest)) return;
        ++levels;
    }
}

bool AutoPlayerPrestige::wantsReset(double now, int zone) const {
    if (zone <= 50) return false;
    const double stalled = now - lastZoneAt;
    if (stalled < kWallSeconds) return false;
    // Tested before the worth of the points, so from 2700 s on a small gain no longer holds the
    // reset back.
    if (stalled >= kGiveUpSeconds) return true;
    Resources* wallet = Resources::sharedManager();
    const double lifetime = AutoPlayer::log10Of(wallet->amountOfResource(resource::kLifetimePrestige));
    const double gained = AutoPlayer::log10Of(HeroSoulPanel::currentPrestigePoints());
    // In log10 the factor 10 becomes +1: with 1000 lifetime points (3) the reset must pay at least
    // 10000 (4). A negative lifetime means no points yet, which lets the first reset through.
    return lifetime < 0 || gained >= lifetime + portable::log10(kWorthwhileGain);
}
