#pragma once
// The market's prestige tab. It offers the prestige reset (heroes, skills,
// coins, bucks and zone given up for prestige points, computed once when the
// tab opens), the merchant's three deals for bucks (auto tapper, gold bag,
// magnet; five of each a calendar day) and the next zone quest with the
// button to the achievement list.
//
// The rules themselves (the reset, a deal, the daily stock) need no open
// panel, so the autoplay bot and the tests use the same ones the buttons do.
// Each lands whole or not at all.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Label.h"
#include "engine/TableView.h"
#include "numbers/BigNumber.h"
#include "panels/AlertViewDelegate.h"
#include "panels/StorePanel.h"
#include "ui/ScreenContext.h"

class HeroSoulPanel : public StorePanel,
                      public engine::TableViewDataSource,
                      public engine::TableViewDelegate,
                      public AlertViewDelegate {
public:
    // Deal button tags.
    enum Deal { kAutoTapper = 1, kGoldBag = 2, kMagnet = 3 };
    static constexpr int kDealPrice = 5;
    static constexpr int kDailyStock = 5;
    // Alert tags.
    enum AlertTag { kResetAlert = 1, kAutoTapperAlert, kGoldBagAlert, kMagnetAlert, kOutOfStockAlert, kCantResetAlert };

    static HeroSoulPanel* create(const ui::ScreenContext& ctx);
    // Its section of the script driver's dump.
    static nlohmann::json dumpSection();
    using StorePanel::init;
    bool init(const ui::ScreenContext& ctx);

    void loadData();
    void setGoldBagValue();
    void setPrestigePoint();
    void loadQuest();
    void loadReset();
    void loadMerchantDeal();
    void loadTableView();
    void loadScoreBar();
    void updateScoreBar();

    void othersCallBack(engine::Ref* sender);
    void setAutoTapper();
    void setGoldBag();
    void setMagnet();
    void outOfStockAlert();
    void startAutoTapper();
    void startGoldBag();
    void startMagnet();
    void resetCallBack(engine::Ref* sender);
    void resetFinal();
    void seeAllCallBack(engine::Ref* sender);
    void alertViewCallBack(int tag, int buttonIndex) override;

    // --- table
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long idx) override;
    long numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

    // --- the rules, without the panel
    // Prestige points a reset would give now (the current zone, the artifacts).
    static BigNumber currentPrestigePoints();
    // The reset, all or nothing: heroes, skills, wallet, zone and the points
    // into 101 and 105, the achievement event and "TotalHeroList" land as one
    // change; then the battle shows the award and reloads its stage. False
    // (and nothing changed) for zero points.
    static bool performReset(const ui::ScreenContext& ctx, const BigNumber& points);
    // Refills the three stocks on a new calendar day; a date earlier than the
    // last refill (a clock put back) refills nothing.
    static void refreshDailyStock();
    // Deals left today of a deal tag.
    static int dealStock(int deal);
    // The same as the tab would show it now, refill of a new day included,
    // without writing anything (what dumps and checks read).
    static int dealStockToday(int deal);
    // Coins the gold bag gives now: the first opponent's reward of the
    // current zone times 60.
    static BigNumber goldBagValue();
    // Buys one deal when the stock and the bucks allow it and (auto tapper,
    // magnet) that boost is not running: bucks, stock and the boost's start
    // (or the gold bag's coins) land as one change. False: nothing changed.
    // The gold bag pays `goldBagCoins` when given (what its alert offered),
    // else its value now.
    static bool buyDeal(const ui::ScreenContext& ctx, int deal, const BigNumber* goldBagCoins = nullptr);

    // --- what the panel shows, for tools and tests
    const BigNumber& getPrestigePoints() const { return prestigePoints; }
    const BigNumber& getGoldBagValue() const { return goldBagValueShown; }
    int getStock(int deal) const;
    static HeroSoulPanel* getInstance();

protected:
    HeroSoulPanel() = default;
    ~HeroSoulPanel() override;

private:
    void askToConfirm(int tag, const std::string& title, const std::string& message);
    void setStockLabel(int deal);

    float elementScale = 1;
    BigNumber prestigePoints;
    engine::TableView* dealsTable = nullptr;
    int autoTapperStock = 0;
    BigNumber autoTapperPrice;
    int goldBagStock = 0;
    BigNumber goldBagPrice;
    BigNumber goldBagValueShown;
    int magnetStock = 0;
    BigNumber magnetPrice;
    engine::Label* bucksLabel = nullptr;
    engine::Node* questNode = nullptr;
};
