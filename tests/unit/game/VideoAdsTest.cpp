// Rewarded videos: the search through the order of source codes, the index
// rules on success and failure, the remote order, showing, and the reward
// handed once to the waiting delegate; the messaging gifts' parsing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"
#include "platform/Config.h"
#include "platform/FakeHost.h"
#include "platform/PlatformHost.h"
#include "platform/TagManager.h"
#include "platform/VideoAdsDelegate.h"
#include "platform/VideoAdsManager.h"
#include "platform/VorxFirebaseManager.h"

namespace {

// Drives the rewarded video manager through a fake host that records the calls the game makes and
// fires the events a device would send. start() sets the order and creates the manager; loaded(),
// failed() and closed() then play the ad network, and loads() tells which units were asked for.
// The managers are singletons, so the table loops call forget() before each case to start from a
// clean state. The last three tests use no fixture: they check how message texts turn into gift
// and reward amounts.
std::string unit(int code) { return Config::defaultRewardedAdUnitId(code); }

// Counts the calls instead of keeping a flag, so a reward handed out twice shows up as 2.
class CountingDelegate : public VideoAdsDelegate {
public:
    void provideContentForViewAdd(const std::string& reward) override {
        ++rewards;
        last = reward;
    }
    int rewards = 0;
    std::string last;
};

class VideoAds : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tapbattle-ads-XXXXXX";
        // mkdtemp replaces the X characters in place, so pattern holds the real directory name
        // afterwards. A failed assertion here leaves SetUp, and gtest then skips the test body.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = std::string(pattern) + "/";
        engine::FileUtils::getInstance()->setWritablePath(dir);
        // Managers left by an earlier test go before the new host comes in, so the first start()
        // creates its manager against this host.
        forget();
        host = std::make_shared<FakeHost>();
        PlatformHost::install(host);
    }
    void TearDown() override {
        // The managers are destroyed while their host is still installed. The settings object goes
        // before its directory is deleted, so values set by one test are not held in memory for
        // the next.
        forget();
        PlatformHost::install(nullptr);
        engine::UserDefault::destroyInstance();
        std::filesystem::remove_all(dir);
    }
    static void forget() {
        VideoAdsManager::destroyInstance();
        VorxFirebaseManager::destroyInstance();
        Config::destroyInstance();
        // Drained last: events queued for an old manager run while none exists and cannot move the
        // index of the next one.
        engine::Director::getInstance()->getScheduler()->drainMainThreadQueue();
    }

    // The manager on this order, created as at start-up (its first load starts).
    VideoAdsManager* start(std::vector<int> order) {
        // The order must be in place before the line below, because creating the manager already
        // starts the first load from it.
        VorxFirebaseManager::sharedManager()->adSearchOrder = std::move(order);
        return VideoAdsManager::sharedManager();
    }
    std::vector<std::string> loads() const {
        std::vector<std::string> units;
        // A recorded call reads like "loadRewardedVideoAd(unit)". The prefix with its bracket is
        // 20 characters, so substr(20, size - 21) drops the prefix and the closing bracket and
        // leaves the unit.
        for (const auto& call : host->calls())
            if (call.rfind("loadRewardedVideoAd(", 0) == 0) units.push_back(call.substr(20, call.size() - 21));
        return units;
    }
    // Fires from the host's thread and lets the frames run the queued work
    // (the closed event crosses twice: into the game, then to the reward).
    void fire(const std::function<void(HostCallbacks&)>& event) {
        host->fireOnHostThread(event);
        for (int i = 0; i < 2; ++i) engine::Director::getInstance()->getScheduler()->drainMainThreadQueue();
    }
    void loaded() {
        // Set before the event fires, so whoever handles the event already finds an ad ready.
        // closed() clears it first for the same reason.
        host->setAdsAvailable(true);
        fire([](HostCallbacks& cb) { cb.onFireAdmobRewardedVideoAdLoaded(""); });
    }
    void failed() {
        fire([](HostCallbacks& cb) { cb.onFireAdmobRewardedVideoAdFailedToLoad(""); });
    }
    void closed() {
        host->setAdsAvailable(false);
        fire([](HostCallbacks& cb) { cb.onFireAdmobRewardedVideoAdClosed(""); });
    }

    std::string dir;
    std::shared_ptr<FakeHost> host;
};

