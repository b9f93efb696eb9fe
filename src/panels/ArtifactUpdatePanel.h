#pragma once
// One owned artifact over the artifact tab: its icon, name, level and the
// bonuses of its level, arrows to step through the owned artifacts, and the
// upgrade button with the next level's price in prestige points (the max
// button at the top level).
#include <functional>
#include <string>

#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "panels/StorePanel.h"
#include "ui/ScreenContext.h"

class ArtifactData;

class ArtifactUpdatePanel : public StorePanel {
public:
    // One level of the owned artifact at an index, as the opener does it (its
    // grid shows the new level too); false when it did not land.
    using Upgrade = std::function<bool(int index)>;
    // `owner` (the tab that opened it) is kept alive while the window is up.
    static ArtifactUpdatePanel* create(const ui::ScreenContext& ctx, int index, Upgrade upgrade,
                                       engine::Node* owner = nullptr);
    using StorePanel::init;
    bool init(const ui::ScreenContext& ctx, int index, Upgrade upgrade, engine::Node* owner);

    void loadNextPrevButton();
    void setNextPrevButton();
    void prevCallBack(engine::Ref* sender);
    void nextCallBack(engine::Ref* sender);
    void loadArtifactInfo();
    void loadReward();
    // One bonus line for an effect pair "id,value": "+10% Click Damage
    // Increase"; the price discounts without the "+"; an id without a text
    // gives the id, four spaces and the value.
    static std::string getStringForReward(const std::string& pair);
    void loadArtifactUpgrade();
    void upgradeCallBack(engine::Ref* sender);
    void showSavedValues() override;

    int getIndex() const { return index; }
    engine::MenuItem* getPrevButton() const { return prevButton; }
    engine::MenuItem* getNextButton() const { return nextButton; }

protected:
    ArtifactUpdatePanel() = default;
    ~ArtifactUpdatePanel() override;

private:
    ArtifactData* shown() const;

    Upgrade upgrade;
    engine::RefPtr<engine::Node> owner;
    int index = 0;
    engine::MenuItemSprite* prevButton = nullptr;
    engine::MenuItemSprite* nextButton = nullptr;
    engine::Node* infoNode = nullptr;
    engine::Label* levelLabel = nullptr;
    engine::Node* rewardNode = nullptr;
    engine::Node* upgradeNode = nullptr;
    engine::Label* priceLabel = nullptr;
};
