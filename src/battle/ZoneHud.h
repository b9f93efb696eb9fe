#pragma once
// The layer above the battle: the market with its tabs, the offline earnings
// panel shown at start, the sound toggle, the goal pointer, the panels other
// screens open by id, and every alert. Lying above the battle node, its
// buttons receive touches before the battle's tap listener.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "panels/PanelIds.h"
#include "ui/ScreenContext.h"

class ClickerMarket;
class Goal;

class ZoneHud : public engine::Node {
public:
    // Panel ids of loadStorePanel under the HUD's names (defined once in
    // panels/PanelIds.h; what each id opens is a row of PanelRegistry).
    static constexpr int kHeroListPanel = PanelId::kHeroList;
    static constexpr int kHeroUpgradePanel = PanelId::kHeroUpgrade;
    static constexpr int kStorePanel = PanelId::kStore;
    static constexpr int kAchievementPanel = PanelId::kAchievement;

    // The one HUD, made by the battle scene with its screen context and kept
    // for the whole run; a later call hands back the same HUD.
    static ZoneHud* sharedManager(const ui::ScreenContext& ctx);
    // The HUD once made, else null (the top floor, tools and tests).
    static ZoneHud* sharedManager();
    static bool hasInstance();
    // Drops the HUD (a new game in the same process, tests).
    static void destroyInstance();
    // Its section of the script driver's dump (the save problem and its notice).
    static nlohmann::json dumpSection();
    bool init() override;

    // Shows the offline earnings panel, or starts the fight when there is nothing to collect.
    void loadOfflineEarning(bool startGame);
    void loadSound();
    // Toggles "SoundVaule" (true: muted).
    void soundCallBack(engine::Ref* sender);
    void setSoundButton();
    // Opens a panel by id as its row of PanelRegistry says; an id without a
    // panel does nothing.
    void loadStorePanel(int id);
    void startGoal();
    // Closes the panels the HUD shows over the market (not the offline earnings).
    void closePanelsOverTheMarket();
    // Every screen of the HUD shows the saved values again: the market and
    // its tab, the skill bar, the goal and each panel (a frame after a change
    // that could not be saved, so that no panel is rebuilt under its own call).
    // rowsRead: the change had written rows (else only the goal is read again).
    void showSavedValues(bool rowsRead);
    // The notice that the game could not save and why; "" hides it.
    void showSaveProblem(const std::string& reason);
    // The notice while it is shown, or null.
    engine::Label* getSaveNotice() const;

    engine::MenuItemSprite* getSoundButton() const { return soundButton; }
    const ui::ScreenContext& context() const { return ctx; }

protected:
    ZoneHud() = default;
    bool init(const ui::ScreenContext& context);
    // The navigator's requests, answered while this HUD lives.
    void listenToNavigator();
    float px(float design) const { return ctx.px(design); }

    ui::ScreenContext ctx;
    // The market the HUD carries (it lives for the run, as the HUD does).
    engine::RefPtr<ClickerMarket> market;
    // The tutorial's goal the HUD made; it stands while it is on the HUD.
    engine::RefPtr<Goal> goal_;
    engine::MenuItemSprite* soundButton = nullptr;
};
