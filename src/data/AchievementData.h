#pragma once
// An achievement as the game sees it: the catalogue row, the player's row,
// the step targets and rewards, and the step statuses ("0" open, "1" reward
// waiting, "2" collected). checkGoalCompletion receives the game's progress
// events (kinds 1 to 10).
#include <memory>
#include <string>
#include <vector>

#include "data/CatalogueIds.h"
#include "data/DBAchievementInfo.h"
#include "data/DBMyAchieve.h"

class AchievementData {
public:
    enum Kind {
        kCoins = achievementKind::kCoins,
        kHeroLevel = achievementKind::kHeroLevel,
        kDps = achievementKind::kDps,
        kZones = achievementKind::kZones,
        kTaps = achievementKind::kTaps,
        kPrestiges = achievementKind::kPrestiges,
        kArtifactsBought = achievementKind::kArtifactsBought,
        kKills = achievementKind::kKills,
        kArtifactUpgrades = achievementKind::kArtifactUpgrades,
        kBossFights = achievementKind::kBossFights
    };

    virtual ~AchievementData() = default;
    static AchievementData* create(int myAchieveId);
    static AchievementData* create(std::unique_ptr<DBMyAchieve> row);
    bool init(std::unique_ptr<DBMyAchieve> row);

    // Re-splits the stored status and finds the first open step.
    void updateAchieveStatus();
    // One status per target: the row's where it has one, "0" otherwise.
    static std::string getAchieveStatus(const DBAchievementInfo* info, const DBMyAchieve* row);

    static void reloadAchievementData();
    static void addAchievementData(int myAchieveId);
    static bool isNewAchievement(int achieveId);
    static AchievementData* createAchievementInDatabase(int achieveId);
    static void insertAllAchievementData();
    static void setAchievementStatus();
    static void checkGoalCompletion(int kind, const std::string& key, const std::string& value);
    static std::string getCurrentStepValue(int kind, const std::string& key);
    static bool isAchievementBucksOk();

    std::unique_ptr<DBAchievementInfo> info;
    std::unique_ptr<DBMyAchieve> myAchieve;
    std::vector<std::string> targets;
    std::vector<std::string> rewards;
    std::vector<std::string> statuses;
    int firstOpenStep = -1;

private:
    // Step evaluation: open steps whose target the value reaches become "1".
    std::string evaluate(const std::string& value) const;
};
