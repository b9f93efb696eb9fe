/*
 * Puts a boss fight's two buttons and its countdown on the battle node, and reports presses and
 * the end of the time through callbacks. The buttons are built first and stay hidden; starting the
 * countdown shows the leave button and schedules a one-second tick that redraws the label. That
 * schedule is also the record of whether the clock runs, so both ways of stopping it unschedule
 * the same key.
 */
#include "battle/BossControls.h"

#include "data/AssetPaths.h"
#include "engine/Menu.h"
#include "ui/DurationText.h"
#include "ui/Widgets.h"

namespace {
const char* const kBossTime = "updateBossTime";
}

// A repeated call replaces both menus, and each button goes with its menu.
void BossControls::loadFightLeaveUs() {
    engine::Node* host = view_.host;
    if (fightMenu_) fightMenu_->removeFromParentAndCleanup(true);
    if (leaveMenu_) leaveMenu_->removeFromParentAndCleanup(true);

    // Both stand at the top right, one at a time; the fight button above the leave button.
    auto place = [&](const char* image, const char* name, std::function<void(engine::Ref*)>& action,
                     engine::MenuItem*& button, engine::Menu*& menu, int z) {
        button = ui::createButton(AssetPaths::TopBar + image);
        button->setScale(view_.scale());
        // The callback refers to the member itself, so a handler assigned after the buttons are
        // built is still called; this object must outlive the buttons.
        button->setCallback([&action](engine::Ref* sender) {
            if (action) action(sender);
        });
        button->setName(name);
        menu = engine::Menu::create(button, nullptr);
        menu->setPosition(view_.W - view_.px(button->getContentSize().width) / 2 - view_.px(2.5f),
                          view_.safeTop - view_.px(50));
        button->setPosition(0, 0);
        host->addChild(menu, z);
    };
    place("btn-boss-fight.png", "fightBoss", onFight, fightButton_, fightMenu_, 100);
    place("btn-boss-leave-us.png", "leaveBoss", onLeave, leaveButton_, leaveMenu_, 2);

    showButtons(false, false);
}

void BossControls::showButtons(bool fight, bool leave) {
    if (fightButton_) fightButton_->setVisible(fight);
    if (leaveButton_) leaveButton_->setVisible(leave);
}

void BossControls::startCountdown(int seconds) {
    engine::Node* host = view_.host;
    time_ = seconds;
    if (timerNode_) timerNode_->removeFromParentAndCleanup(true);
    timerNode_ = engine::Node::create();
    timerNode_->setPosition(view_.W / 2, view_.H / 2);
    host->addChild(timerNode_, 2);
    // Between the zone's progress dots (down to 63 design units below the
    // safe top) and the hit point bar (from 105 below it): at 40 units the
    // countdown ran into the dots.
    timeLabel_ = ui::createLabel(ui::convertTimeToString(time_), view_.px(32));
    timeLabel_->setColor(engine::Color3B::WHITE);
    ui::outlineForReading(timeLabel_, view_.ctx.frame);  // white on the sky
    timeLabel_->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    timeLabel_->setPosition(0, view_.safeHeight / 2 - view_.px(84));
    timeLabel_->setName("bossTime");
    timerNode_->addChild(timeLabel_);
    showButtons(false, true);
    host->schedule([this](float dt) { updateBossTime(dt); }, 1.0f, kBossTime);
}

// From 30 seconds, the first tick shows 29 and the thirtieth shows 0; the time-out comes one tick
// later and leaves timeLeft() at -1. The schedule is not ended here: FightFlow's handler does that
// through stopCountdown.
void BossControls::updateBossTime(float) {
    const int r = time_;
    time_ = r - 1;
    if (r <= 0) {
        if (onTimeOut) onTimeOut();
        return;
    }
    if (timeLabel_) timeLabel_->setString(ui::convertTimeToString(r - 1));
}

void BossControls::stopCountdown() {
    view_.host->unschedule(kBossTime);
    if (timerNode_) {
        // The label is this node's child, so both pointers are cleared together.
        timerNode_->removeFromParentAndCleanup(true);
        timerNode_ = nullptr;
        timeLabel_ = nullptr;
    }
}

bool BossControls::isCountdownRunning() const { return view_.host->isScheduled(kBossTime); }

// The node and its label stay, so the time left remains on screen until stopCountdown or the next
// startCountdown removes them.
void BossControls::stopAtWin() {
    view_.host->unschedule(kBossTime);
    if (leaveButton_) leaveButton_->setVisible(false);
}
