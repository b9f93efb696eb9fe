// The host bridge: the desktop host's simulated ad network, remote values,
// analytics file and messages; the native entry points' hand-over to the
// main thread; the analytics routing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "platform/DesktopHost.h"
#include "platform/FakeHost.h"
#include "platform/HostCallbacks.h"
#include "platform/PlatformHost.h"
#include "platform/SimHost.h"
#include "platform/VorxFirebaseManager.h"

namespace {

// Records what a host sends and on which thread.
class Recorder final : public HostCallbacks {
public:
    // One callback as it arrived: a short label for the method, the one text worth checking, and
    // the thread it ran on, so tests can tell the host's own thread from theirs.
    struct Call {
        std::string name, text;
        std::thread::id thread;
    };
    // Hands out a copy made under the lock, so a test can walk through the list while the host
    // thread is still adding to it.
    std::vector<Call> calls() {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    std::vector<std::string> names() {
        // Takes the lock only inside calls(). Holding mutex_ here as well would deadlock, because
        // std::mutex cannot be locked twice by one thread.
        std::vector<std::string> out;
        for (const auto& c : calls()) out.push_back(c.name);
        return out;
    }

    void onRemoteFetchComplete(bool ok) override { add("fetched", ok ? "true" : "false"); }
    void onFireAdmobRewardedVideoAdLoaded(const std::string& s) override { add("loaded", s); }
    void onFireAdmobRewardedVideoAdFailedToLoad(const std::string& s) override { add("failed", s); }
    void onFireAdmobRewardedVideoAdClosed(const std::string& s) override { add("closed", s); }
    // Only the first text is kept; the second text and the amount are dropped, so no test here can
    // check them.
    void onFireAdMobRewarded(const std::string& t, const std::string&, double) override { add("rewarded", t); }
    void onFireAdmobRewardedVideoStarted(const std::string& s) override { add("started", s); }
    void onFireAdmobRewardedVideoCompleted(const std::string& s) override { add("completed", s); }
    void onFireAdmobRewardedVideoAdLeftApplication(const std::string& s) override { add("left", s); }
    void onFireAdmobRewardedVideoAdOpened() override { add("opened", ""); }
    void onFirebaseInAppMessagingParamsReceived(const std::string& s) override { add("inApp", s); }
    void onFirebaseMessagingParamsReceived(const std::string& s) override { add("push", s); }
    // Joins id and text with a bar so that one comparison covers both, as in "<id>|gem=3"; the
    // push flag is told by the label instead.
    void onHostMessage(const std::string& id, const std::string& s, bool push) override {
        add(push ? "inboxPush" : "inboxInApp", id + "|" + s);
    }

private:
    // Runs on whichever thread the host calls from, which is why the thread id is taken here and
    // not when the test reads the list.
    void add(const char* name, const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back({name, text, std::this_thread::get_id()});
    }
    std::mutex mutex_;
    std::vector<Call> calls_;
};

// Gives each test an empty data directory of its own and a recorder for the answers. Hosts are
// made inside the test bodies, so they are destroyed before the recorder they point to and before
// TearDown removes the directory.
class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X's in place, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/tapbattle-host-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Delays of a few milliseconds keep the tests that run on the real clock short, and the fixed
    // seed starts the fill draws from the same point in each run. Tests below count on these
    // numbers: 20 ms for a load, 10 ms for a video.
    DesktopHostOptions quickOptions(double fillRate, bool virtualTime) const {
        DesktopHostOptions options;
        options.virtualTime = virtualTime;
        options.dataDir = dir;
        options.fillRate = fillRate;
        options.loadDelayMs = 20;
        options.fetchDelayMs = 5;
        options.videoLengthMs = 10;
        options.seed = 7;
        return options;
    }
    std::unique_ptr<DesktopHost> makeHost(double fillRate, bool virtualTime = false) {
        return std::make_unique<DesktopHost>(quickOptions(fillRate, virtualTime), &recorder);
    }
    // A file that does not exist reads as an empty text, not as an error.
    std::string readFile(const char* name) {
        std::ifstream in(dir + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string dir;
    Recorder recorder;
};

TEST_F(DesktopHostTest, LoadAnswersLaterFromTheHostThread) {
    auto host = makeHost(1.0);
    host->loadRewardedVideoAd("ca-app-pub-0000000000000000/0000000201");
    EXPECT_FALSE(host->isAdsAvailable());  // the answer takes its delay
    // Blocks until the host has sent what it still owes, so the recorder can be checked without
    // guessing at a sleep.
    host->waitIdle();
    auto calls = recorder.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "loaded");
    EXPECT_EQ(calls[0].text, "ca-app-pub-0000000000000000/0000000201");
    EXPECT_NE(calls[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(host->isAdsAvailable());
}

TEST_F(DesktopHostTest, UnfilledAndUnknownUnitsFail) {
    // Both hosts report to the same recorder, so the three failures add up in one list: one from
    // the host that fills nothing, two from the host that fills everything but is given "0" and an
    // empty unit.
    auto empty = makeHost(0.0);
    empty->loadRewardedVideoAd("unit");
    empty->waitIdle();
    auto full = makeHost(1.0);
    full->loadRewardedVideoAd("0");
    full->loadRewardedVideoAd("");
    full->waitIdle();
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"failed", "failed", "failed"}));
    EXPECT_FALSE(empty->isAdsAvailable());
    EXPECT_FALSE(full->isAdsAvailable());
}

TEST_F(DesktopHostTest, FillRateIsAShareOfTheLoads) {
    auto host = makeHost(0.5);
    // At a rate of 0.5 about 100 of the 200 loads should fill. The limits lie 40 to either side,
    // more than five standard deviations (about 7 each), so a fair draw practically cannot miss
    // them.
    for (int i = 0; i < 200; ++i) host->loadRewardedVideoAd("unit");
    host->waitIdle();
    int loaded = 0;
    for (const auto& name : recorder.names()) loaded += name == "loaded";
    EXPECT_GT(loaded, 60);
    EXPECT_LT(loaded, 140);
}

TEST_F(DesktopHostTest, AVideoIsShownOnceAndClosesWithItsReward) {
    auto host = makeHost(1.0);
    host->showRewardedAd();  // nothing loaded: nothing shows
    host->waitIdle();
    EXPECT_TRUE(recorder.calls().empty());

    host->loadRewardedVideoAd("unit");
    host->waitIdle();
    host->showRewardedAd();
    EXPECT_FALSE(host->isAdsAvailable());  // showing
    host->showRewardedAd();                // a second show of the same video does nothing
    host->waitIdle();
    // The exact list also proves that the second show added nothing, and that the reward is sent
    // before the close.
    EXPECT_EQ(recorder.names(),
              (std::vector<std::string>{"loaded", "opened", "started", "completed", "rewarded", "closed"}));
    EXPECT_FALSE(host->isAdsAvailable());  // used up
}

TEST_F(DesktopHostTest, APresenterDecidesWhenTheVideoCloses) {
    auto host = makeHost(1.0);
    std::function<void()> close;
    std::thread::id presenterThread;
    // The presenter ignores the length and keeps the closer instead of calling it, which holds the
    // video open for as long as the test wants.
    host->setVideoPresenter([&](double, std::function<void()> closer) {
        presenterThread = std::this_thread::get_id();
        close = std::move(closer);
    });
    host->loadRewardedVideoAd("unit");
    host->waitIdle();
    host->showRewardedAd();
    // Returns although the video is still open: a video waiting for its presenter does not count
    // as pending work, or this would hang.
    host->waitIdle();
    // The presenter runs on the thread that asked for the show, unlike the recorded callbacks,
    // which come from the host's thread.
    EXPECT_EQ(presenterThread, std::this_thread::get_id());
    EXPECT_EQ(recorder.names().back(), "started");  // still playing
    ASSERT_TRUE(close);
    close();
    close();  // a second close changes nothing
    host->waitIdle();
    EXPECT_EQ(recorder.names().back(), "closed");
    // Six is one full run: loaded, opened, started, completed, rewarded, closed. A closer that
    // worked twice would make the list longer.
    EXPECT_EQ(recorder.names().size(), 6u);
}

TEST_F(DesktopHostTest, RemoteValuesComeFromTheDataDirectoryAfterTheFetch) {
    // The unnamed stream is closed at the end of this statement, so the whole text is on disk
    // before the host looks for it.
    std::ofstream(dir + "/remote_config.json")
        << R"({"adSearchOrder": "150,201", "AnalyticsService": 2, "flag": true})";
    auto host = makeHost(1.0);
    EXPECT_EQ(host->getRemoteConfigValue("adSearchOrder"), "");  // not fetched yet
    host->initRemoteConfig();
    host->waitIdle();
    EXPECT_EQ(recorder.names(), std::vector<std::string>{"fetched"});
    EXPECT_EQ(host->getRemoteConfigValue("adSearchOrder"), "150,201");
    // Values that are not strings in the JSON come back as text, the number 2 as "2" and true as
    // "true"; a name that is not there gives an empty text.
    EXPECT_EQ(host->getRemoteConfigValue("AnalyticsService"), "2");
    EXPECT_EQ(host->getRemoteConfigValue("flag"), "true");
    EXPECT_EQ(host->getRemoteConfigValue("missing"), "");
}

// The values of the last fetch that answered serve the next start before its
// own fetch answers, and stay when a fetch fails; a fetch that answers
// replaces them.
TEST_F(DesktopHostTest, TheLastFetchedValuesServeTheNextStart) {
    const std::string config = dir + "/remote_config.json";
    std::ofstream(config) << R"({"AnalyticsService": "1", "adSearchOrder": "203"})";
    {
        // The scope ends this host before the next one starts, as quitting the game would; the
        // values can reach the later hosts only through the data directory they share.
        auto first = makeHost(1.0);
        first->initRemoteConfig();
        first->waitIdle();
    }
    struct Step {
        const char* config;  // nullptr: no file, the fetch fails
        const char* beforeFetch;
        const char* afterFetch;
    };
    // The rows build on each other: each beforeFetch is the afterFetch of the row above. "1"
    // becomes "2", a missing file and broken text both keep "2", the empty object counts as an
    // answer and clears the value, and so the last row starts from nothing.
    const Step steps[] = {
        {R"({"AnalyticsService": "2"})", "1", "2"}, {nullptr, "2", "2"}, {"not json", "2", "2"}, {"{}", "2", ""},
        {R"({"AnalyticsService": "1"})", "", "1"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.config ? step.config : "(no file)");
        // The file of the step before must go first, or the row without a file would fetch the old
        // values again and not fail.
        std::filesystem::remove(config);
        if (step.config) std::ofstream(config) << step.config;
        auto host = makeHost(1.0);
        EXPECT_EQ(host->getRemoteConfigValue("AnalyticsService"), step.beforeFetch);
        host->initRemoteConfig();
        host->waitIdle();
        EXPECT_EQ(host->getRemoteConfigValue("AnalyticsService"), step.afterFetch);
    }
}

TEST_F(DesktopHostTest, ABrokenOrMissingConfigLeavesEveryValueUnset) {
    // A text cut short, valid JSON that is not an object, and no file at all. No fetch has
    // succeeded in this directory before, so there are no kept values to fall back on.
    const char* const contents[] = {"{\"adSearchOrder\": ", "[1, 2]", nullptr};
    for (const char* content : contents) {
        std::filesystem::remove(dir + "/remote_config.json");
        if (content) std::ofstream(dir + "/remote_config.json") << content;
        auto host = makeHost(1.0);
        host->initRemoteConfig();
        host->waitIdle();
        EXPECT_EQ(host->getRemoteConfigValue("adSearchOrder"), "");
    }
    // A failed fetch is still reported, once per host, with "false" as its text, so whoever waits
    // for the fetch is not left waiting.
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"fetched", "fetched", "fetched"}));
    EXPECT_EQ(recorder.calls()[0].text, "false");
}

