#pragma once
// The market's artifact tab: the player's artifact slots as a grid (each
// owned artifact with its icon, level and upgrade price, or MAX), under it
// what each owned artifact gives at its level, a button
// that buys one more slot for bucks, a button that buys a random artifact for
// prestige points (after a short animation in ArtifactBuyPanel), and the
// bucks and prestige points. Touching an owned artifact opens its
// ArtifactUpdatePanel.
//
// The purchases themselves need no open panel (the autoplay bot and the
// tests use the same rules); each lands whole or not at all.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Label.h"
#include "engine/Signal.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"
#include "numbers/BigNumber.h"
#include "panels/AlertViewDelegate.h"
#include "panels/StorePanel.h"
#include "ui/ScreenContext.h"

class ArtifactData;
class ArtifactUpdatePanel;
class ScrollableButton;

class ArtifactList : public StorePanel,
                     public engine::TableViewDataSource,
                     public engine::TableViewDelegate,
                     public AlertViewDelegate {
public:
    static constexpr int kSlotsPerRow = 5;

    static ArtifactList* create(const ui::ScreenContext& ctx);
    // Its section of the script driver's dump.
    static nlohmann::json dumpSection();
    using StorePanel::init;
    bool init(const ui::ScreenContext& ctx);

    void loadBuyArtifact();
    void loadTableView();
    // The owned artifacts' bonuses in the room the grid leaves above BUY
    // (the grid is sized to its rows first); again after each change.
    void loadBonuses();
    void loadScoreBar();
    void updateScoreBar();
    void setScorePosition();
    void buyArtifactCallBack(engine::Ref* sender);
    void buyArtifactFinal();
    void updateBuyArtifact();
    void updateOthersData();
    void buySlotCallBack(engine::Ref* sender);
    void updateArtifactCallBack(engine::Ref* sender);
    // The window of the owned artifact at that index, upgrading through this tab.
    ArtifactUpdatePanel* makeUpdatePanel(int index);
    // The upgrade with its sound and the grid's button; false when it did not land.
    bool updateArtifactFinal(int index);
    void updateBtnUpdateSlot(ScrollableButton* button, ArtifactData* artifact);
    engine::Node* loadResourceNodeForBuySlot(int resourceId, const std::string& text);
    void alertViewCallBack(int, int) override {}

    // --- table
    long numberOfCellsInTableView(engine::TableView* table) override;
    // The table's rows of slots (the last holds the slot for bucks).
    static int slotRows();
    engine::Size tableCellSizeForIndex(engine::TableView* table, long idx) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

    // --- the rules, without the panel
    // Icon of an artifact at a level: stage L / 5 + 1, and 5 from level 20 on.
    static std::string artifactIcon(int artifactId, int level);
    // Slots the grid shows: the stored count, but never fewer than the
    // artifacts owned (a damaged count hides nothing).
    static int shownSlots();
    // A free slot and the prestige points for the next artifact.
    static bool canBuyArtifact(bool showAlert);
    // Completes a purchase: the points, a random catalogue artifact at level 1
    // (one already owned fills a second slot) and the achievement event land
    // as one change. The catalogue id drawn, or 0 when nothing was bought.
    static int buyRandomArtifact();
    // One more slot for bucks: the bucks and "artifact_slot_number" as one change.
    static bool buySlot();
    // One level of the owned artifact at that index for prestige points: the
    // points, the level and the achievement event as one change.
    static bool upgradeArtifact(int index);
    // The damage values and every live skill button, recomputed after an
    // artifact came or levelled up.
    static void refreshBonuses();
    // Fired by refreshBonuses: an owned artifact came or levelled up.
    static engine::Signal<>& artifactsChanged();

    // --- what the panel shows, for tools and tests
    engine::TableView* getTable() const { return table; }
    bool isFreshPurchase() const { return freshPurchase; }
    static ArtifactList* getInstance();

protected:
    ArtifactList() = default;
    ~ArtifactList() override;

private:
    engine::Sprite* makePlate(int resourceId, engine::Label*& label, const std::string& name);
    // The scale that fits a slot button of that box into a 120 x 160 slot.
    float fitToSlot(const engine::Size& box) const;
    float gridHeight() const;

    bool freshPurchase = false;
    engine::Label* buyPriceLabel = nullptr;
    engine::TableView* table = nullptr;
    float gridTop = 0, gridFloor = 0;  // the room of the grid and the bonuses, in the panel's space
    engine::Node* bonusNode = nullptr;
    engine::Sprite* bucksPlate = nullptr;
    engine::Sprite* bucksIcon = nullptr;
    engine::Label* bucksLabel = nullptr;
    engine::Sprite* pointsPlate = nullptr;
    engine::Sprite* pointsIcon = nullptr;
    engine::Label* pointsLabel = nullptr;
};
