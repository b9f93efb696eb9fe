/*
 * Keeps a log of the game's calls as text and answers from values the test has set. The log, the
 * remote values and the ads flag share one mutex, so the test and the game may use them from
 * different threads.
 */
#include "platform/FakeHost.h"

#include <thread>

std::string FakeHost::getRemoteConfigValue(const std::string& key) {
    // Recorded before the lock is taken: record() locks the same mutex, which is not recursive, so
    // calling it with the lock held would deadlock.
    record("getRemoteConfigValue(" + key + ")");
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = remoteValues_.find(key);
    return it == remoteValues_.end() ? "" : it->second;
}

void FakeHost::logAnalyticEvent(const std::string& a, const std::string& b, const std::string& c, int n) {
    record("logAnalyticEvent(" + a + "," + b + "," + c + "," + std::to_string(n) + ")");
}

void FakeHost::sendGoogleAnalyticsEvent(const std::string& a, const std::string& b, const std::string& c, int n) {
    record("sendGoogleAnalyticsEvent(" + a + "," + b + "," + c + "," + std::to_string(n) + ")");
}

void FakeHost::loadRewardedVideoAd(const std::string& adUnitId) { record("loadRewardedVideoAd(" + adUnitId + ")"); }

bool FakeHost::isAdsAvailable() {
    record("isAdsAvailable");
    std::lock_guard<std::mutex> lock(mutex_);
    return adsAvailable_;
}

std::vector<std::string> FakeHost::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

int FakeHost::count(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const auto& call : calls_)
        if (call.compare(0, call.find('('), name) == 0) ++n;
    return n;
}

void FakeHost::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

void FakeHost::setRemoteConfigValue(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    remoteValues_[key] = value;
}

void FakeHost::setAdsAvailable(bool available) {
    std::lock_guard<std::mutex> lock(mutex_);
    adsAvailable_ = available;
}

void FakeHost::fireOnHostThread(const std::function<void(HostCallbacks&)>& fire) {
    std::thread host([this, &fire] { fire(*callbacks_); });
    // The wait also keeps the captured reference to fire valid for as long as the thread runs.
    host.join();
}

void FakeHost::record(std::string call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
}