// Valid JSON past the size the host reads: said as such, not as broken JSON.
TEST_F(DesktopHostTest, HostFilesOverOneMebibyteAreSaidToBeTooLarge) {
    // The padding alone is 1,048,576 bytes, exactly 1 MiB, and the keys around it push the file
    // over the limit. Its fill_rate of 0.5 is valid, so finding 0.9 afterwards shows that the file
    // was set aside as a whole.
    const std::string large =
        R"({"fill_rate": 0.5, "adSearchOrder": "1", "pad": ")" + std::string(1 << 20, 'x') + "\"}";
    std::ofstream(dir + "/ad_network.json") << large;
    std::ofstream(dir + "/remote_config.json") << large;
    DesktopHostOptions options;
    options.dataDir = dir;
    std::string error;
    options.readHostFile(error);
    EXPECT_NE(error.find("larger than 1 MiB"), std::string::npos) << error;
    EXPECT_DOUBLE_EQ(options.fillRate, 0.9);

    auto host = makeHost(1.0);
    // The capture has to start before the fetch and end after waitIdle, because the message may be
    // printed from the host's thread.
    testing::internal::CaptureStderr();
    host->initRemoteConfig();
    host->waitIdle();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("remote_config.json is larger than 1 MiB"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("not a JSON object"), std::string::npos) << printed;
    EXPECT_EQ(host->getRemoteConfigValue("adSearchOrder"), "");
}

