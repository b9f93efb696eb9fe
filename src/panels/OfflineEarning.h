#pragma once
// The panel that pays the coins earned while the game was closed. It stands
// between the HUD and the start of the fight: the battle starts when this
// panel goes away.
//
// The total (OfflineReplay over the time since "LastTimePlay") is kept as a
// pending total in the settings until it is paid, and stored together with
// the new "LastTimePlay" in one change: a kill while the panel is open, or
// while its video plays, loses nothing, and the next start shows the same
// coins plus the time after. Collect pays the total once; collect double pays
// it twice, once the video has been watched. Paying clears the pending total
// in the same change as the coins.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Signal.h"
#include "numbers/BigNumber.h"
#include "panels/StorePanel.h"
#include "platform/VideoAdsDelegate.h"
#include "ui/ScreenContext.h"

class OfflineEarning : public StorePanel, public VideoAdsDelegate {
public:
    static constexpr int kCollectTag = 1, kCollectDoubleTag = 2;
    // The settings key of the total not yet paid (a text amount, "0" when none).
    static constexpr const char* kPendingTotalKey = "OfflineEarningPending";

    // The panel while it exists; a new one after the last was closed.
    // The shared panel, made with the context on first use.
    static OfflineEarning* sharedManager(const ui::ScreenContext& ctx);
    // The same when one exists (never creates one).
    static OfflineEarning* sharedManager() { return existingPanel(); }
    // Its section of the script driver's dump.
    static nlohmann::json dumpSection();
    // The panel when one exists, else nullptr (never creates one).
    static OfflineEarning* existingPanel();
    // Drops the panel without starting anything (a new game in the same process, tests).
    static void destroyInstance();
    using StorePanel::init;
    bool init(const ui::ScreenContext& ctx);
    const char* getKind() const override { return "OfflineEarning"; }

    // Recomputes the total (and starts the battle's play-time clock); builds
    // the content the first time the total is not zero, else refreshes it.
    void updateOffineEarning();
    // The pending total plus what the battle earned since the last play (none without a battle).
    static BigNumber getTotalOfflineEarning(ui::BattleActions* battle);
    const BigNumber& getTotal() const { return total; }
    void setStartGame(bool startGame) { startGameFlag = startGame; }
    void loadTotalCoin();

    // Both buttons: tag 1 collect, tag 2 collect double.
    void acceptCallBack(engine::Ref* sender);
    // Pays the total `times` over and clears the pending total, in one change;
    // at most once per panel. True when it was paid now.
    bool acceptReward(int times);
    // The watched double: the total twice, then the panel closes.
    void provideContentForViewAdd(const std::string& reward) override;

    bool isPaid() const { return paid; }
    bool isWaitingForVideo() const { return waitingForVideo; }
    engine::Label* getAmountLabel() const { return amountLabel; }
    engine::MenuItem* getCollectDoubleButton() const { return collectDoubleButton; }

    // Withdraws from the video, clears the shared panel, leaves the HUD and,
    // with the start-game flag, starts the fight.
    void removeFromParentAndCleanup(bool cleanup) override;

    // The pending total as stored (zero when none or damaged).
    static BigNumber storedPendingTotal();

    // What the battle hears: the earning was counted (the play-time clock
    // restarts from now) and the panel went away with the start-game flag.
    static engine::Signal<>& earningCounted();
    static engine::Signal<>& gameStartRequested();

protected:
    OfflineEarning() = default;
    ~OfflineEarning() override;

    BigNumber total;
    bool startGameFlag = false;
    bool paid = false;
    bool waitingForVideo = false;
    // The video was watched but its double could not be saved: the double
    // button pays it without another video.
    bool videoWatched = false;
    bool closed = false;
    engine::Label* amountLabel = nullptr;
    engine::MenuItem* collectDoubleButton = nullptr;
};
