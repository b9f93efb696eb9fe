#include "panels/SkillButton.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "battle/SpineObject.h"
#include "data/ArtifactData.h"
#include "data/AssetPaths.h"
#include "data/CatalogueIds.h"
#include "data/DBResourceInfo.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/SaveTransaction.h"
#include "data/SkillData.h"
#include "data/TextParse.h"
#include "engine/AudioEngine.h"
#include "engine/Menu.h"
#include "engine/Sprite.h"
#include "game/GameApp.h"
#include "numbers/ClickerCalculation.h"
#include "panels/SkillBar.h"
#include "panels/StorePanel.h"

using namespace engine;
using CC = ClickerCalculation;

namespace {

const char* const kTick = "updateSkillButtonStatus";
// The skill button is 128 design units wide and the time labels sit on its
// face: at 40 units "00:29" ran past the button's edges (off screen for the
// first button on a narrow phone), at 32 it stays on the button.
constexpr float kLabelFont = 32;

long long now() { return GameApp::getTime(); }

int skillIdOf(const SkillData* skill) { return skill && skill->mySkill ? skill->mySkill->skillId : 0; }

// A seconds count through an artifact effect (316, 317) whose result's first
// element is the new count; a damaged result keeps the count.
int throughArtifact(int effectId, int seconds) {
    const BigNumber given = CC::getNewVector(std::to_string(std::max(seconds, 0)), "0");
    const BigNumber result = ArtifactData::getArtifactEffect(effectId, &given);
    // The effect may hand back an expanded value ("5000" or ["5", "3"]).
    const std::string text = CC::getTextForValue(result);
    int value = seconds;
    if (!result.empty() && textParse::toInt(result[0], value) && (result.size() < 2 || result[1] == "0"))
        return std::max(value, 0);
    if (textParse::toInt(text, value)) return std::max(value, 0);
    return std::max(seconds, 0);
}

// Seconds left of a span that began at `stamp` and lasts `length`. A stamp
// ahead of the clock counts as now.
int remainingOf(long long stamp, int length) {
    if (stamp <= 0) return -1;
    const long long t = now();
    const long long left = (long long)length + std::min(stamp, t) - t;
    return int(std::max<long long>(left, -1));
}

// The mana cost of a skill, or -1 when its text is not a number (a skill
// whose price cannot be read is not fired for free).
int manaCostOf(const SkillData* skill) {
    int cost = -1;
    if (!skill->skillInfo || !textParse::toInt(skill->skillInfo->manaCost, cost) || cost < 0) return -1;
    return cost;
}

void playSound(const std::string& file) { AudioEngine::getInstance()->playEffect(AssetPaths::Sound + file); }

// Skills with an animation of their own: 4001 to 4008 but the doubling one.
bool hasAnimation(int id) {
    return id >= skillEffect::kTapMultiple && id <= skillEffect::kTapFromDps && id != skillEffect::kDoubling;
}
// The skills that play at the hero and hide it meanwhile.
bool playsAtHero(int id) { return id == skillEffect::kTapMultiple || id == skillEffect::kDpsPercentSecond; }

const char* soundOf(int id) {
    switch (id) {
        case skillEffect::kTapReplacement:
        case skillEffect::kTapPercent:
        case skillEffect::kGuardian:
        case skillEffect::kTapFromDps:
            return "skill-1.mp3";
        case skillEffect::kTapMultiple:
        case skillEffect::kDpsPercent:
        case skillEffect::kDpsPercentSecond:
            return "skill-3.mp3";
        default:
            return "skill-2.mp3";
    }
}

std::string hudImage(int id, bool selected) {
    return AssetPaths::SkillHud + (selected ? "skill-hud-selected-" : "skill-hud-") + std::to_string(id) + ".png";
}

SkillButton* liveButton(int index) {
    SkillBar* bar = SkillBar::current();
    return bar ? bar->buttonFor(index) : nullptr;
}

// The buttons of the bar that is up (none without a bar).
std::vector<SkillButton*> barButtons() {
    SkillBar* bar = SkillBar::current();
    return bar ? bar->buttons() : std::vector<SkillButton*>{};
}

const std::vector<SkillData*>* skillList() {
    GameData* data = GameData::current();
    return data ? &data->skillList : nullptr;
}

}  // namespace

