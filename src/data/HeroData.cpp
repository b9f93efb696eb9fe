#include "data/HeroData.h"
#include "data/CatalogueIds.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <unordered_map>

#include "data/ArtifactData.h"
#include "data/GameData.h"
#include "data/Record.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/TextParse.h"
#include "numbers/ClickerCalculation.h"
#include "numbers/PlatformPowers.h"
#include "numbers/PortableMath.h"

namespace {

using CC = ClickerCalculation;

std::vector<HeroData*>* heroList() {
    GameData* app = GameData::current();
    return app ? &app->heroList : nullptr;
}

// The price of a chunk of p levels (0 to 500): base x floor(1.07^p x 100) / 100.
// The factor keeps the six fraction digits of its printed form ("000000") as
// its exponent text, so the product keeps as many digits as the base.
// The factors depend on p alone, so each is worked out once and kept.
const BigNumber& chunkFactor(long long p) {
    static std::vector<BigNumber> factors(501);
    const int index = static_cast<int>(std::clamp<long long>(p, 0, 500));
    BigNumber& factor = factors[static_cast<std::size_t>(index)];
    if (factor.empty())
        factor = CC::getNewVector(powers::integerDigits(std::floor(powers::pow107(index) * 100)), "000000");
    return factor;
}

BigNumber chunkPrice(const BigNumber& base, long long p) {
    return CC::division(CC::multiplication(base, chunkFactor(p)), 100);
}

// Sums and products of values with exponent "0" stay exact up to this many
// digits (with a digit to spare below the 99 that addition keeps).
constexpr std::size_t kExactSumDigits = 98;

// The ids of a stored upgrade list, skipping pieces that are not numbers and
// the "0" of an empty list.
std::vector<int> upgradeIds(const std::string& list) {
    std::vector<int> ids;
    for (const std::string& piece : textParse::split(list, ",")) {
        int id = 0;
        if (textParse::toInt(piece, id) && id != 0) ids.push_back(id);
    }
    return ids;
}

}  // namespace

HeroData* HeroData::create(int myHeroId) { return create(DBMyHero::create(myHeroId)); }

HeroData* HeroData::create(std::unique_ptr<DBMyHero> row) {
    auto* data = new HeroData();
    data->hero = DBHero::getHeroInfo(row->heroId);
    data->myHero = std::move(row);
    return data;
}

BigNumber HeroData::getDPS() const {
    std::string mantissa, exponent;
    textParse::soundAmount(myHero->myHeroDps, myHero->myHeroDpsExp, mantissa, exponent);
    return CC::getNewVector(mantissa, exponent);
}

