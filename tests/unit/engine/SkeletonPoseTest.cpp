// Where the runtime places bones and region attachments, checked against
// world positions worked out by hand for small skeletons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "EngineFixture.h"
#include "engine/Png.h"
#include "engine/RecordingRenderer.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonData.h"
#include "engine/SkeletonPose.h"

using namespace engine;

namespace {

// A parse error is recorded as a failure but does not stop the test, so the caller goes on with
// whatever was read. The 1 is the scale, which leaves lengths as the JSON gives them.
SkeletonData parse(const std::string& json) {
    SkeletonData data;
    std::string error;
    EXPECT_TRUE(parseSkeletonJson(json, 1, data, error)) << error;
    return data;
}

// The tolerance takes up the rounding of float sines and cosines, which seldom give exact values
// such as 0 at 90 degrees.
void expectNear(const Vec2& got, const Vec2& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

void expectNear(const Rect& got, const Rect& want, const std::string& what) {
    expectNear(got.origin, want.origin, what + ": origin");
    EXPECT_NEAR(got.size.width, want.size.width, 1e-3) << what;
    EXPECT_NEAR(got.size.height, want.size.height, 1e-3) << what;
}

// The bone's world axes and origin.
void expectAxes(const AffineTransform& t, Vec2 origin, Vec2 x, Vec2 y, const std::string& what) {
    expectNear(t.apply({0, 0}), origin, what + ": origin");
    // Taking away the image of the origin removes the translation and leaves the axis alone, with
    // its length as the scale.
    expectNear(t.apply({1, 0}) - t.apply({0, 0}), x, what + ": x axis");
    expectNear(t.apply({0, 1}) - t.apply({0, 0}), y, what + ": y axis");
}

const float kR3 = 1.7320508f;  // sqrt(3)
const float kH = 0.8660254f;   // sqrt(3) / 2

}  // namespace

// A parent at (100, 50) turned 90 degrees and scaled by 2 (or by 2 and -2, a
// reflection); the child at (10, 0) in it, turned 30 degrees. The child's
// origin is (100, 70) in every mode; its axes are what the mode keeps.
TEST(SkeletonPoseTransform, EachModeIgnoresWhatItNamesOfTheParent) {
    // The fields x and y are the child's expected world axes. For "normal" under scaleY -2 the
    // parent's axes are (0, 2) and (2, 0), so the child's x axis, (0.866, 0.5) in the parent,
    // becomes 0.866 x (0, 2) + 0.5 x (2, 0) = (1, 1.732).
    struct Case {
        const char* mode;
        float parentScaleY;
        Vec2 x, y;
    };
    const Case cases[] = {
        // 90 + 30 degrees, scale 2
        {"normal", 2, {-1, kR3}, {-kR3, -1}},
        // reflected parent: the y axis mirrored
        {"normal", -2, {1, kR3}, {kR3, -1}},
        // the child's own 30 degrees, scale 1
        {"onlyTranslation", 2, {kH, 0.5f}, {-0.5f, kH}},
        {"onlyTranslation", -2, {kH, 0.5f}, {-0.5f, kH}},
        // 30 degrees at the parent's scale 2, the reflection dropped
        {"noRotationOrReflection", 2, {kR3, 1}, {-1, kR3}},
        {"noRotationOrReflection", -2, {kR3, 1}, {-1, kR3}},
        // 120 degrees at scale 1
        {"noScale", 2, {-0.5f, kH}, {-kH, -0.5f}},
        {"noScaleOrReflection", 2, {-0.5f, kH}, {-kH, -0.5f}},
        // reflected parent: the direction turned by its matrix (60 degrees),
        // the y axis mirrored only where the mode keeps reflections
        {"noScale", -2, {0.5f, kH}, {kH, -0.5f}},
        {"noScaleOrReflection", -2, {0.5f, kH}, {-kH, 0.5f}},
    };
    for (const Case& c : cases) {
        std::ostringstream json;
        json << R"({"bones": [{"name": "p", "x": 100, "y": 50, "rotation": 90, "scaleX": 2, "scaleY": )"
             << c.parentScaleY << R"(}, {"name": "c", "parent": "p", "x": 10, "rotation": 30, "transform": ")" << c.mode
             << R"("}]})";
        SkeletonData data = parse(json.str());
        // A new pose already stands in the setup pose with its world transforms worked out, so no
        // animation has to be applied first.
        SkeletonPose pose(data);
        // Bones keep the order of the JSON, so index 1 is the child. Its origin lies 10 units
        // along the parent's x axis, which is (0, 2) in the world: (100, 50 + 20).
        expectAxes(pose.bones()[1].world, {100, 70}, c.x, c.y,
                   std::string(c.mode) + " under scaleY " + std::to_string(c.parentScaleY));
    }
}

