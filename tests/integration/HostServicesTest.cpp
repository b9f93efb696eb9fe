// The host's services in the running game: in-app gifts granted once through
// the wallet on the main thread (also across a kill), push rewards only
// recorded, and the desktop host's videos shown as an overlay that pays the
// waiting screen once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "GameFixture.h"
#include "RenderCheck.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "numbers/ClickerCalculation.h"
#include "platform/DesktopHost.h"
#include "platform/VideoAdsDelegate.h"
#include "platform/VideoAdsManager.h"
#include "platform/VideoOverlay.h"
#include "platform/VorxFirebaseManager.h"

namespace {

std::string bucks() {
    return ClickerCalculation::getTextForValue(Resources::sharedManager()->amountOfResource(resource::kBucks));
}

const char* const kGift = "type=rewardgems&rewardamount=50";

// Gifts sent by the fake host from its own thread.
class HostMessagesMainThread : public GameFixture {};

TEST_F(HostMessagesMainThread, AGiftIsGrantedOnTheMainThreadAndAnIdOnlyOnce) {
    const std::string before = bucks();
    host->fireOnHostThread([](HostCallbacks& cb) { cb.onHostMessage("m1", kGift, false); });
    EXPECT_EQ(bucks(), before);  // nothing until the main thread runs it
    advance(0.1);
    EXPECT_EQ(bucks(), "50");
    EXPECT_EQ(host->count("messageHandled"), 1);

    host->fireOnHostThread([](HostCallbacks& cb) {
        cb.onHostMessage("m1", kGift, false);  // the same message again
        cb.onHostMessage("m2", "type=rewardgems&rewardamount=10000", false);
        cb.onHostMessage("m3", "firebase=reward&gem=7", true);
    });
    advance(0.1);
    EXPECT_EQ(bucks(), "50");
    EXPECT_EQ(host->count("messageHandled"), 4);  // each is done with, granted or not
    EXPECT_EQ(queryInt("select count(*) from granted_message"), 1);
    EXPECT_TRUE(VorxFirebaseManager::sharedManager()->rewardPending);
    EXPECT_EQ(VorxFirebaseManager::sharedManager()->pendingRewardAmount, 7);

    relaunch();  // a later run refuses the id too
    host->fireOnHostThread([](HostCallbacks& cb) { cb.onHostMessage("m1", kGift, false); });
    advance(0.1);
    EXPECT_EQ(bucks(), "50");
    // A gift that comes without an id (the phone's own messaging) is granted each time.
    host->fireOnHostThread([](HostCallbacks& cb) {
        cb.onFirebaseInAppMessagingParamsReceived("type=rewardgems&rewardamount=5");
        cb.onFirebaseInAppMessagingParamsReceived("type=rewardgems&rewardamount=5");
    });
    advance(0.1);
    EXPECT_EQ(bucks(), "60");
}

TEST_F(HostMessagesMainThread, AGiftThatCannotBeWrittenIsNeitherGrantedNorDropped) {
    // The grant's table cannot be made: a view holds its name.
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(game()->getPlayerDatabase(), "CREATE VIEW granted_message AS SELECT 1 AS message_id",
                           nullptr, nullptr, &error),
              SQLITE_OK);
    host->fireOnHostThread([](HostCallbacks& cb) { cb.onHostMessage("m1", kGift, false); });
    advance(0.1);
    EXPECT_EQ(bucks(), "0");
    EXPECT_EQ(queryInt("select amount from resources where resourceid=2"), 0);
    EXPECT_EQ(host->count("messageHandled"), 0);  // kept for the next start
}