TEST_F(VideoAds, TheSearchWalksTheOrderSkippingRangesAndCodesWithoutAUnit) {
    const struct {
        std::vector<int> order;
        std::vector<std::string> loads;  // every load fails
        unsigned index;
    } cases[] = {
        {{201, 202, 203, 204, 205, 206}, {unit(201), unit(202), unit(203), unit(204), unit(205), unit(206)}, 6},
        {{150, 201}, {unit(201)}, 2},
        {{999}, {}, 1},
        {{101, 200, 301, 400, 401, 500, 203}, {unit(203)}, 7},
        {{0, -5, 207, 300, 202}, {unit(202)}, 5},
        {{}, {}, 0},
    };
    for (const auto& c : cases) {
        // The old manager ends before the calls are cleared, so loads() holds only what this
        // case's manager asked for.
        forget();
        host->clearCalls();
        VideoAdsManager* ads = start(c.order);
        // Each failure moves the search to the next usable code. In the fourth case start() passes
        // over six codes and loads 203 at index 6; its one failure then moves the index to 7, the
        // size of the order.
        for (size_t i = 0; i < c.loads.size(); ++i) failed();
        EXPECT_EQ(loads(), c.loads) << ::testing::PrintToString(c.order);
        EXPECT_EQ(ads->getSearchIndex(), c.index) << ::testing::PrintToString(c.order);
        EXPECT_TRUE(ads->isSearchExhausted());
        failed();  // a stray failure after the end starts nothing
        EXPECT_EQ(loads().size(), c.loads.size());
    }
    EXPECT_EQ(host->count("initAdmob"), 1);  // the last manager's creation
}

TEST_F(VideoAds, ALongOrderOfUnusableCodesEndsWithoutALoad) {
    // All 200000 codes are passed over inside start(), without one host event. A search that
    // nested a call for each skipped code could run out of stack here.
    VideoAdsManager* ads = start(std::vector<int>(200000, 999));
    EXPECT_TRUE(loads().empty());
    EXPECT_EQ(ads->getSearchIndex(), 200000u);
}

TEST_F(VideoAds, ASuccessMovesTheIndexBackByTwo) {
    const struct {
        int failuresFirst;
        unsigned index;
    } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {5, 3}};
    // The index equals the number of failures before the success, then drops by two but not below
    // 0: 5 failures give 5 - 2 = 3, while 1 failure gives 0.
    for (const auto& c : cases) {
        forget();
        VideoAdsManager* ads = start({201, 202, 203, 204, 205, 206});
        for (int i = 0; i < c.failuresFirst; ++i) failed();
        loaded();
        EXPECT_EQ(ads->getSearchIndex(), c.index) << c.failuresFirst << " failures first";
    }
}

TEST_F(VideoAds, AfterAWatchedVideoTheNextLoadTriesTheEarlierCodesFirst) {
    VideoAdsManager* ads = start({201, 202, 203, 204, 205, 206});
    failed();
    failed();
    loaded();  // 203 loads: the index goes back to 0
    CountingDelegate screen;
    ads->showVideoAds(&screen);
    // Cleared after showing, so the load seen below can only come from the close event. It is 201,
    // not 204, because the index went from 2 back to 0.
    host->clearCalls();
    closed();
    EXPECT_EQ(loads(), std::vector<std::string>{unit(201)});
}

TEST_F(VideoAds, TheRewardGoesOnceToTheLastWaitingDelegate) {
    VideoAdsManager* ads = start({201});
    CountingDelegate early, first, second;
    ads->showVideoAds(&early);  // nothing loaded: not kept, never called
    EXPECT_EQ(ads->getWaitingDelegate(), nullptr);
    EXPECT_EQ(host->count("showRewardedAd"), 0);

    loaded();
    EXPECT_TRUE(ads->isVideoAdsAvailable());
    ads->showVideoAds(&first);
    ads->showVideoAds(&second);  // still ready: replaces the waiting one
    EXPECT_EQ(ads->getWaitingDelegate(), &second);
    closed();  // no reward report from the network: the close alone rewards
    closed();  // a second close event rewards nobody
    // The counters only go up, so a sum of 0 means that neither delegate was called.
    EXPECT_EQ(early.rewards + first.rewards, 0);
    EXPECT_EQ(second.rewards, 1);
    EXPECT_EQ(second.last, "rewarded Add");
    EXPECT_EQ(ads->getWaitingDelegate(), nullptr);
}

