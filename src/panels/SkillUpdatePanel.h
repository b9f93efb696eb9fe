#pragma once
// A skill's upgrade window over the battle: its icon, the progress of the
// current level (ten steps make a level), the level, the price of the next
// step in bucks on the upgrade button and what the next level gives.
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "panels/StorePanel.h"

class SkillData;
class SkillList;

class SkillUpdatePanel : public StorePanel {
public:
    static SkillUpdatePanel* create(const ui::ScreenContext& ctx, SkillList* list, int index);
    using StorePanel::init;
    bool init(const ui::ScreenContext& ctx, SkillList* list, int index);
    const char* getKind() const override { return "SkillUpdatePanel"; }

    void loadProgressBar();
    void loadSkillUpgrade();
    void loadReward();
    void updateProgressBar();
    void upgradeCallBack(engine::Ref* sender);
    void showSavedValues() override;

    int getIndex() const { return index; }
    engine::Label* getLevelLabel() const { return levelLabel; }
    engine::ProgressTimer* getProgressBar() const { return progressBar; }
    engine::Label* getPriceLabel() const { return priceLabel; }
    engine::Node* getRewardNode() const { return rewardNode; }

protected:
    SkillUpdatePanel() = default;

private:
    // The level, its price and progress of the skill shown.
    void showLevel(const SkillData& skill);
    int index = -1;
    engine::Label* levelLabel = nullptr;
    engine::ProgressTimer* progressBar = nullptr;
    engine::Label* priceLabel = nullptr;
    engine::Node* rewardNode = nullptr;
    engine::Node* upgradeButton = nullptr;
};
