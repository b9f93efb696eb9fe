#include "panels/OfflineEarning.h"

#include <nlohmann/json.hpp>

#include "data/AssetPaths.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/SaveTransaction.h"
#include "data/StoredValues.h"
#include "data/TextParse.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "game/GameApp.h"
#include "numbers/ClickerCalculation.h"
#include "panels/AdsWaitPanel.h"
#include "panels/SkillButton.h"
#include "platform/VideoAdsManager.h"
#include "ui/Widgets.h"

namespace {
using CC = ClickerCalculation;

// Retained while shared, so the panel outlives a frame before the HUD adds it.
OfflineEarning* s_panel = nullptr;

BigNumber zero() { return CC::getNewVector("0"); }

}  // namespace

// What the script driver's dump shows of it (the HUD's panel registry hands it on).
nlohmann::json OfflineEarning::dumpSection() {
    nlohmann::json j;
    OfflineEarning* panel = OfflineEarning::existingPanel();
    const bool shown = panel && panel->isShownOnScreen() && !panel->isPaid();
    j["shown"] = shown;
    j["total"] = nlohmann::json(shown ? panel->getTotal() : OfflineEarning::storedPendingTotal());
    return j;
}

OfflineEarning* OfflineEarning::sharedManager() {
    if (!s_panel) {
        auto* panel = new OfflineEarning();
        // Shared before init runs, because init emits earningCounted: a listener that asks for the
        // panel then gets this one instead of creating a second.
        s_panel = panel;
        if (!panel->init()) {
            s_panel = nullptr;
            panel->release();
            return nullptr;
        }
    }
    return s_panel;
}

OfflineEarning* OfflineEarning::existingPanel() { return s_panel; }

void OfflineEarning::destroyInstance() {
    if (!s_panel) return;
    engine::RefPtr<OfflineEarning> panel(s_panel);
    // Cleared before the removal, which would otherwise emit gameStartRequested.
    panel->startGameFlag = false;
    panel->removeFromParentAndCleanup(true);
}

OfflineEarning::~OfflineEarning() {
    if (s_panel == this) s_panel = nullptr;
}

bool OfflineEarning::init() {
    if (!StorePanel::init()) return false;
    setName("OfflineEarning");
    // A second dimming layer: this panel darkens the screen more than others.
    loadBackGroundColor();
    loadSmallBackground(AssetPaths::OfflineEarning + "bg-offline-earning.png");
    // A real zero has to be in place before the count, since listeners run inside it, before total
    // receives the result.
    total = zero();
    updateOffineEarning();
    return true;
}

// Reads the stored text back as its two number parts. A missing key reads as "0", and whatever
// parses to zero comes back as the one plain zero.
BigNumber OfflineEarning::storedPendingTotal() {
    const std::string text = engine::UserDefault::getInstance()->getStringForKey(kPendingTotalKey, "0");
    std::string m, e;
    textParse::soundAmountText(text, m, e);
    return CC::isNumberZero(CC::getNewVector(m, e)) ? zero() : CC::getNewVector(m, e);
}

BigNumber OfflineEarning::getTotalOfflineEarning() {
    const int64_t now = GameApp::getTime();
    // 0: never played. A time ahead of the clock (set back) means nothing
    // away, and it stays: the play time never moves back.
    const int64_t last = stored::settingsForwardStamp(SettingsKeys::LastTimePlay, now);
    GameApp* app = GameApp::sharedApplication();
    ui::BattleActions* battle = app ? app->screenContext().battleActions() : nullptr;

    // The replay pays the time away at the damage and coins of now: a skill
    // that ended while the game was closed must not count in them.
    SkillButton::endSkillsThatRanOut();
    BigNumber earned = zero();
    if (last != 0 && battle) earned = battle->offlineCoins(stored::elapsed(last, now));
    const BigNumber pending = storedPendingTotal();
    BigNumber sum = CC::addition(pending, earned);
    if (CC::isNumberZero(sum) || CC::isSmaller(sum, CC::getNewVector("1"))) sum = zero();

    // The new total and the clock that counted it land together: a kill from
    // here on finds the coins still pending and counts only the time after.
    if (!CC::isNumberZero(earned)) {
        SaveTransaction change;
        change.setString(kPendingTotalKey, CC::getTextForValue(sum));
        change.setInteger(SettingsKeys::LastTimePlay, now);
        change.commit();
    }
    // However the total came out, the play-time clock restarts from now.
    earningCounted().emit();
    return sum;
}

void OfflineEarning::updateOffineEarning() {
    // After payment the total stays as it was paid; counting again would put new coins on a panel
    // that can no longer pay them.
    if (paid) return;
    total = getTotalOfflineEarning();
    if (CC::isNumberZero(total)) return;
    // An amount label attached to this panel means the content is already built, so only its text
    // changes and no second set of buttons is added.
    if (amountLabel && amountLabel->getParent() == this) {
        amountLabel->setString(CC::getAbbreviationForValue(total));
        return;
    }
    loadTotalCoin();
}

