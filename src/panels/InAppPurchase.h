#pragma once
// The store tab: coins for bucks (the coins the current zone pays in 1, 10
// or 24 hours) and ten free bucks for a watched video, under a plate of the
// player's bucks and coins. An exchange asks first ("Buy Coins?") and lands
// the bucks and the coins in one change.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"
#include "numbers/BigNumber.h"
#include "panels/AlertViewDelegate.h"
#include "panels/StorePanel.h"
#include "platform/VideoAdsDelegate.h"

class AdsWaitPanel;

class InAppPurchase : public StorePanel,
                      public engine::TableViewDataSource,
                      public engine::TableViewDelegate,
                      public AlertViewDelegate,
                      public VideoAdsDelegate {
public:
    static constexpr int kRewardAlertTag = 1, kCompleteAlertTag = 2, kBuyAlertTag = 3;
    static constexpr int kOfferCount = 3;

    static InAppPurchase* create(const ui::ScreenContext& ctx);
    // Its section of the script driver's dump.
    static nlohmann::json dumpSection();
    using StorePanel::init;
    bool init(const ui::ScreenContext& ctx);
    const char* getKind() const override { return "InAppPurchase"; }

    void loadScoreBar();
    void updateScoreBar();
    void setScorePosition();
    void loadTableView();

    long numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, long row) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, long row) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

    // Hours of zone income the offer pays: 24 for index 2, 10 for 1, else 1.
    static int getCoinsForIndex(int index);
    // Its price in bucks: "500", "100", else "10".
    static std::string getBuyBucksForIndex(int index);
    // The coins an offer pays now: the current zone's reward for a minute times its minutes.
    static BigNumber coinsForOffer(int index);

    void buyCoinCallBack(engine::Ref* sender);
    void alertViewCallBack(int tag, int buttonIndex) override;
    // True when the bucks were enough and the exchange landed.
    bool buyCoinFinal();
    void inAppCallBack(engine::Ref* sender);
    void provideContentForViewAdd(const std::string& reward) override;
    void loadAlert(const std::string& amount);

    const BigNumber& getPendingCoins() const { return pendingCoins; }
    const BigNumber& getPendingPrice() const { return pendingPrice; }
    engine::Label* getBucksLabel() const { return bucksLabel; }
    engine::Label* getCoinsLabel() const { return coinsLabel; }

    // A store panel on screen now (dumps, tests).
    static InAppPurchase* openPanel();

    void removeFromParentAndCleanup(bool cleanup) override;

protected:
    InAppPurchase() = default;
    ~InAppPurchase() override;

    std::string videoReward = "10";
    float cellScale = 1;
    // Row units (the design row fitted to the panel's width) to pixels.
    float cellUnits(float units) const { return units * cellScale; }
    engine::Size cellUnits(engine::Size units) const { return {units.width * cellScale, units.height * cellScale}; }
    BigNumber pendingCoins, pendingPrice;
    engine::Sprite* bucksCell = nullptr;
    engine::Sprite* coinsCell = nullptr;
    engine::Sprite* bucksIcon = nullptr;
    engine::Sprite* coinsIcon = nullptr;
    engine::Label* bucksLabel = nullptr;
    engine::Label* coinsLabel = nullptr;
    engine::TableView* table = nullptr;
    engine::RefPtr<AdsWaitPanel> waitPanel;
    // Kept while one of its alerts is up: the alert answers this panel.
    engine::RefPtr<InAppPurchase> keepForAlert;
};