TEST_F(VideoAds, AVideoIsOfferedOnlyWhenTheRunningTypeIsARewardedVideo) {
    VideoAdsManager* ads = start({201});
    loaded();
    // The host still has its ad; the running type alone makes the offer false. Setting the type
    // back below restores the offer without a new load.
    ads->setRunningAdsType(VideoAdsManager::SourceRange301);
    EXPECT_FALSE(ads->isVideoAdsAvailable());
    CountingDelegate screen;
    ads->showVideoAds(&screen);
    EXPECT_EQ(ads->getWaitingDelegate(), nullptr);
    ads->setRunningAdsType(VideoAdsManager::RewardedVideo);
    EXPECT_TRUE(ads->isVideoAdsAvailable());
}

TEST_F(VideoAds, AWithdrawnOrDestroyedDelegateGetsNothing) {
    VideoAdsManager* ads = start({201});
    CountingDelegate stays, other;
    loaded();
    ads->showVideoAds(&stays);
    ads->withdrawDelegate(&other);  // someone else's withdrawal leaves it waiting
    EXPECT_EQ(ads->getWaitingDelegate(), &stays);
    ads->withdrawDelegate(&stays);
    closed();
    EXPECT_EQ(stays.rewards, 0);

    // closed() took the availability away, so without a new loaded event the next showVideoAds
    // would not keep its delegate.
    loaded();
    {
        CountingDelegate gone;
        ads->showVideoAds(&gone);
    }  // the screen is destroyed while its video plays
    // CountingDelegate has no destructor of its own and nothing called withdrawDelegate, so the
    // withdrawal comes with the end of the VideoAdsDelegate base.
    EXPECT_EQ(ads->getWaitingDelegate(), nullptr);
    closed();                       // goes nowhere, crashes nothing
    EXPECT_EQ(loads().size(), 3u);  // the search went on after each close
}

TEST_F(VideoAds, AManagerThatIsGoneHearsNoMoreOfTheHost) {
    VideoAdsManager* ads = start({201, 202});
    CountingDelegate waiting;
    loaded();
    ads->showVideoAds(&waiting);
    // Only the video manager goes, while a delegate is still waiting; the host stays installed and
    // keeps firing events.
    VideoAdsManager::destroyInstance();
    host->clearCalls();
    loaded();  // none of these may reach the destroyed manager
    failed();
    closed();
    // existingManager() looks without creating. sharedManager() would make a new manager here, and
    // its first load would spoil the check on loads() below.
    EXPECT_EQ(VideoAdsManager::existingManager(), nullptr);
    EXPECT_EQ(waiting.rewards, 0);
    EXPECT_TRUE(loads().empty());

    // A new manager hears the host again.
    ads = start({201});
    failed();
    // The index went from 0 to 1, so the failure did arrive at the new manager.
    EXPECT_EQ(ads->getSearchIndex(), 1u);
}

TEST_F(VideoAds, RestartSearchesAgainNearTheEndOfAnExhaustedOrder) {
    const struct {
        std::vector<int> order;
        std::string load;
    } cases[] = {
        {{201, 202, 203, 204}, unit(203)},
        {{201, 202}, unit(201)},
        {{202}, unit(202)},
    };
    // After every code has failed, the index equals the size of the order, and a restart goes back
    // two places but not below 0. Four codes give 4 - 2 = 2, which is 203; a single code gives 0,
    // which is 202.
    for (const auto& c : cases) {
        forget();
        VideoAdsManager* ads = start(c.order);
        for (size_t i = 0; i < c.order.size(); ++i) failed();
        host->clearCalls();
        ads->restartAdLoad();
        EXPECT_EQ(loads(), std::vector<std::string>{c.load}) << ::testing::PrintToString(c.order);
        ads->restartAdLoad();  // inside the order now: nothing
        EXPECT_EQ(loads().size(), 1u);
    }
}

