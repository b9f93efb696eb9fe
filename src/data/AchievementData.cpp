/*
 * Keeps the player's achievements in step with the game's progress. Each object joins a catalogue
 * row with the player's row and splits their semicolon lists into targets, rewards and statuses.
 * The objects sit in the achievementList of the current GameData, which the static methods search.
 * A progress event goes through evaluate, which returns a new status text; the row takes it and is
 * saved, and then the split lists are refreshed from the row. The stored rows must be loaded
 * before missing achievements are inserted, since an achievement counts as new when the list lacks
 * it.
 */
#include "data/AchievementData.h"

#include <algorithm>

#include "data/DBZone.h"
#include "data/GameData.h"
#include "data/HeroData.h"
#include "data/Record.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/TextParse.h"
#include "numbers/ClickerCalculation.h"

namespace {

using CC = ClickerCalculation;

// Null while there is no current GameData; callers have to check.
std::vector<AchievementData*>* achievementList() {
    GameData* app = GameData::current();
    return app ? &app->achievementList : nullptr;
}

// Puts a split list back together: "2", "1", "0" becomes "2;1;0", with no separator at the end.
std::string join(const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? ";" : "") + parts[i];
    return text;
}

// A target or a counter read soundly: a damaged text never compares as reached.
bool soundNumber(const std::string& text) {
    std::string m, e;
    return textParse::soundAmountText(text, m, e);
}

}  // namespace

AchievementData* AchievementData::create(int myAchieveId) { return create(DBMyAchieve::create(myAchieveId)); }

// The caller owns the returned object unless it goes into the achievement list, whose entries
// reloadAchievementData deletes.
AchievementData* AchievementData::create(std::unique_ptr<DBMyAchieve> row) {
    auto* data = new AchievementData();
    data->init(std::move(row));
    return data;
}

bool AchievementData::init(std::unique_ptr<DBMyAchieve> row) {
    myAchieve = std::move(row);
    info = DBAchievementInfo::getAchievementInfo(myAchieve->achieveId);
    targets = textParse::split(info->achieveSteps, ";");
    const std::vector<std::string> given = textParse::split(info->achieveRewards, ";");
    rewards.clear();
    // Rewards get the same length as the targets, so one step index fits both. Missing ones repeat
    // the last: targets 10;20;30 with rewards 5;8 give 5;8;8.
    for (std::size_t i = 0; i < targets.size(); ++i) rewards.push_back(i < given.size() ? given[i] : given.back());
    updateAchieveStatus();
    return true;
}

void AchievementData::updateAchieveStatus() {
    statuses = textParse::split(myAchieve->achieveStatus, ";");
    // Stays -1 when no step is open. For "2;1;0;0" the result is 2.
    firstOpenStep = -1;
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        // A status that cannot be read as a number is not taken for an open step.
        int status = -1;
        if (textParse::toInt(statuses[i], status) && status == 0) {
            firstOpenStep = static_cast<int>(i);
            break;
        }
    }
}

// The catalogue decides the length: with three targets, a stored "2;x" becomes "2;0;0", and
// surplus statuses are dropped. A null row gives all open steps, a null info an empty text.
std::string AchievementData::getAchieveStatus(const DBAchievementInfo* info, const DBMyAchieve* row) {
    const std::size_t n = info ? textParse::split(info->achieveSteps, ";").size() : 0;
    std::vector<std::string> stored;
    if (row != nullptr) stored = textParse::split(row->achieveStatus, ";");
    std::vector<std::string> result;
    for (std::size_t j = 0; j < n; ++j) {
        // A damaged status reads as open; only "1" and "2" mean anything else.
        const bool known = j < stored.size() && (stored[j] == "0" || stored[j] == "1" || stored[j] == "2");
        result.push_back(known ? stored[j] : "0");
    }
    return join(result);
}

void AchievementData::reloadAchievementData() {
    std::vector<AchievementData*>* list = achievementList();
    if (!list) return;
    // The list holds plain pointers, so the objects are deleted before it is cleared. Pointers to
    // them kept elsewhere are invalid after a reload.
    for (AchievementData* a : *list) delete a;
    list->clear();
    for (int id : statement::queryIds(record::player(), "SELECT my_achieveid FROM my_achieve")) addAchievementData(id);
}

void AchievementData::addAchievementData(int myAchieveId) {
    // The object is created only when there is a list to take it.
    if (std::vector<AchievementData*>* list = achievementList()) list->push_back(create(myAchieveId));
}

// Compares catalogue ids, not the ids of the player's rows. Without a list every achievement
// counts as new.
bool AchievementData::isNewAchievement(int achieveId) {
    std::vector<AchievementData*>* list = achievementList();
    if (!list) return true;
    return std::none_of(list->begin(), list->end(),
                        [achieveId](const AchievementData* a) { return a->myAchieve->achieveId == achieveId; });
}

// Adds a player row with a zero counter and all steps open. The catalogue row is needed here just
// for the number of steps.
AchievementData* AchievementData::createAchievementInDatabase(int achieveId) {
    const std::unique_ptr<DBAchievementInfo> catalogue = DBAchievementInfo::getAchievementInfo(achieveId);
    auto row = DBMyAchieve::create();
    row->achieveId = achieveId;
    row->achieveCurrentStep = "0";
    row->achieveStatus = getAchieveStatus(catalogue.get(), nullptr);
    record::setTexts(row->ext, "0");
    row->insertIntoDatabase();
    // Built from the row in memory, so a failed insert still lists it.
    AchievementData* data = create(std::move(row));
    if (std::vector<AchievementData*>* list = achievementList()) list->push_back(data);
    return data;
}

