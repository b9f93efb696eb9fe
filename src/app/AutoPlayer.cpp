/*
 * Plays the battle by itself, one step() a frame: it watches the fight for its statistics, lets
 * rewards and offers take the frame if they need it, then either fights or works the shop. The
 * mode joins the two halves: fight() opens the market and leaves Fighting, and shop() goes through
 * opening, buying and upgrades to closing, which hands back to Fighting. What to buy comes from
 * bestOffer(), which weighs damage gained per coin from cached quotes. Huge amounts are weighed as
 * log10 values, a negative one standing for nothing. The tap and hit-rate sums take 60 steps a
 * second for granted.
 */
#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "battle/SpineObject.h"
#include "battle/ZoneHud.h"
#include "battle/ZoneNode.h"
#include "data/DBUpgrade.h"
#include "data/DBZone.h"
#include "data/HeroData.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "game/GameApp.h"
#include "numbers/ClickerCalculation.h"
#include "numbers/PortableMath.h"
#include "panels/AdsAnimation.h"
#include "panels/ClickerMarket.h"
#include "panels/Goal.h"
#include "panels/HeroList.h"
#include "panels/HeroUpgradeList.h"

namespace {

using CC = ClickerCalculation;

// A player's pace in the panels: one press a quarter of a second.
constexpr double kActionGap = 0.25;
// Fighting time between two visits of the shop, so that taps are not all lost to it.
constexpr double kShopPause = 4.0;
// Presses in one visit of the shop before the bot goes back to the fight.
constexpr int kPressesPerVisit = 12;
// How often the bot looks at what the shop would offer.
constexpr double kShopCheckEvery = 1.0;
// A panel that has not opened by then is given up.
constexpr double kPanelTimeout = 3.0;
// An affordable offer this close to the best one (a factor in damage per coin)
// is bought instead of saving for the best.
const double kLog10Tolerance = portable::log10(4.0);
// The boss is fought again once the damage should beat it with this margin,
// and at the latest after this long of farming.
const double kLog10BossMargin = portable::log10(1.15);
constexpr double kBossRetryAfter = 180.0;
// Hits that land a second before any were measured.
constexpr double kInitialHitRate = 2.0;

// With no Goal manager this gives -1, the one value at which fight() allows an ordinary shop
// visit; at 2 it allows just the tutorial's purchase.
int currentGoal() {
    Goal* goal = Goal::sharedManager();
    return goal ? goal->getCurrentGoal() : -1;
}

// The tutorial's second goal is met by a level of the tapping hero bought:
// the bot goes for it once the coins cover one.
bool tutorialLevelAffordable() {
    GameApp* app = GameApp::sharedApplication();
    if (!app || app->heroList.empty() || !app->heroList[0]) return false;
    return Resources::sharedManager()->checkResourceAvailable(resource::kCoins,
                                                              HeroList::priceForLevels(app->heroList[0], 1), false);
}

// The pointer must not be null; a hero without its data row counts as not tapping.
bool isTapping(const HeroData* hero) { return hero->hero && hero->hero->isTappingHero(); }

// Adds two amounts given as log10 values, a negative one counting as nothing. Taking the larger
// out first keeps the power of ten at 1 or less, so it cannot overflow: 3 and 2 give 3 + log10(1 +
// 0.1) = 3.041, which is 1000 + 100.
double log10Sum(double a, double b) {
    if (a < 0) return b;
    if (b < 0) return a;
    const double hi = std::max(a, b), lo = std::min(a, b);
    return hi + portable::log10(1 + portable::exp10(lo - hi));
}

// Looked up among the HUD layer's direct children on each call, so no pointer is kept to a panel
// that may have closed since.
HeroUpgradeList* openUpgradeList() {
    GameApp* app = GameApp::sharedApplication();
    if (!app || !app->hudLayer) return nullptr;
    for (engine::Node* child : app->hudLayer->getChildren())
        if (auto* panel = dynamic_cast<HeroUpgradeList*>(child)) return panel;
    return nullptr;
}

}  // namespace

AutoPlayer::AutoPlayer(double taps) : tapsPerSecond(std::max(0.0, taps)) {}