TEST_F(DesktopHostTest, AnalyticsAreAppendedAsJsonLines) {
    auto host = makeHost(1.0);
    host->logAnalyticEvent("GameApp", "0", "0", 1);
    // The quotes and the line break in the name must be written escaped. A raw line break would
    // split the event over two lines, and parsing either half would throw.
    host->sendGoogleAnalyticsEvent("Say \"hi\"\n", "b", "c", 7);
    auto again = makeHost(1.0);  // a later run appends
    again->logAnalyticEvent("GameApp", "0", "0", 1);

    // There is no waitIdle before this read: an event has to be in the file by the time its call
    // returns, even with both hosts still running.
    std::istringstream lines(readFile("analytics.jsonl"));
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["service"], "firebase");
    EXPECT_EQ(events[0]["event"], "GameApp");
    EXPECT_EQ(events[0]["value"], 1);
    EXPECT_EQ(events[1]["service"], "google");
    EXPECT_EQ(events[1]["event"], "Say \"hi\"\n");
    EXPECT_EQ(events[1]["p1"], "b");
    EXPECT_EQ(events[1]["value"], 7);
    EXPECT_TRUE(events[2]["time"].is_number_integer());
}

TEST_F(DesktopHostTest, InjectedMessagesArriveFromTheHostThread) {
    auto host = makeHost(1.0);
    {
        std::string params = "type=rewardgems&rewardamount=5";
        host->injectInAppMessage(params);
        params.assign("overwritten");  // the host keeps its own copy
    }
    host->injectPushMessage("firebase=reward");
    host->waitIdle();
    auto calls = recorder.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "inApp");
    EXPECT_EQ(calls[0].text, "type=rewardgems&rewardamount=5");
    EXPECT_EQ(calls[1].name, "push");
    EXPECT_NE(calls[1].thread, std::this_thread::get_id());
}

