#include "data/ArtifactData.h"
#include "data/CatalogueIds.h"

#include <algorithm>
#include <array>

#include "data/AchievementData.h"
#include "data/AssetPaths.h"
#include "data/GameData.h"
#include "data/Record.h"
#include "data/Resources.h"
#include "data/SaveTransaction.h"
#include "data/StoredValues.h"
#include "data/TextParse.h"
#include "engine/UserDefault.h"
#include "numbers/ClickerCalculation.h"

namespace {

using CC = ClickerCalculation;

BigNumber zero() { return CC::getNewVector("0", "0"); }

// The wallet's current tap damage or DPS times T / 100.
BigNumber shareOf(int resourceId, const BigNumber& total) {
    // Gives the share alone, without the amount itself: an amount of 500 with a total of 20
    // becomes 500 x 20 / 100 = 100, not 600.
    return CC::division(CC::multiplication(Resources::sharedManager()->amountOfResource(resourceId), total), 100);
}

// The owned artifacts' totals of every effect, asked for many times a frame
// (damage, rewards, every level price) while the artifacts change only at a
// purchase, a level-up or a reload. Kept with what they were summed from,
// each artifact and the level row it read, so that any change to the list or
// to a level, made here or not, is seen at the next query.
struct EffectTotals {
    const GameData* owner = nullptr;
    unsigned generation = 0;
    std::vector<std::pair<const ArtifactData*, const DBArtifactSingle*>> summed;
    std::array<BigNumber, artifactEffect::kLast - artifactEffect::kFirst + 1> totals;
    bool valid = false;
    unsigned long sums = 0;  // how often they were summed: a version of them
};
EffectTotals s_totals;
unsigned s_generation = 0;

bool totalsAreCurrent(const GameData* app) {
    if (!s_totals.valid || s_totals.owner != app || s_totals.generation != s_generation) return false;
    if (s_totals.summed.size() != app->artifactList.size()) return false;
    for (std::size_t i = 0; i < s_totals.summed.size(); ++i) {
        const ArtifactData* data = app->artifactList[i];
        if (s_totals.summed[i].first != data || s_totals.summed[i].second != data->currentLevelRow()) return false;
    }
    return true;
}

}  // namespace

void ArtifactData::forgetTotals() { ++s_generation; }

ArtifactData* ArtifactData::create(int myArtifactId) { return create(DBMyArtifact::create(myArtifactId)); }

ArtifactData* ArtifactData::create(std::unique_ptr<DBMyArtifact> row) {
    auto* data = new ArtifactData();
    // Must run before the move below, which leaves row null. An id the catalogue lacks still
    // yields a blank record with an empty level list, so artifact is not null afterwards.
    data->artifact = DBArtifact::getArtifactInfo(row->artifactId);
    data->myArtifact = std::move(row);
    return data;
}

void ArtifactData::reloadArtifactData() {
    GameData* app = GameData::current();
    if (app == nullptr) return;
    for (ArtifactData* data : app->artifactList) delete data;
    app->artifactList.clear();
    forgetTotals();
    for (int id : statement::queryIds(record::player(), "SELECT my_artifact_id FROM my_artifact")) addArtifactData(id);
}

void ArtifactData::addArtifactData(int myArtifactId) {
    GameData* app = GameData::current();
    if (app != nullptr) app->artifactList.push_back(create(myArtifactId));
    forgetTotals();
}

ArtifactData* ArtifactData::createArtifactInDatabase(int artifactId) {
    auto row = DBMyArtifact::create();
    row->artifactId = artifactId;
    row->myArtifactLevel = 1;
    record::setTexts(row->ext, "0");
    row->insertIntoDatabase();
    ArtifactData* data = create(std::move(row));
    GameData* app = GameData::current();
    if (app != nullptr) app->artifactList.push_back(data);
    forgetTotals();
    return data;
}

const DBArtifactSingle* ArtifactData::currentLevelRow() const {
    const std::vector<DBArtifactSingle>& levels = *artifact->levels;
    if (levels.empty()) return nullptr;
    const int last = static_cast<int>(levels.size()) - 1;
    // The level is used as an index: with 10 rows, level 12 reads index 9 and a negative level
    // reads index 0. The pointer stays valid as long as a catalogue record still shares this level
    // list.
    return &levels[static_cast<std::size_t>(std::clamp(myArtifact->myArtifactLevel, 0, last))];
}

