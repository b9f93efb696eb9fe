// The artifact tab at the three phone sizes: what a slot shows keeps its
// design size (pixels over the UI scale), so the slot looks the same at every size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NodeSearch.h"
#include "PhoneSizeFixture.h"
#include "RenderCheck.h"
#include "data/ArtifactData.h"
#include "data/DBArtifact.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "numbers/ClickerCalculation.h"
#include "panels/ArtifactList.h"
#include "panels/ClickerMarket.h"
#include "ui/Widgets.h"

// Opens the market's artifact tab at each phone size and checks the slots, the brewing window, the
// slot for sale and the bonus lines by their boxes on screen. Most tests begin with
// openWithOneArtifact, which starts the battle, creates an artifact and only then opens the tab.
// The bonus test does these steps itself because it must begin with no artifact. The advances
// after opening or buying let the animations end before anything is measured.
class ArtifactTabTest : public PhoneSizeFixture {
protected:
    ArtifactList* openWithOneArtifact() {
        startBattle();
        // Takes the first artifact in the game's list, so no particular id is assumed.
        ArtifactData::createArtifactInDatabase(DBArtifact::getAllArtifactInfo()[0]->artifactId);
        market()->setButton(ClickerMarket::kArtifactList);
        advance(1.0);
        return ArtifactList::getInstance();
    }
    float scale() const { return game()->screenContext().frame.scale; }
};

INSTANTIATE_TEST_SUITE_P(PhoneSizes, ArtifactTabTest, phoneSizes(), windowName);

TEST_P(ArtifactTabTest, ASlotsContentsKeepTheirDesignSizeAtEverySize) {
    ArtifactList* list = openWithOneArtifact();
    ASSERT_NE(list, nullptr);
    engine::Node* slot = findNamed(list, "btnUpdateSlot0");
    auto* icon = dynamic_cast<engine::Sprite*>(findNamed(slot, "imgArtifactIcon"));
    // Searched inside the slot, because every resource node names its amount label the same way.
    auto* price = dynamic_cast<engine::Label*>(findNamed(slot, "lblAmountResource"));
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(price, nullptr);
    const float s = scale();
    // The slot is 120 design units wide; its 140-unit art and what lies on it
    // are fitted into that, the icon at 0.7 of its own image.
    const float fit = 120.0f / 140.0f;
    // Drawn sizes are screen pixels and design sizes are units before the UI scale. An icon image
    // 200 wide should come out at 200 x 0.7 x 120/140 = 120 units. The price is compared with a
    // fresh label of size 24, shrunk by the same factor as the slot's art.
    const struct {
        const char* what;
        float drawn, design;
    } cases[] = {
        {"slot width", render::screenBox(slot).size.width, 120},
        {"icon width", render::screenBox(icon).size.width, icon->getContentSize().width * 0.7f * fit},
        {"price text height", render::screenBox(price).size.height,
         ui::createLabel(price->getString(), 24)->getContentSize().height * fit},
    };
    // Dividing by the scale brings each window size back to design units. The tolerance is 5
    // percent, so the slot may be 6 units off its 120.
    for (const auto& c : cases) EXPECT_NEAR(c.drawn / s, c.design, c.design * 0.05f) << c.what;
}

TEST_P(ArtifactTabTest, TheBrewingWindowHoldsTheAlchemistAndSaysWhatHeDoes) {
    ArtifactList* list = openWithOneArtifact();
    ASSERT_NE(list, nullptr);
    // Prestige goes into the wallet before the buy callback is called directly, without a button
    // as sender.
    wallet()->addResource(resource::kPrestige, ClickerCalculation::getNewVector("1000"));
    list->buyArtifactCallBack(nullptr);
    advance(0.5);  // grown in
    // Searched from the running scene rather than from the list, so it does not matter which node
    // the window hangs on.
    engine::Node* window = findNamed(runningScene(), "imgBuyArtifact");
    ASSERT_NE(window, nullptr);
    const engine::Rect box = render::screenBox(window);
    render::expectOnScreen(window, "the brewing window");
    for (const char* name : {"lblBrewing", "lblBrewingInfo", "alchamey"}) {
        engine::Node* part = findNamed(runningScene(), name);
        ASSERT_NE(part, nullptr) << name;
        const engine::Rect inner = render::screenBox(part);
        EXPECT_TRUE(box.containsPoint({inner.getMinX(), inner.getMinY()}) &&
                    box.containsPoint({inner.getMaxX(), inner.getMaxY()}))
            << name << " lies outside the window";
    }
    // The loop above has already asserted that both nodes exist, so their boxes can be taken here
    // without another check.
    render::expectApart(render::screenBox(findNamed(runningScene(), "alchamey")), "the alchemist",
                        render::screenBox(findNamed(runningScene(), "lblBrewingInfo")), "the caption");
}

