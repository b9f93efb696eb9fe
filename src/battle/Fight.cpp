/*
 * Holds the arithmetic and rules of a fight: critical window, damage, hit points, reward, boss
 * time and what follows a kill. Wallet values come in as arguments, artifact and skill effects are
 * looked up here, and the amounts are worked out with ClickerCalculation.
 */
#include "battle/Fight.h"

#include "data/ArtifactData.h"
#include "data/CatalogueIds.h"
#include "data/DBOpponent.h"
#include "data/DBZone.h"
#include "data/SkillData.h"
#include "numbers/ClickerCalculation.h"

namespace {
using CC = ClickerCalculation;
bool isZero(const BigNumber& v) { return CC::isNumberZero(v); }
}  // namespace

// True only for the tap that opens a critical window. Taps during the window return false and
// advance a counter that wraps to 0 after kCriticalTaps.
bool Fight::countTap() {
    if (criticalWindow_ > 0) {
        tapCounter_ = tapCounter_ == kCriticalTaps ? 0 : tapCounter_ + 1;
        return false;
    }
    tapCounter_ = 0;
    criticalWindow_ = kCriticalWindowSeconds;
    return true;
}

// Returns true whenever no window is left after the tick, including when none was open before it.
bool Fight::tickCriticalWindow() {
    if (criticalWindow_ > 0) --criticalWindow_;
    if (criticalWindow_ > 0) return false;
    criticalWindow_ = 0;
    return true;
}

// Bonuses are added as flat amounts, not multiplied: 100 with bonuses of 10 and 5 gives 115.
BigNumber Fight::tapDamage(const BigNumber& walletTapDamage, const Situation& situation) {
    BigNumber damage = walletTapDamage;
    if (situation.critical)
        damage = CC::addition(damage, ArtifactData::getArtifactEffect(artifactEffect::kCriticalTap));
    if (situation.bossOpponent)
        damage = CC::addition(damage, ArtifactData::getArtifactEffect(artifactEffect::kBossTap));
    if (situation.autoTapperRunning)
        damage = CC::addition(damage, ArtifactData::getArtifactEffect(artifactEffect::kAutoTapperTap));
    return damage;
}

BigNumber Fight::dpsDamage(const BigNumber& walletDps, const Situation& situation) {
    BigNumber damage = walletDps;
    if (situation.critical)
        damage = CC::addition(damage, ArtifactData::getArtifactEffect(artifactEffect::kCriticalDps));
    if (situation.bossOpponent)
        damage = CC::addition(damage, ArtifactData::getArtifactEffect(artifactEffect::kBossDps));
    if (situation.autoTapperRunning)
        damage = CC::addition(damage, ArtifactData::getArtifactEffect(artifactEffect::kAutoTapperDps));
    return damage;
}

// Damage above the remaining hit points sets them to zero, so overkill leaves no negative amount.
// True means defeated.
bool Fight::takeDamage(BigNumber& hitPoints, const BigNumber& damage) {
    if (CC::isSmaller(hitPoints, damage)) hitPoints = CC::getNewVector("0");
    else hitPoints = CC::subtraction(hitPoints, damage);
    return isZero(hitPoints);
}

// Every share is computed from base, so shares do not compound. The doublings come last and cover
// them all: base 100 with two shares of 50 makes 200, and magnet plus double coins make it 800.
BigNumber Fight::reward(const Kill& kill) {
    const int i = kill.opponentIndex;
    const BigNumber base = DBZone::getZoneReward(kill.zoneId, i, i == kill.opponentCount);
    BigNumber reward = base;
    auto addShare = [&](const BigNumber& share) {
        if (!isZero(share)) reward = CC::addition(reward, share);
    };
    addShare(SkillData::getSkillEffect(skillEffect::kCoinsWithMultiple, &base));
    addShare(SkillData::getSkillEffect(skillEffect::kCoinsPercent, &base));
    if (kill.bossMode) addShare(SkillData::getSkillEffect(skillEffect::kBossCoinsPercent, &base));
    addShare(ArtifactData::getArtifactEffect(artifactEffect::kGold, &base));
    addShare(ArtifactData::getArtifactEffect(artifactEffect::kTenfoldGoldChance, &base));
    if (kill.opponentId == DBOpponent::kTreasureMonsterId)
        addShare(ArtifactData::getArtifactEffect(artifactEffect::kTreasureMonsterGold, &base));

    const BigNumber two = CC::getNewVector("2");
    if (kill.magnetRunning) reward = CC::multiplication(reward, two);
    if (kill.doubleCoinsRunning) reward = CC::multiplication(reward, two);
    return reward;
}

int Fight::bossTime() {
    const BigNumber base = CC::getNewVector("30");
    const BigNumber total = ArtifactData::getArtifactEffect(artifactEffect::kBossTime, &base);
    const std::string text = CC::getStringValueForData(total);
    int seconds = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 30;
        // Stops before the next multiplication could overflow int. Text with a non-digit falls
        // back to 30.
        if (seconds > 100000000) return seconds;
        seconds = seconds * 10 + (c - '0');
    }
    return text.empty() ? 30 : seconds;
}

// Limits belong to the higher level: 999 gives 1, 1000 gives 2.
int Fight::idleLevel(const BigNumber& dps) {
    if (CC::isSmaller(dps, CC::getNewVector("1000"))) return 1;
    if (CC::isSmaller(dps, CC::getNewVector("1000000"))) return 2;
    if (CC::isSmaller(dps, CC::getNewVector("1000000000"))) return 3;
    return 4;
}

// With a count of 9, indexes 0 to 7 lead to the next opponent, 8 to the boss or another farming
// round, and 9 to the next zone.
Fight::Next Fight::afterKill(int opponentIndex, int opponentCount, bool bossMode) {
    const int boss = opponentCount - 1;
    if (opponentIndex < boss) return Next::Opponent;
    if (opponentIndex == boss) return bossMode ? Next::Boss : Next::FarmAgain;
    return Next::Zone;
}
