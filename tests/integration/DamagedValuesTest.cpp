// Values of a save that are missing or damaged: each one is read as the
// nearest sound value and said once on stderr, and a change that could not
// store anything is never reported as done.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>

#include "GameFixture.h"
#include "RenderCheck.h"
#include "data/AssetPaths.h"
#include "data/CatalogueIds.h"
#include "data/DBUserInfo.h"
#include "data/DBZone.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "data/SaveTransaction.h"
#include "data/StoredValues.h"
#include "numbers/ClickerCalculation.h"
#include "panels/AlertView.h"
#include "panels/ClickerMarket.h"
#include "panels/Goal.h"
#include "panels/HeroSoulPanel.h"
#include "panels/InAppPurchase.h"

namespace {

using CC = ClickerCalculation;

// The search resumes one character past each match, so overlapping finds count too: "aa" is found
// twice in "aaa". The tests use it to tell a message said once from one repeated.
size_t countOf(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

}  // namespace

// The SQL helpers go through the running game's own database connection. Damage done with them
// reaches the disk at once, while values already loaded stay in memory until the next load.
class DamagedValuesTest : public GameFixture {
protected:
    // A failed ASSERT here leaves only this helper; the calling test records the failure and runs
    // on.
    void exec(const std::string& sql) {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(game()->getPlayerDatabase(), sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "") << " in " << sql;
    }
    // Keeps three outcomes apart: the first column's text, "<null>" for a NULL value, and "<no
    // row>" when the query matches nothing or cannot be prepared.
    std::string text(const char* sql) {
        sqlite3_stmt* st = nullptr;
        std::string out = "<no row>";
        if (sqlite3_prepare_v2(game()->getPlayerDatabase(), sql, -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out = t ? reinterpret_cast<const char*>(t) : "<null>";
        }
        // SQLite owns the column's text and frees it here, so it has to be copied into out first.
        // Finalizing a null statement does nothing, which covers a failed prepare.
        sqlite3_finalize(st);
        return out;
    }
    // Joins both columns into one text, so 700 with exponent 0 gives "700e0". In SQL a NULL in
    // either column makes the whole result NULL, which comes back as "<null>".
    std::string storedRow(int id) {
        const std::string sql =
            "SELECT amount || 'e' || amount_exp FROM resources WHERE resourceid=" + std::to_string(id);
        return text(sql.c_str());
    }
    // Relaunches and gives what the start said on stderr.
    std::string relaunchSaying() {
        // Capturing begins before the relaunch so that messages from the launch itself are caught;
        // the 30 frames after it add what is said a little later. GoogleTest allows one stderr
        // capture at a time, so no caller may hold one open here.
        testing::internal::CaptureStderr();
        relaunch();
        advance(0.5);
        return testing::internal::GetCapturedStderr();
    }
    // Null when no alert is up, so callers check before using it. The pointer is const, which is
    // why a test that presses a button has to cast.
    const AlertView* lastAlert() {
        const auto& alerts = AlertView::visibleAlerts();
        return alerts.empty() ? nullptr : alerts.back();
    }
};

// ---------------------------------------------------------------- the wallet

TEST_F(DamagedValuesTest, ADamagedWalletAmountReadsAsTheNearestSoundValueAndIsSaidOnce) {
    // Mana has its own column because an amount that cannot be read falls back to 150 there and to
    // 0 in the other rows.
    struct Damage {
        const char* what;
        const char* set;    // the SQL assignments to the row
        const char* count;  // what bucks and points read as
        const char* mana;
    };
    // An amount that is a number is kept or moved to the nearest allowed one: -100 becomes 0 even
    // for mana, and 1e308 stays. A bad exponent counts as 0 and leaves the 5 intact. Only an
    // unreadable amount takes the row's default.
    const Damage damages[] = {
        {"below zero", "amount='-100', amount_exp='0'", "0", "0"},
        {"a word", "amount='abc', amount_exp='0'", "0", "150"},
        {"NULL", "amount=NULL, amount_exp='0'", "0", "150"},
        {"a REAL past any int", "amount=1e308, amount_exp='0'", "1e308", "150"},
        {"empty", "amount='', amount_exp='0'", "0", "150"},
        {"a bad exponent", "amount='5', amount_exp='x'", "5", "5"},
    };
    const int ids[] = {resource::kBucks, resource::kPrestige, resource::kLifetimePrestige, resource::kMana};
    for (const Damage& d : damages)
        for (int id : ids) {
            SCOPED_TRACE(std::string(d.what) + " in resources " + std::to_string(id));
            // The wallet in memory does not see this change. It survives to the next start because
            // a relaunch saves nothing on the way out.
            exec(std::string("UPDATE resources SET ") + d.set + " WHERE resourceid=" + std::to_string(id));
            const std::string printed = relaunchSaying();
            const std::string expected = id == resource::kMana ? d.mana : d.count;
            EXPECT_EQ(CC::getTextForValue(wallet()->storedAmount(id)), expected);
            // The closing bracket is part of the search, so id 2 cannot match a longer id that
            // begins with 2.
            EXPECT_EQ(countOf(printed, "(resources " + std::to_string(id) + ")"), 1u) << printed;
            // Mended on disk: the next start reads it quietly.
            EXPECT_EQ(CC::getTextForValue(CC::getValueForText(storedRow(id))), expected);
            // The shorter search text matches a complaint about any wallet row, so this second
            // start must be quiet for all of them.
            EXPECT_EQ(countOf(relaunchSaying(), "(resources "), 0u);
            // Puts every row back to a sound amount, so that one case's damage or mended value
            // does not carry into the next.
            exec(
                "UPDATE resources SET amount=(CASE resourceid WHEN 106 THEN '150' WHEN 102 THEN '1' ELSE '0' END), "
                "amount_exp='0'");
        }
}

TEST_F(DamagedValuesTest, AMissingWalletRowIsRebuiltAtStartAndSaid) {
    // Gives the coins row an amount that a rebuild of the whole table would lose.
    wallet()->addResource(resource::kCoins, CC::getNewVector("700"));
    exec("DELETE FROM resources WHERE resourceid IN (2, 101)");
    const std::string printed = relaunchSaying();
    EXPECT_NE(printed.find("Bucks row (resources 2) is missing from the player database; rebuilt it at 0"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("(resources 101) is missing"), std::string::npos) << printed;
    // Seven rows means both missing ones came back and none was doubled.
    EXPECT_EQ(queryInt("SELECT count(*) FROM resources"), 7);
    EXPECT_EQ(storedRow(resource::kCoins), "700e0") << "the rows that were there are kept";
    // The rebuilt rows take what is added to them.
    EXPECT_TRUE(wallet()->addResource(resource::kBucks, CC::getNewVector("10")));
    // A true result alone would not show that the rebuilt row takes writes, so the stored text is
    // compared as well.
    EXPECT_TRUE(wallet()->addResource(resource::kPrestige, CC::getNewVector("220")));
    EXPECT_EQ(storedRow(resource::kBucks), "10e0");
    EXPECT_EQ(storedRow(resource::kPrestige), "220e0");
}

// A row taken away under the running game: the change that needs it writes
// nothing, so it is not done and nothing of it lands.
TEST_F(DamagedValuesTest, AChangeThatCouldNotWriteItsRowIsNotDone) {
    startBattle();
    wallet()->addResource(resource::kBucks, CC::getNewVector("10"));
    // Only the coins row goes. The bucks row stays, so the first half of the exchange below can
    // succeed and must then be undone.
    exec("DELETE FROM resources WHERE resourceid=1");
    {
        // The inner scope ends the transaction before the checks, which therefore see what is left
        // after the refused commit.
        SaveTransaction change;
        change.setInteger(SettingsKeys::CurrentOpponentIndex, 4);
        // Taking the bucks works within the change; adding the coins fails for want of a row. That
        // one failure makes commit() refuse everything, including the opponent index of 4.
        EXPECT_TRUE(wallet()->subResource(resource::kBucks, CC::getNewVector("10")));
        EXPECT_FALSE(wallet()->addResource(resource::kCoins, CC::getNewVector("300")));
        EXPECT_FALSE(change.commit());
    }
    EXPECT_EQ(storedRow(resource::kBucks), "10e0");
    EXPECT_EQ(CC::getTextForValue(wallet()->storedAmount(resource::kBucks)), "10") << "memory follows the disk";
    // The default of -1 tells a missing key from a stored 0: reading 0 shows the old index still
    // there.
    EXPECT_EQ(settings()->getIntegerForKey(SettingsKeys::CurrentOpponentIndex, -1), 0);

    // The store's exchange, as the player makes it.
    wallet()->loadData();
    // Deleted again after the load, so the purchase meets a missing coins row whatever the load
    // put back.
    exec("DELETE FROM resources WHERE resourceid=1");
    ClickerMarket::sharedManager()->setButton(ClickerMarket::kInAppPurchase);
    advance(0.5);
    InAppPurchase* store = InAppPurchase::openPanel();
    ASSERT_NE(store, nullptr);
    engine::Node* offer = render::findVisible(runningScene(), "btnBuyCoin1");
    ASSERT_NE(offer, nullptr);
    store->buyCoinCallBack(offer);
    ASSERT_NE(lastAlert(), nullptr);
    // Button 1 of the confirmation goes ahead with the exchange; the frames that follow let its
    // outcome appear.
    const_cast<AlertView*>(lastAlert())->pressButton(1);
    advance(0.1);
    // No alert, or one with another title, is accepted; only a report of success is wrong. The
    // null check comes first because the title is read through the pointer.
    EXPECT_TRUE(lastAlert() == nullptr || lastAlert()->getTitle() != "Buy Complete");
    EXPECT_EQ(storedRow(resource::kBucks), "10e0");

    // A prestige reset with nowhere to store its points wipes nothing.
    settings()->setIntegerForKey(SettingsKeys::CurrentZoneId, 51);
    relaunch();
    startBattle();
    // The row has to go after the relaunch, since a start rebuilds missing wallet rows and the
    // reset would then have a place for its points.
    exec("DELETE FROM resources WHERE resourceid=101");
    EXPECT_FALSE(HeroSoulPanel::performReset(GameApp::sharedApplication()->screenContext(),
                                             HeroSoulPanel::currentPrestigePoints()));
    // Zone and bucks are both checked because a reset that wiped first and stored afterwards would
    // already have lost them.
    EXPECT_EQ(settings()->getIntegerForKey(SettingsKeys::CurrentZoneId, -1), 51);
    EXPECT_EQ(storedRow(resource::kBucks), "10e0");
}

TEST_F(DamagedValuesTest, AGiftWithoutItsBucksRowSaysSo) {
    startBattle();
    exec("DELETE FROM resources WHERE resourceid=2");
    testing::internal::CaptureStderr();
    // The message is fired on the host's thread, and the six frames after it give the game time to
    // act on it.
    host->fireOnHostThread([](HostCallbacks& cb) { cb.onHostMessage("m1", "type=rewardgems&rewardamount=50", false); });
    advance(0.1);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("message m1 not granted: the wallet has no bucks row"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("not an error"), std::string::npos) << printed;
    // The host must not be told the message was handled, since the 50 bucks were never granted.
    EXPECT_EQ(host->count("messageHandled"), 0);
}

// ---------------------------------------------------------------- the profile

TEST_F(DamagedValuesTest, AUsersRowThatCannotBeRebuiltIsNotSaidToBe) {
    exec("UPDATE resources SET amount='12345' WHERE resourceid=1");
    exec("DELETE FROM users");
    // From here on SQLite refuses writes on this connection, so the DELETE has to run before it.
    exec("PRAGMA query_only=1");  // as a folder that cannot be written
    testing::internal::CaptureStderr();
    for (int load = 0; load < 4; ++load) {  // start-up loads more than once
        // Dropping the shared object makes the next call load the profile afresh. Four loads must
        // still give a single message.
        DBUserInfo::resetSharedManager();
        DBUserInfo::sharedManager();
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    // Writing is allowed again before the checks, so a failed one cannot leave the connection
    // read-only.
    exec("PRAGMA query_only=0");
    EXPECT_EQ(printed.find("rebuilt it"), std::string::npos) << printed;
    EXPECT_EQ(countOf(printed, "could not be rebuilt"), 1u) << printed;
    EXPECT_EQ(queryInt("SELECT count(*) FROM users"), 0);
}

// ---------------------------------------------------------------- settings

TEST_F(DamagedValuesTest, AnUnreadablePendingSettingIsSkippedNotAppliedAsZero) {
    // A value other than the default, so that skipping the bad row (40 stays) can be told from
    // applying it as zero.
    settings()->setIntegerForKey(SettingsKeys::CurrentZoneId, 40);
    // One sound row stands between two unreadable ones, which shows that a bad row does not stop
    // those after it.
    exec(
        "INSERT INTO pending_settings (key, type, value) VALUES ('currentZoneId', 'integer', 'abc'), "
        "('currentOpponentIndex', 'integer', '3'), ('SoundVaule', 'boolean', 'yes')");
    const std::string printed = relaunchSaying();
    EXPECT_EQ(DBZone::getZoneId(), 40);
    EXPECT_EQ(settings()->getIntegerForKey(SettingsKeys::CurrentOpponentIndex, -1), 3) << "the sound row applies";
    // Fails only when false was stored: a missing key and a stored true both pass, as "yes" must
    // not turn into false.
    EXPECT_FALSE(settings()->hasKey("SoundVaule") && !settings()->getBoolForKey("SoundVaule"));
    EXPECT_NE(printed.find("\"abc\" for the setting currentZoneId"), std::string::npos) << printed;
    EXPECT_NE(printed.find("\"yes\" for the setting SoundVaule"), std::string::npos) << printed;
    // The unreadable rows are cleared along with the applied one, so they do not come up again at
    // the next start.
    EXPECT_EQ(queryInt("SELECT count(*) FROM pending_settings"), 0);
}

// Each case stores a wrong value under a real key and reads it back through the game's own
// function, not from the settings directly.
TEST_F(DamagedValuesTest, ADamagedSettingsCountIsSaidOnceAndReadAsTheNearestSoundValue) {
    struct Case {
        const char* key;
        std::function<void(engine::UserDefault*, const char*)> store;
        std::function<int()> read;
        int expected;
    };
    auto zone = [] { return DBZone::getZoneId(); };
    auto bags = [] { return HeroSoulPanel::dealStock(HeroSoulPanel::kGoldBag); };
    // Values below the range or without a number give zone 1. 1 << 40 does not fit a 32-bit int,
    // so it needs the 64-bit setter, and reads as the highest zone. For the bags, both 99 and a
    // boolean read as 5.
    const Case cases[] = {
        {SettingsKeys::CurrentZoneId, [](engine::UserDefault* s, const char* k) { s->setStringForKey(k, "abc"); }, zone,
         1},
        {SettingsKeys::CurrentZoneId, [](engine::UserDefault* s, const char* k) { s->setIntegerForKey(k, -5); }, zone,
         1},
        {SettingsKeys::CurrentZoneId,
         [](engine::UserDefault* s, const char* k) { s->setInteger64ForKey(k, int64_t(1) << 40); }, zone,
         stored::kMaxZoneId},
        {SettingsKeys::TagGoldBag, [](engine::UserDefault* s, const char* k) { s->setIntegerForKey(k, 99); }, bags, 5},
        {SettingsKeys::TagGoldBag, [](engine::UserDefault* s, const char* k) { s->setBoolForKey(k, false); }, bags, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        c.store(settings(), c.key);
        const std::string printed = relaunchSaying();
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.read(), c.expected);
        const std::string later = testing::internal::GetCapturedStderr();
        // The message may come during the start or at the first read after it, so both captures
        // are joined and must hold it exactly once.
        EXPECT_EQ(countOf(printed + later, std::string("the setting ") + c.key + " holds"), 1u) << printed << later;
    }
}

// What an unreadable step means depends on the zone: past zone 1 the tutorial counts as finished,
// while in zone 1 it begins again with the first tap. A missing step is not damage and is not
// reported.
TEST_F(DamagedValuesTest, AnUnreadableTutorialStepFinishesTheTutorialPastZoneOne) {
    struct Case {
        const char* what;
        std::function<void(engine::UserDefault*)> store;  // null: no step stored
        int zone;
        int goal;  // the goal the game asks for after the start; -1: none
        bool said;
    };
    const char* key = SettingsKeys::GoalTutorialIndex;
    // The text "1" is a whole number, so it is read as step 1 without a message, unlike "abc".
    const Case cases[] = {
        {"-1 at zone 40", [&](engine::UserDefault* s) { s->setIntegerForKey(key, -1); }, 40, -1, true},
        {"INT64_MIN at zone 40", [&](engine::UserDefault* s) { s->setInteger64ForKey(key, INT64_MIN); }, 40, -1, true},
        {"a word at zone 40", [&](engine::UserDefault* s) { s->setStringForKey(key, "abc"); }, 40, -1, true},
        {"a boolean at zone 40", [&](engine::UserDefault* s) { s->setBoolForKey(key, true); }, 40, -1, true},
        {"a word in zone 1", [&](engine::UserDefault* s) { s->setStringForKey(key, "abc"); }, 1, goal::kTapOnScreen,
         true},
        {"a whole number as text", [&](engine::UserDefault* s) { s->setStringForKey(key, "1"); }, 1,
         goal::kHeroTapDamage, false},
        // Missing: a save from before the tutorial keeps the rule it had.
        {"missing at zone 40", nullptr, 40, goal::kHeroTapDamage, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture stores step 2 before the first launch and each case leaves its own, so
        // without this the "missing" case would find a value. A relaunch does not store the 2
        // again.
        settings()->deleteValueForKey(key);
        // Calling an empty std::function throws, hence the check for the case that stores nothing.
        if (c.store) c.store(settings());
        settings()->setIntegerForKey(SettingsKeys::CurrentZoneId, c.zone);
        settings()->setIntegerForKey(SettingsKeys::CurrentOpponentIndex, 0);
        const std::string printed = relaunchSaying();
        // The goal object may not exist yet after the start, so frames run until it does, for at
        // most two seconds.
        ASSERT_TRUE(runUntil([] { return Goal::sharedManager() != nullptr; }, 2.0));
        EXPECT_EQ(Goal::sharedManager()->getCurrentGoal(), c.goal);
        EXPECT_EQ(printed.find("tutorial step") != std::string::npos, c.said) << printed;
    }
}