TEST_F(DesktopHostTest, OnVirtualTimeAnswersFallDueOnlyAsTheClockMoves) {
    auto host = makeHost(1.0, true);  // loads answer after 20 ms, videos last 10 ms
    host->loadRewardedVideoAd("unit");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // 19 ms of the 20 ms delay. The sleep above was longer than the delay, so a host that looked
    // at the real clock would already have answered.
    host->advance(0.019);
    EXPECT_TRUE(recorder.names().empty());  // real time does not count
    host->advance(0.001);
    EXPECT_EQ(recorder.names(), std::vector<std::string>{"loaded"});  // sent before advance returns
    host->showRewardedAd();
    // The video's 10 ms count from the show, so 9 ms leave it playing and the next millisecond
    // ends it.
    host->advance(0.009);
    EXPECT_EQ(recorder.names().back(), "started");
    host->advance(0.001);
    EXPECT_EQ(recorder.names().back(), "closed");
}

// Without a host thread (the browser's page) the same answers come, on the
// thread that moves the host on, and only once they are due.
class ThreadlessHost : public DesktopHostTest {
protected:
    // The sink keeps the plain pointer, so the vector passed in has to outlive the host; declare
    // it before the host in the test.
    std::unique_ptr<DesktopHost> makeThreadless(bool virtualTime, std::vector<std::string>* analytics = nullptr) {
        DesktopHostOptions options = quickOptions(1.0, virtualTime);
        options.threadless = true;
        if (analytics) options.analyticsSink = [analytics](const std::string& line) { analytics->push_back(line); };
        return std::make_unique<DesktopHost>(options, &recorder);
    }
};

