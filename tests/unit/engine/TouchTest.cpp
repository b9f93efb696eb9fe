/*
 * Exercises touch dispatch, menus and the mapping of window pixels to world coordinates on a live
 * scene supplied by the fixture. The dispatch tests hang listeners on scene nodes, feed began,
 * moved and ended calls by finger id straight into the director's event dispatcher, and compare a
 * log of callbacks with the expected order. The menu tests drive the same dispatcher but count
 * callbacks of an item instead. Order matters throughout: a node goes into the scene before
 * touches are sent, and a finger's began precedes its other events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

using namespace engine;

namespace {

// A node with a listener that logs what it gets and claims when told.
struct Catcher {
    // Plain pointers that keep nothing alive: a test that needs the node after taking it out of
    // the scene must retain it itself.
    Node* node = nullptr;
    EventListenerTouchOneByOne* listener = nullptr;
};

// The caller's log must outlive every dispatch that can reach this listener, because the callbacks
// hold it by reference. The name and the claim are copied, since the callbacks run after this
// function has returned.
Catcher addCatcher(Node* parent, int z, const std::string& name, bool claim, bool swallow,
                   std::vector<std::string>& log) {
    Catcher c;
    c.node = Node::create();
    parent->addChild(c.node, z);
    c.listener = EventListenerTouchOneByOne::create();
    c.listener->setSwallowTouches(swallow);
    c.listener->onTouchBegan = [&log, name, claim](Touch*, Event*) {
        log.push_back(name + ":began");
        return claim;
    };
    c.listener->onTouchMoved = [&log, name](Touch*, Event*) { log.push_back(name + ":moved"); };
    c.listener->onTouchEnded = [&log, name](Touch*, Event*) { log.push_back(name + ":ended"); };
    c.listener->onTouchCancelled = [&log, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
    // Ties the listener to the node, so its turn comes from where the node is drawn and not from
    // when it was registered.
    EngineTest::director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(c.listener, c.node);
    return c;
}

}  // namespace

TEST_F(EngineTest, TopmostIsAskedFirstAndSwallowingStopsTheRest) {
    // Swallowing counts only together with a claim. In the third case top swallows but returns
    // false, so bottom is still asked and is the only one to get the end. In the second both
    // claim, and both get the end in the order they were asked.
    struct Case {
        bool topClaims, topSwallows;
        std::vector<std::string> want;
    } cases[] = {
        {true, true, {"top:began", "top:ended"}},
        {true, false, {"top:began", "bottom:began", "top:ended", "bottom:ended"}},
        {false, true, {"top:began", "bottom:began", "bottom:ended"}},
    };
    for (const auto& c : cases) {
        // Listeners of the previous case refer to that case's log, which no longer exists, so they
        // have to go before the next dispatch.
        director()->getEventDispatcher()->removeAllEventListeners();
        scene->removeAllChildren();
        std::vector<std::string> log;
        // Added first but drawn above: z-order decides, not arrival.
        addCatcher(scene, 10, "top", c.topClaims, c.topSwallows, log);
        addCatcher(scene, 1, "bottom", true, true, log);
        auto* d = director()->getEventDispatcher();
        d->dispatchTouchBegan(1, Vec2(10, 10));
        d->dispatchTouchEnded(1, Vec2(10, 10));
        EXPECT_EQ(log, c.want) << "claims=" << c.topClaims << " swallows=" << c.topSwallows;
    }
}

// The order asked is the reverse of the order drawn: a child at z 1 is drawn over its parent and
// one at z -1 under it. Nobody claims here, so the touch travels through all three.
TEST_F(EngineTest, ChildrenAreAskedBeforeTheirParentAndNegativeZAfter) {
    std::vector<std::string> log;
    Catcher parent = addCatcher(scene, 0, "parent", false, false, log);
    addCatcher(parent.node, 1, "child", false, false, log);
    addCatcher(parent.node, -1, "under", false, false, log);
    director()->getEventDispatcher()->dispatchTouchBegan(1, Vec2::ZERO);
    EXPECT_EQ(log, (std::vector<std::string>{"child:began", "parent:began", "under:began"}));
}

TEST_F(EngineTest, AClaimedTouchGetsItsMovesAndItsEndOrCancel) {
    std::vector<std::string> log;
    addCatcher(scene, 0, "a", true, true, log);
    auto* d = director()->getEventDispatcher();
    d->dispatchTouchBegan(7, Vec2(1, 1));
    d->dispatchTouchMoved(7, Vec2(2, 2));
    d->dispatchTouchMoved(8, Vec2(2, 2));  // another finger nobody claimed
    d->dispatchTouchEnded(7, Vec2(3, 3));
    d->dispatchTouchEnded(7, Vec2(3, 3));  // a second end is not delivered
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:moved", "a:ended"}));
    log.clear();
    d->dispatchTouchBegan(9, Vec2(1, 1));
    // A cancel takes the place of the end: the claimed touch 9 gets "cancelled" and no "ended".
    d->cancelAllTouches();
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:cancelled"}));
}

// The second finger is lifted first, so ends need not follow the order of the begins. The log
// can't tell the fingers apart; the active count going from 2 to 0 shows that both were tracked
// and let go.
TEST_F(EngineTest, SeveralFingersAreTrackedApart) {
    std::vector<std::string> log;
    addCatcher(scene, 0, "a", true, true, log);
    auto* d = director()->getEventDispatcher();
    d->dispatchTouchBegan(1, Vec2(1, 1));
    d->dispatchTouchBegan(2, Vec2(5, 5));
    EXPECT_EQ(d->activeTouchCount(), 2u);
    d->dispatchTouchEnded(2, Vec2(5, 5));
    d->dispatchTouchEnded(1, Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "a:began", "a:ended", "a:ended"}));
    EXPECT_EQ(d->activeTouchCount(), 0u);
}

TEST_F(EngineTest, ListenersOfNodesOutsideTheSceneAreSkippedAndRemovedWithTheNode) {
    std::vector<std::string> log;
    Catcher c = addCatcher(scene, 0, "gone", true, true, log);
    // Keeps the node alive past its removal, so the dispatch below meets a listener whose node
    // exists but is outside the scene.
    c.node->retain();
    c.node->removeFromParentAndCleanup(true);
    director()->getEventDispatcher()->dispatchTouchBegan(1, Vec2::ZERO);
    EXPECT_TRUE(log.empty());
    c.node->release();
    frames(1);  // freed with the pool: its listener goes with it
    EXPECT_EQ(director()->getEventDispatcher()->listenerCount(), 0u);
}

TEST_F(EngineTest, ListenerRemovingItselfWhileClaimedDoesNotCrash) {
    auto* d = director()->getEventDispatcher();
    Node* n = Node::create();
    scene->addChild(n);
    auto* l = EventListenerTouchOneByOne::create();
    int ended = 0;
    l->onTouchBegan = [&](Touch*, Event*) {
        n->removeFromParentAndCleanup(true);  // frees n and its listener registration
        return true;
    };
    l->onTouchEnded = [&](Touch*, Event*) { ++ended; };
    d->addEventListenerWithSceneGraphPriority(l, n);
    d->dispatchTouchBegan(1, Vec2::ZERO);
    d->dispatchTouchEnded(1, Vec2::ZERO);
    // Returning true doesn't bring the end here, because the node and its registration went away
    // inside the began callback.
    EXPECT_EQ(ended, 0);
}

TEST_F(EngineTest, MenuFiresTheItemUnderTheFingerOnRelease) {
    int fired = 0;
    Ref* sender = nullptr;
    auto* item = MenuItem::create([&](Ref* s) {
        ++fired;
        sender = s;
    });
    item->setContentSize(Size(100, 50));
    item->setPosition(200, 300);
    auto* menu = Menu::create(item, nullptr);
    menu->setPosition(Vec2::ZERO);
    scene->addChild(menu);
    auto* d = director()->getEventDispatcher();
    // An item fires only when the finger goes down and comes up on it, with the item enabled and
    // its menu visible. Down at (200, 300) and up at (400, 600) gives 0, and so does the reverse
    // kind, down at (10, 10) and up on the item.
    struct Case {
        Vec2 down, up;
        bool enabled, visible;
        int fires;
    } cases[] = {
        {{200, 300}, {200, 300}, true, true, 1},  {{200, 300}, {400, 600}, true, true, 0},  // slid off before release
        {{10, 10}, {200, 300}, true, true, 0},                                              // started outside
        {{200, 300}, {200, 300}, false, true, 0}, {{200, 300}, {200, 300}, true, false, 0},
    };
    for (const auto& c : cases) {
        fired = 0;
        // The cases share one item and one menu, so both states are set anew for every case.
        item->setEnabled(c.enabled);
        menu->setVisible(c.visible);
        d->dispatchTouchBegan(1, c.down);
        d->dispatchTouchMoved(1, c.up);
        d->dispatchTouchEnded(1, c.up);
        EXPECT_EQ(fired, c.fires) << c.down.x << "," << c.down.y << " enabled=" << c.enabled;
    }
    // The last case left the menu hidden, which would keep the item from being selected below.
    item->setEnabled(true);
    menu->setVisible(true);
    d->dispatchTouchBegan(1, Vec2(200, 300));
    EXPECT_TRUE(item->isSelected());
    d->dispatchTouchEnded(1, Vec2(200, 300));
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(sender, item);
}

TEST_F(EngineTest, MenuCallbackMayRemoveTheMenu) {
    // Declared ahead of the item because the callback captures the variable by reference and reads
    // it only on firing, when it has been assigned.
    Menu* menu = nullptr;
    auto* item = MenuItem::create([&](Ref*) { menu->removeFromParentAndCleanup(true); });
    item->setContentSize(Size(10, 10));
    menu = Menu::create(item, nullptr);
    menu->setPosition(Vec2::ZERO);
    scene->addChild(menu);
    frames(1);
    auto* d = director()->getEventDispatcher();
    d->dispatchTouchBegan(1, Vec2(0, 0));
    d->dispatchTouchEnded(1, Vec2(0, 0));
    frames(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(EngineTest, ViewMapsWindowPixelsToWorld) {
    GLView* v = director()->getOpenGLView();
    Vec2 p = v->frameToWorld(10, 20);
    EXPECT_FLOAT_EQ(p.x, 10);
    // World y grows upwards while window y grows downwards: with a view 1280 high, window y 20
    // becomes 1280 - 20 = 1260.
    EXPECT_FLOAT_EQ(p.y, 1260);
    v->setSafeAreaInsets(0, 40, 0, 20);
    Rect safe = director()->getSafeAreaRect();
    // The last inset, 20, lifts the bottom edge, and both vertical insets shorten the height: 1280
    // - 40 - 20 = 1220.
    EXPECT_FLOAT_EQ(safe.origin.y, 20);
    EXPECT_FLOAT_EQ(safe.size.height, 1220);
}

// The dispatcher finds a node's listeners on the node: removals in any order
// (enough to close the holes they leave), a removed listener added again to
// another node, and a paused subtree keep the order and the count right.
TEST_F(EngineTest, ManyRemovalsAndReAddsKeepListenersInOrder) {
    auto* d = director()->getEventDispatcher();
    std::vector<std::string> log;
    std::vector<Catcher> all;
    // The z-order equals the index, so n99 is on top and would be asked first. No listener claims,
    // which lets one touch reveal the whole order.
    for (int i = 0; i < 100; ++i) all.push_back(addCatcher(scene, i, "n" + std::to_string(i), false, false, log));
    for (int i = 0; i < 100; ++i)
        if (i % 10 != 0) d->removeEventListener(all[size_t(i)].listener);
    EXPECT_EQ(d->listenerCount(), 10u);
    // Added again, to the node drawn below all the others.
    Node* bottom = Node::create();
    scene->addChild(bottom, -1);
    d->addEventListenerWithSceneGraphPriority(all[1].listener, bottom);
    EXPECT_EQ(d->listenerCount(), 11u);
    // The lookup by node has to follow the listener: its new node reports it and its old one no
    // longer does.
    EXPECT_TRUE(d->hasListenersForNode(bottom));
    EXPECT_FALSE(d->hasListenersForNode(all[1].node));
    // A parent paused with its subtree: its child's listener is skipped.
    Node* group = Node::create();
    // At z 200 the group is above every other node, so its child would head the log if the pause
    // failed to reach it.
    scene->addChild(group, 200);
    Catcher inner = addCatcher(group, 0, "inner", false, false, log);
    d->pauseEventListenersForTarget(group, true);
    d->dispatchTouchBegan(1, Vec2::ZERO);
    d->dispatchTouchEnded(1, Vec2::ZERO);
    std::vector<std::string> want;
    // The survivors are the multiples of ten, from n90 down to n0, followed by n1 on the lowest
    // node. No "ended" is expected, as nothing claimed the touch.
    for (int i = 90; i >= 0; i -= 10) want.push_back("n" + std::to_string(i) + ":began");
    want.push_back("n1:began");
    EXPECT_EQ(log, want);
    d->resumeEventListenersForTarget(group, true);
    log.clear();
    d->dispatchTouchBegan(2, Vec2::ZERO);
    ASSERT_FALSE(log.empty());
    // Once resumed, the child is back in its place at the top, not at the end of the queue.
    EXPECT_EQ(log.front(), "inner:began");
    (void)inner;
}
