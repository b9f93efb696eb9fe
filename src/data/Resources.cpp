#include "data/Resources.h"
#include "data/CatalogueIds.h"

#include "data/AchievementData.h"
#include "data/ArtifactData.h"
#include "data/Record.h"
#include "data/ResourceIds.h"
#include "data/SaveTransaction.h"
#include "data/SkillData.h"
#include "data/TextParse.h"
#include "numbers/ClickerCalculation.h"

namespace {
using CC = ClickerCalculation;

// Both base values are scaled by a tenth of the lifetime prestige points;
// fewer than ten points leave them as they are (a factor of 0 would wipe
// out all damage).
BigNumber applyLifetimeMultiplier(const BigNumber& base, const BigNumber& lifetime) {
    if (CC::isNumberZero(lifetime)) return base;
    const BigNumber factor = CC::division(lifetime, 10);
    if (CC::isNumberZero(factor)) return base;
    return CC::multiplication(base, factor);
}
}  // namespace

Resources* Resources::sharedManager() {
    static Resources* wallet = create();
    return wallet;
}

Resources* Resources::create() {
    auto* wallet = new Resources();
    wallet->init();
    return wallet;
}

bool Resources::init() {
    dps = CC::getNewVector("0", "0");
    tapDamage = CC::getNewVector("1", "0");
    // "": a change landed, so the save can be written again.
    SaveTransaction::problem().connect([this](const std::string& reason) {
        if (reason.empty() && !owed_.empty()) payOwed();
    });
    return true;
}

void Resources::payWhenSaved(int resourceId, const BigNumber& amount) { owed_.emplace_back(resourceId, amount); }

void Resources::payOwed() {
    std::vector<std::pair<int, BigNumber>> owed = std::move(owed_);
    owed_.clear();
    SaveTransaction change;
    for (const auto& [id, amount] : owed) addResource(id, amount);
    if (!change.commit()) owed_ = std::move(owed);
}

void Resources::loadData() {
    // Set first: the damage chain below asks for amounts, and an empty table
    // must not send it back here.
    loaded_ = true;
    rows.clear();
    owed_.clear();  // a new start: what an earlier run owed went with it
    for (int id : statement::queryIds(record::player(), "select resourceid from resources"))
        rows.push_back(DBResourceInfo::create(id));
    setDpsValue(false);
    setTapDamageValue();
}

void Resources::restoreFromDisk() {
    if (!loaded_) return;
    auto reread = [](DBResourceInfo& row) {
        const int id = row.resourceId;
        auto fresh = DBResourceInfo::create(id);
        // A row that cannot be read now keeps its values rather than zeros.
        if (fresh->resourceId == id) row = *fresh;
    };
    for (auto& row : rows) reread(*row);
    for (auto& row : looseRows_) reread(*row);
    setDpsValue(true);
    setTapDamageValue();
    for (auto& row : rows) resourceChanged.emit(row->resourceId, storedAmount(row->resourceId));
}

DBResourceInfo* Resources::loadedRow(int id) {
    for (auto& row : rows)
        if (row->resourceId == id) return row.get();
    return nullptr;
}

DBResourceInfo* Resources::getResourceInfo(int id) {
    if (DBResourceInfo* row = loadedRow(id)) return row;
    looseRows_.push_back(DBResourceInfo::create(id));
    return looseRows_.back().get();
}

BigNumber Resources::storedAmount(int id) {
    const DBResourceInfo* row = loadedRow(id);
    if (row == nullptr) return BigNumber();
    std::string mantissa, exponent;
    if (!textParse::soundAmount(row->amount, row->amountExp, mantissa, exponent))
        return CC::getNewVector(DBResourceInfo::getDefaultAmount(id), "0");
    return CC::getNewVector(mantissa, exponent);
}

BigNumber Resources::amountOfResource(int id) {
    if (!loaded_) loadData();
    if (id == resource::kTapDamage) return tapDamage;
    if (id == resource::kDps) return dps;
    return storedAmount(id);
}

