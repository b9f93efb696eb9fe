// Meshes, constraints, clipping, two-colour tint and the newer export format,
// each on a small skeleton whose posed values are worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/RecordingRenderer.h"
#include "engine/SkeletonData.h"
#include "engine/SkeletonPose.h"

using namespace engine;

namespace {

SkeletonData parse(const std::string& json, const std::string& atlas = "") {
    SkeletonData data;
    std::string error;
    EXPECT_TRUE(parseSkeletonJson(json, 1, data, error)) << error;
    if (!atlas.empty()) {
        EXPECT_TRUE(parseAtlas(atlas, "/art/", data.atlas, error)) << error;
    }
    return data;
}

// The pose of `anim` at `time` (the setup pose without an animation).
void poseAt(SkeletonPose& pose, const SkeletonData& data, const char* anim = nullptr, float time = 0) {
    pose.setToSetupPose();
    if (anim) pose.apply(data.animations.at(anim), time);
    pose.updateWorldTransform();
}

void expectNear(const Vec2& got, const Vec2& want, const std::string& what, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
}

Vec2 origin(const SkeletonPose& pose, size_t bone) { return pose.bones()[bone].world.apply({0, 0}); }
Vec2 tip(const SkeletonPose& pose, size_t bone, float length) { return pose.bones()[bone].world.apply({length, 0}); }

// Twice the area of the triangles of a recorded command.
float area(const RecordingRenderer::Command& c) {
    float sum = 0;
    for (size_t i = 0; i + 2 < c.indices.size(); i += 3) {
        const Vec2 a = c.vertices[size_t(c.indices[i])].position, b = c.vertices[size_t(c.indices[i + 1])].position,
                   d = c.vertices[size_t(c.indices[i + 2])].position;
        sum += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y));
    }
    return sum / 2;
}

const RecordingRenderer::Command* firstOf(const RecordingRenderer& rec, RecordingRenderer::Kind kind) {
    for (const auto& c : rec.commands())
        if (c.kind == kind) return &c;
    return nullptr;
}

}  // namespace

