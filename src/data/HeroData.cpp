#include "data/HeroData.h"
#include "data/CatalogueIds.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>

#include "data/ArtifactData.h"
#include "data/GameData.h"
#include "data/Record.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/TextParse.h"
#include "numbers/ClickerCalculation.h"
#include "numbers/PlatformPowers.h"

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
    std::string mantissa, exponent;
    textParse::soundAmountText(basePrice, mantissa, exponent);
    const BigNumber base = CC::getNewVector(mantissa, exponent);
    const long long n = static_cast<long long>(k) + currentLevel - 1;
    const BigNumber zero = CC::getNewVector("0");
    if (n <= 500) return CC::addition(zero, chunkPrice(base, std::max<long long>(n, 0)));

    // Levels beyond 500 are priced in chunks of 500, each adding the same
    // part, and the last chunk the rest. While the running total stays within
    // the digits that addition keeps exactly, adding the part m times is
    // exactly m times it, which one exact product gives without m additions.
    const long long full = n / 500, rest = n % 500;
    // The full chunk of a base is the same at every level: worked out once,
    // and so are the running totals of the chunks added one by one, which
    // every later level of the base repeats from the start.
    struct Chunks {
        BigNumber part;
        std::vector<BigNumber> totals;  // totals[i]: the sum of i + 1 chunks
    };
    static std::map<BigNumber, Chunks> fullChunks;
    auto known = fullChunks.find(base);
    if (known == fullChunks.end()) {
        if (fullChunks.size() > 256) fullChunks.clear();
        BigNumber chunk = chunkPrice(base, 500);
        BigNumber first = CC::addition(zero, chunk);
        known = fullChunks.emplace(base, Chunks{std::move(chunk), {std::move(first)}}).first;
    }
    Chunks& chunks = known->second;
    const BigNumber& part = chunks.part;
    BigNumber total = chunks.totals.front();
    const std::string count = std::to_string(full);
    const bool exactForm = total.size() == 1 || (total.size() == 2 && total[1] == "0");
    if (exactForm && total[0].size() + count.size() <= kExactSumDigits) {
        if (full > 1) total = CC::multiplication(total, CC::getNewVector(count, "0"));
    } else {
        // Kept up to a bound on memory; past it the sum goes on from the last
        // kept total.
        constexpr std::size_t kKeptTotals = 20000;
        std::vector<BigNumber>& totals = chunks.totals;
        while (static_cast<long long>(totals.size()) < full && totals.size() < kKeptTotals)
            totals.push_back(CC::addition(totals.back(), part));
        const std::size_t from =
            static_cast<std::size_t>(std::min<long long>(full, static_cast<long long>(totals.size())));
        total = totals[from - 1];
        for (long long i = static_cast<long long>(from); i < full; ++i) total = CC::addition(total, part);
    }
    if (rest > 0) total = CC::addition(total, chunkPrice(base, rest));
    return total;
}

BigNumber HeroData::getBuyPriceForLevel(int k) const {
    const BigNumber total = priceForLevel(hero->heroPrice, myHero->myHeroLevel, k);
    BigNumber price = ArtifactData::getArtifactEffect(artifactEffect::kHeroCost, &total);
    if (CC::isNumberZero(price)) price = CC::getNewVector("100");
    return price;
}

namespace {

// A positive double as a whole number: its 16 leading digits and a power of ten.
BigNumber wholeNumber(double value) {
    const double log10Value = std::log10(std::max(value, 1.0));
    const long long shift = std::max<long long>(static_cast<long long>(std::floor(log10Value)) - 15, 0);
    const double leading = std::floor(std::pow(10.0, log10Value - static_cast<double>(shift)) + 0.5);
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.0f", leading);
    return CC::getNewVector(digits, std::to_string(shift));
}

// The sum of the price factors of the levels 501 .. e (e > 500), as the level
// prices charge them: 500-level chunks of 1.07^500 x 100 and the rest as
// 1.07^r x 100.
double chunkPriceSum(long long e) {
    const double chunk = 100 * powers::pow107(500);
    const auto partial = [](long long m) { return 100 * 1.07 * (powers::pow107(static_cast<int>(m)) - 1) / 0.07; };
    double total = 0;
    for (long long q = 1;; ++q) {
        if (e >= 500 * (q + 1)) {
            total += 499.0 * q * chunk + partial(499) + (q + 1) * chunk;
            continue;
        }
        const long long m = e - 500 * q;
        if (m > 0) total += static_cast<double>(m) * q * chunk + partial(m);
        return total;
    }
}

}  // namespace

BigNumber HeroData::contributionFactor(int level) {
    const int e = level - 1;
    if (level <= 250) {
        // Single-precision rounding of the factor, as the game always priced it.
        const float f = static_cast<float>(powers::pow107(std::max(e, -1))) * 100.0f + 0.5f;
        return CC::getNewVector(std::to_string(static_cast<int>(std::floor(f))));
    }
    // From level 251 on the factor no longer fits 32 bits; up to 500 levels it
    // keeps growing by 7 % a level. Beyond, the level prices grow in 500-level
    // chunks, so each level adds 7 % of what it costs instead of 7 % of the
    // whole factor: the damage per coin stays as it was below 500 levels,
    // without the runaway of an exponent that outgrows every price.
    if (e <= 500) {
        const powers::Leading lead = powers::contributionLeading(e);
        return CC::getNewVector(std::to_string(lead.digits), std::to_string(lead.exponent));
    }
    return wholeNumber(100 * powers::pow107(500) + 0.07 * chunkPriceSum(e));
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

void HeroData::reloadHeroData() {
    std::vector<HeroData*>* list = heroList();
    if (!list) return;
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
    if (!list) return false;
    for (const HeroData* hero : *list)
        if (Resources::sharedManager()->checkResourceAvailable(resource::kCoins, hero->getBuyPriceForLevel(1), false))
            return true;
    return false;
}
