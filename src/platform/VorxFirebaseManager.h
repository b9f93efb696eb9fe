#pragma once
// The native side's receiver of the host's analytics, remote-configuration,
// ads and messaging traffic. Its methods run on the main thread only: the host
// entry points hand every callback over through the engine's queue first.
//
// Messages are texts of pairs "key=value" joined by "&". An in-app message
// with the pair type=rewardgems grants its "rewardamount" (1 to 9999) in bucks;
// a push message is only recorded (pending amount and kind), never granted.
// A message that comes with an id (the desktop host's inbox) is granted at
// most once for good: the id is written in the same transaction as the bucks.
#include <string>
#include <vector>

// The second piece of the first pair whose first piece is key; "" without one.
std::string getValueFromKey(const std::string& key, const std::vector<std::string>* pairs,
                            const std::string& separator);

class VorxFirebaseManager {
public:
    static VorxFirebaseManager* sharedManager();
    // Forgets the manager (a new process would start without one).
    static void destroyInstance();
    bool init();

    // Routes one analytics event to the service(s) chosen by the remote
    // value "AnalyticsService": 0 or unset both, 1 Firebase, 2 Google, else none.
    void sendAnalyticsEvent(const std::string& a, const std::string& b, const std::string& c, int n);
    std::string getRemoteConfigValue(const std::string& key);

    // Host callbacks, already on the main thread.
    void onRemoteFetchCompleted(bool success);
    void onFireAdmobRewardedVideoAdLoaded(const std::string& info);
    void onFireAdmobRewardedVideoAdFailedToLoad(const std::string& info);
    void onFireAdmobRewardedVideoAdClosed(const std::string& info);
    void onFireAdMobRewarded(const std::string& type, const std::string& info, double amount);
    void onFirebaseInAppMessagingParamsReceived(const std::string& params);
    void onFirebaseMessagingParamsReceived(const std::string& params);
    void onFirebaseMessagingRewardCollected();
    // A message the host keeps until it is handled (the desktop inbox): it is
    // parsed as its kind says, then the host is told it may drop it.
    void onHostMessage(const std::string& messageId, const std::string& params, bool push);

    // What became of an in-app message.
    enum class Grant { None, Granted, AlreadyGranted, Failed };
    // The bucks an in-app message grants: 1 to 9999, or 0 for none.
    static int inAppGiftAmount(const std::string& params);
    // Why the game would do nothing with a message of that kind ("" when it
    // acts on it), by the rules it applies when the message arrives, so that a
    // sender can refuse what would be dropped.
    static std::string messageProblem(const std::string& params, bool push);
    // Grants the bucks of an in-app message; with an id, at most once ever.
    Grant receiveInAppMessage(const std::string& params, const std::string& messageId);
    // Records the reward of a push message.
    void receivePushMessage(const std::string& params);

    std::vector<int> adSearchOrder;
    // The push reward, only recorded.
    int pendingRewardAmount = 25;
    int pendingRewardKind = 1;  // 1 gems, 2 dragons
    bool rewardPending = false;
    bool rewardCollected = false;

private:
    VorxFirebaseManager() = default;
};