// Reads v[0] as decimal digits and v[1], if there, as a power of ten to add: {"1234", "5"} gives
// log10(1234) + 5 = 8.09. Empty, zero or non-digit input gives -1, which cannot be mistaken for an
// amount, since the smallest one, 1, gives 0.
double AutoPlayer::log10Of(const BigNumber& v) {
    if (v.empty()) return -1;
    const std::string& m = v[0];
    const std::size_t first = m.find_first_not_of('0');
    if (first == std::string::npos) return -1;
    const std::size_t digits = m.size() - first;
    // Fifteen digits fit a double exactly. The digits left out still count as powers of ten, so a
    // 20-digit number adds 5 to the exponent.
    const std::size_t take = std::min<std::size_t>(digits, 15);
    double lead = 0;
    for (std::size_t i = 0; i < take; ++i) {
        const char c = m[first + i];
        if (c < '0' || c > '9') return -1;
        lead = lead * 10 + (c - '0');
    }
    double exponent = double(digits - take);
    if (v.size() > 1) {
        double e = 0;
        for (char c : v[1]) {
            if (c < '0' || c > '9') return -1;
            e = e * 10 + (c - '0');
        }
        exponent += e;
    }
    return portable::log10(lead) + exponent;
}

// The tapping hero is left out, so its levels do not count as a hire.
int AutoPlayer::heroesHired() {
    GameApp* app = GameApp::sharedApplication();
    if (!app) return 0;
    int hired = 0;
    for (const HeroData* hero : app->heroList)
        if (hero && hero->myHero && !isTapping(hero) && hero->myHero->myHeroLevel > 0) ++hired;
    return hired;
}

// ---------------------------------------------------------------- the frame

void AutoPlayer::step(double now) {
    GameApp* app = GameApp::sharedApplication();
    ZoneNode* battle = app ? app->battleNode : nullptr;
    // Zones pass while a video plays or a panel is up: they are seen first.
    const bool started = battle && battle->isGameStarted();
    if (started) watchBattle(battle, now);
    // Samples are taken before the battle has started too, and before the early returns below, so
    // an offer or an open panel leaves no gap in them.
    if (now >= nextSample) {
        nextSample = now + kSampleEvery;
        sampled.push_back(sampleNow(now));
    }
    // A true result means the rewards took this frame: no tap, purchase or prestige step may
    // follow in it.
    if (tendRewards(now)) return;
    if (!started) return;
    // Prestige is considered just with the market shut and before the fight's own step, so it does
    // not cut into a purchase under way.
    if (mode == Mode::Fighting && marketIdle()) prestige.step(now, battle->getZoneId(), prestigeAllowed);
    switch (mode) {
        case Mode::Fighting:
            fight(battle, now);
            break;
        default:
            shop(now);
            break;
    }
}

void AutoPlayer::watchBattle(ZoneNode* battle, double now) {
    const int z = battle->getZoneId();
    // Everything in this block happens once per change of zone; a zone of 0 or less means none was
    // seen yet, so the first one does not count as a reset.
    if (z != zone) {
        // Only a reset sends the fight back to an earlier zone.
        if (zone > 0 && z < zone) ++run;
        zone = z;
        reachedAt.emplace(z, now);
        maxZoneSeen = std::max(maxZoneSeen, z);
        Resources* wallet = Resources::sharedManager();
        rows.push_back({now, z, run, wallet->getDpsValue(), wallet->getTapDamageValue(),
                        wallet->amountOfResource(resource::kCoins)});
    }
    watchOpponent(battle);
    watchCoins(now);
    const bool attacking = battle->isAttackInProgress();
    // Counts the start of an attack, not its frames: an attack in progress over ten frames adds
    // one.
    if (attacking && !attackWasOn) {
        ++attacks;
        if (mode == Mode::Fighting) ++hitWindowCount;
    }
    attackWasOn = attacking;
    // Moving the window's start along by one frame keeps its length unchanged while the bot shops;
    // otherwise the measured hit rate would drop with each visit.
    if (mode != Mode::Fighting) hitWindowStart += 1.0 / 60;  // time away from the fight does not count
    // The first window's rate is taken as it is, later ones are blended in: 5 hits a second
    // followed by a window at 3 gives 0.7 * 5 + 0.3 * 3 = 4.4.
    if (now - hitWindowStart >= 10.0) {
        const double rate = double(hitWindowCount) / (now - hitWindowStart);
        hitRate = hitRate <= 0 ? rate : 0.7 * hitRate + 0.3 * rate;
        hitWindowStart = now;
        hitWindowCount = 0;
    }
    const bool bossRunning = battle->isBossFightRunning();
    if (bossRunning && !bossWasRunning) ++bossFightsStarted;
    // A boss fight that ends with the battle out of boss mode was lost; the time noted here starts
    // the wait that readyForBoss() puts a limit on.
    if (!bossRunning && bossWasRunning && !battle->isBossMode()) {
        ++bossesLost;
        lastBossLoss = now;
    }
    bossWasRunning = bossRunning;
}