// Bone a at (10, 0); bone b at (0, 20) turned 90 degrees (its x axis is the
// skeleton's y). Vertex 0 is (0, 0) in a -> (10, 0); vertex 1 is (10, 0) in b
// -> (0, 30); vertex 2 is half (0, 10) in a -> (10, 10) and half (0, 10) in
// b -> (-10, 20): (0, 15). The deform key at 0 s moves both of vertex 2's
// places 2 along their bone's x: (12, 10) and (-10, 22), so (1, 16); the key
// at 1 s is the setup shape. The other skin's linked mesh has the mesh's
// shape and follows its keys.
TEST(SkeletonMesh, WeightedVerticesAreTheWeightedSumOfTheirBonesAndDeformKeysMoveThem) {
    const char* mesh = R"("m": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2],
        "vertices": [1, 1, 0, 0, 1,   1, 2, 10, 0, 1,   2, 1, 0, 10, 0.5, 2, 0, 10, 0.5]})";
    const char* linked = R"("m": {"type": "linkedmesh", "parent": "m", "skin": "default", "path": "other"})";
    const char* keys = R"([{"time": 0, "offset": 4, "vertices": [2, 0, 2, 0]}, {"time": 1}])";
    struct Case {
        const char* name;
        std::string version, animation;
    };
    const Case cases[] = {
        {"3.8: deform keys in the animation's deform", "3.8.99",
         std::string(R"("deform": {"default": {"s": {"m": )") + keys + "}}}"},
        {"4.1: deform keys under attachments", "4.1.20",
         std::string(R"("attachments": {"default": {"s": {"m": {"deform": )") + keys + "}}}}"},
    };
    for (const Case& c : cases) {
        SkeletonData data = parse(std::string(R"({"skeleton": {"spine": ")") + c.version + R"("},
          "bones": [{"name": "root"}, {"name": "a", "parent": "root", "x": 10},
                    {"name": "b", "parent": "root", "y": 20, "rotation": 90}],
          "slots": [{"name": "s", "bone": "root", "attachment": "m"}],
          "skins": [{"name": "default", "attachments": {"s": {)" +
                                  mesh + R"(}}}, {"name": "alt", "attachments": {"s": {)" + linked + R"(}}}],
          "animations": {"bend": {)" +
                                  c.animation + "}}}");
        EXPECT_TRUE(data.unsupported.empty()) << c.name << ": " << data.unsupported.front();
        for (const char* skin : {"default", "alt"}) {
            const std::string what = std::string(c.name) + ", skin " + skin;
            SkeletonPose pose(data);
            ASSERT_TRUE(pose.setSkin(skin));
            auto shown = pose.regions();
            ASSERT_EQ(shown.size(), 1u) << what;
            ASSERT_EQ(shown[0].vertices.size(), 3u);
            EXPECT_EQ(shown[0].region, std::string(skin) == "alt" ? "other" : "m") << "a linked mesh keeps its image";
            expectNear(shown[0].vertices[0], {10, 0}, what + ": vertex 0");
            expectNear(shown[0].vertices[1], {0, 30}, what + ": vertex 1");
            expectNear(shown[0].vertices[2], {0, 15}, what + ": vertex 2");
            const Rect box = pose.bounds();
            expectNear(box.origin, {0, 0}, what + ": the mesh makes the box");
            expectNear({box.size.width, box.size.height}, {10, 30}, what + ": the mesh makes the box");
            for (auto [time, want] : {std::pair{0.0f, Vec2(1, 16)}, {0.5f, Vec2(0.5f, 15.5f)}, {1.0f, Vec2(0, 15)}}) {
                poseAt(pose, data, "bend", time);
                shown = pose.regions();
                expectNear(shown[0].vertices[2], want, what + " at " + std::to_string(time));
                expectNear(shown[0].vertices[0], {10, 0}, what + ": vertex 0 has no deform key");
            }
        }
    }
}

// A mesh's uvs are fractions of the original image; the atlas packed a
// 10 x 20 part of a 16 x 24 image (1 from its left, 2 from its bottom). The
// uv (u, v) is packed pixel (16u - 1, 24v - 2) from the top-left: upright at
// page (30 + x, 4 + y); turned, the image's top row runs up the left column
// of the page rectangle at (2, 4), 20 wide and 10 tall: page (2 + y, 14 - x).
TEST(SkeletonMesh, UvsReachTheirPixelsInTrimmedAndRotatedRegions) {
    Atlas atlas;
    std::string error;
    ASSERT_TRUE(
        parseAtlas("p.png\nsize: 64, 64\n"
                   "upright\n  xy: 30, 4\n  size: 10, 20\n  orig: 16, 24\n  offset: 1, 2\n"
                   "turned\n  rotate: true\n  xy: 2, 4\n  size: 10, 20\n  orig: 16, 24\n  offset: 1, 2\n",
                   "", atlas, error))
        << error;
    struct Case {
        float u, v;
        Vec2 upright, turned;
    };
    const Case cases[] = {
        {1.0f / 16, 2.0f / 24, {30, 4}, {2, 14}},  // the packed part's top-left
        {0.5f, 0.5f, {37, 14}, {12, 7}},
        {11.0f / 16, 22.0f / 24, {40, 24}, {22, 4}},  // its bottom-right
    };
    for (const Case& c : cases) {
        const std::string at = "uv " + std::to_string(c.u) + ", " + std::to_string(c.v);
        expectNear(atlas.regions.at("upright").pagePixel(c.u, c.v), c.upright, at + " upright");
        expectNear(atlas.regions.at("turned").pagePixel(c.u, c.v), c.turned, at + " turned");
    }
    // Drawn: the mesh's vertices carry those pixels to the renderer.
    SkeletonData data = parse(R"({"bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root", "attachment": "turned"}],
      "skins": {"default": {"s": {"turned": {"type": "mesh", "uvs": [0.5, 0.5, 0.0625, 0.0833333, 1, 0],
        "triangles": [0, 1, 2], "vertices": [0, 0, 5, 0, 0, 5]}}}}})");
    data.atlas = atlas;
    SkeletonPose pose(data);
    RecordingRenderer rec;
    pose.draw(rec, AffineTransform{2, 0, 0, 2, 100, 0}, 255, Color3B(255, 255, 255));
    const auto* tri = firstOf(rec, RecordingRenderer::Kind::Triangles);
    ASSERT_NE(tri, nullptr);
    EXPECT_EQ(tri->texture, "p.png");
    ASSERT_EQ(tri->vertices.size(), 3u);
    expectNear(tri->vertices[0].uv, {12, 7}, "centre");
    expectNear(tri->vertices[1].uv, {2, 14}, "top-left");
    expectNear(tri->vertices[1].position, {110, 0}, "placed by the node transform");
    EXPECT_EQ(tri->indices, (std::vector<int>{0, 1, 2}));
}

namespace {

// upper at the origin, lower 10 along it; both 10 long. The target bone is
// placed by the test.
std::string twoBoneRig(const std::string& target, const std::string& ik, const std::string& animations = "{}") {
    return R"({"bones": [{"name": "root"}, {"name": "upper", "parent": "root", "length": 10},
      {"name": "lower", "parent": "upper", "x": 10, "length": 10},
      {"name": "target", "parent": "root", )" +
           target + R"(}], "ik": [{"name": "reach", "bones": ["upper", "lower"], "target": "target")" + ik +
           R"(}], "animations": )" + animations + "}";
}

}  // namespace

// The target at (10, 10), sqrt(200) from the shoulder: the law of cosines
// gives a right angle at the elbow. Bending one way the upper bone stays on
// the x axis and the lower turns up; the other way the upper points up and
// the lower turns back to the x axis. At half mix each goes half way.
TEST(SkeletonIk, TwoBonesBendTowardsTheirDirectionAndMixHalfWay) {
    struct Case {
        const char* ik;
        Vec2 elbow, hand;
    };
    const float h = std::sqrt(50.0f);  // 10 cos 45
    const Case cases[] = {
        {"", {10, 0}, {10, 10}},
        {R"(, "bendPositive": false)", {0, 10}, {10, 10}},
        // Upper turned 45, lower -45 relative: the lower lies along x.
        {R"(, "bendPositive": false, "mix": 0.5)", {h, h}, {h + 10, h}},
        // Out of reach: straight towards it.
        {R"(, "mix": 1)", {10, 0}, {20, 0}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const char* where = i < 3 ? R"("x": 10, "y": 10)" : R"("x": 30)";
        SkeletonData data = parse(twoBoneRig(where, c.ik));
        SkeletonPose pose(data);
        expectNear(origin(pose, 2), c.elbow, std::string("elbow with") + c.ik);
        expectNear(tip(pose, 2, 10), c.hand, std::string("hand with") + c.ik);
    }
}

// Out of reach (target 30 away, reach 20): stretch scales the upper bone by
// 1.5 so the hand reaches it. Softness 4 eases the last 8 units before full
// reach: a target at 20 is reached only to 16 + 4 - 4^2/16 = 19, one at 24
// and beyond to 20. An ik timeline keys the mix from 0 to 1.
TEST(SkeletonIk, StretchSoftnessAndKeyedMix) {
    {
        SkeletonData data = parse(twoBoneRig(R"("x": 30)", R"(, "stretch": true)"));
        SkeletonPose pose(data);
        expectNear(origin(pose, 2), {15, 0}, "stretched elbow");
        expectNear(tip(pose, 2, 10), {30, 0}, "stretched hand");
    }
    for (auto [x, reached] : {std::pair{20.0f, 19.0f}, {24.0f, 20.0f}, {15.0f, 15.0f}}) {
        SkeletonData data = parse(twoBoneRig(R"("x": )" + std::to_string(x), R"(, "softness": 4)"));
        SkeletonPose pose(data);
        expectNear(tip(pose, 2, 10), {reached, 0}, "soft hand towards " + std::to_string(x));
    }
    SkeletonData data = parse(twoBoneRig(R"("x": 10, "y": 10)", R"(, "bendPositive": false)",
                                         R"({"reach": {"ik": {"reach": [{"time": 0, "mix": 0, "bendPositive": false},
                                                  {"time": 1, "mix": 1, "bendPositive": false}]}}})"));
    SkeletonPose pose(data);
    poseAt(pose, data, "reach", 0);
    expectNear(origin(pose, 2), {10, 0}, "mix 0: the setup pose");
    poseAt(pose, data, "reach", 0.5f);
    const float h = std::sqrt(50.0f);
    expectNear(origin(pose, 2), {h, h}, "mix 0.5");
    poseAt(pose, data, "reach", 1);
    expectNear(origin(pose, 2), {0, 10}, "mix 1");
}

// The upper bone scaled by 2 across itself only: the lower bone's tip runs on
// an ellipse, and still reaches the target at (10, 10); the elbow stays 10
// from the shoulder, the upper bone's length along its unscaled x axis.
TEST(SkeletonIk, TwoBonesReachUnderAParentScaledUnequally) {
    SkeletonData data =
        parse(R"({"bones": [{"name": "root"}, {"name": "upper", "parent": "root", "length": 10, "scaleY": 2},
      {"name": "lower", "parent": "upper", "x": 10, "length": 10}, {"name": "target", "parent": "root", "x": 10, "y": 10}],
      "ik": [{"name": "reach", "bones": ["upper", "lower"], "target": "target"}]})");
    SkeletonPose pose(data);
    expectNear(tip(pose, 2, 10), {10, 10}, "hand");
    EXPECT_NEAR(origin(pose, 2).length(), 10, 1e-3) << "elbow";
    // The same arm under a root turned 90 degrees and doubled: the target at
    // (-20, 20) is (10, 10) in the root's units.
    SkeletonData turned = parse(R"({"bones": [{"name": "root", "rotation": 90, "scaleX": 2, "scaleY": 2},
      {"name": "upper", "parent": "root", "length": 10}, {"name": "lower", "parent": "upper", "x": 10, "length": 10},
      {"name": "target", "x": -20, "y": 20}],
      "ik": [{"name": "reach", "bones": ["upper", "lower"], "target": "target"}]})");
    SkeletonPose turnedPose(turned);
    expectNear(tip(turnedPose, 2, 10), {-20, 20}, "hand under a turned root");
    expectNear(origin(turnedPose, 2), {0, 20}, "elbow under a turned root");
}