// What the script driver's dump shows of it (the HUD's panel registry hands it on).
nlohmann::json SkillButton::dumpSection() {
    nlohmann::json list = nlohmann::json::array();
    const std::vector<SkillData*>* skills = skillList();
    if (!skills) return list;
    for (size_t i = 0; i < skills->size(); ++i) {
        const SkillData* skill = (*skills)[i];
        if (!skill || !skill->mySkill) continue;
        SkillButton::State state = SkillButton::stateOf(skill);
        int left = SkillButton::remainingTimeOf(skill);
        int cooling = SkillButton::remainingCooldownOf(skill);
        // A skill on the bar reports what its button shows.
        if (const SkillButton* button = liveButton(int(i)); button && button->isTicking()) {
            left = button->getRemainingTime();
            cooling = button->getRemainingCoolDown();
            state = left >= 0 && skill->mySkill->timeStamp != 0 ? SkillButton::State::Running
                    : cooling >= 0                              ? SkillButton::State::Cooling
                                                                : SkillButton::State::Idle;
        }
        list.push_back({{"skill_id", skill->mySkill->skillId},
                        {"level", skill->getMySkillLevel()},
                        {"enabled", skill->mySkill->isEnable == 1},
                        {"active", skill->mySkill->isActive == 1},
                        {"state", SkillButton::stateName(state)},
                        {"remaining", state == SkillButton::State::Running ? std::max(left, 0) : 0},
                        {"cooldown", state == SkillButton::State::Idle ? 0 : std::max(cooling, 0)}});
    }
    return list;
}

// ---------------------------------------------------------------- times

int SkillButton::totalTimeOf(const SkillData* skill) {
    if (!skill || !skill->skillInfo) return 0;
    // The cooldown cut is instant whatever its row says.
    const int t = skillIdOf(skill) == skillEffect::kCooldownCut
                      ? 0
                      : StorePanel::getStringTimeInSecond(skill->skillInfo->duration);
    return throughArtifact(artifactEffect::kSkillDuration, t);
}

int SkillButton::cooldownOf(const SkillData* skill) {
    if (!skill || !skill->skillInfo) return 0;
    const int c = skillIdOf(skill) == skillEffect::kCooldownCut
                      ? 3
                      : StorePanel::getStringTimeInSecond(skill->skillInfo->cooldown);
    return throughArtifact(artifactEffect::kSkillCooldown, c);
}

int SkillButton::remainingTimeOf(const SkillData* skill) {
    return skill && skill->mySkill ? remainingOf(skill->mySkill->timeStamp, totalTimeOf(skill)) : -1;
}

int SkillButton::remainingCooldownOf(const SkillData* skill) {
    return skill && skill->mySkill ? remainingOf(skill->mySkill->cooldownTimeStamp, cooldownOf(skill)) : -1;
}

SkillButton::State SkillButton::stateOf(const SkillData* skill) {
    if (!skill || !skill->mySkill) return State::Idle;
    if (skill->mySkill->timeStamp > 0 && remainingTimeOf(skill) >= 0) return State::Running;
    if (skill->mySkill->cooldownTimeStamp > 0 && remainingCooldownOf(skill) >= 0) return State::Cooling;
    return State::Idle;
}

const char* SkillButton::stateName(State state) {
    switch (state) {
        case State::Running:
            return "running";
        case State::Cooling:
            return "cooling";
        default:
            return "idle";
    }
}

void SkillButton::endSkillsThatRanOut() {
    const std::vector<SkillData*>* skills = skillList();
    if (!skills) return;
    bool ended = false;
    for (size_t i = 0; i < skills->size(); ++i) {
        SkillData* skill = (*skills)[i];
        // Only skills on the bar count in the damage and the coins.
        if (!skill || !skill->mySkill || skill->mySkill->isActive != 1 || skill->mySkill->timeStamp == 0 ||
            remainingTimeOf(skill) >= 0)
            continue;
        // A button on the bar (back from the background) ends its own effect.
        if (SkillButton* button = liveButton(int(i)); button && button->isTicking()) {
            button->updateSkillButtonStatus(0);
            continue;
        }
        DBMySKill& row = *skill->mySkill;
        row.timeStamp = 0;
        if (remainingCooldownOf(skill) < 0) row.cooldownTimeStamp = 0;
        row.updateDatabase();
        ended = true;
    }
    if (!ended) return;
    Resources::sharedManager()->setTapDamageValue();
    Resources::sharedManager()->setDpsValue(true);
}

