#include "battle/BossControls.h"

#include "data/AssetPaths.h"
#include "engine/Menu.h"
#include "ui/DurationText.h"
#include "ui/Widgets.h"

namespace {
const char* const kBossTime = "updateBossTime";
}

void BossControls::loadFightLeaveUs() {
    engine::Node* host = view_.host;
    if (fightMenu_) fightMenu_->removeFromParentAndCleanup(true);
    if (leaveMenu_) leaveMenu_->removeFromParentAndCleanup(true);

    // Both stand at the top right, one at a time.
    fightButton_ = ui::createButton(AssetPaths::TopBar + "btn-boss-fight.png");
    fightButton_->setScale(view_.scale());
    fightButton_->setCallback([this](engine::Ref* sender) {
        if (onFight) onFight(sender);
    });
    fightButton_->setName("fightBoss");
    fightMenu_ = engine::Menu::create(fightButton_, nullptr);
    fightMenu_->setPosition(view_.W - view_.px(fightButton_->getContentSize().width) / 2 - view_.px(2.5f),
                            view_.safeTop - view_.px(50));
    fightButton_->setPosition(0, 0);
    host->addChild(fightMenu_, 100);

    leaveButton_ = ui::createButton(AssetPaths::TopBar + "btn-boss-leave-us.png");
    leaveButton_->setScale(view_.scale());
    leaveButton_->setCallback([this](engine::Ref* sender) {
        if (onLeave) onLeave(sender);
    });
    leaveButton_->setName("leaveBoss");
    leaveMenu_ = engine::Menu::create(leaveButton_, nullptr);
    leaveMenu_->setPosition(view_.W - view_.px(leaveButton_->getContentSize().width) / 2 - view_.px(2.5f),
                            view_.safeTop - view_.px(50));
    leaveButton_->setPosition(0, 0);
    host->addChild(leaveMenu_, 2);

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
    timeLabel_ = ui::createLabel(ui::convertTimeToString(time_), view_.px(40));
    timeLabel_->setColor(engine::Color3B::WHITE);
    ui::outlineForReading(timeLabel_);  // white on the sky
    timeLabel_->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    timeLabel_->setPosition(0, view_.safeHeight / 2 - view_.px(80));
    timeLabel_->setName("bossTime");
    timerNode_->addChild(timeLabel_);
    showButtons(false, true);
    host->schedule([this](float dt) { updateBossTime(dt); }, 1.0f, kBossTime);
}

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
        timerNode_->removeFromParentAndCleanup(true);
        timerNode_ = nullptr;
        timeLabel_ = nullptr;
    }
}

bool BossControls::isCountdownRunning() const { return view_.host->isScheduled(kBossTime); }

void BossControls::stopAtWin() {
    view_.host->unschedule(kBossTime);
    if (leaveButton_) leaveButton_->setVisible(false);
}