// One bone under a parent turned 90 degrees: the arm at (0, 5) turns to a
// target at (10, 5), so its world x axis is the skeleton's x (local -90).
// With stretch its 10 long bone scales by 3 to reach a target 30 away.
TEST(SkeletonIk, OneBoneAimsThroughItsParentsRotation) {
    for (auto [target, stretch, scale] : {std::tuple{10.0f, "", 1.0f}, {30.0f, R"(, "stretch": true)", 3.0f}}) {
        SkeletonData data =
            parse(R"({"bones": [{"name": "root"}, {"name": "p", "parent": "root", "rotation": 90},
          {"name": "arm", "parent": "p", "x": 5, "length": 10},
          {"name": "t", "parent": "root", "x": )" +
                  std::to_string(target) + R"(, "y": 5}], "ik": [{"name": "aim", "bones": ["arm"], "target": "t")" +
                  stretch + "}]}");
        SkeletonPose pose(data);
        expectNear(origin(pose, 2), {0, 5}, "arm origin");
        expectNear(pose.bones()[2].world.apply({1, 0}) - origin(pose, 2), {scale, 0}, "arm x axis");
        expectNear(tip(pose, 2, 10), {10 * scale, 5}, "arm tip");
    }
}

// The target at (50, 0), turned 30 degrees, scaled by 2. Full rotate and
// translate mixes put the bone on the target's point (10, 0): (50 + 20 cos
// 30, 20 sin 30); half the scale mix takes it half way from 1 to 2. The
// older and newer names of the mixes read the same.
TEST(SkeletonTransformConstraint, MixesBringTheBoneTowardsTheTarget) {
    const char* mixes[][2] = {
        {"3.8.99", R"("rotateMix": 1, "translateMix": 1, "scaleMix": 0.5, "shearMix": 0)"},
        {"4.2.0", R"("mixRotate": 1, "mixX": 1, "mixScaleX": 0.5, "mixShearY": 0)"},
    };
    for (auto [version, mix] : mixes) {
        SkeletonData data = parse(std::string(R"({"skeleton": {"spine": ")") + version + R"("},
          "bones": [{"name": "root"}, {"name": "b", "parent": "root"},
                    {"name": "t", "parent": "root", "x": 50, "rotation": 30, "scaleX": 2, "scaleY": 2}],
          "transform": [{"name": "follow", "bones": ["b"], "target": "t", "x": 10, )" +
                                  mix + "}]}");
        SkeletonPose pose(data);
        const AffineTransform& w = pose.bones()[1].world;
        const float c = std::cos(float(M_PI) / 6), s = 0.5f;
        expectNear(origin(pose, 1), {50 + 20 * c, 20 * s}, std::string(version) + ": origin");
        expectNear(w.apply({1, 0}) - origin(pose, 1), {1.5f * c, 1.5f * s}, std::string(version) + ": x axis");
        expectNear(w.apply({0, 1}) - origin(pose, 1), {-1.5f * s, 1.5f * c}, std::string(version) + ": y axis");
    }
}

// A world constraint moves the bone onto a target that is turned, sheared
// or reflected; a local constraint after it with every mix 0 reads the
// bone's local values back from that world transform and rebuilds it: the
// bone's axes come out as they went in.
TEST(SkeletonTransformConstraint, LocalValuesAreReadBackFromAChangedWorldTransform) {
    const char* targets[] = {R"("rotation": 30, "scaleX": 2, "scaleY": 1.5)", R"("rotation": 120, "shearY": 25)",
                             R"("rotation": -40, "scaleY": -1.5, "shearY": -10)"};
    for (const char* t : targets) {
        SkeletonData data =
            parse(std::string(R"({"bones": [{"name": "root"}, {"name": "p", "parent": "root", "x": 5, "rotation": 15},
          {"name": "b", "parent": "p", "x": 10}, {"name": "t", "parent": "root", "x": 50, )") +
                  t + R"(}],
          "transform": [{"name": "world", "order": 0, "bones": ["b"], "target": "t"},
                        {"name": "again", "order": 1, "bones": ["b"], "target": "t", "local": true,
                         "rotateMix": 0, "translateMix": 0, "scaleMix": 0, "shearMix": 0}]})");
        SkeletonPose pose(data);
        const AffineTransform& want = pose.bones()[3].world;
        const AffineTransform& got = pose.bones()[2].world;
        expectNear(origin(pose, 2), {50, 0}, std::string(t) + ": origin");
        expectNear({got.a, got.b}, {want.a, want.b}, std::string(t) + ": x axis");
        expectNear({got.c, got.d}, {want.c, want.d}, std::string(t) + ": y axis");
    }
}

// A straight path from (0, 0) to (30, 30), its handles at the thirds (so
// the curve runs at constant speed), sqrt(1800) = 42.43 long. Three bones 10
// long, spaced by their length: along the path at 0, 10 and 20 and turned
// 45 degrees; at position 0.5 the first sits at (15, 15); past the end (1.2)
// the first goes on along the last handle.
TEST(SkeletonPathConstraint, BonesAreSpacedAlongThePathAndTurnedToIt) {
    struct Case {
        const char* settings;
        float first, mixX;  // expected distance along the path of bone 0; translate mix
    };
    const float len = std::sqrt(1800.0f);
    const Case cases[] = {
        {R"("position": 0)", 0, 1},
        {R"("position": 0.5)", len / 2, 1},
        {R"("position": 1.2)", len * 1.2f, 1},
        {R"("positionMode": "fixed", "position": 5)", 5, 1},
        {R"("position": 0, "translateMix": 0.5)", 0, 0.5f},
    };
    for (const Case& c : cases) {
        SkeletonData data = parse(std::string(R"({"bones": [{"name": "root"},
            {"name": "b0", "parent": "root", "x": 40, "length": 10},
            {"name": "b1", "parent": "b0", "x": 10, "length": 10}, {"name": "b2", "parent": "b1", "x": 10, "length": 10}],
          "slots": [{"name": "rail", "bone": "root", "attachment": "rail"}],
          "skins": [{"name": "default", "attachments": {"rail": {"rail": {"type": "path", "vertexCount": 6,
            "lengths": [42.43], "vertices": [-10, -10, 0, 0, 10, 10, 20, 20, 30, 30, 40, 40]}}}}],
          "path": [{"name": "ride", "bones": ["b0", "b1", "b2"], "target": "rail", )") +
                                  c.settings + "}]}");
        SkeletonPose pose(data);
        const float k = std::sqrt(0.5f);
        for (size_t b = 0; b < 3; ++b) {
            const float along = c.first + 10 * float(b);
            Vec2 want(along * k, along * k);
            if (c.mixX < 1 && b == 0) want = Vec2(40, 0) + (want - Vec2(40, 0)) * c.mixX;
            if (c.mixX < 1 && b > 0) continue;  // the others start from where their parents put them
            expectNear(origin(pose, b + 1), want, std::string(c.settings) + ": bone " + std::to_string(b), 0.02f);
            expectNear(pose.bones()[b + 1].world.apply({1, 0}) - origin(pose, b + 1), {k, k},
                       std::string(c.settings) + ": direction of bone " + std::to_string(b), 1e-3f);
        }
    }
}

// Chain mode along a straight path (0, 0) to (30, 0), points 15 apart: each
// bone turns towards the next point, and without a rotation offset the next
// bone starts at the tip of the one before, so three bones 10 long lie at 0,
// 10 and 20; with an offset (a whole turn) they sit on the points, 15 apart.
TEST(SkeletonPathConstraint, AChainWithoutOffsetStaysJoined) {
    for (auto [offset, step] : {std::pair{"0", 10.0f}, {"360", 15.0f}}) {
        SkeletonData data = parse(std::string(R"({"bones": [{"name": "root"},
            {"name": "b0", "parent": "root", "y": 40, "length": 10}, {"name": "b1", "parent": "root", "y": 40, "length": 10},
            {"name": "b2", "parent": "root", "y": 40, "length": 10}],
          "slots": [{"name": "rail", "bone": "root", "attachment": "rail"}],
          "skins": [{"name": "default", "attachments": {"rail": {"rail": {"type": "path", "vertexCount": 6,
            "vertices": [-10, 0, 0, 0, 10, 0, 20, 0, 30, 0, 40, 0]}}}}],
          "path": [{"name": "ride", "bones": ["b0", "b1", "b2"], "target": "rail", "rotateMode": "chain",
                    "spacingMode": "fixed", "spacing": 15, "rotation": )") +
                                  offset + "}]}");
        SkeletonPose pose(data);
        for (size_t b = 0; b < 3; ++b) {
            const std::string what = std::string("offset ") + offset + ", bone " + std::to_string(b);
            expectNear(origin(pose, b + 1), {step * float(b), 0}, what, 1e-2f);
            expectNear(pose.bones()[b + 1].world.apply({1, 0}) - origin(pose, b + 1), {1, 0}, what + " direction");
        }
    }
}

// An L-shaped clip (the square 0..10 without its top-right quarter: 75
// square units) over a 20 x 20 region covering 0..20: what is drawn is the L,
// each vertex showing the page pixel under it (x, 20 - y). The slot after
// the clip's end is drawn whole.
TEST(SkeletonClipping, PartsAreCutToTheClipPolygonUntilItsEndSlot) {
    SkeletonData data = parse(R"({"bones": [{"name": "root"}],
      "slots": [{"name": "clip", "bone": "root", "attachment": "clip"},
                {"name": "inside", "bone": "root", "attachment": "sq"},
                {"name": "after", "bone": "root", "attachment": "sq"}],
      "skins": [{"name": "default", "attachments": {
        "clip": {"clip": {"type": "clipping", "end": "inside", "vertexCount": 6,
                          "vertices": [0, 0, 10, 0, 10, 5, 5, 5, 5, 10, 0, 10]}},
        "inside": {"sq": {"x": 10, "y": 10, "width": 20, "height": 20}},
        "after": {"sq": {"x": 10, "y": 10, "width": 20, "height": 20}}}}]})",
                              "p.png\nsize: 32, 32\nsq\n  xy: 0, 0\n  size: 20, 20\n");
    SkeletonPose pose(data);
    RecordingRenderer rec;
    pose.draw(rec, AffineTransform::IDENTITY, 255, Color3B(255, 255, 255));
    ASSERT_EQ(rec.commands().size(), 2u);
    const auto& clipped = rec.commands()[0];
    ASSERT_EQ(clipped.kind, RecordingRenderer::Kind::Triangles);
    EXPECT_NEAR(area(clipped), 75, 1e-3);
    for (const TriangleVertex& v : clipped.vertices) {
        EXPECT_TRUE(v.position.x > -1e-3f && v.position.x < 10.001f && v.position.y > -1e-3f && v.position.y < 10.001f)
            << v.position.x << ", " << v.position.y;
        EXPECT_FALSE(v.position.x > 5.001f && v.position.y > 5.001f) << "in the cut-out quarter";
        expectNear(v.uv, {v.position.x, 20 - v.position.y}, "uv under the vertex");
    }
    EXPECT_EQ(rec.commands()[1].kind, RecordingRenderer::Kind::Quad);
    const Rect whole = rec.commands()[1].worldBox;
    expectNear(whole.origin, {0, 0}, "the slot after the clip");
    expectNear({whole.size.width, whole.size.height}, {20, 20}, "the slot after the clip");
}

// A slot with a dark colour is drawn as triangles carrying it; the older
// twoColor and newer rgba2 timelines key the light and dark colours: half
// way, alpha 1 -> 0 is 128 and dark ff0000 -> 0000ff is (128, 0, 128).
TEST(SkeletonTwoColour, DarkColourIsDrawnAndKeyed) {
    const char* timelines[][2] = {{"3.8.99", "twoColor"}, {"4.1.0", "rgba2"}};
    for (auto [version, name] : timelines) {
        SkeletonData data = parse(std::string(R"({"skeleton": {"spine": ")") + version + R"("},
          "bones": [{"name": "root"}],
          "slots": [{"name": "smoke", "bone": "root", "attachment": "sq", "dark": "ff0000"}],
          "skins": [{"name": "default", "attachments": {"smoke": {"sq": {"width": 20, "height": 20}}}}],
          "animations": {"fade": {"slots": {"smoke": {")" +
                                      name +
                                      R"(": [{"time": 0, "light": "ffffffff", "dark": "ff0000"},
                                                     {"time": 1, "light": "ffffff00", "dark": "0000ff"}]}}}}})",
                                  "p.png\nsize: 32, 32\nsq\n  xy: 0, 0\n  size: 20, 20\n");
        EXPECT_TRUE(data.unsupported.empty()) << version << ": " << data.unsupported.front();
        SkeletonPose pose(data);
        for (auto [time, alpha, dark] :
             {std::tuple{0.0f, 255, Color3B(255, 0, 0)}, {0.5f, 128, Color3B(128, 0, 128)}}) {
            poseAt(pose, data, "fade", time);
            RecordingRenderer rec;
            pose.draw(rec, AffineTransform::IDENTITY, 255, Color3B(255, 255, 255));
            ASSERT_EQ(rec.commands().size(), 1u);
            const auto& c = rec.commands()[0];
            EXPECT_EQ(c.kind, RecordingRenderer::Kind::Triangles);
            EXPECT_TRUE(c.twoColour);
            EXPECT_EQ(c.dark, dark) << version << " at " << time;
            EXPECT_EQ(c.color.a, alpha) << version << " at " << time;
            EXPECT_NEAR(area(c), 400, 1e-3);
        }
    }
}

// Curves of the newer format, in the timeline's own units: (time, value)
// for both control points of each value. With the time controls at a third
// and two thirds of the span, the curve's parameter is the share of time s,
// and the value is the cubic of the value controls at s:
// - rotate 0 -> 90 over 1 s, controls 0 and 90: 90 (3s^2 - 2s^3), 14.0625 at
//   0.25 and 45 at 0.5; with both controls at 120 it overshoots: 101.25.
// - translate over 3 s: x 0 -> 100, controls 0, 100 (25.926 at 1 s, 50 at
//   1.5 s); y 0 -> 30, controls 30, 30: 30 (3s(1 - s) + s^3) (21.111, 26.25).
// - rgba over 1 s: alpha 1 -> 0 with controls 1, 1: 1 - s^3, 0.875 at 0.5.
TEST(SkeletonNewerFormat, CurvesAreArraysInTheTimelinesUnits) {
    SkeletonData data = parse(R"({"skeleton": {"spine": "4.2.11"}, "bones": [{"name": "root"}],
      "slots": [{"name": "s", "bone": "root", "attachment": "sq"}],
      "skins": [{"name": "default", "attachments": {"s": {"sq": {}}}}],
      "animations": {
        "ease": {"bones": {"root": {"rotate": [{"value": 0, "curve": [0.333333, 0, 0.666667, 90]}, {"time": 1, "value": 90}]}}},
        "over": {"bones": {"root": {"rotate": [{"curve": [0.333333, 120, 0.666667, 120]}, {"time": 1, "value": 90}]}}},
        "hold": {"bones": {"root": {"rotate": [{"value": 10, "curve": "stepped"}, {"time": 1, "value": 90}]}}},
        "move": {"bones": {"root": {"translate": [{"curve": [1, 0, 2, 100, 1, 30, 2, 30]}, {"time": 3, "x": 100, "y": 30}]}}},
        "fade": {"slots": {"s": {"rgba": [{"color": "ffffffff", "curve": [0.333333, 1, 0.666667, 1, 0.333333, 1,
          0.666667, 1, 0.333333, 1, 0.666667, 1, 0.333333, 1, 0.666667, 1]}, {"time": 1, "color": "ffffff00"}]}}}}})");
    EXPECT_EQ(data.formatMajor, 4);
    EXPECT_TRUE(data.unsupported.empty()) << data.unsupported.front();
    SkeletonPose pose(data);
    auto at = [&](const char* anim, float time) {
        poseAt(pose, data, anim, time);
        return pose.bones()[0];
    };
    EXPECT_NEAR(at("ease", 0.25f).rotation, 14.0625f, 1e-2);
    EXPECT_NEAR(at("ease", 0.5f).rotation, 45, 1e-2);
    EXPECT_NEAR(at("over", 0.5f).rotation, 101.25f, 1e-2);
    EXPECT_NEAR(at("hold", 0.9f).rotation, 10, 1e-6) << "stepped: held until the next key";
    EXPECT_NEAR(at("hold", 1).rotation, 90, 1e-6);
    EXPECT_NEAR(at("move", 1).x, 25.926f, 1e-2);
    EXPECT_NEAR(at("move", 1).y, 21.111f, 1e-2);
    EXPECT_NEAR(at("move", 1.5f).x, 50, 1e-2);
    EXPECT_NEAR(at("move", 1.5f).y, 26.25f, 1e-2);
    poseAt(pose, data, "fade", 0.5f);
    EXPECT_NEAR(pose.slots()[0].color.a, 0.875f, 1e-3);
    EXPECT_NEAR(pose.slots()[0].color.r, 1, 1e-3);
}

