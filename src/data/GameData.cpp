#include "data/GameData.h"

#include <cstdio>
#include <type_traits>

#include "data/AchievementData.h"
#include "data/ArtifactData.h"
#include "data/AssetPaths.h"
#include "data/DBResourceInfo.h"
#include "data/DBUserInfo.h"
#include "data/Database.h"
#include "data/HeroData.h"
#include "data/Record.h"
#include "data/Resources.h"
#include "data/SkillData.h"
#include "data/Statement.h"
#include "engine/Clock.h"
#include "engine/UserDefault.h"

namespace {
GameData* s_current = nullptr;

void closeConnection(sqlite3*& db) { database::close(db); }

// Column 0 of every row, or false when the query did not run to its end.
bool readIds(const char* sql, std::vector<int>& ids) {
    Statement st(record::player(), sql);
    while (st.step()) ids.push_back(st.columnInt(0));
    return st.lastResult() == SQLITE_DONE;
}

// One list brought back to its table. rowOf gives an object's player row,
// idOf that row's id; a row read again replaces the values in place.
template <class Data, class RowOf, class IdOf, class Make>
void restoreList(std::vector<Data*>& list, std::vector<std::unique_ptr<Data>>& retired, const char* idSql, RowOf rowOf,
                 IdOf idOf, Make make) {
    std::vector<int> ids;
    if (!readIds(idSql, ids)) return;
    std::vector<Data*> kept;
    kept.reserve(ids.size());
    std::vector<Data*> old = list;
    for (int id : ids) {
        Data* found = nullptr;
        for (Data*& data : old)
            if (data != nullptr && idOf(*rowOf(*data)) == id) {
                found = data;
                data = nullptr;
                break;
            }
        if (found == nullptr) {
            kept.push_back(make(id));
            continue;
        }
        auto& row = *rowOf(*found);
        auto fresh = std::remove_reference_t<decltype(row)>::create(id);
        // A row listed a moment ago but not read now: the object keeps its values.
        if (idOf(*fresh) == id) row = *fresh;
        kept.push_back(found);
    }
    for (Data* gone : old)
        if (gone != nullptr) retired.emplace_back(gone);
    list = std::move(kept);
}

}  // namespace

GameData::~GameData() {
    closeCatalogue();
    closePlayer();
    if (s_current == this) s_current = nullptr;
}

GameData* GameData::current() { return s_current; }
void GameData::setCurrent(GameData* data) { s_current = data; }

void GameData::openCatalogue(const std::string& path) {
    closeCatalogue();
    catalogueDatabase = database::openCatalogue(path);
}

void GameData::openPlayer(const std::string& path) {
    closePlayer();
    playerDatabase = database::openPlayer(path);
}

void GameData::closeCatalogue() { closeConnection(catalogueDatabase); }
void GameData::closePlayer() { closeConnection(playerDatabase); }

void GameData::resetShared(int storedUnlockedHeroCount) {
    pendingPrestigeReward = BigNumber();
    heroList = {};
    skillList = {};
    artifactList = {};
    achievementList = {};
    lastUsedSkillIndex = -1;
    unlockedHeroCount = storedUnlockedHeroCount;
}

void GameData::restoreFromDisk() {
    GameData* data = current();
    if (data == nullptr || data->playerDatabase == nullptr) return;
    data->restoreLists();
    // Last: the damage values follow the skills and artifacts read above.
    Resources::sharedManager()->restoreFromDisk();
}

void GameData::restoreLists() {
    restoreList(
        heroList, retiredHeroes_, "SELECT my_hero_id FROM my_hero", [](HeroData& h) { return h.myHero.get(); },
        [](const DBMyHero& r) { return r.myHeroId; }, [](int id) { return HeroData::create(id); });
    restoreList(
        skillList, retiredSkills_, "SELECT my_skill_id FROM my_skill", [](SkillData& k) { return k.mySkill.get(); },
        [](const DBMySKill& r) { return r.mySkillId; }, [](int id) { return SkillData::create(id); });
    restoreList(
        artifactList, retiredArtifacts_, "SELECT my_artifact_id FROM my_artifact",
        [](ArtifactData& a) { return a.myArtifact.get(); }, [](const DBMyArtifact& r) { return r.myArtifactId; },
        [](int id) { return ArtifactData::create(id); });
    restoreList(
        achievementList, retiredAchievements_, "SELECT my_achieveid FROM my_achieve",
        [](AchievementData& a) { return a.myAchieve.get(); }, [](const DBMyAchieve& r) { return r.myAchieveId; },
        [](int id) { return AchievementData::create(id); });
    // The steps follow the status texts read again.
    for (AchievementData* a : achievementList)
        if (a != nullptr) a->updateAchieveStatus();
}

void GameData::addNewUser() {
    // Without its users row a save that holds progress is damaged, not new:
    // the row is rebuilt and nothing of the wallet is reset.
    const bool damaged = database::hasProgress(playerDatabase);
    // The users row marks a started installation, so it is written last: a
    // start cut short before it simply runs the first-run set-up again.
    if (!damaged) addDefaultObject();
    auto user = DBUserInfo::create();
    user->experience = 0;
    user->levelid = 1;
    user->visitat = engine::Clock::getInstance()->seconds();
    user->visitatNeighbour = user->visitat;
    user->landid = 1;
    user->maxPopulation = 5;
    user->uext2 = user->uext3 = user->uext4 = user->uext5 = user->uext6 = "0";
    user->insertIntoDatabase();
    if (!damaged || userRowReported_) return;
    userRowReported_ = true;
    if (user->uid != 0)
        std::fprintf(stderr,
                     "tapbattle: the player record (users row) is missing from the player database; rebuilt it "
                     "and kept the wallet, heroes and position\n");
    else
        std::fprintf(stderr,
                     "tapbattle: the player record (users row) is missing from the player database and could not "
                     "be rebuilt, because the database cannot be written; the wallet, heroes and position are kept "
                     "as they are\n");
}

void GameData::addDefaultObject() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setFloatForKey(SettingsKeys::EffectsVolume, 1.0f);
    settings->setFloatForKey(SettingsKeys::BgVolume, 1.0f);
    settings->setIntegerForKey(SettingsKeys::ArtifactSlotNumber, 4);
    settings->flush();
    for (int id : statement::queryIds(playerDatabase, "select resourceid from resources"))
        DBResourceInfo::create(id)->resetResource();
}