void SkillButton::setSkillTotalTime() { totalTime = totalTimeOf(skill); }

void SkillButton::setCoolDownTimeValue() { coolDown = cooldownOf(skill); }

void SkillButton::showSavedStates() {
    refreshAllTimes();
    for (SkillButton* button : barButtons())
        if (button && button->skill && button->skill->mySkill) button->setSkillButtonStatus();
}

void SkillButton::refreshAllTimes() {
    Resources::sharedManager()->setTapDamageValue();
    Resources::sharedManager()->setDpsValue(true);
    for (SkillButton* button : barButtons()) {
        if (!button) continue;
        button->setCoolDownTimeValue();
        button->setSkillTotalTime();
        // A skill already running keeps its firing time; only what is left moves.
        if (button->ticking) {
            button->remainingTime = remainingOf(button->skill->mySkill->timeStamp, button->totalTime);
            button->remainingCoolDown = remainingOf(button->skill->mySkill->cooldownTimeStamp, button->coolDown);
            button->setCoolDownTime();
        }
    }
}

// ---------------------------------------------------------------- building

SkillButton* SkillButton::create(const ui::ScreenContext& ctx, int index) {
    auto* button = new SkillButton();
    if (button->init(ctx, index)) {
        button->autorelease();
        return button;
    }
    button->release();
    return nullptr;
}

SkillButton::~SkillButton() {
    if (skillAnimation) skillAnimation->release();
    // A button that goes without the bar's rebuild leaves no stale entry; the
    // list keeps its length, as the bar's rebuild may be walking it.
    if (SkillBar* bar = SkillBar::current()) bar->forget(this);
}

int SkillButton::getSkillId() const { return skillIdOf(skill); }

bool SkillButton::init(const ui::ScreenContext& context, int skillIndex) {
    if (!Node::init()) return false;
    ctx = context;
    if (!ctx.data || skillIndex < 0 || skillIndex >= int(ctx.data->skillList.size())) return false;
    SkillData* data = ctx.data->skillList[size_t(skillIndex)];
    // A row whose skill left the catalogue in an update has no art, cost or times.
    if (!data || !data->mySkill || !data->skillInfo || data->skillInfo->skillId == 0) return false;
    index = skillIndex;
    skill = data;
    animationOn = false;
    ticking = false;
    setTag(skillIndex);
    setName("skillButton" + std::to_string(skillIndex));
    setSkillTotalTime();
    setCoolDownTimeValue();
    loadImage();
    return true;
}

void SkillButton::loadImage() {
    const int id = getSkillId();
    button = StorePanel::createButton(hudImage(id, false));
    button->setScale(ctx.frame.scale);
    button->setTag(index);
    // Named by the skill, so a script can fire skill N with tap-node btnSkillN.
    button->setName("btnSkill" + std::to_string(id));
    button->setCallback([this](Ref* sender) { skillCallBack(sender); });
    Menu* menu = Menu::create(button, nullptr);
    menu->setName("menuSkill");
    menu->alignItemsHorizontallyWithPadding(0);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 2);
    rememberedColor = button->getColor();

    auto makeLabel = [&](const std::string& name) {
        Label* label = StorePanel::createLabel("", ctx.px(kLabelFont));
        label->setName(name);
        label->setTextColor(Color4B::WHITE);
        label->enableOutline(Color4B(20, 20, 40, 255), 2);
        label->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
        label->setPosition(Vec2::ZERO);
        label->setVisible(false);
        addChild(label, 5);
        return label;
    };
    timeLabel = makeLabel("lblSkillTime");
    coolDownLabel = makeLabel("lblCoolDownTime");
    setSkillButtonStatus();
}

