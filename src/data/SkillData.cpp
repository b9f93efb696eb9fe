/*
 * Holds the player's skills in a list kept by the current GameData and works out what a running
 * skill is worth. reloadSkillData rebuilds the list from the my_skill rows; insertAllSkill then
 * adds a row for each catalogue skill the list lacks, so it has to run after the reload, or skills
 * already stored would look new. getActiveSkillList hands out positions in that list, not ids, and
 * they hold only until the list changes. getSkillEffect goes through those positions to find a
 * running skill and combines its level row with the stored tap damage or DPS, or with the caller's
 * coin reward.
 */
#include "data/SkillData.h"
#include "data/CatalogueIds.h"

#include <algorithm>

#include "data/ArtifactData.h"
#include "data/GameData.h"
#include "data/Record.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/TextParse.h"
#include "numbers/ClickerCalculation.h"

namespace {

using CC = ClickerCalculation;

BigNumber zero() { return CC::getNewVector("0", "0"); }

// Null while there is no current GameData, so callers check before they use the list.
std::vector<SkillData*>* skillList() {
    GameData* app = GameData::current();
    return app ? &app->skillList : nullptr;
}

// The stored base row (102 or 103) in text form, as the wallet keeps it.
std::string baseText(int resourceId) {
    return CC::getTextForValue(Resources::sharedManager()->storedAmount(resourceId));
}

std::string effectText(const DBSkillLevel* row) {
    // A damaged effect value reads as 0: the skill then adds nothing.
    const std::string v = row && textParse::isDigits(row->effectValue) ? row->effectValue : "0";
    // The value becomes a mantissa with exponent 0, for example "25" turns into "25e0", the text
    // form multiplied with baseText.
    return v + "e0";
}

// Asks only for a place on the bar and a set time stamp, whereas isRunning also wants isEnable.
bool isFiring(int skillId) {
    std::vector<SkillData*>* list = skillList();
    if (!list) return false;
    for (int position : SkillData::getActiveSkillList()) {
        const SkillData* skill = (*list)[static_cast<std::size_t>(position)];
        if (skill->mySkill->skillId == skillId && skill->mySkill->timeStamp != 0) return true;
    }
    return false;
}

}  // namespace

SkillData* SkillData::create(int mySkillId) { return create(DBMySKill::create(mySkillId)); }

SkillData* SkillData::create(std::unique_ptr<DBMySKill> row) {
    auto* data = new SkillData();
    // The id has to be read before the move below, which leaves row empty.
    data->skillInfo = DBSkillInfo::getSkillInfo(row->skillId);
    data->mySkill = std::move(row);
    return data;
}

// A myLevel of 0 to 9 gives level 1, 10 gives 2 and 25 gives 3; a negative stored value counts as
// 0.
int SkillData::getMySkillLevel() const { return std::max(mySkill->myLevel, 0) / 10 + 1; }

int SkillData::getLevelCount() const { return static_cast<int>(skillInfo->levels->size()); }

const DBSkillLevel* SkillData::getLevelRow(int level) const {
    const auto& levels = *skillInfo->levels;
    if (levels.empty()) return nullptr;
    const int last = static_cast<int>(levels.size()) - 1;
    // Level 1 is index 0. With 5 rows, level 0 gives index 0 and level 9 gives index 4, so a level
    // past the table keeps the last row's values.
    return levels[static_cast<std::size_t>(std::clamp(level - 1, 0, last))];
}

BigNumber SkillData::getSkillCost() const {
    const DBSkillLevel* row = getLevelRow(getMySkillLevel());
    if (row == nullptr) return zero();
    std::string mantissa, exponent;
    textParse::soundAmount(row->cost, row->costExp, mantissa, exponent);
    const BigNumber cost = CC::getNewVector(mantissa, exponent);
    return ArtifactData::getArtifactEffect(artifactEffect::kSkillCost, &cost);
}

// Shows what the next level will bring: with 5 rows, level 2 reads row 3, while level 5 reads row
// min(5, 4) + 1 = 5.
std::string SkillData::getStringDescription() const {
    const int count = getLevelCount();
    // The next level's row, or the last at the top level.
    const DBSkillLevel* row = count > 0 ? getLevelRow(std::min(getMySkillLevel(), count - 1) + 1) : nullptr;
    const std::string value = row ? row->effectValue : "0";
    const std::vector<std::string> pieces = textParse::componentSeparatedByString(skillInfo->skillDescription, "%d");
    if (pieces.empty()) return "";
    std::string text = pieces[0];
    // The value goes before each piece but the first, with its own spaces: "Adds%dtaps" and 5 give
    // "Adds 5 taps".
    for (std::size_t i = 1; i < pieces.size(); ++i) text += " " + value + " " + pieces[i];
    return text;
}

void SkillData::reloadSkillData() {
    std::vector<SkillData*>* list = skillList();
    if (!list) return;
    // The list holds raw pointers, so they are deleted before the clear; a SkillData pointer taken
    // from the list before a reload dangles after it.
    for (SkillData* skill : *list) delete skill;
    list->clear();
    for (int id : statement::queryIds(record::player(), "SELECT my_skill_id FROM my_skill")) addSkillData(id);
}

void SkillData::addSkillData(int mySkillId) {
    // The object is created only when there is a list to take it, since nothing else would own it.
    if (std::vector<SkillData*>* list = skillList()) list->push_back(create(mySkillId));
}

