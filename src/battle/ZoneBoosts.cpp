// The timed boosts of the battle: auto tapper, magnet and double coins. A
// boost is stored only as its wall-clock start time; the remaining time is
// computed from it when the battle is built and counted down by a one-second
// timer afterwards, so a boost survives restarts with the time really left.
#include <climits>

#include "app/GameApp.h"
#include "battle/SpineObject.h"
#include "battle/ZoneNode.h"
#include "data/ArtifactData.h"
#include "data/AssetPaths.h"
#include "data/CatalogueIds.h"
#include "engine/UserDefault.h"
#include "numbers/ClickerCalculation.h"
#include "ui/DurationText.h"
#include "ui/Widgets.h"

namespace {

const char* const kAutoTapperTick = "autoTapperSchudule";
const char* const kMagnetTick = "magnetSchudule";
const char* const kDoubleCoinsTick = "doubleCoinsFor5MinSchudule";

constexpr int kMagnetSeconds = 900;
constexpr int kDoubleCoinsSeconds = 300;

// The first element of an amount read as whole seconds; `fallback` when it
// is not a plain number.
int readSeconds(const BigNumber& value, int fallback) {
    const std::string text = ClickerCalculation::getStringValueForData(value);
    if (text.empty()) return fallback;
    long long seconds = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return fallback;
        seconds = seconds * 10 + (c - '0');
        if (seconds > INT_MAX / 4) return INT_MAX / 4;
    }
    return int(seconds);
}

int autoTapperDuration() {
    const BigNumber base = ClickerCalculation::getNewVector("30");
    return readSeconds(ArtifactData::getArtifactEffect(artifactEffect::kAutoTapperDuration, &base), 30);
}

}  // namespace

int ZoneNode::remainingBoostTime(const char* key, int duration) {
    const int start = engine::UserDefault::getInstance()->getIntegerForKey(key, 0);
    if (start <= 0) return -1;  // never started
    const long long remaining = (long long)duration + start - GameApp::getTime();
    if (remaining < INT_MIN / 2) return -1;
    if (remaining > INT_MAX / 2) return INT_MAX / 2;
    return int(remaining);
}

// ---------------------------------------------------------------- auto tapper

void ZoneNode::loadAutoTapper() {
    autoTapperTime = remainingBoostTime(SettingsKeys::AutoTapper, autoTapperDuration());
    if (autoTapperTime < 0) return;

    if (!autoTapperIcon || autoTapperIcon->getParent() != this) {
        autoTapperIcon = engine::Sprite::create(AssetPaths::HeroSoulPanel + "auto-tapper.png");
        autoTapperIcon->setScale(s);
        autoTapperIcon->setName("autoTapper");
        addChild(autoTapperIcon, 2);
        autoTapperLabel = ui::createLabel(ui::convertTimeToString(autoTapperTime), 24);
        autoTapperLabel->setColor(engine::Color3B::BLACK);
        autoTapperLabel->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        autoTapperLabel->setPosition(autoTapperIcon->getContentSize().width / 2, 5);
        autoTapperIcon->addChild(autoTapperLabel, 2);

        autoTapperAnimation = SpineObject::create(AssetPaths::Goal + "tap", 0.2f);
        if (autoTapperAnimation) {
            autoTapperAnimation->setName("animTutorial");
            autoTapperAnimation->setScale(0.75f * s);
            autoTapperAnimation->setPosition(W / 2 + 20 * s, H / 2 - 60 * s);
            addChild(autoTapperAnimation, 2);
            autoTapperAnimation->startAnimation("auto-tapper", true);
        }
        boostIconCount += 1;
        setMarchcentDealsPosition();
    }
    schedule([this](float dt) { autoTapperSchudule(dt); }, 1.0f, kAutoTapperTick);
}

void ZoneNode::autoTapperSchudule(float) {
    setMinusHealth(DamageKind::Tap);
    autoTapperTime -= 1;
    if (autoTapperLabel && autoTapperLabel->getString() != ui::convertTimeToString(autoTapperTime))
        autoTapperLabel->setString(ui::convertTimeToString(autoTapperTime));
    if (autoTapperTime <= -1) removeAutoTapperIcon();
}

void ZoneNode::removeAutoTapperIcon() {
    unschedule(kAutoTapperTick);
    if (autoTapperAnimation) {
        autoTapperAnimation->removeFromParentAndCleanup(true);
        autoTapperAnimation = nullptr;
    }
    if (autoTapperIcon) {
        autoTapperIcon->removeFromParentAndCleanup(true);
        autoTapperIcon = nullptr;
        autoTapperLabel = nullptr;
        boostIconCount -= 1;
    }
    setMarchcentDealsPosition();
}