TEST(SkeletonPoseTransform, ChainOfThreeWithRotationScaleAndShearPlacesTheRegionCorners) {
    // a: at (10, 0), turned 90: axes (0, 1) and (-1, 0).
    // b: (20, 0) in a -> (10, 20); scaleX 2: axes (0, 2) and (-1, 0).
    // c: (5, 3) in b -> (10 - 3, 20 + 10) = (7, 30); shearY 45 tilts its y
    //    axis to (cos 135, sin 135) locally -> world (-0.7071, -1.4142).
    // The 4 x 2 region at (1, 0) on c: centre (7, 32); corner (-1, -1) in c
    // -> (7 + 0.7071, 30 - 2 + 1.4142).
    SkeletonData data = parse(R"({
      "bones": [{"name": "a", "x": 10, "rotation": 90},
                {"name": "b", "parent": "a", "x": 20, "scaleX": 2},
                {"name": "c", "parent": "b", "x": 5, "y": 3, "shearY": 45}],
      "slots": [{"name": "s", "bone": "c", "attachment": "r"}],
      "skins": [{"name": "default", "attachments": {"s": {"r": {"x": 1, "width": 4, "height": 2}}}}]
    })");
    SkeletonPose pose(data);
    expectAxes(pose.bones()[1].world, {10, 20}, {0, 2}, {-1, 0}, "b");
    expectAxes(pose.bones()[2].world, {7, 30}, {0, 2}, {-0.7071068f, -1.4142136f}, "c");
    auto regions = pose.regions();
    ASSERT_EQ(regions.size(), 1u);
    // toNode takes points measured from the region's bottom-left corner, so the middle of the 4 x
    // 2 region is (2, 1) and not (0, 0).
    expectNear(regions[0].toNode.apply({2, 1}), {7, 32}, "centre");
    expectNear(regions[0].toNode.apply({0, 0}), {7.7071068f, 29.4142136f}, "bottom-left corner");
    // This corner is (3, 1) on c: (7, 30) + 3 x (0, 2) + (-0.7071, -1.4142) = (6.2929, 34.5858).
    expectNear(regions[0].toNode.apply({4, 2}), {6.2928932f, 34.5857864f}, "top-right corner");
}

TEST(SkeletonPoseAtlas, RotatedAndTrimmedRegionsFillTheirPartOfTheAttachmentBox) {
    // Both regions: a 10 x 20 packed image inside a 16 x 24 original, 1 from
    // its left and 2 from its bottom; the attachment is 32 x 48 (twice the
    // original) centred on the origin, so the packed part covers
    // (-16 + 2, -24 + 4) to (-14 + 20, -20 + 40).
    SkeletonData data = parse(R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "a", "bone": "root", "attachment": "trimmed"},
                {"name": "b", "bone": "root", "attachment": "rotated"}],
      "skins": {"default": {"a": {"trimmed": {"width": 32, "height": 48}},
                            "b": {"rotated": {"width": 32, "height": 48}}}}
    })");
    std::string error;
    ASSERT_TRUE(
        parseAtlas("\np.png\nsize: 64,64\n"
                   "trimmed\n  rotate: false\n  xy: 30, 4\n  size: 10, 20\n  orig: 16, 24\n  offset: 1, 2\n"
                   "rotated\n  rotate: true\n  xy: 2, 4\n  size: 10, 20\n  orig: 16, 24\n  offset: 1, 2\n",
                   "/art/", data.atlas, error))
        << error;
    SkeletonPose pose(data);
    // An identity transform, full opacity and white leave the quads in the skeleton's own space,
    // so they can be compared with the numbers above.
    auto quads = pose.quads(AffineTransform::IDENTITY, 255, Color3B(255, 255, 255));
    ASSERT_EQ(quads.size(), 2u);
    // Quads come in slot order, so slot a's trimmed region is first.
    const QuadCommand &trimmed = quads[0], &rotated = quads[1];
    EXPECT_EQ(trimmed.source, Rect(30, 4, 10, 20));
    // The bottom-left is (-16 + 1 x 2, -24 + 2 x 2) = (-14, -20), and the 10 x 20 packed image
    // doubles to 20 x 40.
    expectNear(trimmed.transform.applyToRect(Rect(Vec2::ZERO, trimmed.size)), Rect(-14, -20, 20, 40), "trimmed");
    expectNear(trimmed.transform.apply({0, 0}), {-14, -20}, "trimmed: image bottom-left");
    // The rotated image lies 20 wide and 10 tall in the page, its top row
    // down the left column: the page rectangle's bottom-left is the image's
    // top-left, its bottom-right the image's bottom-left.
    EXPECT_EQ(rotated.source, Rect(2, 4, 20, 10));
    EXPECT_EQ(rotated.texture, "/art/p.png");
    expectNear(rotated.transform.apply({0, 0}), {-14, 20}, "rotated: page bottom-left");
    // Going along the page rectangle's width means going down the image, from y 20 to y -20,
    // because the image was turned when it was packed.
    expectNear(rotated.transform.apply({rotated.size.width, 0}), {-14, -20}, "rotated: page bottom-right");
    // The page's top-left is the image's top-right corner: x = -14 + 20 = 6 at the same height of
    // 20.
    expectNear(rotated.transform.apply({0, rotated.size.height}), {6, 20}, "rotated: page top-left");
    // The box of the pose is the attachments' boxes, not their packed parts.
    expectNear(pose.bounds(), Rect(-16, -24, 32, 48), "pose box");
}

