/*
 * Puts up a small window that tells the player no video is loaded yet, and keeps a process-wide
 * count of such windows. create() hands back an autoreleased panel or null; init() builds the
 * background first, then the texts, then the close button, which is placed from the background's
 * measured size. The count rises in init() and falls in the destructor, so the two must stay
 * paired.
 */
#include "panels/AdsWaitPanel.h"

#include "data/AssetPaths.h"
#include "engine/Menu.h"
#include "ui/Widgets.h"

namespace {
// Counts panels from init() to destruction, so one that is off screen but still retained is
// included.
int s_open = 0;
}

AdsWaitPanel* AdsWaitPanel::create(const ui::ScreenContext& ctx) {
    auto* panel = new AdsWaitPanel();
    if (panel->init(ctx)) {
        panel->autorelease();
        return panel;
    }
    panel->release();
    return nullptr;
}

AdsWaitPanel::~AdsWaitPanel() { --s_open; }

int AdsWaitPanel::openCount() { return s_open; }

bool AdsWaitPanel::init(const ui::ScreenContext& context) {
    ++s_open;  // counted from here: the destructor runs for a failed init too
    if (!StorePanel::init(context)) return false;
    setName("AdsWaitPanel");
    loadSmallBackground(AssetPaths::Store + "bg-store-small.png");
    loadInfoText();
    loadCrossButton();
    // The close button sits in the small background's top-right corner, 5 x s in from it.
    if (crossButton && background) {
        // Both sizes are multiplied by their scales to get on-screen distances. With the
        // background centred at x 400 and 520 wide, a button 60 wide and an inset of 5, the
        // button's centre lands at 400 + 260 - 30 - 5 = 625, so its right edge is at 655, 5 short
        // of 660.
        const engine::Size bg(background->getContentSize().width * background->getScaleX(),
                              background->getContentSize().height * background->getScaleY());
        const engine::Size item = crossButton->getContentSize() * crossButton->getScale();
        const engine::Vec2 c = background->getPosition();
        crossButton->setPosition(c.x + bg.width / 2 - item.width / 2 - ctx.px(5),
                                 c.y + bg.height / 2 - item.height / 2 - ctx.px(5));
        crossButton->setName("btnAdsWaitClose");
        // A menu's position offsets its items, so it goes to zero to make the coordinates set
        // above count from the panel's own origin.
        if (auto* menu = getChildByName<engine::Menu*>("menuCross")) menu->setPosition(engine::Vec2::ZERO);
    }
    return true;
}

// A title in the window's upper band, the message in its middle and what to
// do about it below, inside the 520 x 420 window.
void AdsWaitPanel::loadInfoText() {
    const engine::Size win = getContentSize();
    const engine::Vec2 centre(win.width / 2, win.height / 2);
    engine::Label* title = createLabelWithBold("No Video Yet", ctx.px(34));
    title->setName("lblAdsWaitTitle");
    title->setTextColor(engine::Color4B::BLACK);
    title->setPosition(centre + ctx.px(0, 120));
    addChild(title, 1);
    engine::Label* info = createLabel("Wait for ads to load", ctx.px(30));
    info->setDimensions(win);
    info->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    info->setTextColor(engine::Color4B::BLACK);
    info->setPosition(centre + ctx.px(0, 10));
    info->setName("lblAdsWait");
    addChild(info, 1);
    engine::Label* hint = createLabel("A video is on its way: try again in a moment.", ctx.px(24));
    hint->setName("lblAdsWaitHint");
    hint->setDimensions(ctx.px(420), 0);
    hint->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    hint->setTextColor(engine::Color4B(70, 55, 40, 255));
    hint->setPosition(centre + ctx.px(0, -85));
    addChild(hint, 1);
}
