/*
 * Passes host callbacks on to the parts that act on them: rewarded-video events to
 * AdMobController, analytics events to the services TagManager names, a completed configuration
 * fetch into adSearchOrder. onHostMessage logs why a message is of no use, handles it as push or
 * in-app, and acknowledges it to the host unless its grant failed. An in-app gift with an id goes
 * through grantOnce, which keeps the id row and the wallet change in one savepoint; without an id
 * the bucks are added directly. Push messages change only the manager's own fields.
 */
#include "platform/VorxFirebaseManager.h"

#include <sqlite3.h>

#include <cstdio>

#include "data/Record.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/Statement.h"
#include "data/TextParse.h"
#include "numbers/ClickerCalculation.h"
#include "platform/AdMobController.h"
#include "platform/PlatformHost.h"
#include "platform/TagManager.h"
#include "platform/VorxFirebase.h"

namespace {

VorxFirebaseManager* s_instance = nullptr;

// Upper bound of both rewardamount and gem. A dragon count is bounded only by the nine digits
// plainCount accepts.
constexpr int kMaxGift = 9999;

// The pairs of a message: the pieces between "&" that hold an "=".
std::vector<std::string> messagePairs(const std::string& params) {
    std::vector<std::string> pairs;
    for (std::string& piece : textParse::split(params, "&"))
        if (piece.find('=') != std::string::npos) pairs.push_back(std::move(piece));
    return pairs;
}

// A plain run of decimal digits (no sign, no spaces) read into value; false
// for anything else, including numbers beyond int.
bool plainCount(const std::string& text, int& value) {
    // Nine digits at most, so the largest value, 999999999, fits a 32-bit int and stoi cannot
    // overflow. On false, value keeps what it held before.
    if (text.size() > 9 || !textParse::isDigits(text)) return false;
    value = std::stoi(text);
    return true;
}

// Each pair must split into at least two pieces, because pieces[1] is read without a size check;
// messagePairs drops pieces that have no "=". Later duplicates count too: "type=a&type=rewardgems"
// matches here, while getValueFromKey would give "a".
bool hasPair(const std::vector<std::string>& pairs, const std::string& key, const std::string& value) {
    for (const std::string& pair : pairs) {
        const std::vector<std::string> pieces = textParse::split(pair, "=");
        if (pieces[0] == key && pieces[1] == value) return true;
    }
    return false;
}

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The bucks and the message id land in one transaction: a replay of the same
// message finds its id and is refused, and a kill keeps both or neither. A
// savepoint, so that it nests inside a transaction already open.
VorxFirebaseManager::Grant grantOnce(int amount, const std::string& messageId) {
    using Grant = VorxFirebaseManager::Grant;
    sqlite3* db = record::player();
    if (db == nullptr || !exec(db, "SAVEPOINT grant_message")) return Grant::Failed;
    // ROLLBACK TO undoes the changes but leaves the savepoint open; the RELEASE after it closes
    // it. Without that, later writes would stay inside an unfinished transaction.
    auto undo = [&](Grant outcome) {
        exec(db, "ROLLBACK TO grant_message");
        exec(db, "RELEASE grant_message");
        return outcome;
    };
    // Created inside the savepoint, so a failed first grant takes the new table back as well.
    if (!exec(db, "CREATE TABLE IF NOT EXISTS granted_message (message_id TEXT PRIMARY KEY NOT NULL)"))
        return undo(Grant::Failed);
    {
        Statement seen(db, "SELECT 1 FROM granted_message WHERE message_id=?");
        seen.bind(messageId);
        if (seen.step()) return undo(Grant::AlreadyGranted);
        // No row and a read error both make step() return false. Only SQLITE_DONE proves that the
        // id is new; an error must not lead to a grant.
        if (seen.lastResult() != SQLITE_DONE) return undo(Grant::Failed);
    }
    {
        Statement record(db, "INSERT INTO granted_message (message_id) VALUES (?)");
        record.bind(messageId);
        // The id is written before the wallet is touched, so a failure up to here needs no reload
        // of the wallet in memory.
        if (!record.run()) return undo(Grant::Failed);
    }
    Resources* wallet = Resources::sharedManager();
    const bool added = wallet->addResource(resource::kBucks, ClickerCalculation::getNewVector(std::to_string(amount)));
    const bool released = added && exec(db, "RELEASE grant_message");
    if (!released) {
        // Say why: a wallet without its bucks row writes nothing, and SQLite
        // then has no error of its own to give.
        Statement row(db, "SELECT 1 FROM resources WHERE resourceid=?");
        row.bind(resource::kBucks);
        const std::string why = !added && !row.step() ? "the wallet has no bucks row" : sqlite3_errmsg(db);
        std::fprintf(stderr, "database: message %s not granted: %s; it stays for the next start\n", messageId.c_str(),
                     why.c_str());
        // The rollback has to come before the reload, or the wallet would read back rows that
        // still hold the bucks.
        undo(Grant::Failed);
        Resources::sharedManager()->restoreFromDisk();  // the wallet in memory follows the rows back
        return Grant::Failed;
    }
    return Grant::Granted;
}

}  // namespace