TEST_P(ArtifactTabTest, TheSlotForBucksStandsInTheRowWithItsPriceOnIt) {
    ArtifactList* list = openWithOneArtifact();
    ASSERT_NE(list, nullptr);
    const engine::Rect slot = render::screenBox(findNamed(list, "btnUpdateSlot0"));
    engine::Node* buySlot = findNamed(list, "btnBuySlot");
    engine::Node* price = findNamed(list, "nodeSlotPrice");
    ASSERT_NE(buySlot, nullptr);
    ASSERT_NE(price, nullptr);
    const engine::Rect plus = render::screenBox(buySlot), priceBox = render::screenBox(price);
    // Bottom and top edges may differ by one pixel, which leaves room for rounding while still
    // requiring the same row and height.
    EXPECT_NEAR(plus.getMinY(), slot.getMinY(), 1);
    EXPECT_NEAR(plus.getMaxY(), slot.getMaxY(), 1);
    EXPECT_GE(priceBox.getMinY(), plus.getMinY()) << "the price hangs below the slot";
    EXPECT_LE(priceBox.getMaxY(), plus.getMaxY());
}

// Below the grid the owned artifacts say what they give, in the room above
// BUY and clear of each other, however many there are.
TEST_P(ArtifactTabTest, TheRoomUnderTheGridShowsTheOwnedArtifactsBonuses) {
    startBattle();
    const int artifactId = DBArtifact::getAllArtifactInfo()[0]->artifactId;
    // The counts must rise, because the loop below only adds artifacts: the passes create none,
    // then one, then eight more. All are of the same artifact, so nine lines are tested without
    // needing nine kinds.
    for (int owned : {0, 1, 9}) {
        SCOPED_TRACE(std::to_string(owned) + " owned");
        while (int(game()->artifactList.size()) < owned) ArtifactData::createArtifactInDatabase(artifactId);
        market()->setButton(ClickerMarket::kArtifactList);
        advance(1.0);
        ArtifactList* list = ArtifactList::getInstance();
        ASSERT_NE(list, nullptr);
        engine::Node* bonuses = findNamed(list, "nodeBonuses");
        ASSERT_NE(bonuses, nullptr);
        // With nothing owned a hint stands in place of the bonus lines; otherwise the first line
        // must be there.
        EXPECT_NE(findNamed(bonuses, owned ? "lblBonusName0" : "lblBonusHint"), nullptr);
        // The grid's view, not its whole content (the rows it scrolls to).
        const engine::Vec2 gridOrigin = list->getTable()->convertToWorldSpace(engine::Vec2::ZERO);
        const engine::Rect grid(gridOrigin.x, gridOrigin.y, list->getTable()->getViewSize().width,
                                list->getTable()->getViewSize().height);
        const engine::Rect buy = render::screenBox(findNamed(list, "btnBuyArtifact"));
        std::vector<engine::Rect> lines;
        for (engine::Node* label : bonuses->getChildren()) {
            const engine::Rect box = render::screenBox(label);
            // One pixel of overlap with the grid is allowed for rounding; the check against BUY
            // below has no such slack.
            EXPECT_LE(box.getMaxY(), grid.getMinY() + 1) << label->getName() << " reaches into the grid";
            EXPECT_GE(box.getMinY(), buy.getMaxY()) << label->getName() << " reaches down to BUY";
            // Each line is compared with all those before it, so every pair is checked once and a
            // single hint has nothing to compare with.
            for (const engine::Rect& other : lines) render::expectApart(box, label->getName(), other, "a line above");
            lines.push_back(box);
        }
        // Closes the market and gives it time to finish, so the next pass opens the tab again with
        // its new count.
        market()->crossCallBack(nullptr);
        advance(1.0);
    }
}