// The version in the header decides how a curve array reads: the same keys
// read as 3.x shares of the way ease in and out between the keys (3s^2 - 2s^3
// for (1/3, 0), (2/3, 1)), while a 4.x array of the wrong length is reported
// and drawn straight. Split x and y timelines key one axis each; "inherit"
// is the newer name of the transform mode.
TEST(SkeletonNewerFormat, VersionChoosesTheReadingAndSplitTimelinesKeyOneAxis) {
    const std::string keys =
        R"("bones": [{"name": "root"}, {"name": "c", "parent": "root", "x": 10, "inherit": "onlyTranslation"}],
      "animations": {"a": {"bones": {"root": {
        "rotate": [{"angle": 0, "value": 0, "curve": [0.333333, 0, 0.666667, 1]}, {"time": 1, "angle": 90, "value": 90}],
        "translatex": [{"value": 0}, {"time": 1, "value": 10}],
        "scaley": [{"value": 1}, {"time": 1, "value": 3}]}}}}})";
    SkeletonData older = parse(R"({"skeleton": {"spine": "3.8.99"}, )" + keys);
    SkeletonData newer = parse(R"({"skeleton": {"spine": "4.0.64"}, )" + keys);
    SkeletonData none = parse("{" + keys);
    EXPECT_EQ(none.formatMajor, 3) << "no version: the older format";
    SkeletonPose a(older), b(newer);
    poseAt(a, older, "a", 0.25f);
    poseAt(b, newer, "a", 0.25f);
    EXPECT_NEAR(a.bones()[0].rotation, 90 * 0.15625f, 1e-2) << "3.x: a share of the way";
    // 4.x: controls at 0 and 1 degree: 3 (1 - s) s^2 + 90 s^3 at s = 0.25.
    EXPECT_NEAR(b.bones()[0].rotation, 1.546875f, 1e-2) << "4.x: the value controls in degrees";
    for (SkeletonPose* p : {&a, &b}) {
        EXPECT_NEAR(p->bones()[0].x, 2.5f, 1e-3);
        EXPECT_NEAR(p->bones()[0].y, 0, 1e-6) << "translatex leaves y";
        EXPECT_NEAR(p->bones()[0].scaleY, 1.5f, 1e-3);
        EXPECT_NEAR(p->bones()[0].scaleX, 1, 1e-6);
        // onlyTranslation: the child keeps the skeleton's axes while its parent turns.
        expectNear(p->bones()[1].world.apply({1, 0}) - origin(*p, 1), {1, 0}, "inherited mode");
    }
    SkeletonData wrong = parse(
        R"({"skeleton": {"spine": "4.1.0"}, "bones": [{"name": "root"}], "animations": {"a": {"bones": {"root": {
        "translate": [{"x": 0, "curve": [0.333333, 0, 0.666667, 1]}, {"time": 1, "x": 100}]}}}}})");
    ASSERT_EQ(wrong.unsupported.size(), 1u);
    EXPECT_EQ(wrong.unsupported[0], "malformed curves (drawn straight): a");
    SkeletonPose w(wrong);
    poseAt(w, wrong, "a", 0.25f);
    EXPECT_NEAR(w.bones()[0].x, 25, 1e-3);
}