// Counts, in the first run, the regular opponents met on the way to the boss, and how many of them
// a single tick of twice the damage value would finish. Farming is left out, as it would count the
// same zone over and over.
void AutoPlayer::watchOpponent(ZoneNode* battle) {
    if (run != 0 || !battle->isBossMode() || battle->isBossOpponent()) return;
    if (battle->getOpponentState() != ZoneNode::kOpponentAlive || !battle->isDamageAllowed()) return;
    const int index = battle->getOpponentIndex();
    // The same opponent is seen on many frames; the zone and index last counted keep it from being
    // counted again.
    if (zone == countedZone && index == countedIndex) return;
    countedZone = zone;
    countedIndex = index;
    const BigNumber tick = CC::multiplication(Resources::sharedManager()->getDpsValue(), CC::getNewVector("2"));
    TickKills& kills = tickKills[zone];
    ++kills.regulars;
    // Damage equal to the hit points is enough for a kill, hence "not smaller" rather than
    // "greater".
    if (!CC::isSmaller(tick, battle->getHitPoints())) ++kills.atFirstTick;
}

// Looks once a second for coins lying unused: more than ten times the price of the best offer,
// affordable or not. With that offer at 1,000 coins, the stretch begins above 10,000.
void AutoPlayer::watchCoins(double now) {
    if (now < nextCoinCheck) return;
    nextCoinCheck = now + 1.0;
    if (firstHire < 0 && heroesHired() > 0) firstHire = now;
    Offer best;
    bool any = false;
    double log10TopPrice = -1;
    bestOffer(nullptr, best, any, &log10TopPrice);
    const double log10Coins = log10Of(Resources::sharedManager()->amountOfResource(resource::kCoins));
    // The 1 is a factor of ten in log10. With no offer the top price stays -1 and the coins do not
    // count as idle.
    const bool idle = log10TopPrice >= 0 && log10Coins > log10TopPrice + 1;
    if (!idle) {
        idleSince = -1;
        return;
    }
    if (idleSince < 0) idleSince = now;
    // The record grows while the stretch is still running, so one that lasts until the end of the
    // game is included.
    if (now - idleSince > idleLongest) {
        idleLongest = now - idleSince;
        idleLongestFrom = idleSince;
    }
}

AutoPlayer::Sample AutoPlayer::sampleNow(double now) const {
    Resources* wallet = Resources::sharedManager();
    Sample s;
    s.time = now;
    s.zone = zone;
    s.run = run;
    s.coins = log10Of(wallet->amountOfResource(resource::kCoins));
    s.points = log10Of(wallet->amountOfResource(resource::kPrestige));
    s.lifetime = log10Of(wallet->amountOfResource(resource::kLifetimePrestige));
    const double bucks = log10Of(wallet->amountOfResource(resource::kBucks));
    // Turns the log10 back into a whole number; rounding removes the small error of the way there
    // and back. The cap at 15 keeps the result within a long long, and no bucks gives 0 instead of
    // -1.
    s.bucks = bucks < 0 ? 0 : std::llround(portable::exp10(std::min(bucks, 15.0)));
    s.topLevel = heroMaxLevel();
    return s;
}

// The tapping hero takes part here, unlike in heroesHired().
int AutoPlayer::heroMaxLevel() {
    GameApp* app = GameApp::sharedApplication();
    if (!app) return 0;
    int level = 0;
    for (const HeroData* hero : app->heroList)
        if (hero && hero->myHero) level = std::max(level, hero->myHero->myHeroLevel);
    return level;
}

// Until a rate is measured, the configured taps stand in, capped at kInitialHitRate. With no taps
// the result is -30 and not -1: callers add it to a log10 damage, where -1 would still mean a
// tenth of a hit per second.
double AutoPlayer::log10TapRate() const {
    const double rate = hitRate > 0 ? hitRate : std::min(tapsPerSecond, kInitialHitRate);
    return rate > 0 ? portable::log10(rate) : -30;
}

