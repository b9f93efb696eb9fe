#pragma once
// The market's heroes tab: the coins at the top right, the amount selector
// (1, 10, 25 or 100 levels per purchase) and one row per revealed hero with
// its portrait, name, contribution, level and a level-up button showing the
// price of the selected amount. Rows appear as the player becomes able to
// afford them; touching a row outside its button opens the hero's upgrades.
//
// The purchase itself (buyHeroLevels, getUpdatePrice) needs no open panel, so
// tools and the autoplay bot use the same rules the button does.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"
#include "numbers/BigNumber.h"
#include "panels/StorePanel.h"

class HeroData;
class ScrollableButton;

class HeroList : public StorePanel, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static HeroList* create(const ui::ScreenContext& ctx);
    // Its section of the script driver's dump.
    static nlohmann::json dumpSection();
    using StorePanel::init;
    bool init(const ui::ScreenContext& ctx);

    void loadData();
    // The price of the next `amount` levels of the hero.
    BigNumber getUpdatePrice(HeroData* hero);
    void levelUpCallBack(engine::Ref* sender);
    void levelUpdate(int index);
    void amountCallBack(engine::Ref* sender);
    void updateAmount();
    void updateData();
    void updateCellData(int index);
    void updateScoreBar();
    void setScorePosition();
    std::string getSelectedAmountString() const;
    void loadHeroUpgradeList(int index);
    void removeFromParentAndCleanup(bool cleanup) override;

    // --- table
    engine::Size tableCellSizeForIndex(engine::TableView* table, long idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;
    long numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    // --- the purchase rules, without the panel
    // Sum of the prices of the next `amount` levels of a hero.
    static BigNumber priceForLevels(const HeroData* hero, int amount);
    // The same sum worked out afresh, for a discount total of the hero-cost artifacts.
    static BigNumber sumOfLevelPrices(const HeroData* hero, int amount, const BigNumber& discount);
    // Buys `amount` levels of the hero at that position of GameApp's hero list
    // when the coins cover them: coins, hero row, skills it unlocks,
    // achievements and the damage base, written as one change. False (and
    // nothing changed) when unaffordable or out of range.
    static bool buyHeroLevels(int heroIndex, int amount);
    // The amounts the selector steps through.
    static constexpr int kAmounts[] = {1, 10, 25, 100};

    // --- what the panel shows, for tools and tests
    int getAmount() const { return amount; }
    void setAmount(int levels);
    int getVisibleRows() const { return visibleRows; }
    int getTouchState() const { return touchState; }
    engine::TableView* getTable() const { return table; }
    engine::Label* getCoinsLabel() const { return coinsLabel; }
    engine::Label* getAmountLabel() const { return amountLabel; }
    // Table row of a data index, and back.
    long rowForDataIndex(int dataIndex) const;
    int dataIndexForRow(long row) const;
    // The live row of a data index, or null when it is not built.
    engine::TableViewCell* cellForDataIndex(int dataIndex) const;
    // The panel on screen, or null.
    static HeroList* getInstance();

protected:
    HeroList() = default;
    ~HeroList() override;

private:
    struct PriceCache {
        int level = -1;
        int amount = 0;
        long long artifacts = 0;
        BigNumber price;
    };
    // The tutorial's current goal, -1 when none.
    int currentGoal() const;
    void loadCoinDisplay();
    void loadAmountSelector();
    void loadTableView();
    // The row's contribution text: "12.34K DPS" or "5 Tap Damage".
    static std::string contributionText(const HeroData* hero);
    const BigNumber& cachedUpdatePrice(int dataIndex);
    void refreshRowButton(engine::TableViewCell* cell, bool affordable);
    static void fitNameBeforeButton(engine::Label* name, float textLeft, float textRightLimit, float smallest);
    void setRowPrice(engine::TableViewCell* cell, const std::string& text);
    static void setLabelText(engine::Node* parent, const std::string& name, const std::string& text);
    int rowCountTarget() const;
    void reloadRows();
    void showGoalPointer(bool show);

    std::vector<HeroData*> heroRows;
    float cellScale = 1;
    // Row units (a cell is the design row fitted to the panel's width) to pixels.
    float cellUnits(float units) const { return units * cellScale; }
    engine::Size cellUnits(engine::Size units) const { return {units.width * cellScale, units.height * cellScale}; }
    engine::TableView* table = nullptr;
    int touchState = 0;
    engine::Node* amountNode = nullptr;
    int amount = 1;
    engine::Label* amountLabel = nullptr;
    engine::Sprite* scoreBar = nullptr;
    engine::Sprite* coinIcon = nullptr;
    engine::Label* coinsLabel = nullptr;
    int visibleRows = 1;
    std::vector<PriceCache> priceCache;
    // What the last refresh showed: it is skipped while nothing changed.
    bool dirty = true;
    BigNumber shownCoins;
    unsigned seenGeneration = 0;
    long long shownArtifacts = 0;
};