TEST(SkeletonPoseAtlas, NewerLineFormatReadsBoundsOffsetsAndDegrees) {
    Atlas atlas;
    std::string error;
    ASSERT_TRUE(
        parseAtlas("p.png\nsize: 64, 64\nfilter: Linear, Linear\npma: true\n"
                   "leaf\nbounds: 2, 4, 10, 20\noffsets: 1, 2, 16, 24\nrotate: 90\n"
                   "stem\nbounds: 30, 0, 5, 6\n",
                   "", atlas, error))
        << error;
    EXPECT_TRUE(atlas.pages[0].premultiplied);
    const AtlasRegion& leaf = atlas.regions.at("leaf");
    EXPECT_TRUE(leaf.rotated);
    EXPECT_EQ(leaf.rect, Rect(2, 4, 10, 20));
    EXPECT_EQ(leaf.original, Size(16, 24));
    EXPECT_EQ(leaf.offset, Vec2(1, 2));
    const AtlasRegion& stem = atlas.regions.at("stem");
    EXPECT_FALSE(stem.rotated);
    EXPECT_EQ(stem.original, Size(5, 6)) << "untrimmed: the original is the packed size";
}

// A bone moved from x 0 to x 100 over 2 seconds by one key pair, sampled.
TEST(SkeletonPoseTimeline, CurvesBetweenAKeyPair) {
    // Each number is the bone's x after 0.5, 1 and 1.5 seconds. For the eased curve at 0.5 s, t is
    // 0.25, so the way covered is 3 x 0.0625 - 2 x 0.015625 = 0.15625, which gives 15.625 of 100.
    struct Case {
        const char* curve;
        float at05, at10, at15;
    };
    const Case cases[] = {
        {"", 25, 50, 75},
        {R"(, "curve": "stepped")", 0, 0, 0},
        // Time control points at 1/3 and 2/3 make the curve's x its parameter
        // t, so the value is 3t^2 - 2t^3 of the way for (1/3, 0), (2/3, 1).
        {R"(, "curve": 0.333333333, "c2": 0, "c3": 0.666666667, "c4": 1)", 15.625f, 50, 84.375f},
        // Missing c2 is 0 and missing c3, c4 are 1: (0, 0), (1, 1) is a straight line.
        {R"(, "curve": 0)", 25, 50, 75},
        {R"(, "curve": 0.3, "c2": 0.3)", 25, 50, 75},
    };
    for (const Case& c : cases) {
        // The curve text goes inside the first key, since a key's curve shapes the stretch from
        // that key to the next.
        SkeletonData data = parse(std::string(R"({"bones": [{"name": "root"}], "animations": {"move": {"bones": {
            "root": {"translate": [{"time": 0, "x": 0)") +
                                  c.curve + R"(}, {"time": 2, "x": 100}]}}}}})");
        SkeletonPose pose(data);
        const AnimationData& move = data.animations.at("move");
        // At 2 seconds the second key is reached, so even the stepped curve must give 100.
        for (auto [time, want] : {std::pair{0.5f, c.at05}, {1.0f, c.at10}, {1.5f, c.at15}, {2.0f, 100.0f}}) {
            // Each sample starts from the setup pose, so no result can depend on the time sampled
            // before it.
            pose.setToSetupPose();
            pose.apply(move, time);
            EXPECT_NEAR(pose.bones()[0].x, want, 0.01) << "curve" << c.curve << " at " << time;
        }
    }
}

TEST(SkeletonPoseTimeline, ShearAndRotateKeysStartFromTheSetupValues) {
    // The rotate key adds to the setup rotation of 10; before the shear
    // timeline's first key (at 1 s) the setup shear holds.
    SkeletonData data = parse(R"({"bones": [{"name": "root", "rotation": 10, "shearX": 5}],
      "animations": {"a": {"bones": {"root": {
        "rotate": [{"time": 0, "angle": 350}, {"time": 2, "angle": 10}],
        "shear": [{"time": 1, "x": 20, "y": 30}, {"time": 2, "x": 40, "y": 30}]}}}}})");
    SkeletonPose pose(data);
    pose.apply(data.animations.at("a"), 0.5f);
    // From 350 to 10 the short way is +20 degrees in 2 seconds, so a quarter of the way adds 5 and
    // gives 355. The setup 10 comes on top, and the sum of 365 is not wrapped back to 5.
    EXPECT_NEAR(pose.bones()[0].rotation, 10 + 355, 1e-3) << "350 to 10 the short way round";
    EXPECT_FLOAT_EQ(pose.bones()[0].shearX, 5);
    pose.apply(data.animations.at("a"), 1.5f);
    // Halfway between the keys 20 and 40 is 30, added to the setup shear of 5. The y keys are both
    // 30 and the setup has no shearY, so y stays at 30.
    EXPECT_NEAR(pose.bones()[0].shearX, 5 + 30, 1e-3);
    EXPECT_NEAR(pose.bones()[0].shearY, 30, 1e-3);
}

TEST(SkeletonPoseTimeline, DrawOrderKeysMoveSlotsAndAnEmptyKeyRestoresTheSetupOrder) {
    SkeletonData data = parse(R"({
      "bones": [{"name": "root"}],
      "slots": [{"name": "a", "bone": "root", "attachment": "x"}, {"name": "b", "bone": "root", "attachment": "x"},
                {"name": "c", "bone": "root", "attachment": "x"}],
      "skins": {"default": {"a": {"x": {}}, "b": {"x": {}}, "c": {"x": {}}}},
      "animations": {
        "swap": {"drawOrder": [{"time": 0.5, "offsets": [{"slot": "a", "offset": 2}]}, {"time": 1}]},
        "broken": {"drawOrder": [{"time": 0, "offsets": [{"slot": "b", "offset": 5}]}]}}
    })");
    // Builds a new pose for each call and joins the slot names in drawing order, so "bca" means
    // that a is drawn last, on top of the others.
    auto order = [&](float time, const char* anim) {
        SkeletonPose pose(data);
        pose.apply(data.animations.at(anim), time);
        std::string names;
        for (const auto& r : pose.regions()) names += r.slot;
        return names;
    };
    EXPECT_EQ(order(0.25f, "swap"), "abc") << "before the first key";
    // A key counts from its exact time on. Offset 2 takes a from place 0 to place 2, and b and c
    // each close up by one.
    EXPECT_EQ(order(0.5f, "swap"), "bca") << "a moved two places on";
    EXPECT_EQ(order(1.0f, "swap"), "abc");
    EXPECT_EQ(order(0, "broken"), "abc") << "a key moving a slot off the end keeps the setup order";
    // The broken key is noted once, under its animation's name, while the good "swap" animation
    // adds nothing to the list.
    ASSERT_EQ(data.unsupported.size(), 1u);
    EXPECT_NE(data.unsupported[0].find("broken"), std::string::npos);
}

TEST(SkeletonPoseSkin, ANamedSkinReplacesTheDefaultsItHoldsAndTurnsOnItsBones) {
    SkeletonData data = parse(R"({
      "bones": [{"name": "root"}, {"name": "plume", "parent": "root", "y": 40, "skin": true}],
      "slots": [{"name": "head", "bone": "root", "attachment": "head"},
                {"name": "hat", "bone": "root", "attachment": "hat"},
                {"name": "feather", "bone": "plume", "attachment": "feather"}],
      "skins": [{"name": "default", "attachments": {"head": {"head": {"width": 10, "height": 10}},
                                                    "feather": {"feather": {"width": 2, "height": 2}}}},
                {"name": "knight", "bones": ["plume"], "attachments": {
                   "head": {"head": {"path": "helmet", "width": 12, "height": 14}},
                   "hat": {"hat": {"y": 8, "width": 6, "height": 4}}}}]
    })");
    SkeletonPose pose(data);
    // Lists each drawn slot with the name of the image it uses. That name comes from the
    // attachment's path where there is one, so the knight's head shows as "helmet".
    auto shown = [&] {
        std::string out;
        for (const auto& r : pose.regions()) out += r.slot + "=" + r.region + " ";
        return out;
    };
    EXPECT_EQ(shown(), "head=head ") << "the default skin has no hat, the plume bone needs a skin";
    expectNear(pose.bounds(), Rect(-5, -5, 10, 10), "default skin");
    ASSERT_TRUE(pose.setSkin("knight"));
    // The knight skin has no feather of its own. The feather comes from the default skin and
    // appears now because the knight skin turns on the plume bone it hangs on.
    EXPECT_EQ(shown(), "head=helmet hat=hat feather=feather ");
    // The helmet spans -6 to 6 across and -7 to 7 up. The feather is 2 high around y 40 and ends
    // at 41, so the height is 7 + 41 = 48.
    expectNear(pose.bounds(), Rect(-6, -7, 12, 48), "knight: helmet -7..7, feather on the plume up to 41");
    // An unknown name is refused and leaves the current skin in place.
    EXPECT_FALSE(pose.setSkin("wizard"));
    EXPECT_EQ(pose.skinName(), "knight");
    // Going back must also undo what the knight skin added: the hat disappears and the plume bone
    // turns off again.
    ASSERT_TRUE(pose.setSkin("default"));
    EXPECT_EQ(shown(), "head=head ");
}