void AutoPlayer::fight(ZoneNode* battle, double now) {
    ClickerMarket* market = ClickerMarket::sharedManager();
    // The boss again, once the damage has caught up.
    if (!battle->isBossMode() && readyForBoss(battle, now)) battle->fightCallBack(battle->getFightButton());

    // Weighing the offers is held to once per kShopCheckEvery, and waits until the market has
    // fully closed.
    if (now >= nextShopCheck && market && marketIdle()) {
        nextShopCheck = now + kShopCheckEvery;
        // The first goal of the tutorial holds the market shut: it wants taps.
        const int goal = currentGoal();
        const bool tutorial = goal == 2 && tutorialLevelAffordable();
        // An ordinary visit needs a rest since the last one, no boss fight on the clock and no
        // tutorial goal in force. The costlier look at the offers comes last and is skipped when
        // this fails.
        const bool pause = now - lastShopEnd >= kShopPause && !battle->isBossFightRunning() && goal == -1;
        if (tutorial || (pause && shoppingWorthwhile())) {
            for (engine::MenuItemSprite* tab : market->getTabButtons()) {
                if (tab && tab->getTag() == ClickerMarket::kHeroList) {
                    // Opening takes the whole frame: the mode changes, the panel's timeout starts
                    // at modeSince, and shop() makes its first move after kActionGap.
                    market->bttonCallBack(tab);
                    presses = 0;
                    mode = Mode::OpeningMarket;
                    modeSince = now;
                    nextAction = now + kActionGap;
                    return;
                }
            }
        }
    }

    skillPlayer.step(now, battle);
    // Saves up fractions of a tap: at 5 taps a second a frame adds 1/12, so a tap falls about
    // every twelfth frame. Rates above 60 give several taps in one frame.
    tapCredit += tapsPerSecond / 60.0;
    while (tapCredit >= 1.0) {
        tapCredit -= 1.0;
        tapOpponent(battle);
    }
}

// Taps through the event dispatcher, as a touch on the screen would, aiming at the middle of the
// battle when there is no opponent or its box is empty.
void AutoPlayer::tapOpponent(ZoneNode* battle) {
    engine::Vec2 point(battle->getContentSize().width / 2, battle->getContentSize().height / 2);
    if (SpineObject* opponent = battle->getOpponent()) {
        const engine::Rect box = opponent->getWorldBoundingBox();
        if (box.size.width > 0 && box.size.height > 0) {
            point = engine::Vec2(box.getMidX(), box.getMidY());
            // The wandering coin may lie over the opponent: a player taps
            // beside it, on the opponent, rather than into the offer.
            AdsAnimation* offers = AdsAnimation::existingLayer();
            engine::Node* coin =
                offers && offers->isCoinOfferShown() ? findNamed(offers->getCoinNode(), "btnAdsCoin") : nullptr;
            if (coin) {
                const engine::Rect covered = coin->getWorldBoundingBox();
                // Spots as shares of the opponent's box, the centre first. If the coin covers all
                // seven, the point stays at the centre.
                for (const auto& [fx, fy] : {std::pair{0.5f, 0.5f},
                                             {0.2f, 0.2f},
                                             {0.8f, 0.2f},
                                             {0.2f, 0.8f},
                                             {0.8f, 0.8f},
                                             {0.5f, 0.1f},
                                             {0.5f, 0.9f}}) {
                    const engine::Vec2 p(box.getMinX() + box.size.width * fx, box.getMinY() + box.size.height * fy);
                    if (!covered.containsPoint(p)) {
                        point = p;
                        break;
                    }
                }
            }
        }
    }
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The counter is shared with the offer player, which gets it in tendRewards(), and starts
    // again at 1 after a million.
    const int id = nextTouchId++;
    if (nextTouchId > 1000000) nextTouchId = 1;
    dispatcher->dispatchTouchBegan(id, point);
    dispatcher->dispatchTouchEnded(id, point);
    ++taps;
}

bool AutoPlayer::readyForBoss(ZoneNode* battle, double now) const {
    engine::MenuItem* button = battle->getFightButton();
    if (!button || !button->isVisible() || battle->getOpponentState() != ZoneNode::kOpponentAlive) return false;
    if (battle->getStateName() != "farming") return false;
    const double dps = log10Of(Resources::sharedManager()->getDpsValue());
    const double tap = log10Of(Resources::sharedManager()->getTapDamageValue());
    // The dps value counts twice a second, the tap damage as often as hits land; both are turned
    // into damage per second before they are added.
    const double perSecond = log10Sum(dps < 0 ? -1 : dps + portable::log10(2.0), tap < 0 ? -1 : tap + log10TapRate());
    const int n = battle->getOpponentCount();
    // The boss is the last opponent of the zone, so its index is the count less one.
    const double bossHp = log10Of(DBZone::getZoneHp(battle->getZoneId(), n - 1, true));
    const double seconds = portable::log10(std::max(1, battle->getBossTime()));
    // Adding logs multiplies: 100 damage a second over 30 seconds is 3,000, which is enough for a
    // boss of up to about 2,600 hit points with the 1.15 margin. Past kBossRetryAfter the fight is
    // tried whatever the damage.
    return perSecond + seconds >= bossHp + kLog10BossMargin || now - lastBossLoss >= kBossRetryAfter;
}

