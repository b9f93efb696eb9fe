// The timed boosts of the battle: auto tapper, magnet and double coins, each
// one Boost (its time rules) with the icons the battle shows it by.
#include <climits>

#include "app/GameApp.h"
#include "battle/Boost.h"
#include "battle/SpineObject.h"
#include "battle/ZoneNode.h"
#include "data/ArtifactData.h"
#include "data/AssetPaths.h"
#include "data/CatalogueIds.h"
#include "data/StoredValues.h"
#include "engine/UserDefault.h"
#include "numbers/ClickerCalculation.h"
#include "ui/DurationText.h"
#include "ui/Widgets.h"

namespace {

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
    const int64_t now = GameApp::getTime();
    return Boost::remaining(stored::settingsStamp(key, now), duration, now);
}

// ---------------------------------------------------------------- auto tapper

void ZoneNode::loadAutoTapper() {
    autoTapper.load(remainingBoostTime(autoTapper.kind().settingsKey, autoTapperDuration()));
    if (!autoTapper.isShown()) return;

    if (!autoTapper.icon || autoTapper.icon->getParent() != this) {
        autoTapper.icon = engine::Sprite::create(AssetPaths::HeroSoulPanel + "auto-tapper.png");
        autoTapper.icon->setScale(s);
        autoTapper.icon->setName("autoTapper");
        addChild(autoTapper.icon, 2);
        autoTapper.label = ui::createLabel(ui::convertTimeToString(autoTapper.time()), 24);
        autoTapper.label->setColor(engine::Color3B::BLACK);
        autoTapper.label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        autoTapper.label->setPosition(autoTapper.icon->getContentSize().width / 2, 5);
        autoTapper.icon->addChild(autoTapper.label, 2);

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
    schedule([this](float dt) { autoTapperSchudule(dt); }, 1.0f, autoTapper.kind().tickKey);
}

void ZoneNode::autoTapperSchudule(float) {
    setMinusHealth(DamageKind::Tap);
    const bool ended = autoTapper.tick();
    showBoostTime(autoTapper);
    if (ended) removeAutoTapperIcon();
}

void ZoneNode::showBoostTime(Boost& boost) {
    const std::string text = ui::convertTimeToString(boost.time());
    if (boost.label && boost.label->getString() != text) boost.label->setString(text);
}

void ZoneNode::removeAutoTapperIcon() {
    unschedule(autoTapper.kind().tickKey);
    if (autoTapperAnimation) {
        autoTapperAnimation->removeFromParentAndCleanup(true);
        autoTapperAnimation = nullptr;
    }
    if (autoTapper.icon) {
        autoTapper.icon->removeFromParentAndCleanup(true);
        autoTapper.icon = nullptr;
        autoTapper.label = nullptr;
        boostIconCount -= 1;
    }
    setMarchcentDealsPosition();
}

void ZoneNode::setAutoTapper() {
    if (!autoTapper.mayStart()) return;
    engine::UserDefault::getInstance()->setInteger64ForKey(autoTapper.kind().settingsKey, GameApp::getTime());
    loadAutoTapper();
}

// ---------------------------------------------------------------- magnet

void ZoneNode::loadMagnet() {
    magnet.load(remainingBoostTime(magnet.kind().settingsKey, kMagnetSeconds));
    if (!magnet.isShown()) return;

    if (!magnet.icon || magnet.icon->getParent() != this) {
        magnet.icon = engine::Sprite::create(AssetPaths::HeroSoulPanel + "magnet-activated.png");
        magnet.icon->setScale(s);
        magnet.icon->setName("magnet");
        addChild(magnet.icon, 2);
        const engine::Size icon = magnet.icon->getContentSize();
        magnet.label = ui::createLabel(ui::convertTimeToString(magnet.time()), 24);
        magnet.label->setColor(engine::Color3B::WHITE);
        magnet.label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        magnet.label->setPosition(icon.width / 2 + 7.5f, icon.height / 2);
        magnet.icon->addChild(magnet.label, 2);
        boostIconCount += 1;
        setMarchcentDealsPosition();
    }
    schedule([this](float dt) { magnetSchudule(dt); }, 1.0f, magnet.kind().tickKey);
}

void ZoneNode::magnetSchudule(float) {
    if (magnet.tick()) {
        removeMagnetIcon();
        return;
    }
    showBoostTime(magnet);
}

void ZoneNode::removeMagnetIcon() {
    unschedule(magnet.kind().tickKey);
    if (magnet.icon) {
        magnet.icon->removeFromParentAndCleanup(true);
        magnet.icon = nullptr;
        magnet.label = nullptr;
        boostIconCount -= 1;
    }
    setMarchcentDealsPosition();
}

void ZoneNode::setMagnet() {
    if (!magnet.mayStart()) return;
    engine::UserDefault::getInstance()->setInteger64ForKey(magnet.kind().settingsKey, GameApp::getTime());
    loadMagnet();
}

// ---------------------------------------------------------------- double coins

void ZoneNode::loadDoubleCoinsFor5Min() {
    doubleCoins.load(remainingBoostTime(doubleCoins.kind().settingsKey, kDoubleCoinsSeconds));
    if (!doubleCoins.isShown()) return;

    if (!doubleCoins.icon || doubleCoins.icon->getParent() != this) {
        doubleCoins.icon = engine::Sprite::create(AssetPaths::ClickerAds + "bg-ads-coins-double.png");
        doubleCoins.icon->setScale(s);
        doubleCoins.icon->setName("doubleCoins");
        addChild(doubleCoins.icon, 2);
        const engine::Size badge = doubleCoins.icon->getContentSize();
        doubleCoins.label = ui::createLabel(ui::convertTimeToString(doubleCoins.time()), 24);
        doubleCoins.label->setColor(engine::Color3B::BLACK);
        doubleCoins.label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        doubleCoins.label->setPosition(badge.width / 2, badge.height / 2);
        doubleCoins.icon->addChild(doubleCoins.label, 2);
        doubleCoins.icon->setPosition(badge.width * s / 2, H / 2 + 300 * s);
    } else {
        showBoostTime(doubleCoins);
    }
    schedule([this](float dt) { doubleCoinsFor5MinSchudule(dt); }, 1.0f, doubleCoins.kind().tickKey);
}

void ZoneNode::doubleCoinsFor5MinSchudule(float) {
    const bool ended = doubleCoins.tick();
    showBoostTime(doubleCoins);
    if (ended) removeDoubleCoinsBadge();
}

void ZoneNode::removeDoubleCoinsBadge() {
    unschedule(doubleCoins.kind().tickKey);
    if (doubleCoins.icon) {
        doubleCoins.icon->removeFromParentAndCleanup(true);
        doubleCoins.icon = nullptr;
        doubleCoins.label = nullptr;
    }
}

void ZoneNode::setDoubleCoinsFor5Min() { loadDoubleCoinsFor5Min(); }

// ---------------------------------------------------------------- icons

void ZoneNode::setMarchcentDealsPosition() {
    if (autoTapper.icon && autoTapper.icon->getParent() == this) autoTapper.icon->setPosition(W - 50 * s, 350 * s);
    if (magnet.icon && magnet.icon->getParent() == this)
        magnet.icon->setPosition(magnet.icon->getContentSize().width * s / 2, H / 2 + 220 * s);
}