TEST_F(VideoAds, TheRemoteOrderReplacesTheHeldOneOnlyWhenUsable) {
    const std::vector<int> standard{201, 202, 203, 204, 205, 206};
    const struct {
        const char* remote;
        std::vector<int> order;
    } cases[] = {
        {"", standard},
        {"202,201", {202, 201}},
        {" 203 , 150 ", {203, 150}},
        {"205", {205}},
        {"abc", standard},
        {"201,,202", standard},
        {"201,202,", standard},
        {"201;202", standard},
        {"2e2", standard},
        {"99999999999", standard},
        {",", standard},
        {"201,\x80\xff", standard},
    };
    // One piece that is not a plain number in range rejects the whole text, so "201,,202" does not
    // become a shorter order. A code the search would skip, such as 150, is still accepted.
    for (const auto& c : cases) {
        forget();
        host->setRemoteConfigValue("adSearchOrder", c.remote);
        VideoAdsManager* ads = start(standard);
        // Moves the index to 1, so an index that stays can be told from one reset to 0. For the
        // remote order "205" that index already lies past the end, and still no load starts.
        failed();
        host->clearCalls();
        // The remote value was there before start(), but the order is replaced only when the fetch
        // reports success.
        fire([](HostCallbacks& cb) { cb.onRemoteFetchComplete(true); });
        EXPECT_EQ(VorxFirebaseManager::sharedManager()->adSearchOrder, c.order) << "'" << c.remote << "'";
        EXPECT_EQ(ads->getSearchIndex(), 1u);  // the index stays
        EXPECT_TRUE(loads().empty());          // and no load starts
    }
}

TEST_F(VideoAds, UnitIdentifiersAreSettings) {
    EXPECT_EQ(unit(201), "ca-app-pub-0000000000000000/0000000201");
    EXPECT_EQ(unit(201).size(), 38u);
    // Both settings must be written before start(), which loads the first code at once.
    engine::UserDefault::getInstance()->setStringForKey("RewardedAdUnit202", "pub-1/unit-2");
    engine::UserDefault::getInstance()->setStringForKey("RewardedAdUnit203", "");
    VideoAdsManager* ads = start({202, 203, 201});
    EXPECT_EQ(loads(), std::vector<std::string>{"pub-1/unit-2"});
    failed();  // 203 has an empty setting: a failure without a load
    EXPECT_EQ(loads(), (std::vector<std::string>{"pub-1/unit-2", unit(201)}));
    EXPECT_EQ(ads->getCurrentAdsUnitId(), unit(201));
    // "0" is the answer for a code without a unit; the search test above passes over 207 as well.
    EXPECT_EQ(Config::sharedManager()->getRewardedAdUnitId(207), "0");
}

TEST(InAppGift, OnlyATypeRewardgemsPairWithASoundAmountGrants) {
    const struct {
        const char* message;
        int bucks;
    } cases[] = {
        {"type=rewardgems&rewardamount=50", 50},
        {"rewardamount=50&type=rewardgems", 50},
        {"type=rewardgems&rewardamount=1", 1},
        {"type=rewardgems&rewardamount=9999", 9999},
        {"type=rewardgems&rewardamount=0050", 50},
        {"type=rewardgems&rewardamount=10000", 0},
        {"type=rewardgems&rewardamount=0", 0},
        {"type=rewardgems", 0},
        {"type=rewardgems&rewardamount=", 0},
        {"type=rewardgems&rewardamount=-5", 0},
        {"type=rewardgems&rewardamount=+5", 0},
        {"type=rewardgems&rewardamount= 5", 0},
        {"type=rewardgems&rewardamount=5x", 0},
        {"type=rewardgems&rewardamount=1e3", 0},
        {"type=rewardgems&rewardamount=99999999999999999999", 0},
        {"type=rewardgems&rewardamount=5=0", 5},               // the second piece of the pair
        {"type=rewardgems&rewardamount=7&rewardamount=9", 7},  // the first pair of a key
        {"rewardamount&rewardamount=8&type=rewardgems", 8},    // a pair without "=" is skipped
        {"type=RewardGems&rewardamount=50", 0},
        {"type=rewardgems &rewardamount=50", 0},
        {"type=rewardgemsx&rewardamount=50", 0},
        {"xtype=rewardgems&rewardamount=50", 0},
        {"type=other&type=rewardgems&rewardamount=12", 12},
        {"rewardamount=50", 0},
        {"", 0},
        {"&&&===&", 0},
        {"type=rewardgems&rewardamount=50\n", 0},
        {"type=rewardgems&rewardamount=5\xff", 0},
        {"type=rewardgems&rewardamount=50%00", 0},
        {"type=rewardgems&rewardamount=50'); DROP TABLE resources;--", 0},
    };
    // A result of 0 means no gift. The amount must be digits only and lie between 1 and 9999;
    // leading zeros are allowed. A later type pair can still match after "type=other", but for the
    // amount the first pair with a value decides, so 7 wins over 9.
    for (const auto& c : cases) EXPECT_EQ(VorxFirebaseManager::inAppGiftAmount(c.message), c.bucks) << c.message;
    // The explicit length of 31 keeps the null character after the 5. The table's const char*
    // would end before it and read as a sound gift of 5.
    EXPECT_EQ(VorxFirebaseManager::inAppGiftAmount(std::string("type=rewardgems&rewardamount=5\0", 31)), 0);
    // The empty pieces between the separators are skipped, however many come before the real
    // pairs.
    EXPECT_EQ(VorxFirebaseManager::inAppGiftAmount(std::string(100000, '&') + "type=rewardgems&rewardamount=3"), 3);
}

