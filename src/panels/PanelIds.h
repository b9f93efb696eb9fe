#pragma once
// The ids of the panels the HUD opens (the navigator's openPanel,
// ZoneHud::loadStorePanel) and of the market's tabs: one definition, read by
// the HUD's panel registry and by every screen that asks for a panel.
namespace PanelId {
constexpr int kHeroList = 202;
constexpr int kHeroUpgrade = 203;
constexpr int kSkillList = 204;
constexpr int kHeroSoul = 205;
constexpr int kArtifactList = 206;
constexpr int kStore = 207;  // the in-app purchase tab
constexpr int kAchievement = 209;
}  // namespace PanelId