// ---------------------------------------------------------------- buying

AutoPlayer::Quote& AutoPlayer::quoteFor(int dataIndex, HeroData* hero) const {
    // Growing the list may move the quotes, so don't hold a reference from an earlier call across
    // a call for a higher index.
    if (quotes.size() <= size_t(dataIndex)) quotes.resize(size_t(dataIndex) + 1);
    Quote& q = quotes[size_t(dataIndex)];
    const DBMyHero& row = *hero->myHero;
    // The quote stands while the hero's level and bought upgrades are the same. A price or damage
    // that came to depend on something else would have to be compared here too.
    if (q.level == row.myHeroLevel && q.upgradeList == row.upgradeList) return q;
    // Starting from an empty quote also drops the prices of the larger steps, which priceOf() then
    // works out again on demand.
    q = Quote();
    q.level = row.myHeroLevel;
    q.upgradeList = row.upgradeList;
    q.log10Price1 = log10Of(priceOf(q, hero, 0));
    const BigNumber next = hero->getDPSForSelectedLevel(q.level + 1);
    // The first level brings its whole damage, later ones just the difference to the level before.
    q.log10Gain1 = log10Of(q.level == 0 ? next : CC::subtraction(next, hero->getDPSForSelectedLevel(q.level)));
    if (hero->hero && hero->hero->upgrades) {
        const auto& ups = *hero->hero->upgrades;
        for (size_t u = 0; u < ups.size(); ++u) {
            if (HeroUpgradeList::getUpgradeState(hero, ups[u]) != HeroUpgradeList::UpgradeState::ForSale) continue;
            int kind = 0;
            std::string percent;
            if (!ups[u].getEffect(kind, percent) || (kind != resource::kTapDamage && kind != resource::kDps)) continue;
            const double pct = log10Of(CC::getNewVector(percent));
            if (pct < 0) continue;
            Quote::Upgrade up{int(u), kind, pct, CC::getValueForText(ups[u].upgradePrice), 0};
            up.log10Price = log10Of(up.price);
            q.forSale.push_back(std::move(up));
        }
        // The first locked upgrade, when one press of the selector reaches
        // it: its levels are worth what they add and what they unlock.
        for (size_t u = 0; u < ups.size(); ++u) {
            // The search ends at the first locked upgrade, whether it can be used or not; later
            // ones are not looked at.
            if (HeroUpgradeList::getUpgradeState(hero, ups[u]) != HeroUpgradeList::UpgradeState::Locked) continue;
            const int need = ups[u].unlockLevel - q.level;
            int kind = 0;
            std::string percent;
            if (need <= 0 || need > 100 || !ups[u].getEffect(kind, percent) ||
                (kind != resource::kTapDamage && kind != resource::kDps))
                break;
            const double pct = log10Of(CC::getNewVector(percent));
            if (pct < 0) break;
            // The smallest selector step that reaches the unlock level: 7 levels short takes 10,
            // 30 short takes 100. Price and gain are those of the whole step, including the levels
            // beyond the unlock.
            q.unlockStep = need <= 1 ? 1 : need <= 10 ? 10 : need <= 25 ? 25 : 100;
            q.log10UnlockGain = log10Of(CC::subtraction(hero->getDPSForSelectedLevel(q.level + q.unlockStep),
                                                        hero->getDPSForSelectedLevel(q.level)));
            q.locked = Quote::Upgrade{int(u), kind, pct, CC::getValueForText(ups[u].upgradePrice), 0};
            q.locked.log10Price = log10Of(q.locked.price);
            break;
        }
    }
    return q;
}

// Slots 0 to 3 are steps of 1, 10, 25 and 100 levels. An empty price means not asked yet, so the
// larger steps are priced just when needed; the quote must belong to the same hero.
const BigNumber& AutoPlayer::priceOf(Quote& quote, HeroData* hero, int slot) const {
    static constexpr int kSlotAmounts[4] = {1, 10, 25, 100};
    if (quote.price[slot].empty()) quote.price[slot] = HeroList::priceForLevels(hero, kSlotAmounts[slot]);
    return quote.price[slot];
}