BigNumber ArtifactData::getPercentage(int effectId, const BigNumber*) const {
    const DBArtifactSingle* row = currentLevelRow();
    if (row == nullptr) return zero();
    // With effects "301,25;306,10", asking for 306 skips the first pair and returns 10.
    for (const std::string& pair : textParse::split(row->effects, ";")) {
        const std::vector<std::string> parts = textParse::split(pair, ",");
        int id = 0;
        // A damaged pair (no number on either side) is skipped like a pair of
        // the wrong shape.
        if (parts.size() != 2 || !textParse::toInt(parts[0], id) || !textParse::isDigits(parts[1])) continue;
        // The first matching pair wins; a repeated id within one row is not summed.
        if (id == effectId) return CC::getNewVector(parts[1], "0");
    }
    return zero();
}

namespace {

BigNumber sumOver(const GameData* app, int effectId) {
    BigNumber total = zero();
    for (const ArtifactData* data : app->artifactList) total = CC::addition(total, data->getPercentage(effectId));
    return total;
}

// Sums the totals again unless they are current; true when they were.
bool refreshTotals(const GameData* app) {
    if (totalsAreCurrent(app)) return true;
    // Summed in list order, as each query would: the same totals to the digit.
    for (int id = artifactEffect::kFirst; id <= artifactEffect::kLast; ++id)
        s_totals.totals[std::size_t(id - artifactEffect::kFirst)] = sumOver(app, id);
    s_totals.summed.clear();
    for (const ArtifactData* data : app->artifactList) s_totals.summed.emplace_back(data, data->currentLevelRow());
    s_totals.owner = app;
    s_totals.generation = s_generation;
    s_totals.valid = true;
    ++s_totals.sums;
    return false;
}

}  // namespace

BigNumber ArtifactData::getTotalPercentage(int effectId, const BigNumber*) {
    const GameData* app = GameData::current();
    if (app == nullptr) return zero();
    if (effectId < artifactEffect::kFirst || effectId > artifactEffect::kLast) return sumOver(app, effectId);
    refreshTotals(app);
    return s_totals.totals[std::size_t(effectId - artifactEffect::kFirst)];
}

unsigned long ArtifactData::totalsVersion() {
    const GameData* app = GameData::current();
    if (app == nullptr) return 0;
    refreshTotals(app);
    return s_totals.sums;
}

BigNumber ArtifactData::getArtifactEffect(int effectId, const BigNumber* given) {
    const BigNumber value = given ? *given : zero();
    if (effectId < artifactEffect::kFirst || effectId > artifactEffect::kLast) return value;
    const BigNumber t = getTotalPercentage(effectId);
    switch (effectId) {
        case artifactEffect::kTapDamage:
        case artifactEffect::kCriticalTap:
        case artifactEffect::kBossTap:
        case artifactEffect::kSkillDamage:
        case artifactEffect::kTapDamageSecond:
        case artifactEffect::kHeroUpgradeDamage:
        case artifactEffect::kSkillUpgradeDamage:
        case artifactEffect::kAutoTapperTap:
            return shareOf(102, t);
        case artifactEffect::kDps:
        case artifactEffect::kAutoTapperDps:
        case artifactEffect::kBossDps:
        case artifactEffect::kCriticalDps:
            return shareOf(103, t);
        case artifactEffect::kHeroCost:
        case artifactEffect::kSkillCost:
        case artifactEffect::kArtifactCost:
            return applyDiscount(value, t);
        case artifactEffect::kGold:
        case artifactEffect::kTreasureMonsterGold:
        case artifactEffect::kTenfoldGoldChance:
            return CC::division(CC::multiplication(value, t), 100);
        case artifactEffect::kPrestigePoints:
            return CC::addition(value, CC::division(CC::multiplication(value, t), 100));
        case artifactEffect::kSkillCooldown:
            return CC::isSmaller(value, t) ? CC::getNewVector("1", "0") : CC::subtraction(value, t);
        case artifactEffect::kSkillDuration:
        case artifactEffect::kAutoTapperDuration:
        case artifactEffect::kBossTime:
            return CC::addition(value, t);
        default:  // 313, 325: read by nobody
            return value;
    }
}

