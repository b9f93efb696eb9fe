/*
 * Checks who hears a Signal when it fires: listeners run in the order they were connected, until
 * they are disconnected by key or the node that owns them goes away. Most of the care is for
 * changes made while emit is running and for a signal and a node that end in either order. Each
 * listener appends to a list, so one comparison covers both the calls and their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Node.h"
#include "engine/Signal.h"

using engine::Node;
using engine::Signal;
using engine::SignalKey;

TEST_F(EngineTest, SignalCallsEveryListenerInOrderUntilDisconnected) {
    Signal<int, const std::string&> signal;
    std::vector<std::string> heard;
    const SignalKey a =
        signal.connect([&](int n, const std::string& s) { heard.push_back("a" + std::to_string(n) + s); });
    signal.connect([&](int n, const std::string& s) { heard.push_back("b" + std::to_string(n) + s); });
    signal.emit(1, "x");
    signal.disconnect(a);
    signal.disconnect(a);  // a second time is harmless
    signal.emit(2, "y");
    EXPECT_EQ(heard, (std::vector<std::string>{"a1x", "b1x", "b2y"}));
    EXPECT_EQ(signal.listenerCount(), 1u);
}

TEST_F(EngineTest, SignalCutsOffANodesListenerWhenTheNodeLeavesTheScene) {
    Signal<int> signal;
    std::vector<int> heard;
    Node* owner = Node::create();
    scene->addChild(owner);
    signal.connect(owner, [&](int n) { heard.push_back(n); });
    signal.connect([&](int n) { heard.push_back(100 + n); });
    signal.emit(1);
    owner->removeFromParent();  // freed here: the scene held the only reference
    signal.emit(2);
    EXPECT_EQ(heard, (std::vector<int>{1, 101, 102}));
    // Only the listener without an owner is left; the node's own was removed, not just skipped.
    EXPECT_EQ(signal.listenerCount(), 1u);

    // A node that never entered the scene is cut off when it goes.
    Node* orphan = Node::create();
    signal.connect(orphan, [&](int n) { heard.push_back(200 + n); });
    signal.emit(3);
    frames(1);  // the pool frees the orphan
    signal.emit(4);
    EXPECT_EQ(heard, (std::vector<int>{1, 101, 102, 103, 203, 104}));
}

TEST_F(EngineTest, SignalOutlivedByItsOwnerNodeLeavesTheNodeSound) {
    Node* owner = Node::create();
    scene->addChild(owner);
    int heard = 0;
    {
        // The signal ends with this block while its owner node is still in the scene.
        Signal<> signal;
        signal.connect(owner, [&] { ++heard; });
        signal.emit();
    }
    owner->removeFromParent();  // its leaving must not reach the signal that is gone
    EXPECT_EQ(heard, 1);
}

TEST_F(EngineTest, SignalListenerRemovedDuringAFireIsNotCalledAgain) {
    Signal<> signal;
    std::vector<std::string> heard;
    // Declared ahead of the listeners, which capture them by reference and so see the keys
    // assigned further down.
    SignalKey second = 0, third = 0;
    signal.connect([&] {
        heard.push_back("first");
        signal.disconnect(third);  // removes one that has not yet heard this fire
        // A listener added during a fire waits for the next one, so "late" is missing from the
        // first list. The second fire adds another, which is not heard in that fire either.
        signal.connect([&] { heard.push_back("late"); });
    });
    second = signal.connect([&] {
        heard.push_back("second");
        signal.disconnect(second);  // removes itself while it runs
    });
    third = signal.connect([&] { heard.push_back("third"); });
    signal.emit();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    heard.clear();
    signal.emit();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "late"}));
}

TEST_F(EngineTest, SignalOwnerLeavingDuringAFireStopsItsListener) {
    Signal<> signal;
    std::vector<std::string> heard;
    Node* owner = Node::create();
    scene->addChild(owner);
    signal.connect([&] {
        heard.push_back("remover");
        if (owner) owner->removeFromParent();
        // The scene held the only reference, so the node is freed by now; clearing the pointer
        // keeps the second emit from using it.
        owner = nullptr;
    });
    signal.connect(owner, [&] { heard.push_back("owned"); });
    signal.emit();
    signal.emit();
    EXPECT_EQ(heard, (std::vector<std::string>{"remover", "remover"}));
}
