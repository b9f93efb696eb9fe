#pragma once
// The headless game launched on a temporary data directory (the shipped
// database copied there by the real start-up), with helpers to change the
// catalogue copy and reload the economy from it, so that a test can bring its
// own small table of rows.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <set>
#include <string>

#include "../../integration/GameFixture.h"
#include "data/AchievementData.h"
#include "data/ArtifactData.h"
#include "data/DBZone.h"
#include "data/HeroData.h"
#include "data/Record.h"
#include "data/Resources.h"
#include "data/SkillData.h"
#include "data/TextParse.h"
#include "numbers/ClickerCalculation.h"

class EconomyFixture : public GameFixture {
protected:
    using CC = ClickerCalculation;

    void TearDown() override {
        // The next test's catalogue is read afresh, as a new process would.
        record::forgetCaches();
        GameFixture::TearDown();
    }

    static void exec(sqlite3* db, const std::string& sql) {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
    }
    void catalogue(const std::string& sql) { exec(game()->getCatalogueDatabase(), sql); }
    void player(const std::string& sql) { exec(game()->getPlayerDatabase(), sql); }
    std::string playerText(const std::string& sql) const {
        sqlite3_stmt* st = nullptr;
        std::string value = "<no row>";
        if (sqlite3_prepare_v2(game()->getPlayerDatabase(), sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            value = t ? reinterpret_cast<const char*>(t) : "";
        }
        sqlite3_finalize(st);
        return value;
    }

    // The data load of start-up on the edited databases: caches read again.
    void reloadEconomy() {
        record::forgetCaches();
        HeroData::reloadHeroData();
        HeroData::insertAllHero();
        SkillData::reloadSkillData();
        SkillData::insertAllSkill();
        ArtifactData::reloadArtifactData();
        AchievementData::reloadAchievementData();
        AchievementData::setAchievementStatus();
        AchievementData::insertAllAchievementData();
        Resources::sharedManager()->loadData();
    }

    static std::string full(const BigNumber& v) { return CC::getStringValueForData(v); }
    static BigNumber num(const std::string& text) { return CC::getValueForText(text); }
    Resources* wallet() const { return Resources::sharedManager(); }
};
