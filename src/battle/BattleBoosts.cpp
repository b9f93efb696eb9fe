// The timed boosts of the battle: auto tapper, magnet and double coins, each
// one Boost (its time rules) with the icons the battle shows it by.
#include <algorithm>
#include <climits>

#include "battle/BattleBoosts.h"
#include "battle/Boost.h"
#include "battle/SpineObject.h"
#include "data/ArtifactData.h"
#include "data/AssetPaths.h"
#include "data/CatalogueIds.h"
#include "data/StoredValues.h"
#include "engine/Clock.h"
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

// The boosts are drawn above the stage container (2) and the progress bar
// (3): icons loaded before the stage, or kept through a zone change that
// rebuilds it, must not end up under the tiles.
constexpr int kBoostZ = 4;

// The left column of boost icons stands this far (design units) off the
// window's side, as the video offer's badge does at the right: flush, the
// double-coins badge touched the edge.
constexpr float kSideMargin = 8;

// A countdown stands under its icon, on the battle's backdrop rather than on
// the icon's art (where it covered the "x2" and ran past the screen edge), so
// it is white with a dark outline to read on any zone's background.
engine::Label* createBoostLabel(const std::string& text, const ui::Frame& frame) {
    engine::Label* label = ui::createLabel(text, 24);
    label->setColor(engine::Color3B::WHITE);
    ui::outlineForReading(label, frame);
    label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    return label;
}

int autoTapperDuration() {
    const BigNumber base = ClickerCalculation::getNewVector("30");
    return readSeconds(ArtifactData::getArtifactEffect(artifactEffect::kAutoTapperDuration, &base), 30);
}

}  // namespace

int BattleBoosts::remainingBoostTime(const char* key, int duration) const {
    const int64_t now = view_.ctx.clock->seconds();
    return Boost::remaining(stored::settingsStamp(key, now), duration, now);
}

// ---------------------------------------------------------------- auto tapper

void BattleBoosts::loadAutoTapper() {
    autoTapper_.load(remainingBoostTime(autoTapper_.kind().settingsKey, autoTapperDuration()));
    if (!autoTapper_.isShown()) return;

    if (showIcon(autoTapper_, AssetPaths::HeroSoulPanel + "auto-tapper.png", "autoTapper")) {
        autoTapperAnimation_ = SpineObject::create(view_.ctx, AssetPaths::Goal + "tap", 0.2f);
        if (autoTapperAnimation_) {
            autoTapperAnimation_->setName("animTutorial");
            autoTapperAnimation_->setScale(view_.px(0.75f));
            autoTapperAnimation_->setPosition(view_.W / 2 + view_.px(20), view_.H / 2 - view_.px(60));
            view_.host->addChild(autoTapperAnimation_, kBoostZ);
            autoTapperAnimation_->startAnimation("auto-tapper", true);
        }
        boostIconCount_ += 1;
        setMarchcentDealsPosition();
    }
    view_.host->schedule([this](float dt) { autoTapperSchudule(dt); }, 1.0f, autoTapper_.kind().tickKey);
}

void BattleBoosts::autoTapperSchudule(float) {
    if (onAutoTap) onAutoTap();
    const bool ended = autoTapper_.tick();
    showBoostTime(autoTapper_);
    if (ended) removeAutoTapperIcon();
}

void BattleBoosts::showBoostTime(Boost& boost) {
    const std::string text = ui::convertTimeToString(boost.time());
    if (boost.label && boost.label->getString() != text) {
        boost.label->setString(text);
        placeBoostLabel(boost);
    }
}

// Under the icon, centred on it, but never past a screen edge: a long
// countdown ("13m 20s") is wider than the icon at the screen's edge.
void BattleBoosts::placeBoostLabel(Boost& boost) {
    if (!boost.icon || !boost.label) return;
    const engine::Size icon = boost.icon->getContentSize();
    const engine::Size text = boost.label->getContentSize();
    const float margin = 4;  // icon units, like the label
    float x = icon.width / 2;
    const float left =
        view_.ctx.frame.design(boost.icon->getPositionX()) - icon.width / 2;  // the icon's left edge, from the screen's
    const float right = view_.ctx.frame.design(view_.W - boost.icon->getPositionX()) - icon.width / 2;
    x = std::max(x, text.width / 2 + margin - left);
    x = std::min(x, icon.width + right - margin - text.width / 2);
    boost.label->setPosition(x, -text.height / 2);
}

bool BattleBoosts::showIcon(Boost& boost, const std::string& image, const char* name) {
    if (boost.icon && boost.icon->getParent() == view_.host) return false;
    boost.icon = engine::Sprite::create(image);
    boost.icon->setScale(view_.scale());
    boost.icon->setName(name);
    view_.host->addChild(boost.icon, kBoostZ);
    boost.label = createBoostLabel(ui::convertTimeToString(boost.time()), view_.ctx.frame);
    boost.icon->addChild(boost.label, 2);
    return true;
}