void ZoneNode::setAutoTapper() {
    if (autoTapperTime >= 0) return;
    engine::UserDefault::getInstance()->setIntegerForKey(SettingsKeys::AutoTapper, GameApp::getTime());
    loadAutoTapper();
}

// ---------------------------------------------------------------- magnet

void ZoneNode::loadMagnet() {
    magnetTime = remainingBoostTime(SettingsKeys::Magnet, kMagnetSeconds);
    if (magnetTime < 0) return;

    if (!magnetIcon || magnetIcon->getParent() != this) {
        magnetIcon = engine::Sprite::create(AssetPaths::HeroSoulPanel + "magnet-activated.png");
        magnetIcon->setScale(s);
        magnetIcon->setName("magnet");
        addChild(magnetIcon, 2);
        const engine::Size icon = magnetIcon->getContentSize();
        magnetLabel = ui::createLabel(ui::convertTimeToString(magnetTime), 24);
        magnetLabel->setColor(engine::Color3B::WHITE);
        magnetLabel->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        magnetLabel->setPosition(icon.width / 2 + 7.5f, icon.height / 2);
        magnetIcon->addChild(magnetLabel, 2);
        boostIconCount += 1;
        setMarchcentDealsPosition();
    }
    schedule([this](float dt) { magnetSchudule(dt); }, 1.0f, kMagnetTick);
}

void ZoneNode::magnetSchudule(float) {
    const int r = magnetTime;
    magnetTime = r - 1;
    if (r < 1) {
        removeMagnetIcon();
        return;
    }
    if (magnetLabel) magnetLabel->setString(ui::convertTimeToString(r - 1));
}

void ZoneNode::removeMagnetIcon() {
    unschedule(kMagnetTick);
    if (magnetIcon) {
        magnetIcon->removeFromParentAndCleanup(true);
        magnetIcon = nullptr;
        magnetLabel = nullptr;
        boostIconCount -= 1;
    }
    setMarchcentDealsPosition();
}

void ZoneNode::setMagnet() {
    if (magnetTime >= 0) return;
    engine::UserDefault::getInstance()->setIntegerForKey(SettingsKeys::Magnet, GameApp::getTime());
    loadMagnet();
}

// ---------------------------------------------------------------- double coins

void ZoneNode::loadDoubleCoinsFor5Min() {
    doubleCoinsTime = remainingBoostTime(SettingsKeys::CoinsDoubleFor5Min, kDoubleCoinsSeconds);
    if (doubleCoinsTime < 0) return;

    if (!doubleCoinsBadge || doubleCoinsBadge->getParent() != this) {
        doubleCoinsBadge = engine::Sprite::create(AssetPaths::ClickerAds + "bg-ads-coins-double.png");
        doubleCoinsBadge->setScale(s);
        doubleCoinsBadge->setName("doubleCoins");
        addChild(doubleCoinsBadge, 2);
        const engine::Size badge = doubleCoinsBadge->getContentSize();
        doubleCoinsLabel = ui::createLabel(ui::convertTimeToString(doubleCoinsTime), 24);
        doubleCoinsLabel->setColor(engine::Color3B::BLACK);
        doubleCoinsLabel->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        doubleCoinsLabel->setPosition(badge.width / 2, badge.height / 2);
        doubleCoinsBadge->addChild(doubleCoinsLabel, 2);
        doubleCoinsBadge->setPosition(badge.width * s / 2, H / 2 + 300 * s);
    } else if (doubleCoinsLabel) {
        doubleCoinsLabel->setString(ui::convertTimeToString(doubleCoinsTime));
    }
    schedule([this](float dt) { doubleCoinsFor5MinSchudule(dt); }, 1.0f, kDoubleCoinsTick);
}

void ZoneNode::doubleCoinsFor5MinSchudule(float) {
    doubleCoinsTime -= 1;
    if (doubleCoinsLabel) doubleCoinsLabel->setString(ui::convertTimeToString(doubleCoinsTime));
    if (doubleCoinsTime <= 0) removeDoubleCoinsBadge();
}

void ZoneNode::removeDoubleCoinsBadge() {
    unschedule(kDoubleCoinsTick);
    if (doubleCoinsBadge) {
        doubleCoinsBadge->removeFromParentAndCleanup(true);
        doubleCoinsBadge = nullptr;
        doubleCoinsLabel = nullptr;
    }
}

void ZoneNode::setDoubleCoinsFor5Min() { loadDoubleCoinsFor5Min(); }

// ---------------------------------------------------------------- icons

void ZoneNode::setMarchcentDealsPosition() {
    if (autoTapperIcon && autoTapperIcon->getParent() == this) autoTapperIcon->setPosition(W - 50 * s, 350 * s);
    if (magnetIcon && magnetIcon->getParent() == this)
        magnetIcon->setPosition(magnetIcon->getContentSize().width * s / 2, H / 2 + 220 * s);
}