// The game on its own desktop host (virtual time, the inbox of its data folder).
class DesktopHostInbox : public GameFixture {
protected:
    void beforeLaunch() override { PlatformHost::install(nullptr); }
    void relaunchOnDesktopHost() {
        PlatformHost::install(nullptr);
        relaunch();
    }
    std::string post(const std::string& text, bool push = false) {
        std::string id, error;
        EXPECT_TRUE(DesktopHost::postToInbox(dataDir, text, push, id, error)) << error;
        return id;
    }
    bool inInbox(const std::string& id) const {
        return std::filesystem::exists(dataDir + "inbox/" + id + ".inapp") ||
               std::filesystem::exists(dataDir + "inbox/" + id + ".push");
    }
};

TEST_F(DesktopHostInbox, AGiftLeftWhileTheGameRunsIsGrantedOnceAndConsumed) {
    ASSERT_NE(std::dynamic_pointer_cast<DesktopHost>(PlatformHost::current()), nullptr);
    advance(0.5);
    const std::string id = post(kGift);
    EXPECT_TRUE(runUntil([] { return bucks() == "50"; }, 2));
    EXPECT_FALSE(inInbox(id));
    advance(2);
    relaunchOnDesktopHost();
    advance(2);
    EXPECT_EQ(bucks(), "50");
}

TEST_F(DesktopHostInbox, AGiftLeftWhileNoGameRunsComesAtTheNextStartEvenAfterAKill) {
    const std::string id = post(kGift);
    const std::string push = post("firebase=reward&gem=3", true);
    relaunchOnDesktopHost();
    EXPECT_TRUE(runUntil([] { return bucks() == "50"; }, 2));
    EXPECT_FALSE(inInbox(id));
    EXPECT_FALSE(inInbox(push));
    EXPECT_EQ(VorxFirebaseManager::sharedManager()->pendingRewardAmount, 3);
    EXPECT_EQ(bucks(), "50");  // a push reward is only recorded

    // A kill after the grant was written but before its file went: the file
    // is back at the next start, and its id is refused.
    std::ofstream(dataDir + "inbox/" + id + ".inapp") << kGift;
    relaunchOnDesktopHost();
    advance(2);
    EXPECT_EQ(bucks(), "50");
    EXPECT_FALSE(inInbox(id));
}

TEST_F(DesktopHostInbox, HostileMessagesGrantNothingAndAreConsumed) {
    const char* const texts[] = {
        "type=rewardgems&rewardamount=-50",
        "type=rewardgems&rewardamount=1e9",
        "rewardamount=50",
        "type=rewardgems&rewardamount=50'; DELETE FROM resources;--",
        "\xff\xfe\x00\x01",
        "&&==&&",
        "",
    };
    std::vector<std::string> ids;
    for (const char* text : texts) ids.push_back(post(text));
    advance(2);
    EXPECT_EQ(bucks(), "0");
    EXPECT_EQ(queryInt("select count(*) from resources"), 7);
    for (const auto& id : ids) EXPECT_FALSE(inInbox(id)) << id;
}

class Viewer : public VideoAdsDelegate {
public:
    void provideContentForViewAdd(const std::string&) override { ++rewards; }
    int rewards = 0;
};

class DesktopHostVideo : public DesktopHostInbox {
protected:
    void beforeLaunch() override {
        std::ofstream(dataDir + "ad_network.json") << R"({"fill_rate": 1, "delay_ms": 200, "video_ms": 3000,
                  "units": {"ca-app-pub-0000000000000000/0000000201": {"fill_rate": 0}}})";
        DesktopHostInbox::beforeLaunch();
    }
};

