#pragma once
// Every achievement of the player in a full-screen table: icon, title, a bar
// towards the next open step, one star per step (filled once collected) and,
// while a step's reward waits, a collect button with its bucks.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/TableView.h"
#include "panels/StorePanel.h"
#include "ui/ScreenContext.h"

class AchievementList : public StorePanel, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    // The top-left corner of the safe area the HUD's sound button takes (2.5
    // units in, 64 wide, and a gap), which the header leaves free.
    static constexpr float kSoundCornerWidth = 72;

    static AchievementList* create(const ui::ScreenContext& ctx);
    // Its section of the script driver's dump.
    static nlohmann::json dumpSection();
    using StorePanel::init;
    bool init(const ui::ScreenContext& ctx);

    void loadTableView();
    long numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, long idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;
    void loadCellInfo(engine::TableViewCell* cell, int index);
    void rewardCollect(engine::Ref* sender);
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

    // Collects the first waiting step of the achievement at that index of the
    // list: its bucks and its status "2" land as one change, so a reward is
    // never paid twice. False when no step waits.
    static bool collectReward(int index);
    void showSavedValues() override;

    engine::TableView* getTable() const { return table; }

protected:
    AchievementList() = default;

private:
    float cellScale = 1;
    engine::TableView* table = nullptr;
};