void SkillButton::showImage(bool selected) {
    if (!button) return;
    const std::string file = hudImage(getSkillId(), selected);
    auto* shown = dynamic_cast<Sprite*>(button->getNormalImage());
    if (shown && shown->getTextureFile() == file) return;
    button->setNormalImage(Sprite::create(file));
    Sprite* pressed = Sprite::create(file);
    pressed->setColor(Color3B::GRAY);
    button->setSelectedImage(pressed);
}

void SkillButton::setTimeLabel(const std::string& text) {
    if (timeLabel && timeLabel->getString() != text) timeLabel->setString(text);
}

// ---------------------------------------------------------------- firing

void SkillButton::skillCallBack(Ref*) {
    if (!skill || !skill->mySkill) return;
    // A locked skill (its row reset under a button still on screen) has no effect to buy.
    if (skill->mySkill->isEnable != 1) return;
    if (skill->mySkill->timeStamp != 0 || skill->mySkill->cooldownTimeStamp != 0) return;
    if (!fire()) return;
    if (ctx.nav) ctx.nav->manaChanged.emit();
    setSkillButtonStatus();
}

bool SkillButton::fire() {
    const int cost = manaCostOf(skill);
    if (cost < 0) return false;
    const int mana = ctx.wallet->manaAmount();
    if (mana < cost) return false;
    GameData* data = ctx.data;
    DBResourceInfo* manaRow = Resources::sharedManager()->getResourceInfo(resource::kMana);
    DBMySKill& row = *skill->mySkill;

    // The rows go back by themselves when the change cannot land; this is not a row.
    const int oldLastUsed = data->lastUsedSkillIndex;
    SkillButton* cutButton = nullptr;
    int cutSeconds = 0;

    SaveTransaction change;
    manaRow->amount = std::to_string(mana - cost);
    manaRow->updateDatabase();
    if (getSkillId() == skillEffect::kCooldownCut) {
        if (data->lastUsedSkillIndex != -1) {
            cutButton = liveButton(data->lastUsedSkillIndex);
            const DBSkillLevel* level = skill->getLevelRow(skill->getMySkillLevel());
            // Only a cooldown still counting can be cut: a stamp taken below
            // zero on an idle skill would read as busy and keep it from firing.
            if (cutButton && cutButton->skill->mySkill->cooldownTimeStamp > 0 && level &&
                textParse::toInt(level->effectValue, cutSeconds) && cutSeconds > 0) {
                cutButton->skill->mySkill->cooldownTimeStamp -= cutSeconds;
                cutButton->skill->mySkill->updateDatabase();
            } else {
                cutButton = nullptr;
            }
        }
        data->lastUsedSkillIndex = -1;
    } else {
        data->lastUsedSkillIndex = index;
    }
    const int64_t t = now();
    // A skill with no running time goes straight to its cooldown: it is never
    // counted as running, not even until the first tick.
    row.timeStamp = totalTime > 0 ? t : 0;
    row.cooldownTimeStamp = t;
    row.updateDatabase();
    if (!change.commit()) {
        data->lastUsedSkillIndex = oldLastUsed;
        return false;
    }
    if (cutButton) {
        cutButton->remainingCoolDown -= cutSeconds;
        cutButton->setCoolDownTime();
    }
    return true;
}

void SkillButton::reloadSkill(int seconds) {
    if (!skill || !skill->mySkill || seconds <= 0) return;
    skill->mySkill->cooldownTimeStamp -= seconds;
    skill->mySkill->updateDatabase();
    remainingCoolDown -= seconds;
    setCoolDownTime();
}

// ---------------------------------------------------------------- status