void OfflineEarning::loadTotalCoin() {
    const float s = ui::scale();
    const engine::Size win = getContentSize();

    engine::Label* message = createLabel("While you were away, You've earned: ", 40 * s);
    message->setDimensions(500 * s, 500 * s);
    message->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    message->setTextColor(engine::Color4B::WHITE);
    message->setPosition(win.width / 2, win.height / 2);
    message->setName("lblOfflineMessage");
    addChild(message, 1);

    amountLabel = createLabel(CC::getAbbreviationForValue(total), 50 * s);
    amountLabel->setTextColor(engine::Color4B::WHITE);
    amountLabel->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
    amountLabel->setName("lblOfflineTotal");
    const float labelWidth = amountLabel->getContentSize().width;

    auto* icon = engine::Sprite::create(AssetPaths::ResourceBar + "r-" + std::to_string(resource::kCoins) + ".png");
    icon->setScale(s);
    // Icon and amount are centred as a pair. With s at 1, the centre at 320, a label 200 wide and
    // an icon 60 wide, the icon stands at 220 and the label at 350; together they span 190 to 450.
    icon->setPosition(message->getPositionX() - labelWidth / 2, message->getPositionY() - 80 * s);
    icon->setName("offlineCoinIcon");
    addChild(icon, 1);
    amountLabel->setPosition(icon->getPositionX() + icon->getContentSize().width * s / 2 + labelWidth / 2,
                             icon->getPositionY());
    addChild(amountLabel, 1);

    auto* collectDouble = createButton(AssetPaths::OfflineEarning + "btn-collect-double.png");
    collectDouble->setScale(s);
    collectDouble->setTag(kCollectDoubleTag);
    collectDouble->setName("btnCollectDouble");
    collectDouble->setCallback([this](engine::Ref* sender) { acceptCallBack(sender); });
    collectDoubleButton = collectDouble;
    auto* collect = createButton(AssetPaths::OfflineEarning + "btn-collect.png");
    collect->setScale(s);
    collect->setTag(kCollectTag);
    collect->setName("btnCollect");
    collect->setCallback([this](engine::Ref* sender) { acceptCallBack(sender); });
    auto* menu = engine::Menu::create(collectDouble, collect, nullptr);
    menu->alignItemsHorizontallyWithPadding(30 * s);
    // On the window, 40 x s above its bottom edge: 320 x s below the centre
    // put the buttons' lower edge on the window's own and they hung across its frame.
    float buttonsY = win.height / 2 - 320 * s;
    if (background) {
        // Taken from the centre of the window picture. With s at 1, a picture at 500 and 600 high
        // ends at 200; buttons 80 high then get their centre at 280 and their lower edge at 240.
        const float windowBottom =
            background->getPositionY() - background->getContentSize().height * background->getScaleY() / 2;
        buttonsY = windowBottom + 40 * s + collect->getContentSize().height * s / 2;
    }
    menu->setPosition(win.width / 2, buttonsY);
    menu->setName("menuOfflineEarning");
    addChild(menu, 1);
}

// Clears the pending total and adds the coins inside one SaveTransaction. A total of 150 with
// times 2 adds 300. A zero total adds nothing but still marks the panel as paid once the commit
// succeeds.
bool OfflineEarning::acceptReward(int times) {
    if (paid || times <= 0) return false;
    SaveTransaction change;
    change.setString(kPendingTotalKey, "0");
    BigNumber pay = total;
    if (times > 1) pay = CC::multiplication(total, CC::getNewVector(std::to_string(times)));
    if (!CC::isNumberZero(pay)) Resources::sharedManager()->addResource(resource::kCoins, pay);
    // Set from the commit, so a payment that did not land leaves the panel unpaid.
    paid = change.commit();
    return paid;
}

void OfflineEarning::acceptCallBack(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || closed || paid) return;
    if (node->getTag() == kCollectTag) {
        // A collect that could not be saved keeps the panel: the total is
        // still pending, on disk and here, and the player may try again.
        if (acceptReward(1)) removeFromParentAndCleanup(true);
        return;
    }
    if (node->getTag() != kCollectDoubleTag) return;
    if (videoWatched) {
        if (acceptReward(2)) removeFromParentAndCleanup(true);
        return;
    }
    VideoAdsManager* ads = VideoAdsManager::sharedManager();
    if (ads->isVideoAdsAvailable()) {
        ads->setRunningAdsType(VideoAdsManager::RewardedVideo);
        ads->showVideoAds(this);
        waitingForVideo = ads->getWaitingDelegate() == this;
        return;
    }
    // Nothing is paid yet: once the wait panel is closed, both buttons still offer the total.
    if (engine::Node* hud = getParent())
        if (AdsWaitPanel* wait = AdsWaitPanel::create()) hud->addChild(wait, 100);
}

void OfflineEarning::provideContentForViewAdd(const std::string&) {
    waitingForVideo = false;
    if (closed) return;
    videoWatched = true;
    if (acceptReward(2)) removeFromParentAndCleanup(true);
}

void OfflineEarning::removeFromParentAndCleanup(bool cleanup) {
    // Releasing the shared reference and leaving the parent may drop the last holds on the panel;
    // this one keeps its members valid until the end of the method.
    engine::RefPtr<OfflineEarning> keep(this);
    // A reward that comes after this panel has gone goes nowhere.
    if (VideoAdsManager* ads = VideoAdsManager::existingManager()) ads->withdrawDelegate(this);
    waitingForVideo = false;
    // Remembered before closed is set, so a repeated removal does not request the start of the
    // game twice.
    const bool first = !closed;
    closed = true;
    if (s_panel == this) {
        // Cleared before the signal below, so a listener that calls sharedManager gets a new panel
        // and not the one going away.
        s_panel = nullptr;
        release();
    }
    Node::removeFromParentAndCleanup(cleanup);
    if (first && startGameFlag) gameStartRequested().emit();
}

// The signal belongs to no panel: it is created on first use and shared, so listeners can connect
// before a panel exists and stay connected after it closes.
engine::Signal<>& OfflineEarning::earningCounted() {
    static engine::Signal<> signal;
    return signal;
}

engine::Signal<>& OfflineEarning::gameStartRequested() {
    static engine::Signal<> signal;
    return signal;
}