BigNumber HeroData::priceForLevel(const std::string& basePrice, int currentLevel, int k) {
    // Everything below depends on the base price and the level alone: the
    // parsed base, the price of each chunk length (0 to 500) and the running
    // totals of full chunks are worked out once per base and kept, so a level
    // costs one or two additions. The bot and a long game price millions of
    // levels, each climbed again after every reset.
    struct Base {
        BigNumber base;
        std::vector<BigNumber> chunks;      // chunks[p]: chunkPrice(base, p), empty until asked
        std::vector<BigNumber> totals;      // totals[i]: the sum of i + 1 full chunks, added one by one
        std::vector<BigNumber> fullPrices;  // fullPrices[m]: the price of m full chunks, empty until asked
    };
    static std::unordered_map<std::string, Base> known;
    auto found = known.find(basePrice);
    if (found == known.end()) {
        if (known.size() >= 256) known.clear();
        std::string mantissa, exponent;
        textParse::soundAmountText(basePrice, mantissa, exponent);
        found =
            known.emplace(basePrice, Base{CC::getNewVector(mantissa, exponent), std::vector<BigNumber>(501), {}, {}})
                .first;
    }
    Base& b = found->second;
    const auto chunk = [&b](long long p) -> const BigNumber& {
        BigNumber& price = b.chunks[static_cast<std::size_t>(p)];
        if (price.empty()) price = chunkPrice(b.base, p);
        return price;
    };
    const long long n = static_cast<long long>(k) + currentLevel - 1;
    static const BigNumber zero = CC::getNewVector("0");
    if (n <= 500) return CC::addition(zero, chunk(std::max<long long>(n, 0)));

    // Levels beyond 500 are priced in chunks of 500, each adding the same
    // part, and the last chunk the rest. While the running total stays within
    // the digits that addition keeps exactly, adding the part m times is
    // exactly m times it, which one exact product gives without m additions.
    const long long full = n / 500, rest = n % 500;
    const BigNumber& part = chunk(500);
    if (b.totals.empty()) b.totals.push_back(CC::addition(zero, part));
    // Kept up to a bound on memory; past it the sum goes on from the last
    // kept total.
    constexpr std::size_t kKeptTotals = 20000;
    const auto fullChunks = [&]() {
        BigNumber total = b.totals.front();
        const std::string count = std::to_string(full);
        const bool exactForm = total.size() == 1 || (total.size() == 2 && total[1] == "0");
        if (exactForm && total[0].size() + count.size() <= kExactSumDigits) {
            if (full > 1) total = CC::multiplication(total, CC::getNewVector(count, "0"));
            return total;
        }
        std::vector<BigNumber>& totals = b.totals;
        while (static_cast<long long>(totals.size()) < full && totals.size() < kKeptTotals)
            totals.push_back(CC::addition(totals.back(), part));
        const std::size_t from =
            static_cast<std::size_t>(std::min<long long>(full, static_cast<long long>(totals.size())));
        total = totals[from - 1];
        for (long long i = static_cast<long long>(from); i < full; ++i) total = CC::addition(total, part);
        return total;
    };
    BigNumber total;
    if (full < static_cast<long long>(kKeptTotals)) {
        if (b.fullPrices.size() <= static_cast<std::size_t>(full))
            b.fullPrices.resize(static_cast<std::size_t>(full) + 1);
        BigNumber& kept = b.fullPrices[static_cast<std::size_t>(full)];
        if (kept.empty()) kept = fullChunks();
        total = kept;
    } else {
        total = fullChunks();
    }
    if (rest > 0) total = CC::addition(total, chunk(rest));
    return total;
}

BigNumber HeroData::getBuyPriceForLevel(int k) const {
    return getBuyPriceForLevel(k, ArtifactData::getTotalPercentage(artifactEffect::kHeroCost));
}

BigNumber HeroData::getBuyPriceForLevel(int k, const BigNumber& discount) const {
    // Sums of the next levels ask for the same levels again after every
    // purchase (the window moves by the levels bought): the discounted prices
    // of a base are kept until the discount changes, each level in the slot
    // of its number modulo the table's size, which holds any run of
    // consecutive levels that a sum asks for.
    constexpr std::size_t kSlots = 1024;
    struct Prices {
        BigNumber discount;
        std::vector<std::pair<long long, BigNumber>> slots;  // (level, price); level -1: empty
    };
    static std::unordered_map<std::string, Prices> known;
    const long long level = std::max<long long>(static_cast<long long>(k) + myHero->myHeroLevel - 1, 0);
    auto base = known.find(hero->heroPrice);
    if (base == known.end()) {
        if (known.size() >= 256) known.clear();
        base = known
                   .emplace(hero->heroPrice,
                            Prices{discount, std::vector<std::pair<long long, BigNumber>>(kSlots, {-1, {}})})
                   .first;
    }
    Prices& prices = base->second;
    if (prices.discount != discount) {
        prices.discount = discount;
        for (auto& slot : prices.slots) slot.first = -1;
    }
    auto& slot = prices.slots[static_cast<std::size_t>(level) % kSlots];
    if (slot.first == level) return slot.second;
    BigNumber price = ArtifactData::applyDiscount(priceForLevel(hero->heroPrice, myHero->myHeroLevel, k), discount);
    if (CC::isNumberZero(price)) price = CC::getNewVector("100");
    slot.first = level;
    slot.second = price;
    return price;
}

