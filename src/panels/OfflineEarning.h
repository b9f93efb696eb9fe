#pragma once
// The panel that pays the coins earned while the game was closed. It stands
// between the HUD and the start of the fight: the battle starts when this
// panel goes away. For now the earning is always zero, so the HUD closes the
// panel at once and the fight begins; the earning arithmetic attaches here.
#include "engine/Node.h"
#include "engine/Signal.h"
#include "numbers/BigNumber.h"

class OfflineEarning : public engine::Node {
public:
    // The panel while it exists; a new one after the last was closed.
    static OfflineEarning* sharedManager();
    bool init() override;

    // Recomputes the total and starts the battle's play-time clock.
    void updateOffineEarning();
    BigNumber getTotalOfflineEarning();
    const BigNumber& getTotal() const { return total; }
    void setStartGame(bool startGame) { startGameFlag = startGame; }

    // Clears the shared panel, leaves the HUD and, with the start-game flag, starts the fight.
    void removeFromParentAndCleanup(bool cleanup) override;

    // What the battle hears: the earning was counted (the play-time clock
    // restarts from now) and the panel went away with the start-game flag.
    static engine::Signal<>& earningCounted();
    static engine::Signal<>& gameStartRequested();

protected:
    OfflineEarning() = default;
    ~OfflineEarning() override;

    BigNumber total;
    bool startGameFlag = false;
};