void SkillButton::setSkillButtonStatus() {
    ticking = false;
    unschedule(kTick);
    DBMySKill& row = *skill->mySkill;
    if (row.timeStamp > 0 || row.cooldownTimeStamp > 0) {
        remainingTime = remainingOf(row.timeStamp, totalTime);
        remainingCoolDown = remainingOf(row.cooldownTimeStamp, coolDown);
        if (remainingTime > 0 || remainingCoolDown > 0) {
            ticking = true;
            schedule([this](float dt) { updateSkillButtonStatus(dt); }, 1.0f, kTick);
            if (remainingTime >= 1) {
                startSkillEffect();
                setTimeLabel(StorePanel::convertTimeToClockStringSmall(remainingTime));
            } else {
                setTimeLabel("");
            }
            setCoolDownTime();
        }
    }
    // A running time that ended while no button counted it (the game was
    // closed) is over in the row too: the wallet counted the skill as running
    // when it loaded, and must stop counting it now.
    const bool endedUnseen = row.timeStamp != 0 && (!ticking || remainingTime < 0);
    if (endedUnseen && ticking) {
        row.timeStamp = 0;
        row.updateDatabase();
    }
    if (!ticking) {
        if (row.timeStamp != 0 || row.cooldownTimeStamp != 0) {
            row.timeStamp = row.cooldownTimeStamp = 0;
            row.updateDatabase();
        }
        remainingTime = remainingCoolDown = -1;
        if (effectOn) endSkillEffect();
        setTimeLabel("");
        if (coolDownLabel) coolDownLabel->setString("");
        if (timeLabel) timeLabel->setVisible(false);
        if (coolDownLabel) coolDownLabel->setVisible(false);
        showImage(false);
    }
    if (endedUnseen && !effectOn) {
        Resources::sharedManager()->setTapDamageValue();
        Resources::sharedManager()->setDpsValue(true);
    }
}

void SkillButton::updateSkillButtonStatus(float) {
    if (!ticking) return;
    DBMySKill& row = *skill->mySkill;
    // What is left by the stamps: one second less a tick, and the time the
    // game spent in the background as well.
    const bool wasRunning = row.timeStamp != 0;
    remainingTime = row.timeStamp != 0 ? remainingOf(row.timeStamp, totalTime) : std::min(remainingTime - 1, -1);
    remainingCoolDown = remainingOf(row.cooldownTimeStamp, coolDown);
    if (remainingTime >= 0) {
        setTimeLabel(StorePanel::convertTimeToClockStringSmall(remainingTime));
        setCoolDownTime();
    } else if (wasRunning) {
        // The running time has just ended.
        setTimeLabel("");
        row.timeStamp = 0;
        row.updateDatabase();
        endSkillEffect();
        if (remainingCoolDown >= 0) setCoolDownTime();
    }
    if (remainingTime < 0 && remainingCoolDown < 0) {
        // The cooldown has ended.
        if (timeLabel) timeLabel->setVisible(false);
        if (coolDownLabel) coolDownLabel->setVisible(false);
        unschedule(kTick);
        ticking = false;
        row.timeStamp = row.cooldownTimeStamp = 0;
        row.updateDatabase();
        setSkillButtonStatus();
    } else if (remainingTime < 0) {
        setCoolDownTime();
    }
}

void SkillButton::setCoolDownTime() {
    if (remainingTime < 0) {
        if (timeLabel) timeLabel->setVisible(false);
        if (coolDownLabel) coolDownLabel->setVisible(remainingCoolDown >= 0);
    } else {
        if (timeLabel) timeLabel->setVisible(true);
        if (coolDownLabel) coolDownLabel->setVisible(false);
    }
    if (remainingCoolDown < 0) {
        showImage(false);
        if (coolDownLabel) coolDownLabel->setString("");
    } else {
        showImage(true);
        const std::string text = StorePanel::convertTimeToClockStringSmall(remainingCoolDown);
        if (coolDownLabel && coolDownLabel->getString() != text) coolDownLabel->setString(text);
    }
}

// ---------------------------------------------------------------- effects

void SkillButton::startSkillEffect() {
    Resources* wallet = Resources::sharedManager();
    effectOn = true;
    switch (getSkillId()) {
        case skillEffect::kTapMultiple:
        case skillEffect::kTapReplacement:
        case skillEffect::kTapPercent:
        case skillEffect::kGuardian:
            // These play on accepted taps (the battle asks).
            wallet->setTapDamageValue();
            break;
        case skillEffect::kDpsPercent:
        case skillEffect::kDpsPercentSecond:
            loadSkillAnimation();
            wallet->setDpsValue(true);
            break;
        case skillEffect::kDoubling:
            loadSkillAnimation();
            ctx.data->skillDoubling = true;
            wallet->setTapDamageValue();
            wallet->setDpsValue(true);
            break;
        case skillEffect::kTapFromDps:
            loadSkillAnimation();
            wallet->setTapDamageValue();
            break;
        default:
            loadSkillAnimation();
            break;
    }
}

