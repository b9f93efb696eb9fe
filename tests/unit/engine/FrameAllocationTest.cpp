// The frame loop must not allocate in steady state: the bot runs it 30,000
// times a simulated minute. Counts every operator new while frames run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>

#include "EngineFixture.h"
#include "engine/Actions.h"
#include "engine/RecordingRenderer.h"
#include "engine/Renderer.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"

// The gate for the tally below: operator new counts only while this is true, so building the scene
// and the warm-up frames stay out of the result. It is atomic because operator new may be called
// from more than one thread.
static std::atomic<bool> g_counting{false};
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers bring their own allocator: counting is for the plain build.
#define TB_COUNT_ALLOCATIONS 0
#else
// Read twice: by the preprocessor, to leave out the replaced operators, and as a plain condition
// in the tests, to skip them. Without the skip a sanitizer build would count nothing and the
// checks for zero would pass without measuring.
#define TB_COUNT_ALLOCATIONS 1
#endif
static std::atomic<long> g_allocations{0};

#if TB_COUNT_ALLOCATIONS
// Replaces the global operator new for the whole test binary. The standard operator new[] forwards
// here, so arrays and container buffers are counted as well; a direct call to malloc is not.
void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    // new must return a non-null pointer even for zero bytes, while malloc(0) may return null,
    // which would be taken here for exhausted memory and throw.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// The replaced operator new takes its memory from malloc, so both forms of delete have to hand it
// back with free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

using namespace engine;

TEST_F(EngineTest, SteadyFramesDoNotAllocate) {
    if (!TB_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocation counting needs the plain allocator";
    for (int i = 0; i < 200; ++i) {
        Node* n = Sprite::create();
        n->setContentSize(Size(10, 10));
        // The 200 nodes fall into five z orders, 0 to 4, with 40 nodes in each.
        scene->addChild(n, i % 5);
        // One round lasts 0.3 + 0.2 + 0.3 + 0.2 = 1 second and ends where it began: the moves of
        // +5 and -5 cancel out and the opacity is back at 255.
        n->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.3f, Vec2(5, 0)), FadeTo::create(0.2f, 100),
                                                            MoveBy::create(0.3f, Vec2(-5, 0)),
                                                            FadeTo::create(0.2f, 255), nullptr)));
        int* ticks = new int(0);
        n->setUserData(ticks);
        // One callback with an interval and one without, so both ways of scheduling run during the
        // measured frames.
        n->schedule([ticks](float) { ++*ticks; }, 0.5f, "tick");
        n->schedule([ticks](float) { ++*ticks; }, "every-frame");
    }
    frames(120);  // every action has looped at least once
    // The tally is cleared before the gate opens, and the gate closes again before the assertion,
    // so that only the 600 frames are measured.
    g_allocations = 0;
    g_counting = true;
    frames(600);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    // The counters can go only after the last counted frame, since the scheduled lambdas write
    // through these pointers.
    for (Node* n : scene->getChildren()) delete static_cast<int*>(n->getUserData());
}

// A skeleton of every drawn kind (regions, a weighted mesh with deform keys,
// a clip, two-colour tint, two-bone IK, a path, curves of the newer format)
// posed and drawn every frame.
TEST_F(EngineTest, SteadySkeletonFramesDoNotAllocate) {
    if (!TB_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocation counting needs the plain allocator";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the skeleton loads it. The mesh lists a bone count for each vertex, then bone, x, y and
    // weight for each bone: its third vertex, "2, 1, 10, 5, 0.5, 2, 0, 5, 0.5", hangs half on
    // "upper" (bone 1) and half on "lower" (bone 2).
    std::ofstream(dataDir + "/rig.json") << R"({"skeleton": {"spine": "4.1.0"},
      "bones": [{"name": "root"}, {"name": "upper", "parent": "root", "length": 10},
                {"name": "lower", "parent": "upper", "x": 10, "length": 10}, {"name": "hand", "parent": "root", "x": 12, "y": 9},
                {"name": "rider", "parent": "root"}],
      "ik": [{"name": "reach", "bones": ["upper", "lower"], "target": "hand"}],
      "path": [{"name": "ride", "bones": ["rider"], "target": "rail", "position": 0.3}],
      "slots": [{"name": "clip", "bone": "root", "attachment": "clip"},
                {"name": "skin", "bone": "upper", "attachment": "mesh", "dark": "202020"},
                {"name": "arm", "bone": "lower", "attachment": "part"},
                {"name": "rail", "bone": "root", "attachment": "rail"}],
      "skins": [{"name": "default", "attachments": {
        "clip": {"clip": {"type": "clipping", "end": "skin", "vertexCount": 3, "vertices": [-5, -5, 30, -5, 0, 30]}},
        "skin": {"mesh": {"type": "mesh", "path": "part", "uvs": [0, 0, 1, 0, 1, 1, 0, 1], "triangles": [0, 1, 2, 0, 2, 3],
                          "vertices": [1, 1, 0, 0, 1, 1, 1, 10, 0, 1, 2, 1, 10, 5, 0.5, 2, 0, 5, 0.5, 1, 2, 0, 5, 1]}},
        "arm": {"part": {"width": 10, "height": 4}},
        "rail": {"rail": {"type": "path", "vertexCount": 6, "vertices": [0, 0, 0, 0, 10, 10, 20, 10, 30, 0, 30, 0]}}}}],
      "animations": {"all": {
        "bones": {"hand": {"translate": [{"x": 0, "y": 0, "curve": [0.2, 3, 0.8, 5, 0.2, -2, 0.8, 1]}, {"time": 1, "x": 6, "y": -3}]}},
        "slots": {"arm": {"rgba": [{"color": "ffffffff"}, {"time": 1, "color": "ff0000ff"}]}},
        "attachments": {"default": {"skin": {"mesh": {"deform": [{"offset": 0, "vertices": [1, 1]}, {"time": 1}]}}}}}}})";
    // The one region "part" serves both the mesh, through its path, and the arm. No rig.png is
    // written.
    std::ofstream(dataDir + "/rig.atlas") << "rig.png\nsize: 8, 8\npart\n  xy: 0, 0\n  size: 8, 8\n";
    auto* rig = SkeletonAnimation::create(dataDir + "/rig.json", dataDir + "/rig.atlas", 1);
    // Stops here on a failed load: a skeleton that draws nothing could pass the allocation check
    // for the wrong reason.
    ASSERT_TRUE(rig->isLoaded());
    scene->addChild(rig);
    rig->setAnimation(0, "all", true);
    NullRenderer none;
    // Advances one frame, then draws explicitly, so that posing and drawing are both inside the
    // measured loop.
    auto frame = [&] {
        frames(1);
        director()->drawScene(&none);
    };
    for (int i = 0; i < 120; ++i) frame();
    // The recorder keeps the commands it is given, so it draws one frame before counting starts.
    // This proves that the mesh and the arm reach the renderer; the clip and the path add no
    // command of their own.
    RecordingRenderer rec;
    director()->drawScene(&rec);
    std::vector<RecordingRenderer::Kind> kinds;
    for (const auto& c : rec.commands()) kinds.push_back(c.kind);
    ASSERT_EQ(kinds,
              (std::vector<RecordingRenderer::Kind>{RecordingRenderer::Kind::Triangles, RecordingRenderer::Kind::Quad}))
        << "the clipped two-colour mesh and the arm";
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 600; ++i) frame();
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
}
