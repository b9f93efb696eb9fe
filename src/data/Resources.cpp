#include "data/Resources.h"

#include <algorithm>
#include <cstdio>

#include "data/AchievementData.h"
#include "data/ArtifactData.h"
#include "data/CatalogueIds.h"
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
    // 250 lifetime points give a factor of 25, so a base of 40 becomes 1000.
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
    rebuildMissingRows();
    for (int id : statement::queryIds(record::player(), "select resourceid from resources")) {
        rows.push_back(DBResourceInfo::create(id));
        readSoundly(*rows.back());
    }
    setDpsValue(false);
    setTapDamageValue();
}

void Resources::rebuildMissingRows() {
    sqlite3* player = record::player();
    sqlite3* catalogue = record::catalogue();
    if (player == nullptr || catalogue == nullptr || player == catalogue) return;
    std::vector<int> have;
    {
        // Only a table that was read whole can be missing a row: a database
        // that cannot be read at all is said by the statement's own report.
        Statement ids(player, "select resourceid from resources");
        while (ids.step()) have.push_back(ids.columnInt(0));
        if (ids.lastResult() != SQLITE_DONE) return;
    }
    for (int id : statement::queryIds(catalogue, "select resourceid from resources")) {
        if (std::find(have.begin(), have.end(), id) != have.end()) continue;
        // The shipped row is the first-run row: its name and default amount.
        std::string name = "resource " + std::to_string(id);
        {
            Statement shipped(catalogue, "SELECT resource_name FROM resources WHERE resourceid=?");
            shipped.bind(id);
            if (shipped.step()) name = shipped.columnText(0);
        }
        const std::string amount = DBResourceInfo::getDefaultAmount(id);
        Statement insert(player,
                         "INSERT INTO resources (resourceid,resource_name,amount,amount_exp,capacity,bucks_value,ext1,"
                         "ext2,ext3,ext4,ext5,ext6,ext7,ext8,ext9) VALUES(?,?,?,'0',?,'0','0','0','0','0','0','0','0',"
                         "'0','0')");
        insert.bind(id).bind(name).bind(amount).bind(id == resource::kMana ? amount : std::string("0"));
        const bool rebuilt = insert.run();
        const std::string key = "missing " + std::to_string(id);
        if (!reported_.insert(key).second) continue;
        if (rebuilt)
            std::fprintf(stderr,
                         "tapbattle: the wallet's %s row (resources %d) is missing from the player database; rebuilt "
                         "it at %s\n",
                         name.c_str(), id, amount.c_str());
        else
            std::fprintf(stderr,
                         "tapbattle: the wallet's %s row (resources %d) is missing from the player database and "
                         "could not be rebuilt (%s); what would go there is not saved\n",
                         name.c_str(), id, insert.errorMessage().c_str());
    }
}

void Resources::readSoundly(DBResourceInfo& row, bool mend) {
    const int id = row.resourceId;
    const std::string storedMantissa = row.amount, storedExponent = row.amountExp;
    std::string mantissa, exponent;
    textParse::StoredAmount kind = textParse::readStoredAmount(row.amount, row.amountExp, mantissa, exponent);
    const char* why = nullptr;
    switch (kind) {
        case textParse::StoredAmount::Sound:
            break;
        case textParse::StoredAmount::Rewritten:
            why = "a number in another form";
            break;
        case textParse::StoredAmount::Negative:
            why = "below zero";
            break;
        case textParse::StoredAmount::BadExponent:
            why = "an exponent that is not a whole number";
            break;
        case textParse::StoredAmount::Unreadable:
            why = "not a number";
            mantissa = DBResourceInfo::getDefaultAmount(id);
            exponent = "0";
            break;
    }
    // Mana is a plain count of at most its capacity.
    if (id == resource::kMana && kind != textParse::StoredAmount::Unreadable) {
        const BigNumber capacity = CC::getNewVector(DBResourceInfo::getDefaultAmount(id), "0");
        BigNumber value = CC::getNewVector(mantissa, exponent);
        if (CC::isSmaller(capacity, value)) {
            value = capacity;
            why = why ? why : "more than the capacity";
        }
        mantissa = CC::getStringValueForData(value);
        exponent = "0";
        if (!why && (mantissa != row.amount || exponent != row.amountExp)) why = "a number in another form";
    }
    if (!why) return;
    row.amount = mantissa;
    row.amountExp = exponent;
    // Mended on disk too, so the next start finds a sound row.
    if (mend) row.updateDatabase();
    if (!reported_.insert(std::to_string(id) + ":" + storedMantissa + "e" + storedExponent).second) return;
    std::fprintf(stderr,
                 "tapbattle: the wallet's %s (resources %d) is stored as \"%s\" with exponent \"%s\", %s; it "
                 "reads as %s\n",
                 row.resourceName.c_str(), id, storedMantissa.c_str(), storedExponent.c_str(), why,
                 CC::getTextForValue({mantissa, exponent}).c_str());
}

