#pragma once
// What the game-data classes share: the two database connections, the loaded
// lists of heroes, skills, artifacts and achievements, and the few cross-screen
// values (selected hero, last used skill, unlocked hero count, skill doubling,
// pending prestige reward). GameApp owns the one instance and hands it down
// with setCurrent() at launch; the record and data classes reach it through
// current(), and GameApp's members of the same names are views of it.
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "numbers/BigNumber.h"

class HeroData;
class SkillData;
class ArtifactData;
class AchievementData;

class GameData {
public:
    GameData() = default;
    ~GameData();  // closes both connections
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // The instance of the running game, or null (tools and tests without one).
    static GameData* current();
    static void setCurrent(GameData* data);

    void openCatalogue(const std::string& path);  // closes the previous connection first
    void openPlayer(const std::string& path);
    void closeCatalogue();
    void closePlayer();

    // Empties the shared lists and values as a fresh launch has them.
    void resetShared(int storedUnlockedHeroCount);

    // After a change that could not be saved: the wallet and the four lists
    // read the player database again in place. An object whose row is still
    // there keeps its address and takes the row's values; one whose row is
    // gone leaves its list but stays alive until this instance goes (a screen
    // may still point at it); a row without an object gets a new one. A list
    // whose rows cannot be read keeps what it holds. Nothing when no game runs.
    static void restoreFromDisk();

    // First run: the default settings and resource rows, then the users row.
    void addNewUser();
    void addDefaultObject();

    sqlite3* catalogueDatabase = nullptr;
    sqlite3* playerDatabase = nullptr;
    int selectedHeroIndex = 0;
    int lastUsedSkillIndex = -1;
    int unlockedHeroCount = 0;
    bool skillDoubling = false;
    BigNumber pendingPrestigeReward;
    std::vector<HeroData*> heroList;
    std::vector<SkillData*> skillList;
    std::vector<ArtifactData*> artifactList;
    std::vector<AchievementData*> achievementList;

private:
    bool userRowReported_ = false;  // the start-up loads run more than once: one line a run
    void restoreLists();
    std::vector<std::unique_ptr<HeroData>> retiredHeroes_;
    std::vector<std::unique_ptr<SkillData>> retiredSkills_;
    std::vector<std::unique_ptr<ArtifactData>> retiredArtifacts_;
    std::vector<std::unique_ptr<AchievementData>> retiredAchievements_;
};