bool BattleBoosts::removeIcon(Boost& boost) {
    if (!boost.icon) return false;
    boost.icon->removeFromParentAndCleanup(true);
    boost.icon = nullptr;
    boost.label = nullptr;
    return true;
}

void BattleBoosts::removeAutoTapperIcon() {
    view_.host->unschedule(autoTapper_.kind().tickKey);
    if (autoTapperAnimation_) {
        autoTapperAnimation_->removeFromParentAndCleanup(true);
        autoTapperAnimation_ = nullptr;
    }
    if (removeIcon(autoTapper_)) boostIconCount_ -= 1;
    setMarchcentDealsPosition();
}

void BattleBoosts::setAutoTapper() {
    if (!autoTapper_.mayStart()) return;
    engine::UserDefault::getInstance()->setInteger64ForKey(autoTapper_.kind().settingsKey, view_.ctx.clock->seconds());
    loadAutoTapper();
}

// ---------------------------------------------------------------- magnet

void BattleBoosts::loadMagnet() {
    magnet_.load(remainingBoostTime(magnet_.kind().settingsKey, kMagnetSeconds));
    if (!magnet_.isShown()) return;

    if (showIcon(magnet_, AssetPaths::HeroSoulPanel + "magnet-activated.png", "magnet")) {
        boostIconCount_ += 1;
        setMarchcentDealsPosition();
    }
    view_.host->schedule([this](float dt) { magnetSchudule(dt); }, 1.0f, magnet_.kind().tickKey);
}

void BattleBoosts::magnetSchudule(float) {
    if (magnet_.tick()) {
        removeMagnetIcon();
        return;
    }
    showBoostTime(magnet_);
}

void BattleBoosts::removeMagnetIcon() {
    view_.host->unschedule(magnet_.kind().tickKey);
    if (removeIcon(magnet_)) boostIconCount_ -= 1;
    setMarchcentDealsPosition();
}

void BattleBoosts::setMagnet() {
    if (!magnet_.mayStart()) return;
    engine::UserDefault::getInstance()->setInteger64ForKey(magnet_.kind().settingsKey, view_.ctx.clock->seconds());
    loadMagnet();
}

// ---------------------------------------------------------------- double coins

void BattleBoosts::loadDoubleCoinsFor5Min() {
    doubleCoins_.load(remainingBoostTime(doubleCoins_.kind().settingsKey, kDoubleCoinsSeconds));
    if (!doubleCoins_.isShown()) return;

    if (showIcon(doubleCoins_, AssetPaths::ClickerAds + "bg-ads-coins-double.png", "doubleCoins")) {
        const engine::Size badge = doubleCoins_.icon->getContentSize();
        doubleCoins_.icon->setPosition(view_.px(badge.width / 2 + kSideMargin), view_.H / 2 + view_.px(300));
        placeBoostLabel(doubleCoins_);
    } else {
        showBoostTime(doubleCoins_);
    }
    view_.host->schedule([this](float dt) { doubleCoinsFor5MinSchudule(dt); }, 1.0f, doubleCoins_.kind().tickKey);
}

void BattleBoosts::doubleCoinsFor5MinSchudule(float) {
    const bool ended = doubleCoins_.tick();
    showBoostTime(doubleCoins_);
    if (ended) removeDoubleCoinsBadge();
}

void BattleBoosts::removeDoubleCoinsBadge() {
    view_.host->unschedule(doubleCoins_.kind().tickKey);
    removeIcon(doubleCoins_);
}

void BattleBoosts::setDoubleCoinsFor5Min() { loadDoubleCoinsFor5Min(); }

void BattleBoosts::reset() {
    autoTapper_.reset();
    magnet_.reset();
    doubleCoins_.reset();
}

// ---------------------------------------------------------------- icons

void BattleBoosts::setMarchcentDealsPosition() {
    // The auto tapper stands over the right end of the skill bar (whose
    // buttons reach 305 x scale above the safe area's bottom) with its
    // countdown under it: at 350 x scale the last skill button covered the
    // countdown.
    if (autoTapper_.icon && autoTapper_.icon->getParent() == view_.host) {
        autoTapper_.icon->setPosition(view_.W - view_.px(50), view_.safeTop - view_.safeHeight + view_.px(390));
        placeBoostLabel(autoTapper_);
    }
    // The magnet stands under the double-coins badge with room for the
    // badge's countdown between them (the badge reaches down to H/2 + 258 s).
    if (magnet_.icon && magnet_.icon->getParent() == view_.host) {
        magnet_.icon->setPosition(view_.px(magnet_.icon->getContentSize().width / 2 + kSideMargin),
                                  view_.H / 2 + view_.px(190));
        placeBoostLabel(magnet_);
    }
}