TEST_F(ThreadlessHost, AnswersComeOnTheCallersThreadAsTheClockMoves) {
    auto host = makeThreadless(true);
    host->loadRewardedVideoAd("unit");
    host->injectInAppMessage("type=rewardgems&rewardamount=5");
    // The message has no delay and goes out on the first advance, while the load still lacks 1 ms
    // of its 20.
    host->advance(0.019);
    EXPECT_EQ(recorder.names(), std::vector<std::string>{"inApp"});  // due at once; the load is not
    host->advance(0.001);
    EXPECT_EQ(recorder.names().back(), "loaded");
    host->showRewardedAd();
    host->advance(0.009);
    EXPECT_EQ(recorder.names().back(), "started");
    host->advance(0.001);
    EXPECT_EQ(recorder.names().back(), "closed");
    for (const auto& call : recorder.calls()) EXPECT_EQ(call.thread, std::this_thread::get_id()) << call.name;
}

TEST_F(ThreadlessHost, OnTheRealClockEachFramesPumpSendsWhatIsDueAndAnalyticsGoToTheSink) {
    std::vector<std::string> analytics;
    auto host = makeThreadless(false, &analytics);
    host->loadRewardedVideoAd("unit");
    host->pump();
    EXPECT_TRUE(recorder.names().empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // A sixtieth of a second is about 17 ms, less than the 20 ms delay, so it is the 30 ms really
    // slept that make the load due and not the step passed in.
    host->advance(1.0 / 60);  // what a frame calls
    EXPECT_EQ(recorder.names(), std::vector<std::string>{"loaded"});
    host->logAnalyticEvent("GameApp", "0", "0", 1);
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(analytics[0])["event"], "GameApp");
    // With a sink set, events go there instead of to the file, not to both.
    EXPECT_FALSE(std::filesystem::exists(dir + "/analytics.jsonl"));
}

TEST_F(DesktopHostTest, TheHostFileGivesEachUnitItsFillRateAndDelay) {
    // A unit takes from the general values whatever it does not set itself: "never" keeps the 100
    // ms delay and "slow" keeps the rate of 1. The rate of "bad" is not a number, so it is
    // reported and the general rate is used.
    std::ofstream(dir + "/ad_network.json") << R"({"fill_rate": 1, "delay_ms": 100, "video_ms": 4000,
        "units": {"never": {"fill_rate": 0}, "slow": {"delay_ms": 900}, "bad": {"fill_rate": "high"}}})";
    DesktopHostOptions options;
    options.dataDir = dir;
    std::string error;
    options.readHostFile(error);
    EXPECT_NE(error.find("units.bad.fill_rate"), std::string::npos) << error;
    EXPECT_EQ(options.videoLengthMs, 4000);
    options.virtualTime = true;
    options.seed = 3;
    DesktopHost host(options, &recorder);
    host.loadRewardedVideoAd("never");
    host.loadRewardedVideoAd("slow");
    host.loadRewardedVideoAd("other");
    host.loadRewardedVideoAd("bad");
    // After 100 ms three of the four loads are due and answer in the order they were asked for;
    // "slow" follows at 100 + 800 = 900 ms.
    host.advance(0.1);
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"failed", "loaded", "loaded"}));
    host.advance(0.8);
    EXPECT_EQ(recorder.calls().back().text, "slow");
    host.setFillRate(0);  // every unit from now on
    host.loadRewardedVideoAd("other");
    host.advance(0.1);
    EXPECT_EQ(recorder.names().back(), "failed");
}