// Only the first pair with the key counts, and pieces after the second are dropped: "gem=5&gem=7"
// and "gem=5=6" both give "5". Null pairs or a separator that is not exactly one character gives
// "".
std::string getValueFromKey(const std::string& key, const std::vector<std::string>* pairs,
                            const std::string& separator) {
    if (pairs == nullptr || separator.size() != 1) return "";
    for (const std::string& pair : *pairs) {
        const std::vector<std::string> pieces = textParse::split(pair, separator);
        if (pieces[0] == key) return pieces.size() > 1 ? pieces[1] : "";
    }
    return "";
}

// Creation has no lock, which relies on the main-thread rule of the class.
VorxFirebaseManager* VorxFirebaseManager::sharedManager() {
    if (s_instance == nullptr) {
        s_instance = new VorxFirebaseManager();  // kept until the process ends
        s_instance->init();
    }
    return s_instance;
}

// Pointers taken earlier dangle after this. The next sharedManager() starts over with the default
// search order and the initial pending-reward fields.
void VorxFirebaseManager::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

bool VorxFirebaseManager::init() {
    adSearchOrder = TagManager::getDefaultAdsSearchOrder();
    return true;
}

void VorxFirebaseManager::sendAnalyticsEvent(const std::string& a, const std::string& b, const std::string& c, int n) {
    const int service = TagManager::getAnalyticsService();
    if (service == 0 || service == 1) VorxFirebase::sendAnalyticsEvent(a, b, c, n);
    if (service == 0 || service == 2) VorxFirebase::sendGoogleAnalyticsEvent(a, b, c, n);
}

std::string VorxFirebaseManager::getRemoteConfigValue(const std::string& key) {
    return VorxFirebase::getRemoteConfigValue(key);
}

// The success flag is ignored: whatever order TagManager gives is taken, and an empty one leaves
// the current order in place.
void VorxFirebaseManager::onRemoteFetchCompleted(bool) {
    std::vector<int> order = TagManager::getAdSearchOrder();
    if (!order.empty()) adSearchOrder = std::move(order);
}

void VorxFirebaseManager::onFireAdmobRewardedVideoAdLoaded(const std::string&) {
    AdMobController::sharedManager()->onRewardedVideoLoaded(true);
}

void VorxFirebaseManager::onFireAdmobRewardedVideoAdFailedToLoad(const std::string&) {
    AdMobController::sharedManager()->onRewardedVideoFailedToLoad();
}

void VorxFirebaseManager::onFireAdmobRewardedVideoAdClosed(const std::string&) {
    AdMobController::sharedManager()->onRewardedVideoClosed(true);
}

// The controller takes the amount first and the type second, the reverse of the host's order.
void VorxFirebaseManager::onFireAdMobRewarded(const std::string& type, const std::string&, double amount) {
    AdMobController::sharedManager()->onRewardedVideoFinished(amount, type);
}

// Out-of-range amounts are refused, not clamped: with type=rewardgems, rewardamount=250 gives 250,
// while 10000, 0 or "+5" gives 0.
int VorxFirebaseManager::inAppGiftAmount(const std::string& params) {
    const std::vector<std::string> pairs = messagePairs(params);
    if (!hasPair(pairs, "type", "rewardgems")) return 0;
    int amount = 0;
    if (!plainCount(getValueFromKey("rewardamount", &pairs, "="), amount)) return 0;
    return amount >= 1 && amount <= kMaxGift ? amount : 0;
}

