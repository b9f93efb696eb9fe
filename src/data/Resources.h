#pragma once
// The wallet: every amount the player owns or has earned for good, one row of
// "resources" each, written at every change. It also keeps the current tap
// damage and DPS, computed from the base rows (102, 103), the lifetime prestige
// points (105), the running skills and the owned artifacts, and refuses a
// purchase the player cannot afford. The screens above hear of every change
// and refusal through its signals (the HUD puts up the "Can't Purchase!" alert).
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/DBResourceInfo.h"
#include "engine/Signal.h"
#include "numbers/BigNumber.h"

class Resources {
public:
    static Resources* sharedManager();
    static Resources* create();
    bool init();

    // Reloads every row, then recomputes DPS and tap damage.
    void loadData();
    // A reward the player has earned (a watched video) whose change could not
    // be saved: kept and paid, in a change of its own, once a change lands
    // again. Held in memory only: a restart before that loses it.
    void payWhenSaved(int resourceId, const BigNumber& amount);
    // Reads every row again into the same objects (pointers to them stay
    // good), recomputes DPS and tap damage and announces each amount on
    // resourceChanged: the wallet after a change that could not be saved.
    void restoreFromDisk();
    // The loaded row with that id; otherwise a fresh row read from the
    // database (kept by the wallet, not among the rows).
    DBResourceInfo* getResourceInfo(int resourceId);
    // The mana the skills spend, a whole number; a damaged text reads as 0,
    // one of more than six digits as the 1,000,000 cap.
    int manaAmount();
    // 102: current tap damage; 103: current DPS; other ids the stored amount;
    // zero for an id without a row.
    BigNumber amountOfResource(int resourceId);
    // The row's stored amount as it is in the database (102 and 103: the base
    // values), read soundly: a damaged text reads as the default amount.
    BigNumber storedAmount(int resourceId);

    // Each of these is true when the row was written. A row that is missing
    // or cannot be written changes nothing, and the open SaveTransaction, if
    // any, is taken down with it: a change that stored nothing is not done.
    bool addResource(int resourceId, const BigNumber& value);
    // Subtracts when affordable; otherwise changes nothing and says nothing
    // (and is false).
    bool subResource(int resourceId, const BigNumber& value);
    // Raises the row by percent per cent (hero upgrades on 102 and 103).
    bool addResourcePercentage(int resourceId, const std::string& percent);
    // True when the amount is at least the value; otherwise, with showAlert,
    // announces the refusal on purchaseRefused.
    bool checkResourceAvailable(int resourceId, const BigNumber& value, bool showAlert);
    // The prestige reset: every row but 101 back to its default (105 keeps
    // itself); false when a row could not be written.
    bool resetResources();

    // Forgets which damaged or missing rows were said (a new process says them again).
    void forgetReports() { reported_.clear(); }

    void setDpsValue(bool refreshIdle);
    void setTapDamageValue();
    BigNumber getDpsValue() const { return dps; }
    BigNumber getTapDamageValue() const { return tapDamage; }

    // A row of the wallet was written: its id and the stored amount now.
    engine::Signal<int, const BigNumber&> resourceSaved;
    // addResource or subResource ran on that id: the stored amount now.
    engine::Signal<int, const BigNumber&> resourceChanged;
    // The DPS was recomputed for a change the battle shows (the idle animation).
    engine::Signal<const BigNumber&> dpsChanged;
    // A purchase the player cannot afford: the id and the price asked.
    engine::Signal<int, const BigNumber&> purchaseRefused;

    std::vector<std::unique_ptr<DBResourceInfo>> rows;
    BigNumber dps;
    BigNumber tapDamage;

private:
    DBResourceInfo* loadedRow(int resourceId);
    bool store(DBResourceInfo& row, const BigNumber& amount);
    void payOwed();
    // Puts back a wallet row the table lacks, from the shipped catalogue's row.
    void rebuildMissingRows();
    // A damaged amount is read as the nearest sound value, written back so
    // when mend is set, and said once.
    void readSoundly(DBResourceInfo& row, bool mend = true);
    std::set<std::string> reported_;
    std::vector<std::unique_ptr<DBResourceInfo>> looseRows_;
    std::vector<std::pair<int, BigNumber>> owed_;
    bool loaded_ = false;
};
