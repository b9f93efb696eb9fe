#pragma once
// The wallet: every amount the player owns or has earned for good, one row of
// "resources" each, written at every change. It also keeps the current tap
// damage and DPS, computed from the base rows (102, 103), the lifetime prestige
// points (105), the running skills and the owned artifacts, and refuses a
// purchase the player cannot afford with the "Can't Purchase!" alert.
#include <memory>
#include <string>
#include <vector>

#include "data/DBResourceInfo.h"
#include "numbers/BigNumber.h"
#include "panels/AlertViewDelegate.h"

class Resources : public AlertViewDelegate {
public:
    static Resources* sharedManager();
    static Resources* create();
    bool init();

    // Reloads every row, then recomputes DPS and tap damage.
    void loadData();
    // The loaded row with that id; otherwise a fresh row read from the
    // database (kept by the wallet, not among the rows).
    DBResourceInfo* getResourceInfo(int resourceId);
    // 102: current tap damage; 103: current DPS; other ids the stored amount;
    // zero for an id without a row.
    BigNumber amountOfResource(int resourceId);
    // The row's stored amount as it is in the database (102 and 103: the base
    // values), read soundly: a damaged text reads as the default amount.
    BigNumber storedAmount(int resourceId);

    void addResource(int resourceId, const BigNumber& value);
    // Subtracts when affordable; otherwise changes nothing and says nothing.
    void subResource(int resourceId, const BigNumber& value);
    // Raises the row by percent per cent (hero upgrades on 102 and 103).
    void addResourcePercentage(int resourceId, const std::string& percent);
    // True when the amount is at least the value; otherwise, with showAlert,
    // puts up "Can't Purchase!" (BUY opens the store).
    bool checkResourceAvailable(int resourceId, const BigNumber& value, bool showAlert);
    // The prestige reset: every row but 101 back to its default (105 keeps itself).
    void resetResources();

    void setDpsValue(bool refreshIdle);
    void setTapDamageValue();
    BigNumber getDpsValue() const { return dps; }
    BigNumber getTapDamageValue() const { return tapDamage; }

    void alertViewCallBack(int tag, int buttonIndex) override;

    std::vector<std::unique_ptr<DBResourceInfo>> rows;
    BigNumber dps;
    BigNumber tapDamage;

private:
    DBResourceInfo* loadedRow(int resourceId);
    void store(DBResourceInfo& row, const BigNumber& amount);
    std::vector<std::unique_ptr<DBResourceInfo>> looseRows_;
    bool loaded_ = false;
};
