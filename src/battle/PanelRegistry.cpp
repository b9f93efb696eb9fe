#include "battle/PanelRegistry.h"

#include <string>

#include <nlohmann/json.hpp>

#include "battle/BattleDump.h"
#include "battle/ZoneHud.h"
#include "engine/Assert.h"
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
#include "ui/ScreenContext.h"

namespace {

using OnHud = PanelRow::OnHud;

// A panel is handed the screen context it lays out in; one that does not
// take it yet finds the game object's itself.
template <class Panel>
StorePanel* make(const ui::ScreenContext& ctx) {
    if constexpr (requires { Panel::create(ctx); }) return Panel::create(ctx);
    else return Panel::create();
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

// The battle screen's other parts that a script can look at. The battle's
// own come first, ahead of the panels': reading a panel's section may still
// write a setting (the merchant's daily stock, a missing zone), and the
// settings section shows the store as it stood before they looked.
struct Section {
    const char* name;
    nlohmann::json (*dump)();
};
const Section kBattleSections[] = {
    {"wallet", battleDump::wallet},
    {"battle", battleDump::battle},
    {"settings", battleDump::settings},
    {"save", ZoneHud::dumpSection},
};
const Section kScreenSections[] = {
    {"offers", AdsAnimation::dumpSection},    {"market", ClickerMarket::dumpSection}, {"goal", Goal::dumpSection},
    {"offline", OfflineEarning::dumpSection}, {"skills", SkillButton::dumpSection},
};

// The table, checked once.
std::span<const PanelRow> table() {
    [[maybe_unused]] static const bool checked = [] {
        TB_ASSERT(PanelRegistry::problemOf(kRows).empty(), "the panel registry's rows are well formed");
        return true;
    }();
    return kRows;
}

}  // namespace

std::string PanelRegistry::problemOf(std::span<const PanelRow> rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const PanelRow& row = rows[i];
        const std::string id = std::to_string(row.id);
        for (size_t j = 0; j < i; ++j)
            if (rows[j].id == row.id) return "panel id " + id + " has two rows";
        if (!row.create) return "panel " + id + " has no factory";
        if (row.tabImage && (!row.tabCaption || !*row.tabCaption)) return "the tab of panel " + id + " has no caption";
        if (!row.dumpName != !row.dump) return "the dump section of panel " + id + " lacks its name or its function";
    }
    return "";
}

std::span<const PanelRow> PanelRegistry::rows() { return table(); }

const PanelRow* PanelRegistry::find(int id) {
    for (const PanelRow& row : table())
        if (row.id == id) return &row;
    return nullptr;
}

void PanelRegistry::registerDumpSections() {
    for (const Section& section : kBattleSections) engine::ScriptHooks::addDumpSection(section.name, section.dump);
    for (const PanelRow& row : table())
        if (row.dumpName) engine::ScriptHooks::addDumpSection(row.dumpName, row.dump);
    for (const Section& section : kScreenSections) engine::ScriptHooks::addDumpSection(section.name, section.dump);
}
