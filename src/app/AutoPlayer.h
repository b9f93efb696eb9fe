#pragma once
// The autoplay bot: plays the live game only through what a player can do.
// It taps the opponent through the engine's touch dispatch, opens the heroes
// tab and presses the handlers of the open panels (level-up with the amount
// selector, a row's upgrade list and its buy buttons, close), fights the boss
// again after a loss, and follows the first-run tutorial.
//
// Buying is greedy: of everything the open panels offer, the purchase with
// the most damage per coin, once the coins cover it. Damage is counted as the
// battle deals it: DPS twice a tick, tap damage as often as hits land.
//
// The bot draws no random numbers of its own, so a run is fixed by the
// game's seed and the virtual clock.
#include <map>
#include <string>
#include <vector>

#include "app/AutoPlayerOffers.h"
#include "app/AutoPlayerPrestige.h"
#include "app/AutoPlayerSkills.h"
#include "numbers/BigNumber.h"

namespace engine {
class Node;
}
class ZoneNode;
class HeroData;
class HeroList;

class AutoPlayer {
public:
    // One row per zone reached: the simulated second, the zone, the run it
    // belongs to (resets so far) and the damage and coins on arrival.
    struct ZoneRow {
        double time = 0;
        int zone = 0;
        int run = 0;
        BigNumber dps, tap, coins;
    };
    // The regular opponents met on the way through a zone (farmed ones after
    // a lost boss are not counted), and how many of them one DPS tick kills:
    // hit points, when they can first be hurt, at most twice the DPS (the
    // battle deals the DPS twice a tick).
    struct TickKills {
        int regulars = 0;
        int atFirstTick = 0;
    };

    // The state of the game every `kSampleEvery` simulated seconds: zone, run,
    // the unspent currencies (coins, prestige points as log10, -1 for none;
    // bucks) and the highest hero level.
    struct Sample {
        double time = 0;
        int zone = 0, run = 0;
        double coins = -1, points = -1, lifetime = -1;
        long long bucks = 0;
        int topLevel = 0;
    };
    static constexpr double kSampleEvery = 300;

    explicit AutoPlayer(double tapsPerSecond);

    // Whether the bot may reset for prestige points (`sim --no-prestige` turns
    // it off to measure the first run alone).
    void setPrestigeAllowed(bool allowed) { prestigeAllowed = allowed; }
    bool isPrestigeAllowed() const { return prestigeAllowed; }
    // A player who refuses the battle's video offers: the coin panel is
    // cancelled, the offers over the battle are left alone (`sim --decline-offers`).
    void setDeclineOffers(bool decline) { declineOffers = decline; }
    bool isDecliningOffers() const { return declineOffers; }
    // Points and slots left alone (`sim --no-artifacts`).
    void setArtifactsAllowed(bool allowed) { prestige.setArtifactsAllowed(allowed); }
    // The bot's use of skills (`sim --no-skills` turns it off).
    AutoPlayerSkills& skills() { return skillPlayer; }
    const AutoPlayerSkills& skills() const { return skillPlayer; }

    // Acts for the frame about to run; `now` is the simulated second.
    void step(double now);

    // What the run has seen.
    int currentZone() const { return zone; }
    int maxZone() const { return maxZoneSeen; }
    const std::map<int, double>& zoneReachedAt() const { return reachedAt; }
    long long tapsSent() const { return taps; }
    long long hitsStarted() const { return attacks; }
    int bossFights() const { return bossFightsStarted; }
    int bossLosses() const { return bossesLost; }
    long long levelsBought() const { return levels; }
    int upgradesBought() const { return upgrades; }
    // The prestige loop's side of the bot (resets, artifacts, deals, rewards).
    const AutoPlayerPrestige& prestigeLoop() const { return prestige; }
    const std::vector<ZoneRow>& zoneRows() const { return rows; }
    const std::vector<Sample>& samples() const { return sampled; }
    // The sample of this moment.
    Sample sampleNow(double now) const;
    // Per zone, of the first run.
    const std::map<int, TickKills>& firstTickKills() const { return tickKills; }
    // The longest stretch, in simulated seconds, in which the coins stayed above
    // ten times the price of the best next purchase (the offer with the most
    // damage per coin), sampled once a second, and when it began.
    double idleCoinsLongest() const { return idleLongest; }
    double idleCoinsLongestFrom() const { return idleLongestFrom; }
    // When the first DPS hero was hired (-1: not yet), seen once a second.
    double firstHireAt() const { return firstHire; }
    // The highest level of any hero, the tapping hero included.
    static int heroMaxLevel();
    // DPS heroes with at least one level.
    static int heroesHired();
    // log10 of an amount (-1 for zero), for any size.
    static double log10Of(const BigNumber& v);
    // The offline earnings collected at the last start ("0" when none), and
    // what the video offers and the store brought (AutoPlayerOffers).
    std::string offlineTotal() const { return offerPlayer.offlineTotal(); }
    int videosWatched() const { return offerPlayer.videosWatched(); }

private:
    // Offline earnings, video offers, the store and their alerts, as a
    // cautious player takes them; true when that took this frame.
    bool tendRewards(double now);
    static engine::Node* findNamed(engine::Node* root, const std::string& name) {
        return AutoPlayerOffers::findNamed(root, name);
    }
    AutoPlayerOffers offerPlayer;

