/*
 * Plays a phone's ad network, remote configuration, analytics and messaging out of files in a data
 * directory. Requests that need an answer post a task with a due time, and runDue() takes the due
 * tasks one by one, driven by the host thread or, without one, by pump(). State sits behind
 * mutex_, which is released before a task or inbox scan runs so that callbacks can call the host
 * again. A video passes from adReady_ to showing_ and ends in finishVideo(). Inbox messages stay
 * on disk until messageHandled() removes them.
 */
#include "platform/DesktopHost.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/FileUtils.h"

namespace {

constexpr int kMaxDelayMs = 600000;  // ten minutes: longer would look like a hang
// The host file and the remote values are a few lines; past this they are not read.
constexpr std::size_t kMaxSettingsFileBytes = 1 << 20;

// Up to limit + 1 bytes of a file (more than limit: too large for its use).
// False when there is none; anything but a regular file (a named pipe would
// block the host for good) is reported and left unread.
bool readWhole(const std::string& file, std::string& text, std::size_t limit) {
    const engine::FileRead read = engine::readRegularFile(file, text, limit + 1);
    if (read.status == engine::ReadStatus::NotRegularFile) {
        static std::mutex mutex;
        static std::set<std::string> reported;  // once a run, not at every fetch or scan
        // The constructor's thread and the host thread can both get here, so the set of reported
        // names has a lock of its own.
        std::lock_guard<std::mutex> lock(mutex);
        if (reported.insert(file).second)
            std::fprintf(stderr, "tapbattle: %s %s; left unread\n", file.c_str(), read.problem().c_str());
    }
    // TooLarge also gives true, so a caller has to compare text.size() with its limit before it
    // uses the text.
    return read.ok() || read.status == engine::ReadStatus::TooLarge;
}

// A number of the host file, kept inside its range; false when the value is
// not a number at all.
bool readNumber(const nlohmann::json& value, double low, double high, double& out) {
    if (!value.is_number()) return false;
    const double v = value.get<double>();
    // Comparisons with NaN are false, so the clamp below could not bring it into range. Other
    // numbers are moved to the nearest bound: a fill rate of 1.7 becomes 1.
    if (std::isnan(v)) return false;
    out = std::clamp(v, low, high);
    return true;
}

// Inbox file names: an id of letters, digits, "-" and "_", then the kind.
bool messageFileName(const std::string& name, std::string& id, bool& push) {
    // The last dot splits the name, so "a.b.push" gives the id "a.b", which the character check
    // refuses. An id has 1 to 64 characters. Half-written ".tmp" files are refused by their kind.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot > 64) return false;
    const std::string kind = name.substr(dot + 1);
    if (kind != "inapp" && kind != "push") return false;
    for (size_t i = 0; i < dot; ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    }
    id = name.substr(0, dot);
    push = kind == "push";
    return true;
}

// Flushes the directory itself: syncing a file saves its contents, but a new or renamed entry is
// only sure to survive a power cut once its directory is synced too.
bool syncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

// ---------------------------------------------------------------- options

AdUnitBehaviour DesktopHostOptions::behaviourOf(const std::string& unitId) const {
    // A unit's own entry replaces both general values together; readHostFile() has already filled
    // in what the entry left out.
    auto it = units.find(unitId);
    if (it != units.end()) return it->second;
    return {fillRate, loadDelayMs};
}

void DesktopHostOptions::readHostFile(std::string& error) {
    std::string text;
    const std::string file = engine::withTrailingSlash(dataDir) + DesktopHost::HostFile;
    if (!readWhole(file, text, kMaxSettingsFileBytes)) return;
    if (text.size() > kMaxSettingsFileBytes) {
        error = file + " is larger than 1 MiB, so it is not read; the ad network keeps its defaults";
        return;
    }
    // With exceptions turned off, malformed text gives a discarded value, which is not an object,
    // so the one test below covers bad syntax and wrong types alike.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        error = file + " is not a JSON object; the ad network keeps its defaults";
        return;
    }
    std::vector<std::string> bad;
    double v = 0;
    // A missing key leaves the current value alone and a value that is no number is listed in bad.
    // A number out of range is clamped without a report: a delay_ms of 900000 is applied as
    // 600000.
    auto number = [&](const nlohmann::json& object, const char* key, double low, double high, auto&& apply,
                      const std::string& where) {
        if (!object.contains(key)) return;
        if (readNumber(object[key], low, high, v)) apply(v);
        else bad.push_back(where + key);
    };
    number(
        json, "fill_rate", 0, 1, [&](double x) { fillRate = x; }, "");
    number(
        json, "delay_ms", 0, kMaxDelayMs, [&](double x) { loadDelayMs = int(x); }, "");
    number(
        json, "video_ms", 0, kMaxDelayMs, [&](double x) { videoLengthMs = int(x); }, "");
    number(
        json, "fetch_delay_ms", 0, kMaxDelayMs, [&](double x) { fetchDelayMs = int(x); }, "");
    // The upper bound is the largest 32-bit unsigned value, so the cast cannot overflow.
    number(
        json, "seed", 0, 4294967295.0, [&](double x) { seed = std::uint32_t(x); }, "");
    // The units come after the general values because each entry starts from them.
    if (json.contains("units")) {
        if (!json["units"].is_object()) bad.push_back("units");
        else
            for (const auto& [unit, entry] : json["units"].items()) {
                if (!entry.is_object()) {
                    bad.push_back("units." + unit);
                    continue;
                }
                // With a general fill_rate of 0.5, an entry that holds only a delay_ms of 100 ends
                // up as 0.5 and 100.
                AdUnitBehaviour behaviour{fillRate, loadDelayMs};
                number(
                    entry, "fill_rate", 0, 1, [&](double x) { behaviour.fillRate = x; }, "units." + unit + ".");
                number(
                    entry, "delay_ms", 0, kMaxDelayMs, [&](double x) { behaviour.loadDelayMs = int(x); },
                    "units." + unit + ".");
                units[unit] = behaviour;
            }
    }
    if (!bad.empty()) {
        error = file + ": not a usable value, left out:";
        for (const auto& key : bad) error += " " + key;
    }
}

