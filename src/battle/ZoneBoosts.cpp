// The timed boosts of the battle: auto tapper, magnet and double coins, each
// one Boost (its time rules) with the icons the battle shows it by.
#include <algorithm>
#include <climits>

#include "battle/Boost.h"
#include "battle/SpineObject.h"
#include "battle/ZoneNode.h"
#include "data/ArtifactData.h"
#include "data/AssetPaths.h"
#include "data/CatalogueIds.h"
#include "data/StoredValues.h"
#include "engine/UserDefault.h"
#include "game/GameApp.h"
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

// The boosts are drawn above the stage container (2) and the progress bar
// (3): icons loaded before the stage, or kept through a zone change that
// rebuilds it, must not end up under the tiles.
constexpr int kBoostZ = 4;

// A countdown stands under its icon, on the battle's backdrop rather than on
// the icon's art (where it covered the "x2" and ran past the screen edge), so
// it is white with a dark outline to read on any zone's background.
engine::Label* createBoostLabel(const std::string& text) {
    engine::Label* label = ui::createLabel(text, 24);
    label->setColor(engine::Color3B::WHITE);
    ui::outlineForReading(label);
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    return label;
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
        addChild(autoTapper.icon, kBoostZ);
        autoTapper.label = createBoostLabel(ui::convertTimeToString(autoTapper.time()));
        autoTapper.icon->addChild(autoTapper.label, 2);

        autoTapperAnimation = SpineObject::create(AssetPaths::Goal + "tap", 0.2f);
        if (autoTapperAnimation) {
            autoTapperAnimation->setName("animTutorial");
            autoTapperAnimation->setScale(0.75f * s);
            autoTapperAnimation->setPosition(W / 2 + 20 * s, H / 2 - 60 * s);
            addChild(autoTapperAnimation, kBoostZ);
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
    if (boost.label && boost.label->getString() != text) {
        boost.label->setString(text);
        placeBoostLabel(boost);
    }
}

// Under the icon, centred on it, but never past a screen edge: a long
// countdown ("13m 20s") is wider than the icon at the screen's edge.
void ZoneNode::placeBoostLabel(Boost& boost) {
    if (!boost.icon || !boost.label) return;
    const engine::Size icon = boost.icon->getContentSize();
    const engine::Size text = boost.label->getContentSize();
    const float margin = 4;  // icon units, like the label
    float x = icon.width / 2;
    const float left = boost.icon->getPositionX() / s - icon.width / 2;  // the icon's left edge, from the screen's
    const float right = (W - boost.icon->getPositionX()) / s - icon.width / 2;
    x = std::max(x, text.width / 2 + margin - left);
    x = std::min(x, icon.width + right - margin - text.width / 2);
    boost.label->setPosition(x, -text.height / 2);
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
        addChild(magnet.icon, kBoostZ);
        magnet.label = createBoostLabel(ui::convertTimeToString(magnet.time()));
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
        addChild(doubleCoins.icon, kBoostZ);
        const engine::Size badge = doubleCoins.icon->getContentSize();
        doubleCoins.label = createBoostLabel(ui::convertTimeToString(doubleCoins.time()));
        doubleCoins.icon->addChild(doubleCoins.label, 2);
        doubleCoins.icon->setPosition(badge.width * s / 2, H / 2 + 300 * s);
        placeBoostLabel(doubleCoins);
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
    // The auto tapper stands over the right end of the skill bar (whose
    // buttons reach 305 x scale above the safe area's bottom) with its
    // countdown under it: at 350 x scale the last skill button covered the
    // countdown.
    if (autoTapper.icon && autoTapper.icon->getParent() == this) {
        autoTapper.icon->setPosition(W - 50 * s, safeTop - safeHeight + 390 * s);
        placeBoostLabel(autoTapper);
    }
    // The magnet stands under the double-coins badge with room for the
    // badge's countdown between them (the badge reaches down to H/2 + 258 s).
    if (magnet.icon && magnet.icon->getParent() == this) {
        magnet.icon->setPosition(magnet.icon->getContentSize().width * s / 2, H / 2 + 190 * s);
        placeBoostLabel(magnet);
    }
}