namespace {

class SkeletonNodeTest : public EngineTest {
protected:
    // Writes the skeleton and its atlas to numbered files and adds the node to the scene, which
    // then keeps it alive. The returned pointer is good only while the node stays there. The
    // default atlas has a page but no regions, enough for tests that draw nothing.
    SkeletonAnimation* load(const std::string& json, const std::string& atlas = "\np.png\nsize: 8,8\n") {
        // The number goes up before it is used, so a test's first files are s1.json and s1.atlas.
        // The additive test below relies on those names.
        const std::string base = dataDir + "/s" + std::to_string(++_files);
        std::ofstream(base + ".json") << json;
        std::ofstream(base + ".atlas") << atlas;
        auto* s = SkeletonAnimation::create(base + ".json", base + ".atlas", 1);
        scene->addChild(s);
        return s;
    }
    int _files = 0;
};

}  // namespace

// An event key takes the values it does not give from the event's own definition. Both keys
// therefore carry the int 7, the first replaces the string with "left", and the second keeps
// "right".
TEST_F(SkeletonNodeTest, EventsReachTheListenerEachTimeTheAnimationPassesThem) {
    auto* s = load(R"({"bones": [{"name": "root"}], "events": {"hit": {"int": 7, "string": "right"}},
      "animations": {"attack": {"events": [{"time": 0.25, "name": "hit", "string": "left"}, {"time": 0.5, "name": "hit"}]}}})");
    std::vector<std::string> seen;
    s->setEventListener([&](TrackEntry* e, const SkeletonEvent& ev) {
        seen.push_back(e->animationName + ":" + ev.name + ":" + std::to_string(ev.intValue) + ":" + ev.stringValue);
    });
    s->setAnimation(0, "attack", true);
    frames(20);  // 0.33 s
    EXPECT_EQ(seen, std::vector<std::string>{"attack:hit:7:left"});
    // In all 56 frames, or 0.93 s. The last key makes the animation 0.5 s long, so the events fall
    // at 0.25, 0.5 and, in the second round, 0.75; the next one would be at 1.0.
    frames(36);  // 0.93 s: into the second round
    EXPECT_EQ(seen, (std::vector<std::string>{"attack:hit:7:left", "attack:hit:7:right", "attack:hit:7:left"}));
    seen.clear();
    // Setting the animation again starts it from 0. Two seconds then cover its length four times,
    // yet each event may come only once.
    s->setAnimation(0, "attack", false);
    frames(120);
    EXPECT_EQ(seen, (std::vector<std::string>{"attack:hit:7:left", "attack:hit:7:right"})) << "once when not looping";
}