// ---------------------------------------------------------------- the host thread

DesktopHost::DesktopHost(DesktopHostOptions options, HostCallbacks* callbacks)
    : options_(std::move(options)),
      callbacks_(callbacks),
      random_(options_.seed ? options_.seed : std::random_device{}()) {
    // The values kept from the last successful fetch are loaded before the thread starts, so
    // getRemoteConfigValue() can answer from them while the first fetch is still pending.
    std::string text;
    std::map<std::string, std::string> fetched;
    if (readWhole(path(FetchedConfigFile), text, kMaxSettingsFileBytes) && parseRemoteValues(text, fetched)) {
        std::lock_guard<std::mutex> lock(mutex_);
        remoteValues_ = std::move(fetched);
    }
    if (!options_.threadless) thread_ = std::thread([this] { run(); });
}

DesktopHost::~DesktopHost() {
    {
        // Set under the lock, so the host thread cannot check the flag, miss the change and then
        // go to sleep. The join waits for a task that is running; tasks still queued are dropped.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::string DesktopHost::path(const std::string& file) const {
    return engine::withTrailingSlash(options_.dataDir) + file;
}

// Both clocks count milliseconds from zero at the host's creation, so due times in tasks_ and
// nextPollMs_ compare directly with either.
double DesktopHost::nowMs() const {
    if (options_.virtualTime) return virtualNowMs_;
    return std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
}

// On virtual time only advance() requests a scan. On the real clock the poll time decides, and as
// it starts at 0 the first scan is due at once.
bool DesktopHost::scanDue() const {
    if (!options_.watchInbox) return false;
    return options_.virtualTime ? scanRequested_ : nextPollMs_ <= nowMs();
}

// busy_ covers the stretch where runDue() has released the lock: the task has left the map by
// then, but its callbacks may not have returned.
bool DesktopHost::settled() const {
    const bool taskDue = !tasks_.empty() && tasks_.begin()->first <= nowMs();
    return !busy_ && !taskDue && !scanDue();
}

void DesktopHost::post(double delayMs, std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A negative delay counts as none. Tasks with the same due time keep the order they were
        // posted in, which a multimap guarantees for equal keys.
        tasks_.emplace(nowMs() + std::max(0.0, delayMs), std::move(task));
    }
    // The new task may be due before the time the host thread is sleeping until, so it has to work
    // out its wait again.
    wake_.notify_all();
}

