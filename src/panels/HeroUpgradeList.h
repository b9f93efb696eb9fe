#pragma once
// The small window with one hero (portrait, name, contribution) and the list
// of its upgrades. An upgrade is locked until the hero reaches its unlock
// level, can then be bought once with coins, and raises the player's total
// tap damage or total DPS by its percentage. The hero is GameApp's selected
// hero index, set by the hero list before it asks the HUD for panel 203.
#include <string>

#include "engine/Sprite.h"
#include "engine/TableView.h"
#include "panels/StorePanel.h"

class DBUpgrade;
class HeroData;

class HeroUpgradeList : public StorePanel, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    // Nothing when the selected hero index names no hero.
    static HeroUpgradeList* create(const ui::ScreenContext& ctx);
    using StorePanel::init;
    bool init(const ui::ScreenContext& ctx);

    void loadHeroInfo();
    void loadUpdateInfo();
    void loadTableView();
    static std::string getUpgradeDescription(const DBUpgrade& upgrade);
    void buyCallBack(engine::Ref* sender);
    void buyComplete(int index);
    static void giveUpgradeEffect(const DBUpgrade& upgrade);
    void removeFromParentAndCleanup(bool cleanup) override;
    void showSavedValues() override;

    // --- table
    engine::Size tableCellSizeForIndex(engine::TableView* table, long idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;
    long numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    // --- the purchase rules, without the panel
    enum class UpgradeState { Locked, Bought, ForSale };
    static UpgradeState getUpgradeState(const HeroData* hero, const DBUpgrade& upgrade);
    // Buys upgrade number `index` of the hero when it is for sale and the coins
    // cover it: coins, the hero's upgrade list and the damage percentage,
    // written as one change. Without the coins, `showAlert` puts up
    // "Can't Purchase!". False when nothing was bought.
    static bool buyUpgrade(HeroData* hero, int index, bool showAlert);

    HeroData* getHero() const { return hero; }
    engine::TableView* getTable() const { return table; }

protected:
    HeroUpgradeList() = default;
    ~HeroUpgradeList() override = default;

private:
    const DBUpgrade* upgradeAt(long index) const;
    bool isAffordable(const DBUpgrade& upgrade) const;
    // Each BUY shows grey while the coins fall short of its price.
    void refreshBuyButtons();

    HeroData* hero = nullptr;
    engine::Sprite* heroInfo = nullptr;
    engine::Sprite* upgradeArea = nullptr;
    engine::TableView* table = nullptr;
};
