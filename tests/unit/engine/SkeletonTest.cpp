/*
 * Runs SkeletonAnimation nodes from a small hero skeleton and atlas written to disk, and checks
 * playback, listeners, posing, drawing and failure handling; one further test feeds atlas text
 * straight to parseAtlas. The node tests share a path: create from the files, add to the scene,
 * set a listener, start an animation, step frames, then read posedRegions or the commands recorded
 * by drawScene. Expected numbers come from the two text constants and from frames of 1/60 s, so a
 * change to a key time or size there moves the expectations here.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "EngineFixture.h"
#include "engine/Png.h"
#include "engine/RecordingRenderer.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonData.h"

using namespace engine;

namespace {

// The last keys give the durations: attack ends at 0.5 s, idle at 1 s. During attack the arm slot
// changes to arm-up at 0.25 s and its alpha reaches 0 at 0.5 s. Idle keys nothing but the body's
// scale, so under it the arm must show its setup attachment; the tests use that to tell the two
// animations apart.
const char* kSkeleton = R"({
  "skeleton": {"spine": "3.8", "width": 100, "height": 200},
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "y": 50, "length": 80},
    {"name": "arm", "parent": "body", "x": 10, "y": 60, "rotation": 0}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "body"},
    {"name": "arm", "bone": "arm", "attachment": "arm", "color": "ff0000ff"}
  ],
  "skins": {"default": {
    "body": {"body": {"width": 40, "height": 100, "y": 50}},
    "arm": {"arm": {"width": 20, "height": 10, "x": 10}, "arm-up": {"width": 10, "height": 20}}
  }},
  "animations": {
    "attack": {
      "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 90}],
                        "translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}, {"time": 0.25, "x": 5, "y": 0}]}},
      "slots": {"arm": {"attachment": [{"time": 0.25, "name": "arm-up"}],
                        "color": [{"time": 0, "color": "ffffffff"}, {"time": 0.5, "color": "ffffff00"}]}}
    },
    "idle": {"bones": {"body": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 2, "y": 1}]}}}
  }
})";

// Region names must match the skeleton's attachment names. The body is packed at 40 x 50 while its
// attachment is 40 x 100, so source rectangle and drawn size differ and a test can tell them
// apart.
const char* kAtlas = R"(
hero.png
size: 64,64
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 40, 50
  orig: 40, 50
  offset: 0, 0
  index: -1
arm
  rotate: false
  xy: 40, 0
  size: 20, 10
  orig: 20, 10
  offset: 0, 0
  index: -1
arm-up
  rotate: false
  xy: 40, 10
  size: 10, 20
  orig: 10, 20
  offset: 0, 0
  index: -1
)";

class SkeletonTest : public EngineTest {
protected:
    // The base SetUp runs first because dataDir is used right after it. The stream temporaries
    // close at the end of their statements, so both texts are on disk before a test loads them.
    // The image is 64 x 64 at four bytes a pixel, matching the page size in the atlas.
    void SetUp() override {
        EngineTest::SetUp();
        std::ofstream(dataDir + "/hero.json") << kSkeleton;
        std::ofstream(dataDir + "/hero.atlas") << kAtlas;
        writePng(dataDir + "/hero.png", 64, 64, std::vector<uint8_t>(64 * 64 * 4, 200));
    }
};

}  // namespace

TEST_F(SkeletonTest, PlayedOnceCallsTheListenerOnceAtItsEndAndHoldsTheLastPose) {
    auto* s = SkeletonAnimation::create(dataDir + "/hero.json", dataDir + "/hero.atlas", 1);
    ASSERT_TRUE(s->isLoaded());
    // The node joins the scene before any frame runs: once the autorelease pool lets go, the scene
    // is what keeps it alive.
    scene->addChild(s);
    EXPECT_EQ(s->getAnimationNames(), (std::vector<std::string>{"attack", "idle"}));
    EXPECT_FLOAT_EQ(s->getAnimationDuration("attack"), 0.5f);
    int completes = 0;
    s->setCompleteListener([&](TrackEntry* e) {
        ++completes;
        EXPECT_EQ(e->animationName, "attack");
    });
    ASSERT_NE(s->setAnimation(0, "attack", false), nullptr);
    // 29 frames are 0.483 s, just short of the 0.5 s end; two more make 0.517 s, just past it.
    frames(29);
    EXPECT_EQ(completes, 0);
    frames(2);
    EXPECT_EQ(completes, 1);
    frames(120);
    EXPECT_EQ(completes, 1) << "once, not once per frame after the end";
    auto regions = s->posedRegions();
    // Regions come in slot order, so index 0 is the body and index 1 the arm.
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[1].attachment, "arm-up") << "the attachment timeline switched it";
    EXPECT_EQ(regions[1].color.a, 0) << "the colour timeline faded it";
}

TEST_F(SkeletonTest, LoopingCompletesEachRoundAndAQueuedAnimationFollows) {
    auto* s = SkeletonAnimation::create(dataDir + "/hero.json", dataDir + "/hero.atlas", 1);
    scene->addChild(s);
    std::vector<std::string> done;
    s->setCompleteListener([&](TrackEntry* e) { done.push_back(e->animationName); });
    s->setAnimation(0, "attack", false);
    s->addAnimation(0, "idle", true);
    // 225 frames are 3.75 s: attack ends near 0.5 s, then the idle rounds near 1.5, 2.5 and 3.5 s.
    // Asking for three completions leaves room for a frame lost at a handover.
    frames(60 * 3 + 45);
    ASSERT_GE(done.size(), 3u);
    EXPECT_EQ(done[0], "attack");
    EXPECT_EQ(done[1], "idle");
    EXPECT_EQ(s->getCurrent(0)->animationName, "idle");
}

TEST_F(SkeletonTest, ListenerMaySetTheNextAnimation) {
    auto* s = SkeletonAnimation::create(dataDir + "/hero.json", dataDir + "/hero.atlas", 1);
    scene->addChild(s);
    int completes = 0;
    s->setCompleteListener([&](TrackEntry* e) {
        ++completes;
        if (e->animationName == "attack") s->setAnimation(0, "idle", true);
    });
    s->setAnimation(0, "attack", false);
    // 40 frames are 0.67 s, so idle has run for about 0.17 of its 1 s and cannot have completed;
    // the count of 1 belongs to attack alone.
    frames(40);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(s->getCurrent(0)->animationName, "idle");
}

TEST_F(SkeletonTest, PoseStaysTheFramesWhenAListenerSwitchesAnimation) {
    // The frame's pose is the one drawn and listed, even when a listener of
    // that frame starts another animation: the new one shows from the next frame.
    auto* s = SkeletonAnimation::create(dataDir + "/hero.json", dataDir + "/hero.atlas", 1);
    scene->addChild(s);
    bool switched = false;
    s->setCompleteListener([&](TrackEntry* e) {
        // The flag is set when the switch is accepted. Stepping one frame at a time then stops the
        // loop in the very frame the listener ran, before idle can be posed. The time bound of 2
        // s, well past attack's end, is the other way out, and leaving by it fails the assertion
        // below.
        if (e->animationName == "attack") switched = s->setAnimation(0, "idle", true) != nullptr;
    });
    s->setAnimation(0, "attack", false);
    while (!switched && s->getCurrent(0)->time < 2) frames(1);
    ASSERT_TRUE(switched);
    auto regions = s->posedRegions();
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[1].attachment, "arm-up") << "the attack's end, as that frame left it";
    RecordingRenderer rec;
    director()->drawScene(&rec);
    frames(1);
    regions = s->posedRegions();
    ASSERT_EQ(regions.size(), 2u);
    // Idle has no attachment key, so this name must come from the setup pose: nothing of attack's
    // arm-up may carry over.
    EXPECT_EQ(regions[1].attachment, "arm") << "the idle animation from the next frame on";
}

TEST_F(SkeletonTest, PoseIsDrawnFromTheAtlasPage) {
    auto* s = SkeletonAnimation::create(dataDir + "/hero.json", dataDir + "/hero.atlas", 2);
    s->setPosition(300, 100);
    scene->addChild(s);
    RecordingRenderer rec;
    director()->drawScene(&rec);
    ASSERT_EQ(rec.commands().size(), 2u);
    const auto& body = rec.commands()[0];
    EXPECT_EQ(body.texture, dataDir + "/hero.png");
    EXPECT_EQ(body.source, Rect(0, 0, 40, 50));
    // body bone at y 50*2, attachment centred 50*2 above it, 80 x 200 at scale 2
    EXPECT_NEAR(body.worldBox.getMidX(), 300, 0.01);
    EXPECT_NEAR(body.worldBox.getMidY(), 300, 0.01);
    // The size is the attachment's 40 x 100 times the scale of 2; the packed height of 50 affects
    // the source rectangle, not the box.
    EXPECT_NEAR(body.worldBox.size.width, 80, 0.01);
    EXPECT_NEAR(body.worldBox.size.height, 200, 0.01);
    EXPECT_EQ(rec.commands()[1].color.g, 0) << "slot colour tints the arm red";
}

TEST_F(SkeletonTest, MissingFilesAndAnimationsAreReportedAndTheNodeKeepsRunning) {
    // Capture starts before the nodes are created, so that messages printed while loading are
    // caught too.
    testing::internal::CaptureStderr();
    auto* gone = SkeletonAnimation::create(dataDir + "/none.json", dataDir + "/none.atlas", 1);
    auto* s = SkeletonAnimation::create(dataDir + "/hero.json", dataDir + "/hero.atlas", 1);
    scene->addChild(gone);
    scene->addChild(s);
    int completes = 0;
    // Both listeners add to one counter. They are set before the refused calls, so a completion is
    // counted whether it arrives at once or in a later frame.
    s->setCompleteListener([&](TrackEntry*) { ++completes; });
    gone->setCompleteListener([&](TrackEntry*) { ++completes; });
    EXPECT_EQ(s->setAnimation(0, "dance", false), nullptr);
    // The repeated request checks that the message is not repeated: the name may occur once in the
    // whole captured output. The three refused calls in this test lead to two completions, not
    // three.
    EXPECT_EQ(s->setAnimation(0, "dance", false), nullptr);
    EXPECT_EQ(gone->setAnimation(0, "attack", false), nullptr);
    frames(5);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(gone->isLoaded());
    EXPECT_NE(err.find("none.json"), std::string::npos);
    size_t first = err.find("dance");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(err.find("dance", first + 1), std::string::npos) << "reported once";
    // Code waiting for the end of a play-once animation is not left waiting.
    EXPECT_EQ(completes, 2);
    RecordingRenderer rec;
    director()->drawScene(&rec);
    EXPECT_EQ(rec.commands().size(), 2u) << "the missing skeleton draws nothing, the other its setup pose";
}

TEST(AtlasFormat, ReadsPagesRegionsAndStrippedWhitespace) {
    Atlas atlas;
    std::string error;
    ASSERT_TRUE(
        parseAtlas("\npage1.png\nsize: 128,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
                   "coin\n  rotate: true\n  xy: 2, 4\n  size: 10, 20\n  orig: 24, 12\n  offset: 1, 2\n"
                   "  index: 3\n\npage2.png\nsize: 32,32\nbolt\n  xy: 0, 0\n  size: 8, 8\n",
                   "/art/", atlas, error))
        << error;
    ASSERT_EQ(atlas.pages.size(), 2u);
    EXPECT_EQ(atlas.pages[0].path, "/art/page1.png");
    EXPECT_EQ(atlas.pages[0].size, Size(128, 64));
    const AtlasRegion& coin = atlas.regions.at("coin");
    EXPECT_TRUE(coin.rotated);
    // The rectangle keeps the size as written, 10 x 20, even for a rotated region; width and
    // height are not swapped on reading.
    EXPECT_EQ(coin.rect, Rect(2, 4, 10, 20));
    EXPECT_EQ(coin.original, Size(24, 12));
    EXPECT_EQ(coin.offset, Vec2(1, 2));
    EXPECT_EQ(coin.index, 3);
    // Pages count from 0. The blank line ends the first page, so the next name opens page 1 and
    // bolt belongs to it.
    EXPECT_EQ(atlas.regions.at("bolt").page, 1);
    // With no orig line the original size falls back to the packed size.
    EXPECT_EQ(atlas.regions.at("bolt").original, Size(8, 8));
    Atlas bad;
    // A size line with no page name before it has no page to belong to, so the parse must fail.
    EXPECT_FALSE(parseAtlas("size: 3,3\n", "", bad, error));
}