// Expects the lock held and returns with it held. Due tasks go before a due inbox scan, and a
// single call does one of them at most.
bool DesktopHost::runDue(std::unique_lock<std::mutex>& lock) {
    const double now = nowMs();
    if (!tasks_.empty() && tasks_.begin()->first <= now) {
        // The task is moved out and erased while the lock is still held, since the map may change
        // as soon as it is released.
        auto task = std::move(tasks_.begin()->second);
        tasks_.erase(tasks_.begin());
        busy_ = true;
        lock.unlock();  // callbacks run without the lock: they may call back into the host
        task();
        lock.lock();
        busy_ = false;
        return true;
    }
    if (scanDue()) {
        // The next poll is set before the scan and at least 1 ms ahead, so a poll interval of 0
        // does not make a scan due again at the same instant.
        nextPollMs_ = now + std::max(1, options_.inboxPollMs);
        // Cleared before the lock is released, so a request made during the scan is kept and leads
        // to another one.
        scanRequested_ = false;
        busy_ = true;
        lock.unlock();
        scanInbox();
        lock.lock();
        busy_ = false;
        return true;
    }
    return false;
}

void DesktopHost::pump() {
    // With a host thread this does nothing, which keeps the tasks on that one thread.
    if (!options_.threadless) return;
    std::unique_lock<std::mutex> lock(mutex_);
    // A task posted by a task with no delay is due now too: run until none is.
    while (!stopping_ && runDue(lock)) {}
}

void DesktopHost::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        if (runDue(lock)) continue;
        // Reached only when nothing is due, so this is the moment to wake advance() and waitIdle()
        // to test their conditions again.
        idle_.notify_all();
        // Virtual time moves only in advance(), so there is no deadline to sleep until, just a
        // notification to wait for.
        if (options_.virtualTime) {
            wake_.wait(lock);
            continue;
        }
        // Here -1 stands for no deadline. With a task due at 1500 and the next poll at 500, the
        // thread wakes at 500; with neither it sleeps until notified.
        double next = tasks_.empty() ? -1 : tasks_.begin()->first;
        if (options_.watchInbox && (next < 0 || nextPollMs_ < next)) next = nextPollMs_;
        if (next < 0) wake_.wait(lock);
        else
            wake_.wait_until(lock, started_ + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double, std::milli>(next)));
    }
    // Releases callers still waiting for idleness when the host stops; their conditions accept
    // stopping_ as well.
    idle_.notify_all();
}