TEST_F(DesktopHostVideo, AVideoPlaysAsAnOverlayAndPaysTheWaitingScreenOnceWhenItEnds) {
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    ASSERT_TRUE(runUntil([&] { return ads->isVideoAdsAvailable(); }, 2));
    advance(0.1);  // the host has it before its answer crosses to the game
    EXPECT_EQ(ads->getCurrentAdsUnitId(), "ca-app-pub-0000000000000000/0000000202");  // 201 never fills
    EXPECT_EQ(ads->getSearchIndex(), 0u);

    Viewer viewer;
    ads->showVideoAds(&viewer);
    VideoOverlay* overlay = VideoOverlay::shown();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->secondsLeft(), 3);
    EXPECT_FALSE(ads->isVideoAdsAvailable());  // the one video is in use
    advance(2.5);
    EXPECT_NE(VideoOverlay::shown(), nullptr);
    EXPECT_EQ(viewer.rewards, 0);
    // Headless, the overlay closes by itself at the end of its countdown.
    EXPECT_TRUE(runUntil([&] { return viewer.rewards == 1; }, 2));
    EXPECT_EQ(VideoOverlay::shown(), nullptr);
    EXPECT_EQ(ads->getWaitingDelegate(), nullptr);
    advance(5);
    EXPECT_EQ(viewer.rewards, 1);
    EXPECT_TRUE(ads->isVideoAdsAvailable());  // the next video loaded
}

TEST_F(DesktopHostVideo, AScreenThatClosesDuringItsVideoGetsNothingAndNothingCrashes) {
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    ASSERT_TRUE(runUntil([&] { return ads->isVideoAdsAvailable(); }, 2));
    {
        Viewer gone;
        ads->showVideoAds(&gone);
        ASSERT_NE(VideoOverlay::shown(), nullptr);
        VideoOverlay::shown()->closeVideo();  // the viewer closes it early
    }
    advance(1);
    EXPECT_EQ(ads->getWaitingDelegate(), nullptr);
    EXPECT_TRUE(runUntil([&] { return ads->isVideoAdsAvailable(); }, 2));
}

TEST_F(DesktopHostVideo, TheOverlayCoversTheGameWithItsCountdownThenItsCloseButton) {
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    ASSERT_TRUE(runUntil([&] { return ads->isVideoAdsAvailable(); }, 2));
    Viewer viewer;
    ads->showVideoAds(&viewer);
    advance(0.1);
    const render::Picture playing = render::capture();
    ASSERT_TRUE(playing.ok()) << playing.error;
    // The battle below is dimmed to near black; the countdown is drawn.
    EXPECT_LT(playing.region({0, 0, 720, 300}).r + playing.region({0, 0, 720, 300}).g, 60);
    render::expectDrawn(playing, "VideoCountdown", 0.1);
    EXPECT_EQ(render::findVisible(runningScene(), "VideoCloseButton"), nullptr);  // not before the end
    if (HasFailure()) playing.saveForFailure("video-playing");

    // A tap on the game while the video plays reaches nothing below.
    const std::string coins = Resources::sharedManager()->amountOfResource(resource::kCoins)[0];
    for (int i = 0; i < 20; ++i) {
        gamefixture::tapAt(engine::Vec2(360, 640));
        advance(0.1);
    }
    EXPECT_EQ(Resources::sharedManager()->amountOfResource(resource::kCoins)[0], coins);
}

TEST_F(DesktopHostVideo, InTheWindowThePlayerClosesTheVideoWithItsButtonAfterTheCountdown) {
    advance(1);  // the battle scene is up
    int closes = 0;
    VideoOverlay* overlay = VideoOverlay::show(2, false, "fonts/arial.ttf", 1.125f, [&] { ++closes; });
    ASSERT_NE(overlay, nullptr);
    advance(1);
    EXPECT_EQ(render::findVisible(runningScene(), "VideoCloseButton"), nullptr);
    advance(1.1);
    engine::Node* button = render::findVisible(runningScene(), "VideoCloseButton");
    ASSERT_NE(button, nullptr);
    const render::Picture ended = render::capture();
    render::expectDrawn(ended, "VideoCloseButton", 0.1);
    if (HasFailure()) ended.saveForFailure("video-ended");
    advance(5);
    EXPECT_EQ(closes, 0);  // it waits for the player
    const engine::Rect box = render::screenBox(button);
    gamefixture::tapAt(engine::Vec2(box.getMidX(), box.getMidY()));
    advance(0.1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(VideoOverlay::shown(), nullptr);
}

}  // namespace
