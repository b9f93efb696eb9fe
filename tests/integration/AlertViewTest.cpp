// An alert at the three phone sizes: the same words on each line, whatever
// the window, because its message box keeps its design size.
#include <gtest/gtest.h>

#include <string>

#include "NodeSearch.h"
#include "PhoneSizeFixture.h"
#include "engine/Label.h"
#include "panels/AlertView.h"

class AlertViewTest : public PhoneSizeFixture {};

INSTANTIATE_TEST_SUITE_P(PhoneSizes, AlertViewTest, phoneSizes(), windowName);

TEST_P(AlertViewTest, TheMessageBoxKeepsItsDesignWidthSoItWrapsAlikeAtEverySize) {
    startBattle();
    AlertView* alert =
        AlertView::create(game()->screenContext(), "Reset?", "Do you want to reset for 220 Pestige point?", nullptr);
    ASSERT_NE(alert, nullptr);
    alert->addButtonWithTitle("NO");
    alert->addButtonWithTitle("YES");
    alert->show();
    advance(0.1);
    auto* message = dynamic_cast<engine::Label*>(findNamed(alert, "lblMessage"));
    ASSERT_NE(message, nullptr);
    const float s = game()->screenContext().frame.scale;
    // The small window's art is 520 units wide; 65 units in from each side.
    EXPECT_NEAR(message->getDimensions().width / s, 520 - 130, 1);
    EXPECT_EQ(message->getStringNumLines(), 2);
    alert->pressButton(0);
}
