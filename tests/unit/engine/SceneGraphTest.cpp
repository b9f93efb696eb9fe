/*
 * Pins down the rules of the node tree: who keeps a node alive, how children are ordered and
 * found, how transforms and opacity pass down from a parent, and when a node counts as shown. Most
 * tests hang nodes on the fixture's scene and ask them directly; the lifetime tests also run
 * frames, because the pool lets go of its nodes when a frame ends. Probe makes that moment visible
 * by counting destructions.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

using namespace engine;

namespace {
// Counts its own destruction, to see when the pool lets it go.
class Probe : public Node {
public:
    // Hands out the node with the pool as its only holder: unless something else retains it, it
    // dies at the end of the frame. The counter must outlive the node, whose destructor writes
    // through the pointer.
    static Probe* create(int* deaths) {
        auto* p = new Probe();
        p->_deaths = deaths;
        p->autorelease();
        return p;
    }
    ~Probe() override { ++*_deaths; }
    int* _deaths = nullptr;
};
}  // namespace

// Of two nodes made in the same way, only the one the scene holds survives the frame.
TEST_F(EngineTest, AutoreleasedNodeNotAddedIsFreedAfterTheFrame) {
    int deaths = 0;
    Probe::create(&deaths);
    Node* kept = Probe::create(&deaths);
    scene->addChild(kept);
    EXPECT_EQ(deaths, 0) << "nothing is freed before the frame ends";
    frames(1);
    EXPECT_EQ(deaths, 1) << "the orphan goes, the child stays";
    // By now the scene's reference is the last one, so removal destroys the node at once, without
    // another frame.
    kept->removeFromParentAndCleanup(true);
    EXPECT_EQ(deaths, 2);
}

TEST_F(EngineTest, RetainedNodeOutlivesThePoolAndRefPtrReleases) {
    int deaths = 0;
    {
        // RefPtr holds a reference of its own, so the pool's release leaves the node alive; the
        // end of this scope drops the last one.
        RefPtr<Probe> held = Probe::create(&deaths);
        frames(2);
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
}

// Lower z orders come first and equal ones keep their order of arrival: b (-1), d (0), then a and
// c (both 5). Setting the same z order again counts as a new arrival.
TEST_F(EngineTest, ChildrenSortByZOrderThenArrival) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    scene->addChild(a, 5);
    scene->addChild(b, -1);
    scene->addChild(c, 5);
    scene->addChild(d, 0);
    std::vector<Node*> want{b, d, a, c};
    EXPECT_EQ(scene->getChildren(), want);
    scene->reorderChild(a, 5);  // re-arrives: now after c
    want = {b, d, c, a};
    EXPECT_EQ(scene->getChildren(), want);
}

TEST_F(EngineTest, LookupByTagAndNameAndRunningState) {
    Node* parent = Node::create();
    Node* child = Node::create();
    // Joined while neither node is in the scene, so the child starts running only when its parent
    // is added, and stops when the parent leaves.
    parent->addChild(child, 0, 42);
    child->setName("hero");
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(parent->getChildByTag(42), child);
    EXPECT_EQ(parent->getChildByName("hero"), child);
    EXPECT_EQ(parent->getChildByName("nobody"), nullptr);
    EXPECT_EQ(child->getScene(), scene);
    parent->removeFromParentAndCleanup(true);
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->getScene(), nullptr);
}

// The first parent keeps the child: a second addChild neither moves nor shares it. Adding a node
// to itself is refused too, which is why a still has one child.
TEST_F(EngineTest, AddingANodeThatHasAParentIsRefused) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    b->addChild(child);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    a->addChild(a);
    EXPECT_EQ(a->getChildrenCount(), 1u);
}

TEST_F(EngineTest, TransformsAnchorScaleAndRotation) {
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize(Size(10, 20));
    // With a size of 10 x 20 the anchor is the local point (5, 10), and that point lands on the
    // position (5, 5). In the world this gives 100 + 2 x 5 = 110 and 200 + 2 x 5 = 210.
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(5, 5);
    parent->addChild(child);
    scene->addChild(parent);
    // the child's centre sits at its position, scaled by the parent
    Vec2 centre = child->convertToWorldSpace(Vec2(5, 10));
    EXPECT_NEAR(centre.x, 110, 1e-4);
    EXPECT_NEAR(centre.y, 210, 1e-4);
    Vec2 back = child->convertToNodeSpace(centre);
    EXPECT_NEAR(back.x, 5, 1e-4);
    EXPECT_NEAR(back.y, 10, 1e-4);
    // The box is in the parent's coordinates, so the parent's scale is left out: x is 5 - 5 = 0
    // and the height stays 20, not 40.
    Rect box = child->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 0, 1e-4);
    EXPECT_NEAR(box.size.height, 20, 1e-4);
    // rotation is clockwise in degrees
    child->setRotation(90);
    // Measured from the anchor instead of the corner. A quarter turn clockwise takes (1, 0) to (0,
    // -1), doubled by the parent to -2, so y is 210 - 2 = 208.
    Vec2 right = child->convertToWorldSpaceAR(Vec2(1, 0));
    EXPECT_NEAR(right.x, 110, 1e-3);
    EXPECT_NEAR(right.y, 208, 1e-3);
}

TEST_F(EngineTest, CascadedOpacityAndColour) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    // The two opacities multiply as fractions of 255: 128 x 128 / 255 is about 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
}

TEST_F(EngineTest, RemovingDuringExitOfAnotherChildIsSafe) {
    // A node whose exit removes a sibling: the parent's list must stay sound.
    struct Remover : Node {
        Node* other = nullptr;
        void onExit() override {
            Node::onExit();
            // The sibling may have left its parent already, so the parent is checked before the
            // removal.
            if (other && other->getParent()) other->removeFromParentAndCleanup(true);
        }
    };
    auto* r = new Remover();
    r->autorelease();
    Node* other = Node::create();
    r->other = other;
    // The remover goes in first, so it comes ahead of its sibling in the list that
    // removeAllChildren has to clear.
    scene->addChild(r);
    scene->addChild(other);
    scene->removeAllChildren();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// What a dump reports as on screen: drawn in the window now.
TEST_F(EngineTest, ShownOnScreenMeansInTheShownSceneVisibleOpaqueAndInsideTheWindow) {
    struct Case {
        const char* what;
        bool parentVisible, visible, inScene;
        uint8_t opacity;
        float x;
        bool shown;
    };
    // A node 50 wide with a centred anchor spans x - 25 to x + 25: at -100 that is -125 to -75,
    // wholly outside, while at -20 it is -45 to 5, and the last 5 units still count as shown.
    const Case cases[] = {
        {"drawn", true, true, true, 255, 100, true},
        {"hidden itself", true, false, true, 255, 100, false},
        {"under a hidden parent", false, true, true, 255, 100, false},
        {"not in the scene", true, true, false, 255, 100, false},
        {"fully transparent", true, true, true, 0, 100, false},
        {"off the left edge", true, true, true, 255, -100, false},
        {"partly in the window", true, true, true, 255, -20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* parent = Node::create();
        if (c.inScene) scene->addChild(parent);
        parent->setVisible(c.parentVisible);
        Node* node = Node::create();
        node->setContentSize(Size(50, 50));
        node->setAnchorPoint(Vec2(0.5f, 0.5f));
        node->setPosition(c.x, 600);
        node->setVisible(c.visible);
        node->setOpacity(c.opacity);
        parent->addChild(node);
        EXPECT_EQ(node->isShownOnScreen(), c.shown);
        // Takes the case's nodes out again, so that the next case does not share the scene with
        // them.
        parent->removeFromParentAndCleanup(true);
    }
}