std::string VorxFirebaseManager::messageProblem(const std::string& params, bool push) {
    const std::vector<std::string> pairs = messagePairs(params);
    const std::string range = "a whole number from 1 to " + std::to_string(kMaxGift);
    if (push) {
        int value = 0;
        // One readable reward is enough, so "gem=0&dragon=3" passes. These conditions repeat those
        // in receivePushMessage; change both together, or senders are told something different
        // from what the game does.
        const bool reads = hasPair(pairs, "firebase", "reward") ||
                           (plainCount(getValueFromKey("dragon", &pairs, "="), value) && value > 0) ||
                           (plainCount(getValueFromKey("gem", &pairs, "="), value) && value >= 1 && value <= kMaxGift);
        return reads ? ""
                     : "the game reads nothing in it: a push message carries firebase=reward, gem=N (N " + range +
                           ") or dragon=N";
    }
    if (!hasPair(pairs, "type", "rewardgems"))
        return "it has no type=rewardgems: the only in-app message the game acts on is a gift of bucks";
    if (inAppGiftAmount(params) == 0)
        return "its rewardamount '" + getValueFromKey("rewardamount", &pairs, "=") + "' is not " + range;
    return "";
}

VorxFirebaseManager::Grant VorxFirebaseManager::receiveInAppMessage(const std::string& params,
                                                                    const std::string& messageId) {
    const int amount = inAppGiftAmount(params);
    if (amount == 0) return Grant::None;
    // Only a message with an id is protected against a replay; one without an id grants its bucks
    // each time it arrives.
    if (!messageId.empty()) return grantOnce(amount, messageId);
    Resources::sharedManager()->addResource(resource::kBucks, ClickerCalculation::getNewVector(std::to_string(amount)));
    return Grant::Granted;
}

void VorxFirebaseManager::onFirebaseInAppMessagingParamsReceived(const std::string& params) {
    receiveInAppMessage(params, "");
}

void VorxFirebaseManager::receivePushMessage(const std::string& params) {
    const std::vector<std::string> pairs = messagePairs(params);
    if (hasPair(pairs, "firebase", "reward")) rewardPending = true;
    int value = 0;
    if (plainCount(getValueFromKey("dragon", &pairs, "="), value) && value > 0) {
        pendingRewardAmount = value;
        pendingRewardKind = 2;
    }
    // Read after dragon, so gem wins when both are present: "dragon=3&gem=50" leaves amount 50 and
    // kind 1. A value that is not accepted leaves the earlier amount and kind standing.
    if (plainCount(getValueFromKey("gem", &pairs, "="), value) && value >= 1 && value <= kMaxGift) {
        pendingRewardAmount = value;
        pendingRewardKind = 1;
    }
    // Once a reward was collected, a pending mark set above is cleared again in the same call; the
    // amount and kind stay recorded.
    if (rewardCollected) onFirebaseMessagingRewardCollected();
}

void VorxFirebaseManager::onFirebaseMessagingParamsReceived(const std::string& params) { receivePushMessage(params); }

// This may arrive before the message it belongs to. rewardCollected stays set, so
// receivePushMessage can then clear the pending mark.
void VorxFirebaseManager::onFirebaseMessagingRewardCollected() {
    rewardCollected = true;
    rewardPending = false;
}

void VorxFirebaseManager::onHostMessage(const std::string& messageId, const std::string& params, bool push) {
    Grant outcome = Grant::None;
    // Only logged; the handling below still runs and applies the same rules itself.
    if (const std::string problem = messageProblem(params, push); !problem.empty())
        std::fprintf(stderr, "tapbattle: message %s is left unused: %s\n", messageId.c_str(), problem.c_str());
    if (push) receivePushMessage(params);
    else outcome = receiveInAppMessage(params, messageId);
    // A grant that could not be written stays with the host for the next start.
    if (outcome != Grant::Failed) PlatformHost::current()->messageHandled(messageId);
}
