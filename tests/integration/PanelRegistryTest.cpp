// The HUD's panel registry: what each panel id opens, and that every screen's
// dump section reaches the script driver with nothing registered at static
// initialisation.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "battle/PanelRegistry.h"
#include "engine/ScriptHooks.h"
#include "panels/OfflineEarning.h"
#include "panels/PanelIds.h"
#include "panels/StorePanel.h"

class PanelRegistryTest : public GameFixture {
protected:
    int panelsOnHud() const {
        int count = 0;
        for (engine::Node* child : game()->hudLayer->getChildren())
            if (dynamic_cast<StorePanel*>(child)) ++count;
        return count;
    }
};

TEST_F(PanelRegistryTest, EachIdOpensWhatItsRowSays) {
    startBattle();
    ClickerMarket* market = ClickerMarket::sharedManager();
    struct Case {
        int id;
        bool overTheMarket;  // a new panel on the HUD
        int raisedTab;       // the market's selected tab afterwards (-1: none)
    };
    const Case cases[] = {
        {PanelId::kHeroList, true, -1},
        {PanelId::kHeroUpgrade, true, -1},
        {PanelId::kAchievement, true, -1},
        {PanelId::kSkillList, false, -1},
        {PanelId::kHeroSoul, false, -1},
        {PanelId::kArtifactList, false, -1},
        {PanelId::kStore, false, PanelId::kStore},
        {201, false, -1},
        {0, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const int before = panelsOnHud();
        game()->hudLayer->loadStorePanel(c.id);
        EXPECT_EQ(panelsOnHud(), before + (c.overTheMarket ? 1 : 0));
        EXPECT_EQ(market->getSelectedTab(), c.raisedTab);
        if (c.raisedTab != -1) {
            market->crossCallBack(nullptr);
            advance(0.5);
        }
        // What opened over the market goes again, so that each case starts alike.
        for (engine::Node* child : std::vector<engine::Node*>(game()->hudLayer->getChildren()))
            if (auto* panel = dynamic_cast<StorePanel*>(child); panel && !dynamic_cast<OfflineEarning*>(panel))
                panel->removeFromParentAndCleanup(true);
    }
}

TEST_F(PanelRegistryTest, TheMarketsTabsAreTheRowsWithATab) {
    startBattle();
    std::vector<int> tabs;
    for (engine::MenuItemSprite* tab : ClickerMarket::sharedManager()->getTabButtons()) tabs.push_back(tab->getTag());
    EXPECT_EQ(tabs, (std::vector<int>{205, 204, 202, 206, 207}));
    std::set<int> ids;
    for (const PanelRow& row : PanelRegistry::rows()) EXPECT_TRUE(ids.insert(row.id).second) << row.id;
}

TEST_F(PanelRegistryTest, EveryScreenSectionIsInTheDump) {
    startBattle();
    std::set<std::string> names;
    std::vector<std::string> order;
    for (const auto& [name, fn] : engine::ScriptHooks::dumpSections())
        if (fn) names.insert(name), order.push_back(name);
    // The settings are read before a panel's section may write one (the merchant's daily stock).
    const auto at = [&](const char* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    EXPECT_LT(at("settings"), at("prestige"));
    for (const char* name : {"wallet", "battle", "settings", "save", "market", "goal", "offline", "offers", "skills",
                             "heroes", "prestige", "artifacts", "store", "achievements", "ads"})
        EXPECT_TRUE(names.count(name)) << name;
}