// A sequence of three images w01..w03 shows its setup frame, and a looping
// sequence key with 0.1 s per frame steps through them: frame 2 at 0.25 s,
// back to frame 0 at 0.35 s. Physics is reported by name, once.
TEST(SkeletonNewerFormat, SequencesStepThroughTheirImagesAndPhysicsIsReported) {
    SkeletonData data = parse(R"({"skeleton": {"spine": "4.2.0"}, "bones": [{"name": "root"}],
      "slots": [{"name": "wing", "bone": "root", "attachment": "w"}],
      "physics": [{"name": "flap", "bone": "root"}], "events": {"end": {}},
      "skins": [{"name": "default", "attachments": {"wing": {"w": {"sequence": {"count": 3, "digits": 2, "setup": 1}}}}}],
      "animations": {"fly": {"attachments": {"default": {"wing": {"w": {"sequence": [{"mode": "loop", "delay": 0.1}]}}}},
                             "events": [{"time": 1, "name": "end"}],
                             "physics": {"flap": {"inertia": [{"value": 1}]}}}}})");
    EXPECT_EQ(data.unsupported, (std::vector<std::string>{"physics constraints: flap", "physics timelines: fly"}));
    SkeletonPose pose(data);
    EXPECT_EQ(pose.regions()[0].region, "w02") << "the setup frame";
    for (auto [time, region] : {std::pair{0.0f, "w01"}, {0.25f, "w03"}, {0.35f, "w01"}}) {
        poseAt(pose, data, "fly", time);
        EXPECT_EQ(pose.regions()[0].region, region) << "at " << time;
    }
}