// A listener that removes the node (its last owner) while more calls of the
// same frame are pending: the node lives until they are made.
TEST_F(SkeletonNodeTest, AListenerMayRemoveTheNodeWhileMoreCallsArePending) {
    auto* s = load(R"({"bones": [{"name": "root"}], "events": {"a": {}, "b": {}},
      "animations": {"go": {"events": [{"time": 0.01, "name": "a"}, {"time": 0.01, "name": "b"}]}}})");
    frames(2);  // the autorelease pool has let go: the scene is the only owner
    std::vector<std::string> seen;
    s->setEventListener([&](TrackEntry*, const SkeletonEvent& ev) {
        seen.push_back(ev.name);
        if (ev.name == "a") s->removeFromParent();
    });
    s->setAnimation(0, "go", false);
    frames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST_F(SkeletonNodeTest, AdditiveSlotsAreDrawnAddingAndUnsupportedPartsAreReportedOnceAndSkipped) {
    const std::string json = R"({
      "skeleton": {"spine": "4.2.10"},
      "bones": [{"name": "root"}],
      "physics": [{"name": "sway", "bone": "root"}],
      "slots": [{"name": "glow", "bone": "root", "attachment": "glow", "blend": "additive"},
                {"name": "shade", "bone": "root", "attachment": "glow", "blend": "multiply"},
                {"name": "cloth", "bone": "root", "attachment": "cloth"}],
      "skins": [{"name": "default", "attachments": {"glow": {"glow": {"width": 4, "height": 4}},
        "shade": {"glow": {"width": 4, "height": 4}},
        "cloth": {"cloth": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2], "vertices": [0, 0]}}}}]
    })";
    const std::string atlas = "\np.png\nsize: 8,8\nglow\n  xy: 0, 0\n  size: 4, 4\n";
    testing::internal::CaptureStderr();
    auto* s = load(json, atlas);
    scene->addChild(SkeletonAnimation::create(dataDir + "/s1.json", dataDir + "/s1.atlas", 1));
    RecordingRenderer rec;
    director()->drawScene(&rec);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(s->isLoaded());
    for (const char* part : {"attachments with vertices that do not match its uvs (left out): cloth",
                             "physics constraints: sway", "multiply blending (drawn as normal): shade"})
        EXPECT_NE(err.find(part), std::string::npos) << part << " in: " << err;
    EXPECT_EQ(err.find("skipped"), err.rfind("skipped")) << "once per file: " << err;
    std::vector<bool> additive;
    for (const auto& c : rec.commands()) additive.push_back(c.additive);
    EXPECT_EQ(additive, (std::vector<bool>{true, false, true, false})) << "two nodes of glow and shade; no mesh";
}