TEST_F(DesktopHostTest, AnUnusableHostFileKeepsTheDefaults) {
    // Numbers out of range are pulled to the nearest limit without an error: 7 becomes 1.0, -4
    // becomes 0 and 1e12 becomes 600000. A value of the wrong type is an error and keeps its
    // default of 0.9 or 1500, while the file's other values still apply. Unknown keys are passed
    // over.
    const struct {
        const char* content;
        double fill;
        int delay;
        bool error;
    } cases[] = {
        {"", 0.9, 1500, true},
        {"[1]", 0.9, 1500, true},
        {"{\"fill_rate\": 7, \"delay_ms\": -4}", 1.0, 0, false},
        {"{\"fill_rate\": null, \"delay_ms\": 1e12}", 0.9, 600000, true},
        {"{\"units\": 3}", 0.9, 1500, true},
        {"{\"unknown\": 1}", 0.9, 1500, false},
    };
    for (const auto& c : cases) {
        std::ofstream(dir + "/ad_network.json", std::ios::trunc) << c.content;
        // Fresh options for each case, so that a value kept from the case before cannot pass for a
        // default.
        DesktopHostOptions options;
        options.dataDir = dir;
        std::string error;
        options.readHostFile(error);
        EXPECT_DOUBLE_EQ(options.fillRate, c.fill) << c.content;
        EXPECT_EQ(options.loadDelayMs, c.delay) << c.content;
        EXPECT_EQ(!error.empty(), c.error) << c.content << ": " << error;
    }
    std::filesystem::remove(dir + "/ad_network.json");
    DesktopHostOptions options;
    options.dataDir = dir;
    std::string error;
    options.readHostFile(error);  // no file: nothing to say
    EXPECT_EQ(error, "");
}

TEST_F(DesktopHostTest, InboxMessagesAreDeliveredOnceWithTheirIdUntilHandled) {
    std::string first, second, error;
    ASSERT_TRUE(DesktopHost::postToInbox(dir, "type=rewardgems&rewardamount=5", false, first, error)) << error;
    ASSERT_TRUE(DesktopHost::postToInbox(dir, "gem=3", true, second, error)) << error;
    EXPECT_LT(first, second);  // ids sort in the order of sending
    // Files that are not messages are left alone.
    std::ofstream(dir + "/inbox/.partial.tmp") << "type=rewardgems&rewardamount=9";
    std::ofstream(dir + "/inbox/a b.inapp") << "type=rewardgems&rewardamount=9";
    std::ofstream(dir + "/inbox/notes.txt") << "type=rewardgems&rewardamount=9";
    // One byte over the limit under a name that is otherwise valid, so only its size can be the
    // reason it is dropped.
    std::ofstream(dir + "/inbox/big.inapp") << std::string(DesktopHost::MaxMessageBytes + 1, 'x');

    DesktopHostOptions options;
    options.dataDir = dir;
    options.virtualTime = true;
    options.watchInbox = true;
    DesktopHost host(options, &recorder);
    // Advancing by nothing is enough for the first scan, and its messages have been sent when the
    // call returns.
    host.advance(0);
    auto calls = recorder.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "inboxInApp");
    EXPECT_EQ(calls[0].text, first + "|type=rewardgems&rewardamount=5");
    EXPECT_EQ(calls[1].name, "inboxPush");
    EXPECT_EQ(calls[1].text, second + "|gem=3");
    EXPECT_NE(calls[0].thread, std::this_thread::get_id());
    EXPECT_FALSE(std::filesystem::exists(dir + "/inbox/big.inapp"));  // too big to be a message: dropped

    host.advance(5);  // later scans: nothing handed over twice in a run
    EXPECT_EQ(recorder.calls().size(), 2u);
    // Handling a message is what removes its file. The second one is never reported as handled, so
    // its file stays, although it is not sent again in this run.
    host.messageHandled(first);
    host.messageHandled("../../outside");  // not an inbox id: nothing is removed
    EXPECT_FALSE(std::filesystem::exists(dir + "/inbox/" + first + ".inapp"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/inbox/" + second + ".push"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/inbox/notes.txt"));

    std::string third;
    ASSERT_TRUE(DesktopHost::postToInbox(dir, "late", false, third, error));
    host.advance(0.5);  // a message left while the game runs comes at the next scan
    EXPECT_EQ(recorder.calls().back().text, third + "|late");
    EXPECT_FALSE(
        DesktopHost::postToInbox(dir, std::string(DesktopHost::MaxMessageBytes + 1, 'x'), false, third, error));
}