// Broken parts of a file are left out and reported by name; the rest poses
// and draws (under the sanitizers too), and a vertex beyond a float's range
// makes the pose report that it is not finite.
TEST(SkeletonMalformed, BrokenPartsAreLeftOutAndReportedByName) {
    const std::string mesh = R"({"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2], "vertices": )";
    struct Case {
        std::string skin, extra, report;
    };
    const Case cases[] = {
        {R"("m": {"type": "mesh", "uvs": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 7], "vertices": [0, 0, 1, 0, 1, 1]})",
         "", "attachments with a triangle naming a vertex it lacks (left out): m"},
        {R"("m": )" + mesh + R"([1, 99, 0, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 1, 1]})", "",
         "attachments with vertices that do not match its uvs (left out): m"},
        {R"("m": )" + mesh + "[0, 0, 1, 0, 1, 1]}",
         R"(, "animations": {"a": {"deform": {"default": {"s": {"m": [{"offset": 5, "vertices": [1, 2, 3]}]}}}}})",
         "malformed deform keys (left out): a"},
        {R"("m": {})", R"(, "ik": [{"name": "reach", "bones": ["nobody"], "target": "root"}])",
         "malformed ik constraints (left out): reach"},
        {R"("m": {})", R"(, "path": [{"name": "ride", "bones": ["root"], "target": "nowhere"}])",
         "malformed path constraints (left out): ride"},
        {R"("m": {"type": "linkedmesh", "parent": "gone"})", "", "linked meshes without their parent (left out): m"},
        {R"("m": {"type": "clipping", "vertexCount": 2, "vertices": [0, 0, 1, 1]})", "", ""},
        {R"("m": {"sequence": {"count": 1e12, "digits": 40, "setup": -3}})", "", ""},
        {R"("m": )" + mesh + "[0, 0, 1e39, 0, 1, 1]}", "", ""},
    };
    for (const Case& c : cases) {
        SkeletonData data =
            parse(R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "m"},
              {"name": "t", "bone": "root", "attachment": "m"}],
              "skins": [{"name": "default", "attachments": {"s": {)" +
                      c.skin + R"(}, "t": {"m": {}}}}])" + c.extra + "}",
                  "p.png\nsize: 8, 8\nm\n  xy: 0, 0\n  size: 8, 8\n");
        const std::vector<std::string> want =
            c.report.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.report};
        EXPECT_EQ(data.unsupported, want) << c.skin;
        SkeletonPose pose(data);
        for (const auto& [name, anim] : data.animations) poseAt(pose, data, name.c_str(), 0);
        RecordingRenderer rec;
        pose.draw(rec, AffineTransform::IDENTITY, 255, Color3B(255, 255, 255));
        EXPECT_EQ(pose.isFinite(), c.skin.find("1e39") == std::string::npos) << c.skin;
    }
}