void DesktopHost::advance(double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The real clock moves by itself, so the seconds are ignored and the call only gives a
    // threadless host its turn.
    if (!options_.virtualTime) {
        lock.unlock();
        pump();
        return;
    }
    // Negative seconds add nothing, so the clock never runs backwards; 0.016 seconds adds 16 ms.
    virtualNowMs_ += std::max(0.0, seconds) * 1000.0;
    if (options_.watchInbox && nextPollMs_ <= virtualNowMs_) {
        // A look at the folder's time from here is far cheaper than waking the
        // host thread for a scan; a message renamed into it changes that time.
        nextPollMs_ = virtualNowMs_ + std::max(1, options_.inboxPollMs);
        struct stat info {};
        const bool exists = ::stat(inboxPath_.c_str(), &info) == 0;
        const std::pair<long long, long long> changed{info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
        // A scan is requested when the folder is first seen, when it reappears after being absent,
        // or when its modification time differs from the last look.
        if (exists && (!inboxSeen_ || changed != inboxChanged_)) scanRequested_ = true;
        inboxSeen_ = exists;
        inboxChanged_ = changed;
    }
    if (settled()) return;  // most frames: nothing fell due, no need to wake the host thread
    if (options_.threadless) {
        lock.unlock();
        pump();
        return;
    }
    // The caller blocks until the due answers have been sent, so their callbacks have returned
    // before the frame goes on. The condition is tested under the lock, so an early or spurious
    // wake-up does no harm.
    wake_.notify_all();
    idle_.wait(lock, [this] { return stopping_ || settled(); });
}

void DesktopHost::waitIdle() {
    if (options_.threadless) return pump();
    std::unique_lock<std::mutex> lock(mutex_);
    if (options_.virtualTime) {
        wake_.notify_all();
        idle_.wait(lock, [this] { return stopping_ || settled(); });
        return;
    }
    // On the real clock this also waits for tasks that are not due yet: a load with a delay of
    // 1500 ms holds the caller until its answer is out. Inbox polls recur without end, so they are
    // left out of the condition.
    idle_.wait(lock, [this] { return stopping_ || (tasks_.empty() && !busy_); });
}

// ---------------------------------------------------------------- analytics and remote values

void DesktopHost::initFireAnalytics() {}
void DesktopHost::initGoogleAnalytics() {}

// An object {"a":"x","b":3,"c":true} gives the texts x, 3 and true. Values are added to the map
// passed in, and a key already there is overwritten.
bool DesktopHost::parseRemoteValues(const std::string& text, std::map<std::string, std::string>& values) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return false;
    for (const auto& [key, value] : json.items())
        values[key] = value.is_string() ? value.get<std::string>()
                                        : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return true;
}

void DesktopHost::initRemoteConfig() {
    // The file is read when the delay has passed, not when the fetch is requested, so an edit made
    // in between is still picked up.
    post(options_.fetchDelayMs, [this] {
        std::map<std::string, std::string> values;
        bool ok = false;
        std::string text;
        // A missing file counts as a fetch that did not answer: nothing is printed and the
        // callback gets false.
        if (readWhole(path(RemoteConfigFile), text, kMaxSettingsFileBytes)) {
            if (text.size() > kMaxSettingsFileBytes) {
                std::fprintf(stderr,
                             "tapbattle: %s is larger than 1 MiB, so it is not read; the last fetched remote values "
                             "stay\n",
                             path(RemoteConfigFile).c_str());
            } else if (!(ok = parseRemoteValues(text, values))) {
                std::fprintf(stderr, "tapbattle: %s is not a JSON object; the last fetched remote values stay\n",
                             path(RemoteConfigFile).c_str());
            }
        }
        // A fetch that answered replaces the values and is kept for the next
        // start; one that did not leaves the last fetched values in use.
        if (ok) {
            const std::string kept = nlohmann::json(values).dump();
            if (!engine::writeFileAtomic(path(FetchedConfigFile), kept.data(), kept.size()))
                std::fprintf(stderr, "tapbattle: cannot write %s; the next start waits for the fetch\n",
                             path(FetchedConfigFile).c_str());
            // The lock covers only the exchange of the maps, after the file has been written, and
            // ends with this block. The callback below can therefore read the new values through
            // getRemoteConfigValue() without a deadlock.
            std::lock_guard<std::mutex> lock(mutex_);
            remoteValues_ = std::move(values);
        }
        callbacks_->onRemoteFetchComplete(ok);
    });
}

std::string DesktopHost::getRemoteConfigValue(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = remoteValues_.find(key);
    // An unknown key and a key with an empty value give the same answer.
    return it == remoteValues_.end() ? "" : it->second;
}