SkillData* SkillData::createSkillInDatabase(int skillId) {
    const std::unique_ptr<DBSkillInfo> info = DBSkillInfo::getSkillInfo(skillId);
    auto row = DBMySKill::create();
    // A catalogue record with id 0 counts as not found, and the row then keeps the id that was
    // asked for.
    row->skillId = info->skillId != 0 ? info->skillId : skillId;
    record::setTexts(row->ext, "0");
    row->insertIntoDatabase();
    SkillData* data = create(std::move(row));
    // Once in the list, the object is deleted by the next reload, so the caller must not delete
    // the returned pointer itself.
    if (std::vector<SkillData*>* list = skillList()) list->push_back(data);
    return data;
}

void SkillData::insertAllSkill() {
    // A created skill joins the list at once, so isNewSkill already sees it if the same id comes
    // up again in this loop.
    for (const DBSkillInfo* info : DBSkillInfo::getAllSkillInfo())
        if (isNewSkill(info->skillId)) createSkillInDatabase(info->skillId);
}

bool SkillData::isNewSkill(int skillId) {
    std::vector<SkillData*>* list = skillList();
    // Without a list nothing can be found and every id counts as new, so a caller that inserts on
    // true needs a current GameData.
    if (!list) return true;
    return std::none_of(list->begin(), list->end(),
                        [skillId](const SkillData* s) { return s->mySkill->skillId == skillId; });
}

int SkillData::getTotalActiveSkill() { return static_cast<int>(getActiveSkillList().size()); }

std::vector<int> SkillData::getActiveSkillList() {
    std::vector<int> positions;
    std::vector<SkillData*>* list = skillList();
    if (!list) return positions;
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i]->mySkill->isActive == 1) positions.push_back(static_cast<int>(i));
    return positions;
}

// effectId is compared directly with the row's skillId, and the first running match that yields a
// value decides. The given amount matters only to the coin cases; null stands for zero.
BigNumber SkillData::getSkillEffect(int effectId, const BigNumber* given) {
    const BigNumber r = given ? *given : zero();
    std::vector<SkillData*>* list = skillList();
    if (!list || effectId < skillEffect::kFirst || effectId > skillEffect::kLast) return zero();
    for (int position : getActiveSkillList()) {
        const SkillData* skill = (*list)[static_cast<std::size_t>(position)];
        if (!skill->isRunning() || skill->mySkill->skillId != effectId) continue;
        const std::string v = effectText(skill->getLevelRow(skill->getMySkillLevel()));
        BigNumber result;
        bool artifactBonus = true;
        switch (effectId) {
            case skillEffect::kTapMultiple:
            case skillEffect::kTapReplacement:
                // Tap damage 200 with an effect value of 3 gives 600; in the percent cases below,
                // 200 with 30 gives 200 * 30 / 100 = 60.
                result = CC::multiplication(baseText(resource::kTapDamage), v);
                break;
            case skillEffect::kTapPercent:
                result = CC::division(CC::multiplication(baseText(resource::kTapDamage), v), 100);
                break;
            case skillEffect::kDpsPercent:
            case skillEffect::kDpsPercentSecond:
            case skillEffect::kTapFromDps:
                result = CC::division(CC::multiplication(baseText(resource::kDps), v), 100);
                break;
            case skillEffect::kGuardian:
            case skillEffect::kDoubling:
                // These two have no amount of their own, so a running one ends the search with
                // zero.
                return zero();
            case skillEffect::kCooldownCut:
                continue;
            case skillEffect::kCoinsWithMultiple:
                // This share of the coins counts only while the tap-multiple skill is firing too;
                // otherwise the search goes on.
                if (!isFiring(skillEffect::kTapMultiple)) continue;
                [[fallthrough]];
            default:  // 4009, 4010, 4012: a share of the coin reward
                // The reward must have exactly two parts to be turned into text. A reward of 500
                // with an effect value of 20 gives 100.
                if (r.size() != 2) continue;
                result = CC::division(CC::multiplication(CC::getTextForValue(r), v), 100);
                // Coins still go through the doubling below, but not through the two skill-damage
                // raises.
                artifactBonus = false;
                break;
        }
        GameData* app = GameData::current();
        if (app && app->skillDoubling) result = CC::multiplication(CC::getTextForValue(result), "2");
        // The skill-damage artifacts raise the result by their percentage:
        // a total of T makes it (100 + T) / 100 times as large.
        if (artifactBonus) result = ArtifactData::raiseByPercentage(artifactEffect::kSkillDamage, result);
        // The two raises multiply rather than add: 100 with totals of 50 and 20 becomes 150 and
        // then 180, not 170.
        if (artifactBonus) result = ArtifactData::raiseByPercentage(artifactEffect::kSkillUpgradeDamage, result);
        return result;
    }
    return zero();
}

void SkillData::skillDataReset() {
    std::vector<SkillData*>* list = skillList();
    if (!list) return;
    for (SkillData* skill : *list) {
        DBMySKill& row = *skill->mySkill;
        // Rows are cleared in place, so list positions and pointers stay valid; a myLevel of 0
        // reads as level 1.
        row.myLevel = row.timeStamp = row.cooldownTimeStamp = row.isActive = row.isEnable = 0;
        row.updateDatabase();
    }
}