// One animation exported in both formats: the older keys its curves as
// shares of the way and turns rotations the short way; the newer writes the
// same curves in the timeline's units and the rotation unwrapped (350 to
// 370). Both pose alike at every time.
TEST(SkeletonNewerFormat, BothExportsOfOneAnimationPoseAlike) {
    const std::string bones = R"("bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10, "length": 20}],
      "slots": [{"name": "s", "bone": "arm", "attachment": "a"}],
      "skins": [{"name": "default", "attachments": {"s": {"a": {"width": 20, "height": 6}}}}],)";
    SkeletonData older = parse(R"({"skeleton": {"spine": "3.8.99"}, )" + bones + R"(
      "animations": {"a": {"bones": {"arm": {
        "rotate": [{"angle": 350, "curve": 0.25, "c2": 0.1, "c3": 0.75}, {"time": 2, "angle": 10}],
        "translate": [{"x": 0, "y": 0, "curve": [0.5, 0, 0.5, 1]}, {"time": 1, "x": 40, "y": -20}, {"time": 2, "x": 0, "y": 0}]}},
        "slots": {"s": {"color": [{"color": "ffffffff", "curve": 0.2, "c2": 0.8, "c3": 0.4, "c4": 1}, {"time": 2, "color": "ff000000"}]}}}}})");
    SkeletonData newer = parse(R"({"skeleton": {"spine": "4.1.11"}, )" + bones + R"(
      "animations": {"a": {"bones": {"arm": {
        "rotate": [{"value": 350, "curve": [0.5, 352, 1.5, 370]}, {"time": 2, "value": 370}],
        "translate": [{"curve": [0.5, 0, 0.5, 40, 0.5, 0, 0.5, -20]}, {"time": 1, "x": 40, "y": -20}, {"time": 2}]}},
        "slots": {"s": {"rgba": [{"color": "ffffffff", "curve": [0.4, 1, 0.8, 1, 0.4, 0.2, 0.8, 0, 0.4, 0.2, 0.8, 0,
                                                                  0.4, 0.2, 0.8, 0]}, {"time": 2, "color": "ff000000"}]}}}}})");
    SkeletonPose a(older), b(newer);
    for (float time = 0; time <= 2.0f; time += 0.125f) {
        poseAt(a, older, "a", time);
        poseAt(b, newer, "a", time);
        const std::string at = " at " + std::to_string(time);
        expectNear(tip(a, 1, 20), tip(b, 1, 20), "arm tip" + at, 2e-3f);
        const Color4F ca = a.slots()[0].color, cb = b.slots()[0].color;
        EXPECT_NEAR(ca.g, cb.g, 1e-3) << at;
        EXPECT_NEAR(ca.a, cb.a, 1e-3) << at;
    }
}