void DesktopHost::appendAnalytics(const char* service, const std::string& a, const std::string& b, const std::string& c,
                                  int n) {
    // The time is the wall clock in seconds, even when the host runs on virtual time.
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
    // A sink gets the line without its closing newline and no file is touched.
    if (options_.analyticsSink) return options_.analyticsSink(text.substr(0, text.size() - 1));
    // A separate mutex, so a slow disk does not hold up callers that need the host's state.
    std::lock_guard<std::mutex> lock(fileMutex_);
    // Never blocks: a named pipe without a reader in the file's place is skipped.
    int fd = ::open(path(AnalyticsFile).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
    // Analytics are best effort: when the file cannot be opened the line is dropped and the game
    // is not told.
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

// ---------------------------------------------------------------- rewarded videos

void DesktopHost::initAdmob() {}

void DesktopHost::loadRewardedVideoAd(const std::string& adUnitId) {
    AdUnitBehaviour behaviour;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The behaviour is fixed at the request, so a later setFillRate() does not alter a load
        // already on its way. The lock ends before post(), which takes the same mutex.
        behaviour = options_.behaviourOf(adUnitId);
    }
    post(behaviour.loadDelayMs, [this, unit = adUnitId, fill = behaviour.fillRate] {
        bool filled;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Every load draws, so one unit's answer does not depend on another's rate.
            const double draw = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
            // The draw lies from 0 up to but not including 1, so a rate of 0 fills nothing and a
            // rate of 1 fills each usable unit. The id "0" is what Config returns for a code
            // without an ad unit, and it is never filled.
            filled = !unit.empty() && unit != "0" && draw < fill;
            // One flag serves all units: a second load adds no second video, and a failed load
            // does not take back one that is ready.
            if (filled) adReady_ = true;
        }
        if (filled) callbacks_->onFireAdmobRewardedVideoAdLoaded(unit);
        else callbacks_->onFireAdmobRewardedVideoAdFailedToLoad(unit);
    });
}

bool DesktopHost::isAdsAvailable() {
    std::lock_guard<std::mutex> lock(mutex_);
    // While a video is showing the answer is false, even if the next one has already loaded.
    return adReady_ && !showing_;
}

bool DesktopHost::isShowingVideo() {
    std::lock_guard<std::mutex> lock(mutex_);
    return showing_;
}

void DesktopHost::setFillRate(double rate) {
    if (std::isnan(rate)) return;
    std::lock_guard<std::mutex> lock(mutex_);
    options_.fillRate = std::clamp(rate, 0.0, 1.0);
    // Units with their own entry are overwritten too, but keep their delays.
    for (auto& [unit, behaviour] : options_.units) behaviour.fillRate = options_.fillRate;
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
        // Copied under the lock and called after it is released, because the presenter is the
        // game's code and may call the host.
        presenter = presenter_;
    }
    // Posted before the presenter is called, so even a close that comes straight away is queued
    // behind the opened and started events.
    post(0, [this] {
        callbacks_->onFireAdmobRewardedVideoAdOpened();
        callbacks_->onFireAdmobRewardedVideoStarted("");
    });
    if (presenter)
        presenter(videoLengthSeconds(), [this, alive = std::weak_ptr<int>(alive_)] {
            // The weak pointer is tested before this is used, as an overlay may still hold the
            // function when the host has been destroyed.
            if (!alive.expired()) closeVideo();
        });
    else post(options_.videoLengthMs, [this] { finishVideo(); });
}

void DesktopHost::closeVideo() {
    // Ending the video goes through the queue, so the closing callbacks come from the same place
    // as the other answers, whichever thread the close came from.
    post(0, [this] { finishVideo(); });
}

void DesktopHost::finishVideo() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!showing_) return;  // a second close of the same video
        // Cleared before the callbacks run, so a listener that reacts to the close already sees
        // the host free for the next video.
        showing_ = false;
    }
    // The order matters to listeners: completion, then the reward, and the close last.
    callbacks_->onFireAdmobRewardedVideoCompleted("");
    callbacks_->onFireAdMobRewarded("coins", "", 1.0);
    callbacks_->onFireAdmobRewardedVideoAdClosed("");
}

// ---------------------------------------------------------------- messages

void DesktopHost::injectInAppMessage(const std::string& params) {
    post(0, [this, params] { callbacks_->onFirebaseInAppMessagingParamsReceived(params); });
}

void DesktopHost::injectPushMessage(const std::string& params) {
    post(0, [this, params] { callbacks_->onFirebaseMessagingParamsReceived(params); });
}