void SkillButton::endSkillEffect() {
    Resources* wallet = Resources::sharedManager();
    effectOn = false;
    removeSkillAnimation();
    switch (getSkillId()) {
        case skillEffect::kTapMultiple:
        case skillEffect::kTapReplacement:
        case skillEffect::kTapPercent:
        case skillEffect::kGuardian:
        case skillEffect::kTapFromDps:
            wallet->setTapDamageValue();
            break;
        case skillEffect::kDpsPercent:
        case skillEffect::kDpsPercentSecond:
            wallet->setDpsValue(true);
            break;
        case skillEffect::kDoubling:
            ctx.data->skillDoubling = false;
            wallet->setTapDamageValue();
            wallet->setDpsValue(true);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- sound and animation

void SkillButton::showTapSkillAnimation() {
    if (!skill || !skill->mySkill) return;
    const int id = skill->mySkill->skillId;
    if (id < skillEffect::kTapMultiple || id > skillEffect::kGuardian) return;
    if (skill->mySkill->timeStamp <= 0 || isAnimationOn()) return;
    loadSkillAnimation();
}

void SkillButton::loadSkillAnimation() {
    removeSkillAnimation();
    animationOn = true;
    const int id = getSkillId();
    playSound(soundOf(id));
    if (!hasAnimation(id)) return;
    ui::BattleActions* battle = ctx.battleActions();
    Node* layer = battle ? battle->effectLayer() : nullptr;
    if (!layer) return;
    SpineObject* animation =
        SpineObject::create(ctx, AssetPaths::SkillAnimation + "p" + std::to_string(id) + "a", 0.2f);
    if (!animation) return;
    animation->setName("skillAnimation" + std::to_string(id));
    Node* hero = battle->heroNode();
    Node* at = playsAtHero(id) ? hero : battle->opponentNode();
    Vec2 position(layer->getContentSize().width / 2, layer->getContentSize().height / 2);
    if (at && at->getParent())
        position = layer->convertToNodeSpace(at->getParent()->convertToWorldSpace(at->getPosition()));
    animation->setPosition(position);
    layer->addChild(animation, 10);
    skillAnimation = animation;
    skillAnimation->retain();
    if (playsAtHero(id) && hero) {
        hero->setVisible(false);
        heroHidden = true;
    }
    const bool loop = id == skillEffect::kDpsPercent;
    if (!loop) {
        // The listener lives on the animation, which this button owns a hold
        // on; a button that goes removes the animation first.
        animation->setCompleteListener([this](TrackEntry*) { removeSkillAnimation(); });
    }
    animation->startAnimation(std::string("skill"), loop);
}

void SkillButton::removeSkillAnimation() {
    animationOn = false;
    if (!skillAnimation) return;
    SpineObject* animation = skillAnimation;
    skillAnimation = nullptr;
    ui::BattleActions* battle = ctx.battleActions();
    Node* hero = battle ? battle->heroNode() : nullptr;
    animation->setCompleteListener(nullptr);
    if (animation->getParent()) animation->removeFromParentAndCleanup(true);
    if (heroHidden && hero) hero->setVisible(true);
    heroHidden = false;
    animation->release();
}

void SkillButton::removeFromParentAndCleanup(bool cleanup) {
    unschedule(kTick);
    ticking = false;
    // Nothing of the button may outlive it on the battle.
    removeSkillAnimation();
    // An effect whose stamps were cleared under the button (a prestige reset)
    // is withdrawn; one that still runs goes on with the next button.
    if (effectOn && skill && skill->mySkill && skill->mySkill->timeStamp == 0) endSkillEffect();
    Node::removeFromParentAndCleanup(cleanup);
}