TEST_F(DesktopHostTest, DestroyingTheHostWithAnswersPendingIsClean) {
    auto host = makeHost(1.0);
    for (int i = 0; i < 10; ++i) host->loadRewardedVideoAd("unit");
    // The loads need 20 ms, so some are still waiting here. Once the thread is joined nothing can
    // add to the recorder, which makes the count below final.
    host.reset();  // joins its thread; pending answers are dropped
    EXPECT_LT(recorder.calls().size(), 10u);
}

// The sim's host answers on the engine's clock, from its seed alone.
TEST(SimHost, AnswersFollowTheSeedAndTheFrames) {
    // This scheduler is the engine's shared one and the host's timers run on it, so update() is
    // the only clock in this test: 1.4 s is short of the 1.5 s delay, and 1.4 + 0.2 is past it.
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    Recorder recorder;
    SimHostOptions options;
    options.loadDelaySeconds = 1.5;
    options.videoSeconds = 30;
    SimHost host(options, &recorder);
    host.loadRewardedVideoAd("unit");
    scheduler->update(1.4f);
    EXPECT_TRUE(recorder.names().empty());
    scheduler->update(0.2f);
    EXPECT_EQ(recorder.names(), std::vector<std::string>{"loaded"});
    ASSERT_TRUE(host.isAdsAvailable());
    host.showRewardedAd();
    EXPECT_FALSE(host.isAdsAvailable());
    scheduler->update(29.0f);
    // Still only the "loaded" from before: 29 of the 30 seconds in, this host has sent nothing
    // about the running video.
    EXPECT_EQ(recorder.names().size(), 1u);
    scheduler->update(1.1f);
    EXPECT_EQ(recorder.names().back(), "closed");
    host.loadRewardedVideoAd("0");  // no unit: fails whatever the rate
    scheduler->update(2.0f);
    EXPECT_EQ(recorder.names().back(), "failed");

    // Each draw uses a host and a recorder of its own, so the result depends on the seed alone.
    // The 2 s step is long enough for the forty loads to answer before the host goes out of scope.
    auto draws = [&](std::uint32_t seed) {
        Recorder r;
        SimHostOptions half;
        half.seed = seed;
        half.fillRate = 0.5;
        SimHost h(half, &r);
        for (int i = 0; i < 40; ++i) h.loadRewardedVideoAd("unit");
        scheduler->update(2.0f);
        return r.names();
    };
    EXPECT_EQ(draws(4), draws(4));
    EXPECT_NE(draws(4), draws(5));
    host.initRemoteConfig();
    EXPECT_EQ(host.getRemoteConfigValue("adSearchOrder"), "");  // no file named: nothing set

    // The process id keeps test runs going on side by side from using each other's file.
    const std::string file = "/tmp/tapbattle-sim-remote-" + std::to_string(::getpid()) + ".json";
    std::ofstream(file) << R"({"adSearchOrder": "150,201", "AnalyticsService": 1})";
    SimHostOptions withFile;
    withFile.remoteConfigFile = file;
    SimHost remote(withFile, &recorder);
    remote.initRemoteConfig();
    // Removed before the clock moves: the host must have read the file by the time
    // initRemoteConfig returned, and only the "fetched" answer waits for the next update.
    std::filesystem::remove(file);
    scheduler->update(0.1f);
    EXPECT_EQ(recorder.names().back(), "fetched");
    EXPECT_EQ(remote.getRemoteConfigValue("adSearchOrder"), "150,201");
    EXPECT_EQ(remote.getRemoteConfigValue("AnalyticsService"), "1");
}

