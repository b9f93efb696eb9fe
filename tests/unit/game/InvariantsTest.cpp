// The invariant checks are on in the builds the tests run, and they catch
// what they state: a change that ends out of its nesting, a panel table that
// cannot serve as the registry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/PanelRegistry.h"
#include "data/SaveTransaction.h"
#include "engine/Assert.h"
#include "ui/ScreenContext.h"

namespace {

// Breaks the stated rules on purpose and checks the text each one reports. A failed TB_ASSERT ends
// the process, so those cases run as death tests in a child process. The panel table check returns
// its finding as a string, so its cases run in place. noPanel and kDump give the rows their
// non-null function pointers.
StorePanel* noPanel(const ui::ScreenContext&) { return nullptr; }
nlohmann::json kDump() { return {}; }

TEST(InvariantsDeathTest, AreCheckedInTheTestBuilds) {
    EXPECT_DEATH(TB_ASSERT(1 + 1 == 3, "arithmetic holds"), "invariant broken: arithmetic holds");
}

TEST(InvariantsDeathTest, AnOuterChangeMustNotEndBeforeTheOneInsideIt) {
    // The unique_ptr lets outer end first; two plain locals would be destroyed in reverse order
    // and keep the rule.
    EXPECT_DEATH(
        {
            auto outer = std::make_unique<SaveTransaction>();
            SaveTransaction inner;
            outer.reset();
        },
        "the outermost change ends after every change inside it");
    // In order, nesting is fine.
    {
        SaveTransaction outer;
        { SaveTransaction inner; }
    }
    // The broken nesting happened in the child process, so only the two well-nested changes above
    // count here.
    EXPECT_FALSE(SaveTransaction::inProgress());
}

TEST(PanelRegistryRows, TheTableIsHeldToItsRules) {
    using OnHud = PanelRow::OnHud;
    const PanelRow good = {300, noPanel, "btn", "TAB", OnHud::Nothing, "sec", kDump};
    const struct {
        const char* what;
        std::vector<PanelRow> rows;
        std::string problem;
    } cases[] = {
        {"well formed", {good, {301, noPanel, nullptr, nullptr, OnHud::Over, nullptr, nullptr}}, ""},
        {"an id twice", {good, good}, "panel id 300 has two rows"},
        {"no factory", {{300, nullptr, nullptr, nullptr, OnHud::Over, nullptr, nullptr}}, "panel 300 has no factory"},
        {"a tab without a caption",
         {{300, noPanel, "btn", "", OnHud::Nothing, nullptr, nullptr}},
         "the tab of panel 300 has no caption"},
        {"a dump name without its function",
         {{300, noPanel, nullptr, nullptr, OnHud::Over, "sec", nullptr}},
         "the dump section of panel 300 lacks its name or its function"},
    };
    for (const auto& c : cases) EXPECT_EQ(PanelRegistry::problemOf(c.rows), c.problem) << c.what;
    // The real table passes the same check; an empty string means no problem was found.
    EXPECT_EQ(PanelRegistry::problemOf(PanelRegistry::rows()), "");
}

}  // namespace