// Ranks single levels, upgrades and levels that unlock an upgrade by damage per coin, then settles
// how many levels to buy. False means buy nothing now, which includes saving for something better;
// `best` is then left as it was, though log10TopPrice is still filled in if there was an offer.
bool AutoPlayer::bestOffer(const HeroList* list, Offer& best, bool& anyAffordable, double* log10TopPrice) const {
    if (log10TopPrice) *log10TopPrice = -1;
    GameApp* app = GameApp::sharedApplication();
    if (!app) return false;
    Resources* wallet = Resources::sharedManager();
    const BigNumber coins = wallet->amountOfResource(resource::kCoins);
    auto affordable = [&](const BigNumber& price) { return !CC::isSmaller(coins, price); };
    const double log10Two = portable::log10(2.0);
    const double log10Tap = log10TapRate();

    // The rows the panel shows: its own count when open, else the rows it
    // would reveal on opening (the unlocked ones and every affordable one).
    const std::vector<HeroData*>& heroes = app->heroList;
    int rows = list ? list->getVisibleRows() : std::min<int>(app->unlockedHeroCount, int(heroes.size()));
    if (!list) {
        int reach = 0;
        // Counts the leading heroes whose next level the coins cover, stopping at the first that
        // is too dear or has no row.
        while (reach < int(heroes.size()) && heroes[size_t(reach)] && heroes[size_t(reach)]->myHero &&
               affordable(priceOf(quoteFor(reach, heroes[size_t(reach)]), heroes[size_t(reach)], 0)))
            ++reach;
        rows = std::max({rows, reach, 1});
    }
    rows = std::min<int>(rows, int(heroes.size()));

    Offer top, topAffordable;
    std::vector<Offer> levelOffers;
    levelOffers.reserve(size_t(rows));  // asked every frame: one allocation, not one per doubling
    auto consider = [&](const Offer& o) {
        if (!o.hasGain()) return;
        // Two leaders are kept, the best offer outright and the best the coins cover. On a tie the
        // earlier row stays.
        if (top.dataIndex < 0 || o.ratio() > top.ratio()) top = o;
        if (o.affordable && (topAffordable.dataIndex < 0 || o.ratio() > topAffordable.ratio())) topAffordable = o;
    };
    const double dpsRow = log10Of(wallet->storedAmount(resource::kDps));
    const double tapRow = log10Of(wallet->storedAmount(resource::kTapDamage));
    for (int d = 0; d < rows; ++d) {
        HeroData* hero = heroes[size_t(d)];
        if (!hero || !hero->myHero) continue;
        Quote& q = quoteFor(d, hero);
        Offer levelUp;
        levelUp.dataIndex = d;
        levelUp.log10Price = q.log10Price1;
        // Gains are put on one scale, damage per second: a tapping hero's by the hit rate, the
        // others' by the factor of two.
        levelUp.log10Gain = q.log10Gain1 < 0 ? Offer::kNoGain : q.log10Gain1 + (isTapping(hero) ? log10Tap : log10Two);
        levelUp.affordable = affordable(priceOf(q, hero, 0));
        consider(levelUp);
        if (levelUp.hasGain()) levelOffers.push_back(levelUp);
        if (q.unlockStep > 0 && q.log10UnlockGain >= 0) {
            const Quote::Upgrade& u = q.locked;
            const double row = u.kind == resource::kDps ? dpsRow : tapRow;
            const int slot = q.unlockStep == 1 ? 0 : q.unlockStep == 10 ? 1 : q.unlockStep == 25 ? 2 : 3;
            const BigNumber& levelsPrice = priceOf(q, hero, slot);
            if (row >= 0) {
                Offer bundle;
                bundle.dataIndex = d;
                bundle.amount = q.unlockStep;
                bundle.forUnlock = true;
                const double perHit = isTapping(hero) ? log10Tap : log10Two;
                const double upPerHit = u.kind == resource::kDps ? log10Two : log10Tap;
                // The -2 turns a percentage into a share: 50% of a row of 1,000,000 is 6 + 1.7 - 2
                // = 5.7, or 500,000. The levels' own gain is added to it.
                bundle.log10Gain = log10Sum(q.log10UnlockGain + perHit, row + u.log10Percent - 2 + upPerHit);
                bundle.log10Price = log10Sum(log10Of(levelsPrice), u.log10Price);
                // The coins must cover the levels and the upgrade together; the levels alone would
                // not bring the gain counted here.
                bundle.affordable = affordable(CC::addition(levelsPrice, u.price));
                consider(bundle);
            }
        }
        for (const Quote::Upgrade& u : q.forSale) {
            const double row = u.kind == resource::kDps ? dpsRow : tapRow;
            if (row < 0) continue;
            Offer up;
            up.dataIndex = d;
            up.upgradeIndex = u.index;
            up.log10Price = u.log10Price;
            up.log10Gain = row + u.log10Percent - 2 + (u.kind == resource::kDps ? log10Two : log10Tap);
            up.affordable = affordable(u.price);
            consider(up);
        }
    }
    anyAffordable = topAffordable.dataIndex >= 0;
    if (top.dataIndex < 0) return false;
    if (log10TopPrice) *log10TopPrice = top.log10Price;
    // If the best offer is too dear, the best affordable one is taken when it gives at least a
    // quarter of its damage per coin; otherwise the coins are saved.
    if (top.affordable) best = top;
    else if (anyAffordable && topAffordable.ratio() >= top.ratio() - kLog10Tolerance) best = topAffordable;
    else return false;

    // Levels by the largest step the selector offers and the coins cover:
    // every level of a hero gives the same damage per coin after its first.
    const double log10Coins = log10Of(coins);
    static constexpr int kBulk[3][2] = {{100, 3}, {25, 2}, {10, 1}};
    auto largestStep = [&](Offer& o) {
        HeroData* hero = heroes[size_t(o.dataIndex)];
        Quote& q = quoteFor(o.dataIndex, hero);
        o.amount = 1;
        for (const auto& [amount, slot] : kBulk) {
            // A quick test on logs before the exact price is worked out: with one level at 1,000
            // coins, a step of 100 is not tried below 100,000.
            if (log10Coins < o.log10Price + portable::log10(double(amount))) continue;
            if (affordable(priceOf(q, hero, slot))) {
                // Price and gain of the whole step, at the same damage per coin.
                const double ratio = o.ratio();
                // The ratio had to be read before this, since the price and gain it rests on are
                // overwritten here.
                o.amount = amount;
                o.log10Price = log10Of(priceOf(q, hero, slot));
                o.log10Gain = ratio + o.log10Price;
                return;
            }
        }
    };
    // Upgrades and unlocking steps keep the amount they were weighed with.
    if (best.upgradeIndex < 0 && !best.forUnlock) {
        largestStep(best);
        // When the coins cover the best offer's largest step a hundred times
        // over, presses are what is short, not coins: of the offers nearly
        // as good per coin, the one that brings the most damage in one press.
        if (best.amount == 100 && log10Coins >= best.log10Price + 2) {
            // Works on copies, because largestStep() changes the offer. Closeness is measured
            // against the top offer's ratio, so the replacements cannot drift further away one by
            // one.
            for (Offer o : levelOffers) {
                if (!o.affordable || o.ratio() < top.ratio() - kLog10Tolerance) continue;
                largestStep(o);
                if (o.log10Gain > best.log10Gain) best = o;
            }
        }
    }
    return true;
}