namespace {

// A positive double as a whole number: its 16 leading digits and a power of ten.
BigNumber wholeNumber(double value) {
    const double log10Value = portable::log10(std::max(value, 1.0));
    const long long shift = std::max<long long>(static_cast<long long>(std::floor(log10Value)) - 15, 0);
    const double leading = std::floor(portable::exp10(log10Value - static_cast<double>(shift)) + 0.5);
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.0f", leading);
    return CC::getNewVector(digits, std::to_string(shift));
}

// Past level 501 a level's price grows only with the number of 500-level
// chunks it spans. A level there starts at a tenth of the damage per coin of
// the levels below (kPastTopShare of their 7 %), so a cheap hero does not run
// past 500 while the others' levels are the better buy; the damage a level
// adds then grows with the square root of the level and fades out linearly
// until kLastGrowingLevel, slower than the price. Damage per coin thus falls
// as levels stack (a level brings about 0.3 of the 502nd's damage per coin at
// level 5,000 and 0.1 at level 20,000): spreading coins over heroes and
// upgrades pays, and no hero runs on to the level clamp, which stays a guard
// against damaged saves. Beyond kLastGrowingLevel the factor holds, about
// 930 times its level-501 value.
constexpr double kLastGrowingLevel = 50000;
constexpr double kPastTopShare = 0.1;

// The increments from level 502 on, as the integral of 0.07 x kPastTopShare x
// sqrt(x / 500) x (1 - x / kLastGrowingLevel) from 500 to e: positive up to
// kLastGrowingLevel, so the factor never falls.
double increments(double e) {
    const double x = std::min(e, kLastGrowingLevel);
    const auto antiderivative = [](double v) {
        return 2.0 / 3.0 * portable::pow(v, 1.5) - 2.0 / 5.0 * portable::pow(v, 2.5) / kLastGrowingLevel;
    };
    return 0.07 * kPastTopShare * (antiderivative(x) - antiderivative(500)) / std::sqrt(500.0);
}

}  // namespace

BigNumber HeroData::contributionFactor(int level) {
    const int e = level - 1;
    if (level <= 250) {
        // Single-precision rounding of the factor, as the game always priced it.
        const float f = static_cast<float>(powers::pow107(std::max(e, -1))) * 100.0f + 0.5f;
        return CC::getNewVector(std::to_string(static_cast<int>(std::floor(f))));
    }
    // From level 251 on the factor no longer fits 32 bits; up to level 501 it
    // keeps growing by 7 % a level.
    if (e <= 500) {
        const powers::Leading lead = powers::contributionLeading(e);
        return CC::getNewVector(std::to_string(lead.digits), std::to_string(lead.exponent));
    }
    const double top = powers::pow107(500) * 100;
    return wholeNumber(top * (1 + increments(double(e))));
}

BigNumber HeroData::contributionAtLevel(const std::string& baseDps, const std::string& baseDpsExp, bool tappingHero,
                                        int level) {
    if (tappingHero && level <= 10) return CC::getNewVector(std::to_string(std::max(level, 0)), "0");
    std::string mantissa, exponent;
    textParse::soundAmount(baseDps, baseDpsExp, mantissa, exponent);
    const BigNumber factor = contributionFactor(level);
    return CC::division(CC::multiplication(CC::getNewVector(mantissa, exponent), factor), 100);
}

BigNumber HeroData::getDPSForSelectedLevel(int level) const {
    return contributionAtLevel(hero->heroDps, hero->heroDpsExp, hero->isTappingHero(), level);
}

bool HeroData::isUpgradeBuy(const DBUpgrade& upgrade) const {
    const std::vector<int> ids = upgradeIds(myHero->upgradeList);
    return std::find(ids.begin(), ids.end(), upgrade.upgradeId) != ids.end();
}