// The generator writes the box of each skeleton's setup pose into its
// header; the runtime must measure the same box.
TEST(SkeletonHeader, EveryGeneratedSkeletonStatesItsSetupPoseBox) {
    const char* assets = std::getenv("TB_ASSETS");
    // Without the variable the test fails instead of passing with nothing checked.
    ASSERT_TRUE(assets && *assets) << "TB_ASSETS names the built assets folder";
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        SkeletonData data;
        std::string error;
        // The folder may hold JSON that is no skeleton. The text search rules most of it out
        // cheaply, and whatever does not parse is passed over as well, so the count at the end has
        // to show that enough files were really compared.
        if (text.str().find("\"bones\"") == std::string::npos || !parseSkeletonJson(text.str(), 1, data, error))
            continue;
        ++checked;
        ASSERT_TRUE(data.hasHeaderBounds) << entry.path();
        const Rect box = SkeletonPose(data).bounds(), head = data.headerBounds;
        // The allowed difference is half a percent of the box, by width for x values and by height
        // for y values. A box 200 wide may be off by 1.
        const float tw = 0.005f * box.size.width, th = 0.005f * box.size.height;
        EXPECT_NEAR(head.origin.x, box.origin.x, tw) << entry.path();
        EXPECT_NEAR(head.size.width, box.size.width, tw) << entry.path();
        EXPECT_NEAR(head.origin.y, box.origin.y, th) << entry.path();
        EXPECT_NEAR(head.size.height, box.size.height, th) << entry.path();
    }
    // Guards against a wrong folder or a parser that refuses everything, where the loop would
    // otherwise compare nothing and pass.
    EXPECT_GT(checked, 10) << "the generated skeletons were found";
}
