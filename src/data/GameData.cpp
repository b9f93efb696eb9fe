#include "data/GameData.h"

#include <cstdio>

#include "data/AssetPaths.h"
#include "data/DBResourceInfo.h"
#include "data/DBUserInfo.h"
#include "data/Database.h"
#include "data/Statement.h"
#include "engine/Clock.h"
#include "engine/UserDefault.h"

namespace {
GameData* s_current = nullptr;

void closeConnection(sqlite3*& db) { database::close(db); }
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