void HeroData::setUpgradeInfo(const DBUpgrade& upgrade) {
    std::string list;
    for (int id : upgradeIds(myHero->upgradeList)) list += std::to_string(id) + ",";
    myHero->upgradeList = list + std::to_string(upgrade.upgradeId);
    myHero->updateDatabase();
}

// Bumped when the hero objects are made anew: a new one may take a freed
// one's address.
static unsigned s_heroesMade = 0;

void HeroData::reloadHeroData() {
    std::vector<HeroData*>* list = heroList();
    if (!list) return;
    ++s_heroesMade;
    for (HeroData* hero : *list) delete hero;
    list->clear();
    for (int id : statement::queryIds(record::player(), "SELECT my_hero_id FROM my_hero")) addHeroData(id);
}

void HeroData::addHeroData(int myHeroId) {
    if (std::vector<HeroData*>* list = heroList()) list->push_back(create(myHeroId));
}

HeroData* HeroData::createHeroInDatabase(int heroId) {
    const std::unique_ptr<DBHero> info = DBHero::getHeroInfo(heroId);
    auto row = DBMyHero::create();
    row->heroId = heroId;
    row->myHeroName = info->heroName;
    row->myHeroLevel = info->isTappingHero() ? 1 : 0;
    row->myHeroDps = info->isTappingHero() ? "1" : "0";
    row->myHeroDpsExp = "0";
    row->upgradeList = "0";
    record::setTexts(row->ext, "0");
    row->insertIntoDatabase();
    HeroData* data = create(std::move(row));
    if (std::vector<HeroData*>* list = heroList()) list->push_back(data);
    return data;
}

void HeroData::insertAllHero() {
    for (const DBHero* hero : DBHero::getAllHeroInfo())
        if (isNewHero(hero->heroId)) createHeroInDatabase(hero->heroId);
}

bool HeroData::isNewHero(int heroId) {
    std::vector<HeroData*>* list = heroList();
    if (!list) return true;
    return std::none_of(list->begin(), list->end(),
                        [heroId](const HeroData* h) { return h->myHero->heroId == heroId; });
}

void HeroData::heroDataReset() {
    std::vector<HeroData*>* list = heroList();
    if (!list) return;
    for (HeroData* hero : *list) {
        DBMyHero& row = *hero->myHero;
        row.myHeroLevel = 0;
        row.myHeroDps = row.myHeroDpsExp = row.upgradeList = "0";
        row.updateDatabase();
    }
}

bool HeroData::isSingleBuyPosible() {
    std::vector<HeroData*>* list = heroList();
    if (!list || list->empty()) return false;
    // Asked every second by the market's marker: the cheapest next level is
    // kept while no hero, level or artifact discount changes, and the coins
    // cover one level of some hero exactly when they cover the cheapest.
    struct Cheapest {
        const std::vector<HeroData*>* list = nullptr;
        unsigned made = 0;
        std::vector<std::tuple<const HeroData*, const DBHero*, int>> heroes;
        unsigned long artifacts = 0;
        BigNumber price;
    };
    static Cheapest kept;
    const unsigned long artifacts = ArtifactData::totalsVersion();
    bool same = kept.list == list && kept.made == s_heroesMade && kept.artifacts == artifacts &&
                kept.heroes.size() == list->size();
    for (std::size_t i = 0; same && i < list->size(); ++i) {
        const HeroData* hero = (*list)[i];
        same = kept.heroes[i] == std::make_tuple(hero, hero->hero.get(), hero->myHero->myHeroLevel);
    }
    if (!same) {
        kept.list = list;
        kept.made = s_heroesMade;
        kept.artifacts = artifacts;
        kept.heroes.clear();
        kept.price.clear();
        for (const HeroData* hero : *list) {
            kept.heroes.emplace_back(hero, hero->hero.get(), hero->myHero->myHeroLevel);
            BigNumber price = hero->getBuyPriceForLevel(1);
            if (kept.price.empty() || CC::isSmaller(price, kept.price)) kept.price = std::move(price);
        }
    }
    return Resources::sharedManager()->checkResourceAvailable(resource::kCoins, kept.price, false);
}