    enum class Mode { Fighting, OpeningMarket, Shopping, InUpgrades, ClosingMarket };
    struct Offer {
        int dataIndex = -1;     // the hero's row in the hero list
        int upgradeIndex = -1;  // -1: hero levels
        int amount = 1;         // levels for a hero offer
        double log10Price = 0;
        // Damage a second it adds; below 1 (a negative log) at a slow
        // tapping pace, so "nothing" has a value of its own.
        static constexpr double kNoGain = -1e300;
        double log10Gain = kNoGain;
        bool hasGain() const { return log10Gain > kNoGain; }
        bool affordable = false;
        // Levels bought for the upgrade they unlock: the gain and price
        // count both, and the amount is the selector step that reaches it.
        bool forUnlock = false;
        double ratio() const { return log10Gain - log10Price; }
    };

    void watchBattle(ZoneNode* battle, double now);
    void fight(ZoneNode* battle, double now);
    void tapOpponent(ZoneNode* battle);
    void shop(double now);
    // What the panels show of one hero, kept until its level or bought
    // upgrades change (prices of high levels are costly to work out).
    struct Quote {
        int level = -1;
        std::string upgradeList;
        BigNumber price[4];  // the next 1, 10, 25 and 100 levels; empty until asked
        double log10Price1 = 0;
        double log10Gain1 = -1;  // log10 of what the next level adds to the contribution (-1: nothing)
        struct Upgrade {
            int index;
            int kind;  // 102 tap damage, 103 DPS
            double log10Percent;
            BigNumber price;
            double log10Price;
        };
        std::vector<Upgrade> forSale;
        // The next locked upgrade within one selector step: the step, what
        // its levels add (log10 of the contribution) and the upgrade.
        int unlockStep = 0;
        double log10UnlockGain = -1;
        Upgrade locked{-1, 0, 0, {}, 0};
    };
    Quote& quoteFor(int dataIndex, HeroData* hero) const;
    const BigNumber& priceOf(Quote& quote, HeroData* hero, int amountSlot) const;
    // `log10TopPrice`, when given, receives the price of one step of the best
    // offer per coin, affordable or not (-1 when there is none).
    bool bestOffer(const HeroList* list, Offer& best, bool& anyoneAffordable, double* log10TopPrice = nullptr) const;
    void watchOpponent(ZoneNode* battle);
    void watchCoins(double now);
    bool shoppingWorthwhile() const;
    double log10TapRate() const;
    bool readyForBoss(ZoneNode* battle, double now) const;
    bool marketIdle() const;

    double tapsPerSecond;
    bool prestigeAllowed = true;
    bool declineOffers = false;
    std::vector<Sample> sampled;
    double nextSample = 0;
    AutoPlayerSkills skillPlayer;
    double tapCredit = 0;
    int nextTouchId = 1;
    Mode mode = Mode::Fighting;
    double modeSince = 0;
    double nextAction = 0;
    int presses = 0;
    double lastShopEnd = -1e9;
    double nextShopCheck = 0;

    int zone = 0;
    int maxZoneSeen = 0;
    std::map<int, double> reachedAt;
    long long taps = 0;
    long long attacks = 0;
    bool attackWasOn = false;
    // Hits that landed per second, measured over the run so far (sliding).
    double hitWindowStart = 0;
    long long hitWindowCount = 0;
    double hitRate = 0;
    int bossFightsStarted = 0;
    int bossesLost = 0;
    bool bossWasRunning = false;
    double lastBossLoss = -1e9;
    long long levels = 0;
    int upgrades = 0;
    int upgradeHero = -1;  // data index whose upgrade list is open
    int run = 0;
    std::vector<ZoneRow> rows;
    std::map<int, TickKills> tickKills;
    // The regular opponent last counted: zone and index in it (-1: none yet).
    int countedZone = -1, countedIndex = -1;
    double nextCoinCheck = 0;
    double idleSince = -1;  // -1: the coins are not idle
    double idleLongest = 0, idleLongestFrom = 0;
    double firstHire = -1;
    mutable std::vector<Quote> quotes;
    AutoPlayerPrestige prestige;
};