TEST(PushMessage, ItsRewardIsOnlyRecorded) {
    const struct {
        const char* message;
        bool pending;
        int amount, kind;
    } cases[] = {
        {"", false, 25, 1},
        {"firebase=reward", true, 25, 1},
        {"firebase=reward&dragon=3", true, 3, 2},
        {"dragon=3&gem=40", false, 40, 1},  // gem wins over dragon
        {"dragon=3&gem=10000", false, 3, 2},
        {"dragon=0&gem=0", false, 25, 1},
        {"dragon=-2&gem=abc", false, 25, 1},
        {"Firebase=reward&gem=5", false, 5, 1},
        {"firebase=rewards", false, 25, 1},
    };
    // The flag needs the exact pair "firebase=reward", while the amount is read with or without
    // it. A gem amount gives kind 1 and a dragon amount kind 2; an amount outside 1 to 9999 counts
    // as absent, so "dragon=3&gem=10000" falls back to the dragon. With neither, 25 and kind 1
    // remain.
    for (const auto& c : cases) {
        // A new manager for each case, because the pending reward is kept in the manager and would
        // carry over.
        VorxFirebaseManager::destroyInstance();
        VorxFirebaseManager* m = VorxFirebaseManager::sharedManager();
        m->receivePushMessage(c.message);
        EXPECT_EQ(m->rewardPending, c.pending) << c.message;
        EXPECT_EQ(m->pendingRewardAmount, c.amount) << c.message;
        EXPECT_EQ(m->pendingRewardKind, c.kind) << c.message;
    }
    VorxFirebaseManager* m = VorxFirebaseManager::sharedManager();
    // Collected before the message arrives: this order is what makes the later push leave nothing
    // pending.
    m->onFirebaseMessagingRewardCollected();
    m->receivePushMessage("firebase=reward");  // already collected: the flag falls again
    EXPECT_FALSE(m->rewardPending);
    EXPECT_TRUE(m->rewardCollected);
    // No fixture cleans up here, so the collected flag would otherwise reach later tests in the
    // same process.
    VorxFirebaseManager::destroyInstance();
}

TEST(MessagePairs, GetValueFromKeyTakesTheFirstMatch) {
    // Each entry is one edge: a repeated key, a second separator whose tail is dropped, a key
    // without a separator and an empty key. An empty result does not tell a missing key from a
    // missing value or a null list.
    const std::vector<std::string> pairs{"a=1", "b=2=3", "a=4", "c", "=5"};
    EXPECT_EQ(getValueFromKey("a", &pairs, "="), "1");
    EXPECT_EQ(getValueFromKey("b", &pairs, "="), "2");
    EXPECT_EQ(getValueFromKey("c", &pairs, "="), "");
    EXPECT_EQ(getValueFromKey("", &pairs, "="), "5");
    EXPECT_EQ(getValueFromKey("z", &pairs, "="), "");
    EXPECT_EQ(getValueFromKey("a", nullptr, "="), "");
}

}  // namespace
