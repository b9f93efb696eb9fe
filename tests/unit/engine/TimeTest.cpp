/*
 * Checks everything that moves with time: scheduled callbacks, actions, work queued from other
 * threads, a scene transition, the clock and the random generator. The engine tests attach a node
 * to the fixture's scene, register callbacks or actions on it, and step simulated time with frames
 * at 60 steps per second, so results are tied to frame counts and not to real waiting. An action
 * spends its first frame starting, which is why several counts are one frame longer than the
 * duration. The clock and random tests work on shared instances without a scene.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "EngineFixture.h"
#include "engine/ActionManager.h"
#include "engine/Actions.h"
#include "engine/Clock.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"

using namespace engine;

TEST_F(EngineTest, OneSecondTickFiresOncePerSimulatedSecond) {
    Node* n = Node::create();
    scene->addChild(n);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 1.0f, "tick");
    frames(59);
    EXPECT_EQ(ticks, 0);
    frames(1);
    EXPECT_EQ(ticks, 1);
    // 99 more seconds make 6000 frames in total, so even a small loss at each tick would add up to
    // a missing one.
    frames(60 * 99);
    EXPECT_EQ(ticks, 100) << "the remainder is kept: no drift over many seconds";
}

TEST_F(EngineTest, RepeatDelayOnceAndUnscheduleFromInsideTheCallback) {
    Node* n = Node::create();
    scene->addChild(n);
    int repeated = 0, once = 0, selfStop = 0;
    // The 2 counts repeats after the first call, so three calls are expected.
    n->schedule([&](float) { ++repeated; }, 0.5f, 2, 1.0f, "repeat");  // at 1.0, 1.5, 2.0
    n->scheduleOnce([&](float) { ++once; }, 0.25f, "once");
    n->schedule(
        [&](float) {
            // The entry is removed while the scheduler is still calling it. With interval 0 it
            // runs every frame, so over the 300 frames a failed removal would push the count far
            // past 3.
            if (++selfStop == 3) n->unschedule("self");
        },
        0, "self");
    frames(60 * 5);
    EXPECT_EQ(repeated, 3);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(selfStop, 3);
    EXPECT_FALSE(n->isScheduled("self"));
    EXPECT_FALSE(n->isScheduled("once"));
}

TEST_F(EngineTest, SchedulesWaitWhileTheNodeIsOutOfTheScene) {
    // The RefPtr keeps the node alive while it has no parent, both before addChild and after the
    // removal.
    RefPtr<Node> n = Node::create();
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 0, "t");
    frames(5);
    EXPECT_EQ(ticks, 0);
    scene->addChild(n);
    frames(5);
    EXPECT_EQ(ticks, 5);
    // Passing false leaves out the cleanup, so the ticks stop because the node left the scene.
    n->removeFromParentAndCleanup(false);
    frames(5);
    EXPECT_EQ(ticks, 5);
}

TEST_F(EngineTest, StoppedDirectorFreezesSchedulesAndActionsWhichResumeWhereTheyWere) {
    Node* n = Node::create();
    scene->addChild(n);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 1.0f, "tick");
    n->runAction(MoveTo::create(2.0f, Vec2(120, 0)));
    frames(61);  // the action's first frame only starts it
    float x = n->getPositionX();
    EXPECT_NEAR(x, 60, 1.5);
    EXPECT_EQ(ticks, 1);
    director()->stopAnimation();
    frames(600);
    // Exact equality is meant: while stopped, nothing may move the node even slightly.
    EXPECT_EQ(n->getPositionX(), x);
    EXPECT_EQ(ticks, 1);
    director()->startAnimation();
    // The move covers 120 units in 2 s, or half a unit for each frame... so 30 frames add about 30
    // units at one unit per frame.
    frames(30);
    EXPECT_NEAR(n->getPositionX(), x + 30, 1.5) << "continues from where it stopped";
    // 61 frames before the stop and 61 after it make 122, enough for the 120 steps of the move,
    // its starting frame and one to spare. The second tick falls due at 120.
    frames(31);
    EXPECT_FLOAT_EQ(n->getPositionX(), 120);
    EXPECT_EQ(ticks, 2);
}

TEST_F(EngineTest, SequenceRunsInOrderAndCallsAtTheRightFrame) {
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<int> order;
    // The nullptr ends the variable argument list and cannot be left out.
    n->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { order.push_back(1); }),
                                  MoveBy::create(0.5f, Vec2(10, 0)), CallFunc::create([&] { order.push_back(2); }),
                                  nullptr));
    // One frame starts the delay and 29 advance it to about 0.483 s; the next frame reaches 0.5 s
    // and makes the first call.
    frames(30);
    EXPECT_TRUE(order.empty());
    frames(1);
    EXPECT_EQ(order, std::vector<int>{1});
    frames(30);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(n->getPositionX(), 10);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(EngineTest, ActionsEndExactlyOnTheirTargets) {
    Node* n = Node::create();
    scene->addChild(n);
    n->setOpacity(0);
    // The first point is the end of the curve, as the final position of 100, 0 shows; the other
    // two only bend the path.
    BezierConfig bz{Vec2(100, 0), Vec2(0, 100), Vec2(100, 100)};
    n->runAction(Spawn::create(ScaleTo::create(0.3f, 2.0f), FadeIn::create(0.7f), BezierTo::create(1.0f, bz), nullptr));
    // 70 frames outlast the longest action of 1 s, and the three durations differ, so each has to
    // hold its end value while others run on.
    frames(70);
    EXPECT_FLOAT_EQ(n->getScale(), 2.0f);
    EXPECT_EQ(n->getOpacity(), 255);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
    EXPECT_FLOAT_EQ(n->getPositionY(), 0);
}

TEST_F(EngineTest, StopByTagAndRepeats) {
    Node* n = Node::create();
    scene->addChild(n);
    int calls = 0;
    auto* forever =
        RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; }), nullptr));
    forever->setTag(7);
    n->runAction(forever);
    n->runAction(Repeat::create(MoveBy::create(0.1f, Vec2(1, 0)), 3));
    frames(60);
    // The 0.1 s loop fits about ten times into 60 frames; the tolerance covers the starting frame
    // and rounding at the boundaries.
    EXPECT_NEAR(calls, 10, 1);
    EXPECT_FLOAT_EQ(n->getPositionX(), 3);
    EXPECT_EQ(n->getActionByTag(7), forever);
    n->stopActionByTag(7);
    int before = calls;
    frames(30);
    EXPECT_EQ(calls, before);
    // The repeated move ended by itself after 0.3 s, so stopping the tagged action leaves none.
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(EngineTest, CallbackThatRemovesItsNodeMidSequence) {
    Node* n = Node::create();
    scene->addChild(n);
    bool after = false;
    // The node goes away while its own sequence is being stepped, so the stepping code must keep
    // alive what it still uses.
    n->runAction(Sequence::create(CallFunc::create([&] { n->removeFromParentAndCleanup(true); }),
                                  CallFunc::create([&] { after = true; }), nullptr));
    frames(3);
    EXPECT_FALSE(after) << "cleanup stops the rest of the sequence";
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(EngineTest, RunOnMainThreadQueuesFromOtherThreadsForTheNextFrame) {
    std::atomic<int> ran{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // Four threads queue 250 calls each, 1000 in all. The joins come before the check, so
            // no call is still being queued when the count is read.
            for (int i = 0; i < 250; ++i) director()->getScheduler()->runOnMainThread([&] { ++ran; });
        });
    for (auto& t : threads) t.join();
    // Still zero: queueing runs nothing on the calling thread. One frame must then empty the whole
    // queue.
    EXPECT_EQ(ran.load(), 0);
    frames(1);
    EXPECT_EQ(ran.load(), 1000);
}

TEST_F(EngineTest, FadeTransitionReplacesTheScene) {
    RefPtr<Scene> old = scene;  // the director lets go of it
    Scene* next = Scene::create();
    next->setName("next");
    // 0.02 s is a little over one frame, so four frames, about 0.067 s, cover the fade and the
    // handover.
    director()->replaceScene(TransitionFade::create(0.02f, next));
    frames(4);
    EXPECT_EQ(director()->getRunningScene(), next);
    EXPECT_TRUE(next->isRunning());
    EXPECT_FALSE(old->isRunning());
    // The one reference left is the RefPtr above, so neither the director nor the transition still
    // holds the old scene.
    EXPECT_EQ(old->getReferenceCount(), 1u);
}

TEST(ClockAndRandom, VirtualClockMovesOnlyWhenTold) {
    Clock* c = Clock::getInstance();
    c->useVirtualTime(1000);
    c->advance(2.5);
    EXPECT_DOUBLE_EQ(c->now(), 1002.5);
    c->set(50);
    EXPECT_DOUBLE_EQ(c->now(), 50);
    // The clock is shared, so virtual time left on would carry over into later tests.
    c->useSystemTime();
    EXPECT_GT(c->now(), 1.6e9);
}

TEST(ClockAndRandom, WallSecondsAreWholeAnd64BitPast2038) {
    Clock* c = Clock::getInstance();
    c->useVirtualTime(4102444800.75);  // 2100-01-01, far past the 32-bit end
    EXPECT_EQ(c->seconds(), 4102444800LL);
    c->useSystemTime();
    // Fractions round down, not toward zero, so -0.5 gives -1. Values outside the 64-bit range
    // stop at its ends, including 2^63, which is one above INT64_MAX, and NaN gives 0.
    const struct {
        double t;
        int64_t seconds;
    } cases[] = {
        {2147483647.9, 2147483647LL}, {2147483648.0, 2147483648LL},       {-0.5, -1},        {1e30, INT64_MAX},
        {-1e30, INT64_MIN},           {9223372036854775808.0, INT64_MAX}, {std::nan(""), 0},
    };
    for (const auto& k : cases) EXPECT_EQ(Clock::toSeconds(k.t), k.seconds) << k.t;
}

TEST(ClockAndRandom, SeededRandomRepeatsAndStaysInRange) {
    Random* r = Random::getInstance();
    r->seed(99);
    std::vector<uint32_t> a, b;
    for (int i = 0; i < 10; ++i) a.push_back(r->next());
    r->seed(99);
    for (int i = 0; i < 10; ++i) b.push_back(r->next());
    EXPECT_EQ(a, b);
    for (int i = 0; i < 1000; ++i) {
        int v = r->nextInt(-3, 3);
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 3);
    }
    // With the bounds reversed the first one is returned.
    EXPECT_EQ(r->nextInt(5, 1), 5);
}