// A curve is sampled once at load and solved by a few Newton steps: against
// the curve solved exactly (bisection in double precision) it is within a
// ten-thousandth of the value's range everywhere, also for a curve that is flat
// at both ends and one whose time control points sit on the keys.
TEST(SkeletonCurves, SampledCurvesMatchTheExactCurve) {
    struct Case {
        float cx1, cy1, cx2, cy2;
    };
    const Case cases[] = {
        {0.25f, 0.1f, 0.25f, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}, {0.9f, -0.5f, 0.1f, 1.5f}, {0.5f, 0, 0.5f, 1}};
    for (const Case& c : cases) {
        Timeline t;
        t.times = {0, 2};
        t.keys = {10, 30};
        t.kinds = {Timeline::Curved, Timeline::Linear};
        t.first = {0, 0};
        t.curves.push_back(Timeline::makeBezier(0, 10, 2 * c.cx1, 10 + 20 * c.cy1, 2 * c.cx2, 10 + 20 * c.cy2, 2, 30));
        auto bez = [](double p1, double p2, double s) {
            const double u = 1 - s;
            return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
        };
        for (int i = 0; i <= 200; ++i) {
            const double k = i / 200.0;
            double lo = 0, hi = 1;
            for (int n = 0; n < 100; ++n) (bez(c.cx1, c.cx2, (lo + hi) / 2) < k ? lo : hi) = (lo + hi) / 2;
            const double want = 10 + 20 * bez(c.cy1, c.cy2, (lo + hi) / 2);
            EXPECT_NEAR(t.valueAt(0, 0, float(2 * k)), want, 0.002)
                << "curve " << c.cx1 << ", " << c.cy1 << ", " << c.cx2 << ", " << c.cy2 << " at " << k;
        }
    }
}
