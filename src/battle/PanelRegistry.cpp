#include "battle/PanelRegistry.h"

#include <nlohmann/json.hpp>

#include "battle/BattleDump.h"
#include "battle/ZoneHud.h"
#include "engine/ScriptHooks.h"
#include "panels/AchievementList.h"
#include "panels/AdsAnimation.h"
#include "panels/ArtifactList.h"
#include "panels/ClickerMarket.h"
#include "panels/Goal.h"
#include "panels/HeroList.h"
#include "panels/HeroSoulPanel.h"
#include "panels/HeroUpgradeList.h"
#include "panels/InAppPurchase.h"
#include "panels/OfflineEarning.h"
#include "panels/PanelIds.h"
#include "panels/SkillButton.h"
#include "panels/SkillList.h"

namespace {

using OnHud = PanelRow::OnHud;

template <class Panel>
StorePanel* make() {
    return Panel::create();
}

// The tabs first, left to right as the market shows them.
const PanelRow kRows[] = {
    {PanelId::kHeroSoul, make<HeroSoulPanel>, "btn-quest", "SOULS", OnHud::Nothing, "prestige",
     HeroSoulPanel::dumpSection},
    {PanelId::kSkillList, make<SkillList>, "btn-skill", "SKILLS", OnHud::Nothing, nullptr, nullptr},
    {PanelId::kHeroList, make<HeroList>, "btn-hero", "HEROES", OnHud::Over, "heroes", HeroList::dumpSection},
    {PanelId::kArtifactList, make<ArtifactList>, "btn-souls", "ARTIFACTS", OnHud::Nothing, "artifacts",
     ArtifactList::dumpSection},
    {PanelId::kStore, make<InAppPurchase>, "btn-ruby-skill", "STORE", OnHud::OpenTab, "store",
     InAppPurchase::dumpSection},
    {PanelId::kHeroUpgrade, make<HeroUpgradeList>, nullptr, nullptr, OnHud::Over, nullptr, nullptr},
    {PanelId::kAchievement, make<AchievementList>, nullptr, nullptr, OnHud::Over, "achievements",
     AchievementList::dumpSection},
};

// The battle screen's other parts that a script can look at.
struct Section {
    const char* name;
    nlohmann::json (*dump)();
};
const Section kScreenSections[] = {
    {"market", ClickerMarket::dumpSection},   {"goal", Goal::dumpSection},
    {"offline", OfflineEarning::dumpSection}, {"offers", AdsAnimation::dumpSection},
    {"skills", SkillButton::dumpSection},     {"save", ZoneHud::dumpSection},
    {"wallet", battleDump::wallet},           {"battle", battleDump::battle},
    {"settings", battleDump::settings},
};

}  // namespace

std::span<const PanelRow> PanelRegistry::rows() { return kRows; }

const PanelRow* PanelRegistry::find(int id) {
    for (const PanelRow& row : kRows)
        if (row.id == id) return &row;
    return nullptr;
}

void PanelRegistry::registerDumpSections() {
    for (const PanelRow& row : kRows)
        if (row.dumpName) engine::ScriptHooks::addDumpSection(row.dumpName, row.dump);
    for (const Section& section : kScreenSections) engine::ScriptHooks::addDumpSection(section.name, section.dump);
}