void Resources::store(DBResourceInfo& row, const BigNumber& amount) {
    row.amount = amount.empty() ? "0" : amount[0];
    row.amountExp = amount.size() > 1 ? amount[1] : "0";
    // Inside a change, or a transaction of its own caller (a savepoint), the
    // write is part of it.
    sqlite3* db = record::player();
    if (SaveTransaction::inProgress() || db == nullptr || !sqlite3_get_autocommit(db)) {
        row.updateDatabase();
        return;
    }
    // A lone change of the wallet is a change like any other: when it cannot
    // be saved, the amount in memory goes back to the saved one.
    SaveTransaction lone;
    row.updateDatabase();
    lone.commit();
}

void Resources::addResource(int id, const BigNumber& value) {
    if (DBResourceInfo* row = loadedRow(id)) store(*row, CC::addition(storedAmount(id), value));
    if (id == resource::kTapDamage) setTapDamageValue();
    if (id == resource::kDps) setDpsValue(true);
    resourceChanged.emit(id, storedAmount(id));
}

void Resources::subResource(int id, const BigNumber& value) {
    if (DBResourceInfo* row = loadedRow(id)) {
        // The stored amount, not the computed damage values of 102 and 103.
        const BigNumber current = storedAmount(id);
        if (!CC::isSmaller(current, value)) store(*row, CC::subtraction(current, value));
    }
    if (id == resource::kTapDamage) setTapDamageValue();
    if (id == resource::kDps) setDpsValue(true);
    resourceChanged.emit(id, storedAmount(id));
}

void Resources::addResourcePercentage(int id, const std::string& percent) {
    DBResourceInfo* row = getResourceInfo(id);
    const BigNumber v = loadedRow(id) ? storedAmount(id) : CC::getNewVector(row->amount, row->amountExp);
    std::string sane = "0";
    if (textParse::isDigits(percent)) sane = percent;
    const std::string text = CC::getTextForValue(v);
    const BigNumber raised = CC::addition(v, CC::division(CC::multiplication(text, sane), 100));
    store(*row, raised);
    if (id == resource::kTapDamage) setTapDamageValue();
    if (id == resource::kDps) setDpsValue(true);
}

bool Resources::checkResourceAvailable(int id, const BigNumber& value, bool showAlert) {
    const bool enough = !CC::isSmaller(amountOfResource(id), value);
    if (enough || !showAlert) return enough;
    purchaseRefused.emit(id, value);
    return false;
}

void Resources::resetResources() {
    for (auto& row : rows)
        if (row->resourceId != resource::kPrestige) row->resetResource();
}

void Resources::setDpsValue(bool refreshIdle) {
    dps = applyLifetimeMultiplier(storedAmount(resource::kDps), storedAmount(resource::kLifetimePrestige));
    if (const DBResourceInfo* base = loadedRow(resource::kDps))
        AchievementData::checkGoalCompletion(achievementKind::kDps, "0", base->amount + "e" + base->amountExp);
    dps = CC::addition(dps, SkillData::getSkillEffect(skillEffect::kDpsPercent, nullptr));
    dps = CC::addition(dps, SkillData::getSkillEffect(skillEffect::kDpsPercentSecond, nullptr));
    dps = CC::addition(dps, ArtifactData::getArtifactEffect(artifactEffect::kDps, nullptr));
    if (refreshIdle) dpsChanged.emit(dps);
}

void Resources::setTapDamageValue() {
    tapDamage = applyLifetimeMultiplier(storedAmount(resource::kTapDamage), storedAmount(resource::kLifetimePrestige));
    tapDamage = CC::addition(tapDamage, SkillData::getSkillEffect(skillEffect::kTapMultiple, nullptr));
    const BigNumber replacement = SkillData::getSkillEffect(skillEffect::kTapReplacement, nullptr);
    // The running skill 4002 replaces everything computed so far.
    if (!replacement.empty() && replacement[0] != "0") tapDamage = replacement;
    for (int skill : {skillEffect::kTapPercent, skillEffect::kGuardian, skillEffect::kTapFromDps})
        tapDamage = CC::addition(tapDamage, SkillData::getSkillEffect(skill, nullptr));
    for (int artifact :
         {artifactEffect::kTapDamage, artifactEffect::kTapDamageSecond, artifactEffect::kHeroUpgradeDamage})
        tapDamage = CC::addition(tapDamage, ArtifactData::getArtifactEffect(artifact, nullptr));
}
