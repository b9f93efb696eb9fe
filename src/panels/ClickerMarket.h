#pragma once
// The permanent lower part of the battle screen: the tab bar that opens the
// main panels (prestige, skills, heroes, artifacts, store), the sliding panel
// that carries the chosen one, the battle bar of skill buttons and the mana
// bar with its refill of 1 mana every 30 seconds (also for the time the game
// was not running). Two markers on the tabs tell the player that a hero level
// is affordable or an achievement reward is waiting.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "panels/AlertViewDelegate.h"
#include "panels/PanelIds.h"
#include "ui/ScreenContext.h"

class SkillBar;
class StorePanel;

class ClickerMarket : public engine::Node, public AlertViewDelegate {
public:
    static constexpr int kManaCapacity = 150;
    static constexpr int kManaPeriodSeconds = 30;
    // The tabs' panel ids under the market's names (their one definition is panels/PanelIds.h).
    static constexpr int kHeroSoulPanel = PanelId::kHeroSoul, kSkillList = PanelId::kSkillList,
                         kHeroList = PanelId::kHeroList, kArtifactList = PanelId::kArtifactList,
                         kInAppPurchase = PanelId::kStore;

    // The single market, made on first use with the screen context and kept
    // for the run; a later call hands back the same market.
    static ClickerMarket* sharedManager(const ui::ScreenContext& ctx);
    // The market once made, else null (the top floor, tools and tests).
    static ClickerMarket* sharedManager();
    // Drops the instance (a new game in the same process, tests).
    static void destroyInstance();
    static ClickerMarket* create(const ui::ScreenContext& ctx);
    // Its section of the script driver's dump.
    static nlohmann::json dumpSection();
    using engine::Node::init;
    bool init(const ui::ScreenContext& ctx);

    void bttonCallBack(engine::Ref* sender);
    void setButton(int id);
    void loadSelectedPanel();
    void crossCallBack(engine::Ref* sender);
    void loadActiveSkillList();
    void updateScoreBar();
    // The mana, the markers and the open tab (built again) show the saved
    // values after a change that could not be saved.
    void showSavedValues();
    void updateManaValue(float dt);
    void loadScoreBar(float dt);
    void alertIconSchedule(float dt);
    void setHeroBuyAlert();
    void setSeeAllAlert();
    void alertViewCallBack(int tag, int buttonIndex) override;

    // --- what the market shows, for the HUD, tools and tests
    int getSelectedTab() const { return selectedTab; }
    int getOpenPanel() const { return openPanel; }
    bool areTabsEnabled() const { return tabsEnabled; }
    // True from a close until its descent has ended.
    bool isClosing() const { return closing; }
    StorePanel* getCurrentPanel() const { return currentPanel; }
    engine::Node* getPanelNode() const { return panelNode; }
    // The skill bar: the buttons of the skills on the battle bar.
    SkillBar* getBattleBar() const { return battleBar; }
    engine::Sprite* getHeroMarker() const { return heroMarker; }
    engine::Sprite* getRewardMarker() const { return rewardMarker; }
    engine::Label* getManaLabel() const { return manaLabel; }
    engine::ProgressTimer* getManaFill() const { return manaFill; }
    const std::vector<engine::MenuItemSprite*>& getTabButtons() const { return tabButtons; }
    // The tab's panel for an id of a tab of the HUD's panel registry; null for any other id.
    StorePanel* createTabPanel(int id) const;
    // The caption a tab carries ("HEROES" for 202...).
    static std::string getTabCaption(int id);
    // The stored mana as a plain integer (a damaged text reads as 0).
    static int getManaAmount();

protected:
    ClickerMarket() = default;
    ~ClickerMarket() override;

private:
    void loadNodePanel();
    void loadButtons();
    void loadCrossButton();
    void loadHeroBuyAlert();
    void loadSeeAllAlert();
    engine::Sprite* addMarker(const std::string& name, float right, float top);
    void showTab(size_t i, bool pressed);
    void storeMana(int amount);
    void slidePanelTo(const engine::Vec2& position, bool closingSlide);
    void removeCurrentPanel();
    // Shows or hides the standing goal's message (not its hand).
    void setGoalMessageShown(bool shown);
    // The tutorial's current goal, -1 when none.
    int currentGoal() const;
    float px(float design) const { return ctx.px(design); }
    // Where the sliding panel's centre stands lowered, out of sight.
    engine::Vec2 loweredPosition() const;

    ui::ScreenContext ctx;
    engine::Node* panelNode = nullptr;
    engine::RefPtr<StorePanel> currentPanel;
    engine::Sprite* panelBackground = nullptr;
    float tabGap = 0;  // between two tabs
    bool tabsEnabled = false;
    bool closing = false;
    engine::Size tabBarSize;
    engine::Size tabSize;
    std::vector<std::string> normalImages;
    std::vector<std::string> selectedImages;
    std::vector<int> panelIds;
    std::vector<engine::MenuItemSprite*> tabButtons;
    int selectedTab = -2;
    int openPanel = -2;
    SkillBar* battleBar = nullptr;
    engine::Sprite* heroMarker = nullptr;
    engine::Sprite* rewardMarker = nullptr;
    engine::Label* manaLabel = nullptr;
    engine::ProgressTimer* manaFill = nullptr;
    engine::Sprite* manaBackground = nullptr;
    int shownMana = -1;
};
