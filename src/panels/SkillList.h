#pragma once
// The market's skills tab: one row per skill. A locked skill names the hero
// whose first level unlocks it; an unlocked one shows its level, its
// progress within the level, a button to put it on the battle bar or take
// it off (at most five on the bar; a running or cooling skill stays on) and
// a button that opens its upgrade panel, where upgrade steps cost bucks.
//
// The rules without the panel (putOnBar, takeOffBar, buyUpgradeStep) serve
// the buttons, tools and the autoplay bot alike.
#include <vector>

#include "engine/TableView.h"
#include "panels/AlertViewDelegate.h"
#include "panels/StorePanel.h"

class SkillData;

class SkillList : public StorePanel,
                  public engine::TableViewDataSource,
                  public engine::TableViewDelegate,
                  public AlertViewDelegate {
public:
    static constexpr int kMaxOnBar = 5;
    static constexpr int kDisableAlertTag = 1;

    static SkillList* create(const ui::ScreenContext& ctx);
    using StorePanel::init;
    bool init(const ui::ScreenContext& ctx);
    void setTouchEnable();
    void loadTableView();

    void activeCallBack(engine::Ref* sender);
    void inActiveCallBack(engine::Ref* sender);
    void levelUpdateCallBack(engine::Ref* sender);
    // One upgrade step of the skill at that index of the skill list.
    void levelUpdateFinal(int index);
    void alertViewCallBack(int tag, int buttonIndex) override;

    // --- table
    engine::Size tableCellSizeForIndex(engine::TableView* table, long idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;
    long numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

    // --- the rules, without the panel. Index: the position in the skill list.
    // NotSaved: the change could not be saved and was undone.
    enum class BarAnswer { Done, Refused, BarFull, Busy, NotSaved };
    // Puts an unlocked skill on the bar and rebuilds it (BarFull with five there).
    static BarAnswer putOnBar(int index);
    // Takes a skill off the bar and rebuilds it (Busy while it runs or cools).
    static BarAnswer takeOffBar(int index);
    // One upgrade step paid in bucks: the bucks and the step land together.
    // False when at the top level, unaffordable (the wallet tells the player
    // when showAlert) or the change could not be saved.
    static bool buyUpgradeStep(int index, bool showAlert);
    // The skills a row can show: those the catalogue still has.
    static std::vector<int> listedSkills();

    // --- for tools and tests
    engine::TableView* getTable() const { return table; }
    float getElementScale() const { return elementScale; }
    // The row of a skill index, or null when it is not built.
    engine::TableViewCell* cellForSkill(int index) const;
    static SkillList* getInstance();

protected:
    SkillList() = default;
    ~SkillList() override;

private:
    void refreshRow(int index);
    SkillData* skillAt(int index) const;

    std::vector<int> rows;  // skill-list index of every row
    float elementScale = 1;
    // Row units (a row is the design row fitted to the panel's width) to pixels.
    float rowUnits(float units) const { return units * elementScale; }
    engine::TableView* table = nullptr;
};