void DesktopHost::scanInbox() {
    const std::string folder = path(InboxFolder) + "/";
    DIR* dir = ::opendir(folder.c_str());
    // A missing folder just means that nobody has left a message yet.
    if (dir == nullptr) return;
    std::vector<std::pair<std::string, bool>> found;
    while (dirent* entry = ::readdir(dir)) {
        std::string id;
        bool push = false;
        // The id is needed here only for the check; the full name is kept because it is what gets
        // sorted and opened.
        if (messageFileName(entry->d_name, id, push)) found.emplace_back(entry->d_name, push);
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end());  // ids begin with their time: oldest first
    for (const auto& [name, push] : found) {
        const std::string id = name.substr(0, name.rfind('.'));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Marked before reading, so the scans that follow pass over a file that is still
            // waiting for messageHandled(). The set lives in memory only, so after a restart an
            // unhandled message is delivered again.
            if (!delivered_.insert(id).second) continue;  // handed over already, not yet handled
        }
        std::string text;
        if (!readWhole(folder + name, text, MaxMessageBytes)) continue;
        if (text.size() > MaxMessageBytes) {
            std::fprintf(stderr, "tapbattle: message %s is larger than %zu bytes; dropped\n", id.c_str(),
                         MaxMessageBytes);
            ::unlink((folder + name).c_str());
            continue;
        }
        // A message written with an editor or echo ends with a line end that
        // is no part of it (it would spoil the last value).
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        // The file is left in place here. If the game stops before it has handled the message, the
        // next start finds it again.
        callbacks_->onHostMessage(id, text, push);
    }
}

void DesktopHost::messageHandled(const std::string& messageId) {
    std::string id;
    bool push = false;
    // The id becomes part of a path, so it goes through the same check as the file names, with a
    // kind added to make it complete. Ids such as "../x" or an empty one stop here.
    if (!messageFileName(messageId + ".inapp", id, push)) return;  // not one of the inbox's ids
    // The caller does not say which kind the message was, so both names are tried; removing one
    // that does not exist simply fails.
    const std::string folder = path(InboxFolder) + "/";
    ::unlink((folder + messageId + ".inapp").c_str());
    ::unlink((folder + messageId + ".push").c_str());
}

bool DesktopHost::postToInbox(const std::string& dataDir, const std::string& text, bool push, std::string& id,
                              std::string& error) {
    if (text.size() > MaxMessageBytes) {
        error = "a message holds at most " + std::to_string(MaxMessageBytes) + " bytes";
        return false;
    }
    const std::string folder = engine::withTrailingSlash(dataDir) + InboxFolder;
    // An existing folder is the usual case and no error. Only the last level is created, so the
    // data directory itself must exist.
    if (::mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        error = "cannot make " + folder;
        return false;
    }
    // Time first, so that a sorted listing is the order of sending.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    char name[64];
    // The nanoseconds are padded to 19 digits so that text order equals time order. The process id
    // and a random number keep apart messages sent at the same instant, and the whole stays within
    // the 64 characters an inbox id may have.
    std::snprintf(name, sizeof name, "%019lld-%d-%08x",
                  static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                  int(::getpid()), unsigned(std::random_device{}()));
    id = name;
    // The temporary file lies in the inbox itself, so the rename stays within one file system and
    // is atomic. A scan skips it because ".tmp" is not a message kind.
    const std::string temporary = folder + "/." + id + ".tmp";
    const std::string final = folder + "/" + id + (push ? ".push" : ".inapp");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write in " + folder;
        return false;
    }
    // A short write counts as a failure. The sync comes before the rename, so the final name does
    // not appear before the contents are on disk.
    bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    // The close stands first in the expression, so the descriptor is closed even when the write
    // has failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.c_str(), final.c_str()) != 0) {
        ::unlink(temporary.c_str());
        error = "cannot write in " + folder;
        return false;
    }
    // The result is not checked: the message is already in place, and this step only helps the
    // rename outlast a power cut.
    syncDirectory(folder);
    return true;
}