void AchievementData::insertAllAchievementData() {
    // Each created achievement joins the list at once, so with a list present a second run adds
    // nothing.
    for (const DBAchievementInfo* info : DBAchievementInfo::getAllAchievementInfo())
        if (isNewAchievement(info->achieveId)) createAchievementInDatabase(info->achieveId);
}

// Fits the stored statuses to the catalogue's steps, so "2;2" becomes "2;2;0" when there are three
// targets. The row changes in memory only; nothing is saved here.
void AchievementData::setAchievementStatus() {
    std::vector<AchievementData*>* list = achievementList();
    if (!list) return;
    for (AchievementData* a : *list) {
        const std::string normalised = getAchieveStatus(a->info.get(), a->myAchieve.get());
        if (normalised != a->myAchieve->achieveStatus) {
            a->myAchieve->achieveStatus = normalised;
            a->updateAchieveStatus();
        }
    }
}

// Returns the new status text without touching the row. With targets 10;100;1000, statuses "2;0;0"
// and the value 150 the result is "2;1;0".
std::string AchievementData::evaluate(const std::string& value) const {
    // The row is the truth: a collected reward changes it before the lists are re-split.
    std::vector<std::string> result = textParse::split(myAchieve->achieveStatus, ";");
    // A status list shorter than the targets (not yet normalised) gets open steps.
    result.resize(std::max(result.size(), targets.size()), "0");
    const bool valueSound = soundNumber(value);
    for (std::size_t j = 0; j < targets.size(); ++j) {
        // Steps already reached or collected stay as they are, so a value that falls later, such
        // as spent coins, does not reopen them.
        if (result[j] != "0") continue;
        // A value equal to the target reaches it, and one event can complete several steps.
        if (valueSound && soundNumber(targets[j]) && !CC::isSmaller(value, targets[j])) result[j] = "1";
    }
    return join(result);
}

void AchievementData::checkGoalCompletion(int kind, const std::string& key, const std::string& value) {
    std::vector<AchievementData*>* list = achievementList();
    if (!list || kind < 1 || kind > 10) return;
    for (AchievementData* a : *list) {
        if (a->info->achieveType != kind) continue;
        DBMyAchieve& row = *a->myAchieve;
        // From kTaps upward the value is an increment added to the stored counter; below that it
        // is the current total and is compared directly. A counter of 95 with the value 10 becomes
        // 105 and reaches a target of 100.
        if (kind >= kTaps) {
            std::string current = row.achieveCurrentStep;
            // An unreadable counter starts again from 0, and an unreadable increment adds 0, so
            // neither gets into the sum.
            if (!soundNumber(current)) current = "0";
            const BigNumber sum = CC::addition(current, soundNumber(value) ? value : "0");
            row.achieveCurrentStep = CC::getTextForValue(sum);
            row.achieveStatus = a->evaluate(row.achieveCurrentStep);
            // Saved on every event, because the counter has moved even when no step was reached.
            row.updateDatabase();
            a->updateAchieveStatus();
            continue;
        }
        // The key, a hero id as text, matters for hero levels alone; other kinds ignore it.
        if (kind == kHeroLevel && a->info->achieveKey != key) continue;
        const std::string status = a->evaluate(value);
        // Events that complete no step leave the row alone and cause no write.
        if (status != row.achieveStatus) {
            row.achieveStatus = status;
            row.updateDatabase();
            a->updateAchieveStatus();
        }
    }
}

std::string AchievementData::getCurrentStepValue(int kind, const std::string& key) {
    Resources* wallet = Resources::sharedManager();
    switch (kind) {
        case kCoins:
            return CC::getTextForValue(wallet->amountOfResource(resource::kCoins));
        case kHeroLevel: {
            GameData* app = GameData::current();
            // A hero missing from the list falls through to "0".
            if (app)
                for (const HeroData* hero : app->heroList)
                    if (std::to_string(hero->myHero->heroId) == key) return std::to_string(hero->myHero->myHeroLevel);
            return "0";
        }
        case kDps:
            return CC::getTextForValue(wallet->storedAmount(resource::kDps));
        case kZones:
            // Counts the zones before the current one: in zone 8 the value is 7.
            return std::to_string(DBZone::getZoneId() - 1);
        default:
            break;
    }
    if (kind >= kTaps && kind <= kBossFights) {
        if (std::vector<AchievementData*>* list = achievementList())
            for (const AchievementData* a : *list)
                if (a->info->achieveType == kind) return a->myAchieve->achieveCurrentStep;
    }
    return "0";
}

// True when some reward waits to be collected. It reads the split statuses, so a changed row shows
// here only after updateAchieveStatus.
bool AchievementData::isAchievementBucksOk() {
    std::vector<AchievementData*>* list = achievementList();
    if (!list) return false;
    for (const AchievementData* a : *list)
        for (const std::string& status : a->statuses)
            if (status == "1") return true;
    return false;
}