BigNumber ArtifactData::applyDiscount(const BigNumber& value, const BigNumber& t) {
    // Without a discount the product is zero: the subtraction alone gives the same value
    // (every hero price passes here).
    if (CC::isNumberZero(t)) return CC::subtraction(value, t);
    // Past the cap a total would first make prices free and then raise
    // them again (|v - v x T / 100|); it counts as the cap.
    static const BigNumber cap = CC::getNewVector(std::to_string(kMaxDiscountPercent), "0");
    const BigNumber& discount = CC::isSmaller(cap, t) ? cap : t;
    return CC::subtraction(value, CC::division(CC::multiplication(value, discount), 100));
}

BigNumber ArtifactData::raiseByPercentage(int effectId, const BigNumber& value) {
    // A value of 200 with a total of 50 becomes 200 x 150 / 100 = 300. Unlike getArtifactEffect,
    // no id range is checked here.
    const BigNumber t = getTotalPercentage(effectId);
    if (CC::isNumberZero(t)) return value;
    return CC::division(CC::multiplication(value, CC::addition(t, CC::getNewVector("100", "0"))), 100);
}

int ArtifactData::topLevel() const {
    const std::vector<DBArtifactSingle>& levels = *artifact->levels;
    // Rows past the last change of the bonus would sell a level that adds nothing.
    int top = 0;
    for (std::size_t i = 1; i < levels.size(); ++i)
        if (levels[i].effects != levels[i - 1].effects) top = static_cast<int>(i);
    return top;
}

BigNumber ArtifactData::getUpdatePrice() const {
    const std::vector<DBArtifactSingle>& levels = *artifact->levels;
    const int level = myArtifact->myArtifactLevel;
    if (level >= 0 && level < topLevel()) {
        const std::vector<std::string> fields = textParse::split(levels[static_cast<std::size_t>(level)].price, ",");
        // A price without a sound second field cannot be paid: the artifact
        // reads as being at its top level.
        if (fields.size() >= 2 && textParse::isDigits(fields[1])) {
            const BigNumber price = CC::getNewVector(fields[1], "0");
            return getArtifactEffect(artifactEffect::kArtifactCost, &price);
        }
    }
    return CC::getNewVector("-1", "0");
}

void ArtifactData::updateLevel() {
    AchievementData::checkGoalCompletion(achievementKind::kArtifactUpgrades, "0", "1");
    myArtifact->myArtifactLevel = stored::add(myArtifact->myArtifactLevel, 1, stored::kMaxLevel);
    myArtifact->updateDatabase();
    forgetTotals();
}

BigNumber ArtifactData::getArtifactPrice() {
    GameData* app = GameData::current();
    const long long owned = app ? static_cast<long long>(app->artifactList.size()) : 0;
    // Three owned artifacts make the next one cost 350; without a current GameData the count is
    // zero and the price 200.
    return CC::getNewVector(std::to_string(200 + 50 * owned), "0");
}

BigNumber ArtifactData::getSlotBuyPrice() {
    // Six slots give 20 + 10 x 2 = 40. The stored count may be below the starting four, where the
    // formula drops under 20, so the result is held at 20 or more.
    const long long price = 20 + 10 * (static_cast<long long>(getArtifactSlotNumber()) - kStartingSlots);
    return CC::getNewVector(std::to_string(std::max(price, 20LL)), "0");
}

int ArtifactData::getArtifactSlotNumber() {
    return stored::settingsInt(SettingsKeys::ArtifactSlotNumber, kStartingSlots, 0, kMaxSlots);
}

void ArtifactData::updateArtifactSlotNumber() {
    engine::UserDefault::getInstance()->setIntegerForKey(SettingsKeys::ArtifactSlotNumber,
                                                         stored::add(getArtifactSlotNumber(), 1, kMaxSlots));
}

void ArtifactData::updateArtifactSlotNumber(SaveTransaction& change) {
    change.setInteger(SettingsKeys::ArtifactSlotNumber, stored::add(getArtifactSlotNumber(), 1, kMaxSlots));
}
