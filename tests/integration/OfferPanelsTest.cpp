// The video offers' panels at the three phone sizes: each says what it is,
// and everything it shows lies inside its window, clear of the rest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NodeSearch.h"
#include "PhoneSizeFixture.h"
#include "RenderCheck.h"
#include "panels/AdsAnimation.h"
#include "panels/AdsWaitPanel.h"
#include "panels/AdsZonePanel.h"

namespace {

// Edges that touch count as inside: a part flush with the window's border passes, and one that
// reaches past it by any amount does not.
bool inside(const engine::Rect& outer, const engine::Rect& inner) {
    return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
           inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

}  // namespace

class OfferPanelsTest : public PhoneSizeFixture {
protected:
    // Each part lies inside the panel's window and apart from the others.
    void expectLaidOutInItsWindow(StorePanel* panel, const std::vector<std::string>& parts) {
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->getBackground(), nullptr);
        const engine::Rect window = render::screenBox(panel->getBackground());
        render::expectOnScreen(window, "the window");
        std::vector<engine::Rect> boxes;
        for (const std::string& name : parts) {
            engine::Node* part = findNamed(panel, name);
            // A missing part ends the helper here, so boxes[i] belongs to parts[i] whenever the
            // pair loop below is reached.
            ASSERT_NE(part, nullptr) << name;
            boxes.push_back(render::screenBox(part));
            EXPECT_TRUE(inside(window, boxes.back())) << name << " is not inside the window";
        }
        // With j below i each pair is compared once and no box with itself: five parts make 10
        // pairs, three make 3.
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = 0; j < i; ++j) render::expectApart(boxes[i], parts[i], boxes[j], parts[j]);
    }
};

INSTANTIATE_TEST_SUITE_P(PhoneSizes, OfferPanelsTest, phoneSizes(), windowName);

TEST_P(OfferPanelsTest, TheCoinOfferSaysWhatItIsAndKeepsItsButtonsInItsWindow) {
    startBattle();
    // The offer is added to the HUD layer and given 0.1 s before it is measured, since the boxes
    // are compared on the screen, where the panel's place among its parents counts.
    AdsZonePanel* offer =
        AdsZonePanel::create(game()->screenContext(), AdsZonePanel::kCoinsOffer, AdsAnimation::sharedManager());
    ASSERT_NE(offer, nullptr);
    game()->hudLayer->addChild(offer, 10);
    advance(0.1);
    expectLaidOutInItsWindow(offer,
                             {"lblAdsOfferTitle", "lblAdsOfferInfo", "adsOfferAmount", "btnAdsCancel", "btnAdsWatch"});
}

TEST_P(OfferPanelsTest, TheWaitForAVideoBoxHasATitleAndSaysWhatToDo) {
    startBattle();
    AdsWaitPanel* wait = AdsWaitPanel::create(game()->screenContext());
    ASSERT_NE(wait, nullptr);
    game()->hudLayer->addChild(wait, 100);
    advance(0.1);
    // The helper's fatal checks return from the helper alone, which is why it stands last in the
    // test.
    expectLaidOutInItsWindow(wait, {"lblAdsWaitTitle", "lblAdsWaitHint", "btnAdsWaitClose"});
}
