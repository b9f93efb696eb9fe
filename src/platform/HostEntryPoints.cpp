// The native entry points of the host. They run on a host thread: each copies
// its arguments into the work it queues, and the work reaches game state on
// the main thread only.
#include <functional>
#include <string>

#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "platform/HostCallbacks.h"
#include "platform/VorxFirebaseManager.h"

namespace {

// Queues the work for the main thread. The manager is looked up inside the queued function, not
// here, so the host thread neither creates nor touches it.
void onMainThread(std::function<void(VorxFirebaseManager&)> work) {
    engine::Director::getInstance()->getScheduler()->runOnMainThread(
        [work = std::move(work)] { work(*VorxFirebaseManager::sharedManager()); });
}

// Holds no state of its own, so calls from several threads share nothing in this object. The
// lambdas capture by value because the string references are only good until the call returns,
// while the work runs later.
class NativeEntryPoints final : public HostCallbacks {
public:
    void onRemoteFetchComplete(bool success) override {
        // A failed fetch is passed on as well; the manager gets the flag and decides.
        onMainThread([success](VorxFirebaseManager& m) { m.onRemoteFetchCompleted(success); });
    }
    void onFireAdmobRewardedVideoAdLoaded(const std::string& info) override {
        onMainThread([info](VorxFirebaseManager& m) { m.onFireAdmobRewardedVideoAdLoaded(info); });
    }
    void onFireAdmobRewardedVideoAdFailedToLoad(const std::string& info) override {
        onMainThread([info](VorxFirebaseManager& m) { m.onFireAdmobRewardedVideoAdFailedToLoad(info); });
    }
    void onFireAdmobRewardedVideoAdClosed(const std::string& info) override {
        onMainThread([info](VorxFirebaseManager& m) { m.onFireAdmobRewardedVideoAdClosed(info); });
    }
    void onFireAdMobRewarded(const std::string& type, const std::string& info, double amount) override {
        onMainThread([type, info, amount](VorxFirebaseManager& m) { m.onFireAdMobRewarded(type, info, amount); });
    }
    // Started, completed, left-application and opened change nothing in the game.
    void onFireAdmobRewardedVideoStarted(const std::string&) override {}
    // The base declares these as pure virtual, so the empty bodies are needed for the class to be
    // instantiated. They queue nothing.
    void onFireAdmobRewardedVideoCompleted(const std::string&) override {}
    void onFireAdmobRewardedVideoAdLeftApplication(const std::string&) override {}
    void onFireAdmobRewardedVideoAdOpened() override {}
    void onFirebaseInAppMessagingParamsReceived(const std::string& params) override {
        onMainThread([params](VorxFirebaseManager& m) { m.onFirebaseInAppMessagingParamsReceived(params); });
    }
    void onFirebaseMessagingParamsReceived(const std::string& params) override {
        onMainThread([params](VorxFirebaseManager& m) { m.onFirebaseMessagingParamsReceived(params); });
    }
    // Replaces the base version, which drops the id and picks one of the two calls above. Here the
    // id, the text and the push flag travel together in one piece of work.
    void onHostMessage(const std::string& messageId, const std::string& params, bool push) override {
        onMainThread([messageId, params, push](VorxFirebaseManager& m) { m.onHostMessage(messageId, params, push); });
    }
};

}  // namespace

HostCallbacks& nativeEntryPoints() {
    // Built on the first call, which the language makes thread-safe, and the same object from then
    // on, so hosts may keep its address.
    static NativeEntryPoints entryPoints;
    return entryPoints;
}