void Resources::restoreFromDisk() {
    if (!loaded_) return;
    auto reread = [this](DBResourceInfo& row) {
        const int id = row.resourceId;
        auto fresh = DBResourceInfo::create(id);
        // A row that cannot be read now keeps its values rather than zeros.
        if (fresh->resourceId == id) row = *fresh;
        // Read as at the start, without a write: this follows a save that failed.
        readSoundly(row, false);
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
    // Held by pointer, so the returned row stays put when the list grows. It is not in rows, so
    // storedAmount() still finds nothing for its id.
    looseRows_.push_back(DBResourceInfo::create(id));
    return looseRows_.back().get();
}

int Resources::manaAmount() {
    const std::string& text = getResourceInfo(resource::kMana)->amount;
    if (!textParse::isDigits(text)) return 0;
    const std::string digits = textParse::trimLeadingZeros(text);
    if (digits.size() > 6) return 1000000;
    return std::stoi(digits);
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

namespace {

// A change that stored nothing must not land as done: an inner change that
// ends without its commit takes the open one down with it.
bool notWritten() {
    if (SaveTransaction::inProgress()) SaveTransaction abandoned;
    return false;
}

}  // namespace

bool Resources::store(DBResourceInfo& row, const BigNumber& amount) {
    row.amount = amount.empty() ? "0" : amount[0];
    row.amountExp = amount.size() > 1 ? amount[1] : "0";
    // Inside a change, or a transaction of its own caller (a savepoint), the
    // write is part of it.
    sqlite3* db = record::player();
    if (SaveTransaction::inProgress() || db == nullptr || !sqlite3_get_autocommit(db))
        return row.updateDatabase() || notWritten();
    // A lone change of the wallet is a change like any other: when it cannot
    // be saved, the amount in memory goes back to the saved one.
    SaveTransaction lone;
    const bool written = row.updateDatabase() || notWritten();
    return lone.commit() && written;
}

bool Resources::addResource(int id, const BigNumber& value) {
    DBResourceInfo* row = loadedRow(id);
    const bool written = row ? store(*row, CC::addition(storedAmount(id), value)) : notWritten();
    if (id == resource::kTapDamage) setTapDamageValue();
    if (id == resource::kDps) setDpsValue(true);
    resourceChanged.emit(id, storedAmount(id));
    return written;
}

bool Resources::subResource(int id, const BigNumber& value) {
    bool written = false;
    if (DBResourceInfo* row = loadedRow(id)) {
        // The stored amount, not the computed damage values of 102 and 103.
        const BigNumber current = storedAmount(id);
        if (!CC::isSmaller(current, value)) written = store(*row, CC::subtraction(current, value));
    } else {
        notWritten();
    }
    if (id == resource::kTapDamage) setTapDamageValue();
    if (id == resource::kDps) setDpsValue(true);
    resourceChanged.emit(id, storedAmount(id));
    return written;
}

bool Resources::addResourcePercentage(int id, const std::string& percent) {
    DBResourceInfo* row = getResourceInfo(id);
    const BigNumber v = loadedRow(id) ? storedAmount(id) : CC::getNewVector(row->amount, row->amountExp);
    std::string sane = "0";
    if (textParse::isDigits(percent)) sane = percent;
    const std::string text = CC::getTextForValue(v);
    const BigNumber raised = CC::addition(v, CC::division(CC::multiplication(text, sane), 100));
    const bool written = store(*row, raised);
    if (id == resource::kTapDamage) setTapDamageValue();
    if (id == resource::kDps) setDpsValue(true);
    return written;
}

bool Resources::checkResourceAvailable(int id, const BigNumber& value, bool showAlert) {
    // For 102 and 103 this compares the computed damage, whereas subResource() compares the stored
    // base.
    const bool enough = !CC::isSmaller(amountOfResource(id), value);
    if (enough || !showAlert) return enough;
    purchaseRefused.emit(id, value);
    return false;
}

bool Resources::resetResources() {
    bool written = true;
    for (auto& row : rows)
        if (row->resourceId != resource::kPrestige && !row->resetResource()) written = notWritten();
    return written;
}

void Resources::setDpsValue(bool refreshIdle) {
    dps = applyLifetimeMultiplier(storedAmount(resource::kDps), storedAmount(resource::kLifetimePrestige));
    // The achievement is checked against the stored base, before the lifetime factor, skills and
    // artifacts count.
    if (const DBResourceInfo* base = loadedRow(resource::kDps))
        AchievementData::checkGoalCompletion(achievementKind::kDps, "0", base->amount + "e" + base->amountExp);
    // Each step updates the member itself, so an effect that asks for the DPS meanwhile sees the
    // sum so far.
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
    // These come after the replacement and so add to it: with 900 as replacement and 90 from one
    // of these skills, the result is 990, whatever the base was.
    for (int skill : {skillEffect::kTapPercent, skillEffect::kGuardian, skillEffect::kTapFromDps})
        tapDamage = CC::addition(tapDamage, SkillData::getSkillEffect(skill, nullptr));
    for (int artifact :
         {artifactEffect::kTapDamage, artifactEffect::kTapDamageSecond, artifactEffect::kHeroUpgradeDamage})
        tapDamage = CC::addition(tapDamage, ArtifactData::getArtifactEffect(artifact, nullptr));
}
