/*
 * Works the skill bar for the bot: once a simulated second it fills the bar, buys upgrade steps
 * and presses the buttons that pay at that moment. Kills are recorded on every call, between those
 * looks too, and give `fire` its kill rate. `rank` only decides which skills get a place; when
 * they are fired follows from separate rules. Skills go by two numbers here, the position in
 * `GameApp::skillList` and the `skillId`, and the two must not be mixed.
 */
#include "app/AutoPlayerSkills.h"

#include <algorithm>
#include <vector>

#include "app/AutoPlayerPrestige.h"
#include "battle/ZoneNode.h"
#include "data/CatalogueIds.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/SkillData.h"
#include "game/GameApp.h"
#include "numbers/ClickerCalculation.h"
#include "panels/ClickerMarket.h"
#include "panels/SkillBar.h"
#include "panels/SkillButton.h"
#include "panels/SkillList.h"

namespace {

// The bar's order of preference: damage first, then coins, then the rest.
constexpr int kPreference[] = {
    skillEffect::kTapMultiple, skillEffect::kDpsPercent,        skillEffect::kTapReplacement,
    skillEffect::kDoubling,    skillEffect::kDpsPercentSecond,  skillEffect::kTapFromDps,
    skillEffect::kTapPercent,  skillEffect::kCoinsPercent,      skillEffect::kBossCoinsPercent,
    skillEffect::kCooldownCut, skillEffect::kCoinsWithMultiple, skillEffect::kGuardian,
};

// A lower rank is better: `kTapMultiple` gives 0 and `kGuardian` 11. An id missing from the list
// gives 12, behind all listed ones.
int rank(int skillId) {
    const auto it = std::find(std::begin(kPreference), std::end(kPreference), skillId);
    return int(it - std::begin(kPreference));
}

// Rests on the numeric order of the ids, not on `kPreference`, so renumbering the effects changes
// what counts as damage.
bool isDamageSkill(int id) {
    return (id >= skillEffect::kTapMultiple && id <= skillEffect::kTapFromDps) && id != skillEffect::kGuardian;
}

bool running(int skillId) {
    for (const SkillData* s : GameApp::sharedApplication()->skillList)
        if (s && s->mySkill && s->mySkill->skillId == skillId)
            return SkillButton::stateOf(s) == SkillButton::State::Running;
    return false;
}

// Kills a second from which the coin skills pay off.
constexpr double kFastKills = 0.5;

}  // namespace

void AutoPlayerSkills::step(double now, ZoneNode* battle) {
    if (!enabled || !battle) return;
    // Stands before the timer check; once a second, several kills in between would be seen as one.
    watchKills(battle, now);
    if (now < nextLook) return;
    nextLook = now + 1.0;
    // The bar goes first so that a skill placed now can be upgraded and fired in the same look.
    arrangeBar();
    buyUpgrades();
    fire(battle, now);
}

void AutoPlayerSkills::watchKills(ZoneNode* battle, double now) {
    const int zone = battle->getZoneId(), index = battle->getOpponentIndex();
    // A kill is inferred from a changed zone or opponent index. The first call only records where
    // the battle stands, as `lastIndex` is still -1.
    if (zone != lastZone || index != lastIndex) {
        if (lastIndex >= 0) {
            // A ring of eight: the ninth kill (`killCount` 8) overwrites slot 0.
            killTimes[killCount % 8] = now;
            ++killCount;
        }
        lastZone = zone;
        lastIndex = index;
    }
}

void AutoPlayerSkills::arrangeBar() {
    GameApp* app = GameApp::sharedApplication();
    const std::vector<int> listed = SkillList::listedSkills();
    // The best unlocked skill not on the bar, if any.
    int best = -1;
    for (int index : listed) {
        const SkillData* s = app->skillList[size_t(index)];
        // Leaves only skills that are unlocked and not yet on the bar.
        if (s->mySkill->isEnable != 1 || s->mySkill->isActive == 1) continue;
        if (best < 0 || rank(s->mySkill->skillId) < rank(app->skillList[size_t(best)]->mySkill->skillId)) best = index;
    }
    if (best < 0) return;
    // Any answer but a full bar ends the look, so at most one skill is placed each time.
    if (SkillList::putOnBar(best) != SkillList::BarAnswer::BarFull) return;
    // A full bar makes room for it when an idle skill there ranks below it.
    int worst = -1;
    for (int index : SkillData::getActiveSkillList()) {
        const SkillData* s = app->skillList[size_t(index)];
        // A running or cooling skill keeps its place; only an idle one may be swapped out.
        if (SkillButton::stateOf(s) != SkillButton::State::Idle) continue;
        if (worst < 0 || rank(s->mySkill->skillId) > rank(app->skillList[size_t(worst)]->mySkill->skillId))
            worst = index;
    }
    const int bestRank = rank(app->skillList[size_t(best)]->mySkill->skillId);
    // An equal rank does not swap, or two such skills could trade places every second. `kDoubling`
    // (3) pushes out `kCoinsPercent` (7) but not `kDpsPercent` (1).
    if (worst < 0 || rank(app->skillList[size_t(worst)]->mySkill->skillId) <= bestRank) return;
    if (SkillList::takeOffBar(worst) == SkillList::BarAnswer::Done) SkillList::putOnBar(best);
}

