#include "platform/DesktopHost.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

DesktopHost::DesktopHost(DesktopHostOptions options, HostCallbacks* callbacks)
    : options_(std::move(options)),
      callbacks_(callbacks),
      random_(options_.seed ? options_.seed : std::random_device{}()),
      thread_([this] { run(); }) {}

DesktopHost::~DesktopHost() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::string DesktopHost::path(const char* file) const {
    if (options_.dataDir.empty()) return file;
    std::string dir = options_.dataDir;
    if (dir.back() != '/') dir += '/';
    return dir + file;
}

void DesktopHost::post(int delayMs, std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.emplace(Clock::now() + std::chrono::milliseconds(delayMs < 0 ? 0 : delayMs), std::move(task));
    }
    wake_.notify_all();
}

void DesktopHost::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        if (tasks_.empty()) {
            idle_.notify_all();
            wake_.wait(lock);
            continue;
        }
        auto due = tasks_.begin()->first;
        if (Clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        auto task = std::move(tasks_.begin()->second);
        tasks_.erase(tasks_.begin());
        busy_ = true;
        lock.unlock();  // callbacks run without the lock: they may call back into the host
        task();
        lock.lock();
        busy_ = false;
    }
    idle_.notify_all();
}

void DesktopHost::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return stopping_ || (tasks_.empty() && !busy_); });
}

void DesktopHost::initFireAnalytics() {}
void DesktopHost::initGoogleAnalytics() {}

void DesktopHost::initRemoteConfig() {
    post(options_.fetchDelayMs, [this] {
        std::map<std::string, std::string> values;
        bool ok = false;
        std::ifstream in(path(RemoteConfigFile), std::ios::binary);
        if (in) {
            std::stringstream text;
            text << in.rdbuf();
            auto json = nlohmann::json::parse(text.str(), nullptr, false);
            if (json.is_object()) {
                ok = true;
                for (const auto& [key, value] : json.items())
                    values[key] = value.is_string() ? value.get<std::string>() : value.dump();
            } else {
                std::fprintf(stderr, "tapbattle: %s is not a JSON object; remote values stay unset\n",
                             path(RemoteConfigFile).c_str());
            }
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            remoteValues_ = std::move(values);
        }
        callbacks_->onRemoteFetchComplete(ok);
    });
}

std::string DesktopHost::getRemoteConfigValue(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = remoteValues_.find(key);
    return it == remoteValues_.end() ? "" : it->second;
}

void DesktopHost::appendAnalytics(const char* service, const std::string& a, const std::string& b, const std::string& c,
                                  int n) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    nlohmann::json line = {
        {"time", std::chrono::duration_cast<std::chrono::seconds>(now).count()},
        {"service", service},
        {"event", a},
        {"p1", b},
        {"p2", c},
        {"value", n},
    };
    // One write of one whole line, appended: a kill leaves the line in or out.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::lock_guard<std::mutex> lock(fileMutex_);
    int fd = ::open(path(AnalyticsFile).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    ssize_t written = ::write(fd, text.data(), text.size());
    (void)written;
    ::close(fd);
}

void DesktopHost::logAnalyticEvent(const std::string& a, const std::string& b, const std::string& c, int n) {
    appendAnalytics("firebase", a, b, c, n);
}

void DesktopHost::sendGoogleAnalyticsEvent(const std::string& a, const std::string& b, const std::string& c, int n) {
    appendAnalytics("google", a, b, c, n);
}

void DesktopHost::initAdmob() {}

void DesktopHost::loadRewardedVideoAd(const std::string& adUnitId) {
    post(options_.loadDelayMs, [this, unit = adUnitId] {
        bool filled;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            filled = !unit.empty() && unit != "0" &&
                     std::uniform_real_distribution<double>(0.0, 1.0)(random_) < options_.fillRate;
            if (filled) adReady_ = true;
        }
        if (filled) callbacks_->onFireAdmobRewardedVideoAdLoaded(unit);
        else callbacks_->onFireAdmobRewardedVideoAdFailedToLoad(unit);
    });
}

bool DesktopHost::isAdsAvailable() {
    std::lock_guard<std::mutex> lock(mutex_);
    return adReady_ && !showing_;
}

void DesktopHost::setVideoPresenter(VideoPresenter presenter) {
    std::lock_guard<std::mutex> lock(mutex_);
    presenter_ = std::move(presenter);
}

void DesktopHost::showRewardedAd() {
    VideoPresenter presenter;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!adReady_ || showing_) return;  // nothing loaded: the network shows nothing
        adReady_ = false;                   // a video is shown once
        showing_ = true;
        presenter = presenter_;
    }
    post(0, [this] {
        callbacks_->onFireAdmobRewardedVideoAdOpened();
        callbacks_->onFireAdmobRewardedVideoStarted("");
    });
    if (presenter) presenter([this] { post(0, [this] { finishVideo(); }); });
    else post(options_.videoLengthMs, [this] { finishVideo(); });
}

void DesktopHost::finishVideo() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!showing_) return;  // a second close of the same video
        showing_ = false;
    }
    callbacks_->onFireAdmobRewardedVideoCompleted("");
    callbacks_->onFireAdMobRewarded("coins", "", 1.0);
    callbacks_->onFireAdmobRewardedVideoAdClosed("");
}

void DesktopHost::injectInAppMessage(const std::string& params) {
    post(0, [this, params] { callbacks_->onFirebaseInAppMessagingParamsReceived(params); });
}

void DesktopHost::injectPushMessage(const std::string& params) {
    post(0, [this, params] { callbacks_->onFirebaseMessagingParamsReceived(params); });
}
