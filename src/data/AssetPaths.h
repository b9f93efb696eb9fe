#pragma once
// Folder prefixes of every image, sound and font, and the keys of the
// settings store. An asset path is a prefix, a file name, a decimal id and an
// extension: AssetPaths::Opponent + "p" + std::to_string(id) + "a".
//
// The prefixes are std::string so that they concatenate directly; do not read
// them from the initializer of another global (their own start-up order is
// not fixed against it).
#include <string>

namespace AssetPaths {

inline const std::string Fonts = "fonts/";
inline const std::string Sound = "Sound/";
inline const std::string Store = "Images/Store/";                // panel and alert backgrounds
inline const std::string ResourcesBar = "Images/ResourcesBar/";  // icons of panel score bars
inline const std::string Button = "Images/Button/";              // alert buttons
inline const std::string Ads = "Images/Ads/";                    // ad offer images
inline const std::string IntroScene = "Images/IntroScene/";
inline const std::string Background = "Images/Clicker/Background/";  // zone backgrounds
inline const std::string Stage = "Images/Clicker/Stage/";            // stage tiles
inline const std::string Achievement = "Images/Clicker/Achievement/";
inline const std::string ClickerStore = "Images/Clicker/Store/";   // shared panel images, hit-point bar
inline const std::string TopBar = "Images/Clicker/Store/TopBar/";  // stage progress bar, boss buttons
inline const std::string HeroList = "Images/Clicker/Store/HeroList/";
inline const std::string HeroUpgradeList = "Images/Clicker/Store/HeroUpgradeList/";
inline const std::string SkillList = "Images/Clicker/Store/SkillList/";
inline const std::string ArtifactList = "Images/Clicker/Store/ArtifactList/";
inline const std::string OfflineEarning = "Images/Clicker/Store/OfflineEarning/";
inline const std::string HeroSoulPanel = "Images/Clicker/Store/HeroSoulPanel/";  // prestige panel, boost icons
inline const std::string InAppPurchase = "Images/Clicker/Store/InAppPurchase/";  // store panel
inline const std::string AchievementList = "Images/Clicker/Store/AchievementList/";
inline const std::string ResourceBar = "Images/Clicker/ResourceBar/";  // "r-" + id + ".png", dropped coins
inline const std::string Hero = "Images/Clicker/Hero/";                // skeletons and portraits
inline const std::string Opponent = "Images/Clicker/Opponent/";        // skeletons
inline const std::string Upgrades = "Images/Clicker/Upgrades/";        // hero upgrade icons
inline const std::string SkillIcon = "Images/Clicker/Skill/Icon/";
inline const std::string SkillHud = "Images/Clicker/Skill/Hud/";  // skill buttons
inline const std::string SkillAnimation = "Images/Clicker/Skill/Animation/";
inline const std::string ClickerButton = "Images/Clicker/Button/";            // sound button, list buttons
inline const std::string ScoreBarButton = "Images/Clicker/Button/ScoreBar/";  // market buttons
inline const std::string Artifact = "Images/Clicker/Artifact/";
inline const std::string ClickerAds = "Images/Clicker/Ads/";  // double-coins badge
inline const std::string Goal = "Images/Clicker/Goal/";       // tutorial pointer skeleton

}  // namespace AssetPaths

// Keys of the engine's key-value settings store, spelled exactly as stored.
namespace SettingsKeys {

inline constexpr const char* LastDBUpdateVersion = "lastDBUpdateVersion";  // text
inline constexpr const char* EffectsVolume = "EffectsVolume";              // float
inline constexpr const char* BgVolume = "BgVolume";                        // float
inline constexpr const char* ArtifactSlotNumber = "artifact_slot_number";  // int
inline constexpr const char* CurrentZoneId = "currentZoneId";
inline constexpr const char* CurrentOpponentIndex = "currentOpponentIndex";
inline constexpr const char* LastTimePlay = "LastTimePlay";
inline constexpr const char* AutoTapper = "AutoTapper";
inline constexpr const char* Magnet = "Magnet";
inline constexpr const char* CoinsDoubleFor5Min = "CoinsDoubleFor5Min";
inline constexpr const char* SoundVaule = "SoundVaule";  // sic: the stored key
inline constexpr const char* TotalHeroList = "TotalHeroList";
inline constexpr const char* OthersDate = "OthersDate";
inline constexpr const char* TagAutoTapper = "TagAutoTapper";
inline constexpr const char* TagGoldBag = "TagGoldBag";
inline constexpr const char* TagMagnet = "TagMagnet";
inline constexpr const char* GoalTutorialIndex = "GoalTutorialIndex";
inline constexpr const char* ManaTime = "ManaTime";
inline constexpr const char* CoinsRewardTime = "CoinsRewardTime";

}  // namespace SettingsKeys
