#pragma once
// One row of the catalogue table "achievement_info": an achievement of one
// kind (1 to 10) with its step targets and bucks rewards.
#include <array>
#include <memory>
#include <string>
#include <vector>

class DBAchievementInfo {
public:
    virtual ~DBAchievementInfo() = default;
    static std::unique_ptr<DBAchievementInfo> create();
    static std::unique_ptr<DBAchievementInfo> create(int achieveId);
    bool init();
    bool init(int achieveId);
    void show() {}

    // The catalogue in achieve_order, loaded on first call.
    static const std::vector<DBAchievementInfo*>& getAllAchievementInfo();
    static std::unique_ptr<DBAchievementInfo> getAchievementInfo(int achieveId);

    int achieveId = 0;
    std::string achieveTitle;
    std::string achieveText;
    int achieveType = 0;
    std::string achieveKey;      // kind 2: the hero id whose level counts
    std::string achieveSteps;    // "100;1000;1e4"
    std::string achieveRewards;  // "5;10;20"
    int achieveOrder = 0;
    int achieveIcon = 0;
    std::array<std::string, 9> ext;
};