// The game's own entry points only queue work for the main thread.
TEST(NativeEntryPoints, QueueTheirWorkForTheMainThread) {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // Work left over from earlier tests would be counted below, so the queue is emptied first.
    scheduler->drainMainThreadQueue();
    auto host = std::make_shared<FakeHost>();
    PlatformHost::install(host);
    host->fireOnHostThread([](HostCallbacks& cb) {
        // The text is changed and then destroyed before the queue is drained, so the queued work
        // can only use a copy of its own.
        std::string info = "unit";
        cb.onFireAdmobRewardedVideoAdLoaded(info);
        info.assign("gone");
        cb.onRemoteFetchComplete(true);
        cb.onFirebaseInAppMessagingParamsReceived("type=other");
        cb.onFireAdmobRewardedVideoStarted("");  // changes nothing, queues nothing
    });
    // One entry each for the loaded ad, the fetch and the in-app message; the started video adds
    // none.
    EXPECT_EQ(scheduler->pendingMainThreadCount(), 3u);
    scheduler->drainMainThreadQueue();
    EXPECT_EQ(scheduler->pendingMainThreadCount(), 0u);
    PlatformHost::install(nullptr);
}

TEST(AnalyticsRouting, TheRemoteServiceValuePicksTheReceivers) {
    // An empty text, "0" and text that is no number reach both services; "1" and "2" pick one,
    // with spaces around the number allowed. Any other number silences both, even 99999999999,
    // which does not fit 32 bits and yet is not treated like "abc".
    const struct {
        const char* service;
        std::vector<std::string> sent;
    } cases[] = {
        {"", {"logAnalyticEvent(GameApp,0,0,1)", "sendGoogleAnalyticsEvent(GameApp,0,0,1)"}},
        {"0", {"logAnalyticEvent(GameApp,0,0,1)", "sendGoogleAnalyticsEvent(GameApp,0,0,1)"}},
        {"1", {"logAnalyticEvent(GameApp,0,0,1)"}},
        {"2", {"sendGoogleAnalyticsEvent(GameApp,0,0,1)"}},
        {"3", {}},
        {"-1", {}},
        {"abc", {"logAnalyticEvent(GameApp,0,0,1)", "sendGoogleAnalyticsEvent(GameApp,0,0,1)"}},
        {" 2 ", {"sendGoogleAnalyticsEvent(GameApp,0,0,1)"}},
        {"99999999999", {}},
    };
    for (const auto& c : cases) {
        // A new host per case starts with an empty call list, and its value is set before it is
        // installed, so it is there when the event is routed.
        auto host = std::make_shared<FakeHost>();
        host->setRemoteConfigValue("AnalyticsService", c.service);
        PlatformHost::install(host);
        VorxFirebaseManager::sharedManager()->sendAnalyticsEvent("GameApp", "0", "0", 1);
        std::vector<std::string> sent;
        // Looking up the service goes through the same host and is recorded too, so calls that
        // begin with that name are left out of the comparison.
        for (const auto& call : host->calls())
            if (call.rfind("getRemoteConfigValue", 0) != 0) sent.push_back(call);
        EXPECT_EQ(sent, c.sent) << "service '" << c.service << "'";
    }
    // Takes the last fake host out again, so that later tests do not send their calls to it.
    PlatformHost::install(nullptr);
}

}  // namespace