void AutoPlayerSkills::buyUpgrades() {
    GameApp* app = GameApp::sharedApplication();
    // The cheapest step among the skills on the bar, while the bucks cover
    // one; not while they are saved for an artifact slot (a slot stays over
    // resets, a skill level does not).
    if (AutoPlayerPrestige::savingForSlot()) return;
    // At most ten steps a look, with the cheapest sought anew each time since a bought step can
    // change the costs.
    for (int guard = 0; guard < 10; ++guard) {
        int cheapest = -1;
        BigNumber price;
        for (int index : SkillData::getActiveSkillList()) {
            const SkillData* s = app->skillList[size_t(index)];
            if (s->isTopLevel()) continue;
            const BigNumber cost = s->getSkillCost();
            if (cheapest < 0 || ClickerCalculation::isSmaller(cost, price)) {
                cheapest = index;
                price = cost;
            }
        }
        if (cheapest < 0 || !Resources::sharedManager()->checkResourceAvailable(resource::kBucks, price, false)) return;
        if (!SkillList::buyUpgradeStep(cheapest, false)) return;
    }
}

void AutoPlayerSkills::fire(ZoneNode* battle, double now) {
    GameApp* app = GameApp::sharedApplication();
    const bool boss = battle->isBossFightRunning();
    double rate = 0;
    if (killCount >= 8) {
        // Once eight kills are in, the slot due to be overwritten holds the oldest: at `killCount`
        // 11 that is slot 3, the first of the last eight.
        const double oldest = killTimes[killCount % 8];
        // Measured up to now, not to the last kill, so the rate sinks while an opponent holds out.
        // Eight kills since 16 s ago give 0.5, just enough for `fastKills`.
        rate = now > oldest ? 8.0 / (now - oldest) : 0;
    }
    const bool fastKills = rate >= kFastKills;
    // Read before the presses, so a skill fired in this round counts for the cooldown cut only
    // from the next look on.
    const int lastUsed = app->lastUsedSkillIndex;
    // A copy: firing may rebuild nothing, but the bar's list is the game's.
    const SkillBar* bar = SkillBar::current();
    const std::vector<SkillButton*> buttons = bar ? bar->buttons() : std::vector<SkillButton*>{};
    for (SkillButton* button : buttons) {
        if (!button || SkillButton::stateOf(button->getSkill()) != SkillButton::State::Idle) continue;
        const int id = button->getSkillId();
        // An id that matches no branch below stays unwanted and is not pressed.
        bool wanted = false;
        if (isDamageSkill(id)) wanted = boss;
        else if (id == skillEffect::kBossCoinsPercent) wanted = boss;
        else if (id == skillEffect::kCoinsPercent) wanted = fastKills;
        else if (id == skillEffect::kCoinsWithMultiple) wanted = fastKills && running(skillEffect::kTapMultiple);
        else if (id == skillEffect::kCooldownCut) {
            // Worth it right after a skill with a long cooldown was used.
            const SkillData* last =
                lastUsed >= 0 && lastUsed < int(app->skillList.size()) ? app->skillList[size_t(lastUsed)] : nullptr;
            wanted = last && SkillButton::remainingCooldownOf(last) > 60;
        }
        if (!wanted) continue;
        button->skillCallBack(nullptr);
        // The state is read again because a press may be refused; a skill that is still idle was
        // not fired and is not counted.
        if (SkillButton::stateOf(button->getSkill()) != SkillButton::State::Idle) ++fired;
    }
}
