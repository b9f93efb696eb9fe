#pragma once
// The catalogue ids the code gives behaviour to, named once: skill effects
// (skill_info ids), artifact effects (the first number of an artifact level's
// effect pair), achievement kinds (achievement_info's kind column) and the
// goals of the first-run tutorial. Ids not listed here carry no behaviour.

// A skill's effect id is its skill_id.
namespace skillEffect {
constexpr int kFirst = 4001;
constexpr int kTapMultiple = 4001;        // tap damage + base tap damage x V
constexpr int kTapReplacement = 4002;     // base tap damage x V replaces the tap damage
constexpr int kTapPercent = 4003;         // tap damage + V % of the base
constexpr int kGuardian = 4004;           // no value of its own (an animation)
constexpr int kDpsPercent = 4005;         // DPS + V % of the base DPS
constexpr int kDoubling = 4006;           // doubles every other running skill
constexpr int kDpsPercentSecond = 4007;   // DPS + V % of the base DPS
constexpr int kTapFromDps = 4008;         // tap damage + V % of the base DPS
constexpr int kCoinsWithMultiple = 4009;  // coin reward + V %, while 4001 runs
constexpr int kCoinsPercent = 4010;       // coin reward + V %
constexpr int kCooldownCut = 4011;        // cuts the last used skill's cooldown
constexpr int kBossCoinsPercent = 4012;   // boss coin reward + V %
constexpr int kLast = 4012;
}  // namespace skillEffect

namespace artifactEffect {
constexpr int kFirst = 301;
constexpr int kTapDamage = 301;            // wallet tap damage chain
constexpr int kCriticalTap = 302;          // battle tap damage on a critical tap
constexpr int kBossTap = 303;              // battle tap damage while the boss fights
constexpr int kSkillDamage = 304;          // skill effect multiplier
constexpr int kTapDamageSecond = 305;      // wallet tap damage chain
constexpr int kHeroCost = 306;             // hero level prices, reduced
constexpr int kSkillCost = 307;            // skill upgrade prices, reduced
constexpr int kArtifactCost = 308;         // artifact upgrade prices, reduced
constexpr int kHeroUpgradeDamage = 309;    // wallet tap damage chain
constexpr int kSkillUpgradeDamage = 310;   // skill effect multiplier
constexpr int kGold = 311;                 // coin reward share
constexpr int kTreasureMonsterGold = 312;  // coin reward share of the treasure monster
constexpr int kOfflineEarnings = 313;      // read by nobody yet
constexpr int kTenfoldGoldChance = 314;    // coin reward share
constexpr int kPrestigePoints = 315;       // prestige points of a reset, raised
constexpr int kSkillCooldown = 316;        // skill cooldown seconds, reduced
constexpr int kSkillDuration = 317;        // skill running seconds, raised
constexpr int kAutoTapperDuration = 318;   // auto tapper seconds, raised
constexpr int kBossTime = 319;             // boss fight seconds, raised
constexpr int kAutoTapperTap = 320;        // battle tap damage while the auto tapper runs
constexpr int kDps = 321;                  // wallet DPS chain
constexpr int kAutoTapperDps = 322;        // battle DPS while the auto tapper runs
constexpr int kBossDps = 323;              // battle DPS while the boss fights
constexpr int kCriticalDps = 324;          // battle DPS on a critical tap
constexpr int kUnused = 325;               // read by nobody
constexpr int kLast = 325;
}  // namespace artifactEffect

// The progress kinds AchievementData::checkGoalCompletion receives.
namespace achievementKind {
constexpr int kCoins = 1;
constexpr int kHeroLevel = 2;
constexpr int kDps = 3;
constexpr int kZones = 4;
constexpr int kTaps = 5;
constexpr int kPrestiges = 6;
constexpr int kArtifactsBought = 7;
constexpr int kKills = 8;
constexpr int kArtifactUpgrades = 9;
constexpr int kBossFights = 10;
}  // namespace achievementKind

// The goals of the first-run tutorial, in their order.
namespace goal {
constexpr int kTapOnScreen = 1;    // kill the first opponent by tapping
constexpr int kHeroTapDamage = 2;  // level up the tapping hero in the hero list
}  // namespace goal
