// The frame loop must not allocate in steady state: the bot runs it 30,000
// times a simulated minute. Counts every operator new while frames run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "EngineFixture.h"
#include "engine/Actions.h"
#include "engine/Sprite.h"

static std::atomic<bool> g_counting{false};
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers bring their own allocator: counting is for the plain build.
#define TB_COUNT_ALLOCATIONS 0
#else
#define TB_COUNT_ALLOCATIONS 1
#endif
static std::atomic<long> g_allocations{0};

#if TB_COUNT_ALLOCATIONS
void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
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
        scene->addChild(n, i % 5);
        n->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.3f, Vec2(5, 0)), FadeTo::create(0.2f, 100),
                                                            MoveBy::create(0.3f, Vec2(-5, 0)),
                                                            FadeTo::create(0.2f, 255), nullptr)));
        int* ticks = new int(0);
        n->setUserData(ticks);
        n->schedule([ticks](float) { ++*ticks; }, 0.5f, "tick");
        n->schedule([ticks](float) { ++*ticks; }, "every-frame");
    }
    frames(120);  // every action has looped at least once
    g_allocations = 0;
    g_counting = true;
    frames(600);
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    for (Node* n : scene->getChildren()) delete static_cast<int*>(n->getUserData());
}