bool AutoPlayer::shoppingWorthwhile() const {
    Offer best;
    bool any = false;
    return bestOffer(nullptr, best, any);
}

bool AutoPlayer::tendRewards(double now) {
    // The lambda looks at the mode and the market when it is called, not now.
    const AutoPlayerOffers::Player player{[this] { return mode == Mode::Fighting && marketIdle(); }, declineOffers,
                                          prestige.areArtifactsAllowed()};
    return offerPlayer.step(now, player, nextTouchId);
}

// A missing market counts as not idle, so neither prestige nor the shop starts without one.
bool AutoPlayer::marketIdle() const {
    ClickerMarket* market = ClickerMarket::sharedManager();
    return market && market->getOpenPanel() == -1 && !market->isClosing() && market->areTabsEnabled();
}

void AutoPlayer::shop(double now) {
    ClickerMarket* market = ClickerMarket::sharedManager();
    if (!market) {
        mode = Mode::Fighting;
        return;
    }
    // Closes the upgrade list before the market it was opened from, then leaves the waiting to
    // ClosingMarket.
    auto closeMarket = [&] {
        if (HeroUpgradeList* upgradesPanel = openUpgradeList()) upgradesPanel->crossCallBack(nullptr);
        market->crossCallBack(nullptr);
        mode = Mode::ClosingMarket;
        modeSince = now;
    };
    if (now < nextAction) return;
    nextAction = now + kActionGap;
    // The count goes up just in the two buying modes, because && stops before ++presses in the
    // others. Selector presses and opening an upgrade list use up the visit's allowance too.
    if ((mode == Mode::Shopping || mode == Mode::InUpgrades) && ++presses > kPressesPerVisit) {
        closeMarket();
        return;
    }

    switch (mode) {
        case Mode::OpeningMarket: {
            if (HeroList::getInstance() && market->areTabsEnabled() && !market->isClosing()) {
                mode = Mode::Shopping;
                modeSince = now;
            } else if (now - modeSince > kPanelTimeout) {
                closeMarket();
            }
            return;
        }
        case Mode::Shopping: {
            HeroList* list = HeroList::getInstance();
            if (!list) {
                closeMarket();
                return;
            }
            if (currentGoal() == 2) {
                // The tutorial asks for a level of the tap-damage hero; buying it closes the market.
                if (!tutorialLevelAffordable()) {
                    closeMarket();
                    return;
                }
                const std::vector<HeroData*>& heroes = GameApp::sharedApplication()->heroList;
                const HeroData* first = heroes.empty() ? nullptr : heroes[0];
                const int before = first && first->myHero ? first->myHero->myHeroLevel : 0;
                list->levelUpdate(0);
                // Counts the levels really gained, so a refused purchase adds nothing.
                if (first && first->myHero) levels += first->myHero->myHeroLevel - before;
                mode = Mode::ClosingMarket;
                modeSince = now;
                return;
            }
            Offer best;
            bool any = false;
            if (!bestOffer(list, best, any)) {
                closeMarket();
                return;
            }
            if (best.upgradeIndex >= 0) {
                // A row touch outside its button opens the hero's upgrade list.
                list->loadHeroUpgradeList(best.dataIndex);
                // Remembered so that InUpgrades can tell whether the best offer is still one of
                // this hero's.
                upgradeHero = best.dataIndex;
                mode = Mode::InUpgrades;
                modeSince = now;
                return;
            }
            // The selector moves one press per action until it shows the wanted amount. The offer
            // is weighed afresh each time, so the target may change on the way.
            if (list->getAmount() != best.amount) {
                list->amountCallBack(nullptr);  // one press of the selector
                return;
            }
            const int before = GameApp::sharedApplication()->heroList[size_t(best.dataIndex)]->myHero->myHeroLevel;
            list->levelUpdate(best.dataIndex);
            const int after = GameApp::sharedApplication()->heroList[size_t(best.dataIndex)]->myHero->myHeroLevel;
            levels += after - before;
            // A purchase that changed nothing would be tried again at the next action; closing
            // ends the visit instead.
            if (after == before) closeMarket();
            return;
        }
        case Mode::InUpgrades: {
            HeroUpgradeList* panel = openUpgradeList();
            if (!panel) {
                if (now - modeSince > kPanelTimeout) closeMarket();
                return;
            }
            Offer best;
            bool any = false;
            HeroList* list = HeroList::getInstance();
            // The offer is weighed again, so several upgrades of one hero can be bought in a row.
            // Once something else is better, the panel is closed and the list takes over.
            if (list && bestOffer(list, best, any) && best.dataIndex == upgradeHero && best.upgradeIndex >= 0) {
                // The row's BUY button.
                HeroData* hero = panel->getHero();
                panel->buyComplete(best.upgradeIndex);
                const auto& ups = *hero->hero->upgrades;
                // The state after the call shows whether the purchase went through; if not,
                // control falls to the close below.
                if (HeroUpgradeList::getUpgradeState(hero, ups[size_t(best.upgradeIndex)]) ==
                    HeroUpgradeList::UpgradeState::Bought) {
                    ++upgrades;
                    return;
                }
            }
            panel->crossCallBack(nullptr);
            mode = list ? Mode::Shopping : Mode::ClosingMarket;
            return;
        }
        case Mode::ClosingMarket: {
            // Presses the cross again if the market is still open and not on its way out, as when
            // the tutorial's purchase did not close it.
            if (market->getOpenPanel() != -1 && !market->isClosing()) market->crossCallBack(nullptr);
            // The timeout returns the bot to the fight even if the market is stuck; fight() then
            // won't open the shop until marketIdle() holds.
            if (marketIdle() || now - modeSince > kPanelTimeout) {
                mode = Mode::Fighting;
                lastShopEnd = now;
            }
            return;
        }
        case Mode::Fighting:
            return;
    }
}
