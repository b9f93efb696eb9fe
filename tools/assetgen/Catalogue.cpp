/*
 * Reads catalogue tables from SQLite as text and derives from them the list of asset paths.
 * Catalogue::open must run before the first rows call, because it stores the path that rows opens
 * again for each table it has not cached. ids and bossIds are thin views over rows. requiredAssets
 * lists the fixed names first, then those built from table rows, and finally drops repeated paths.
 * A table that cannot be read simply contributes no entries.
 */
#include "Catalogue.h"

#include <sqlite3.h>

#include <algorithm>
#include <set>

#include "data/AssetPaths.h"

namespace assetgen {

// Only tests that the file can be opened: the connection is closed at once and the path is kept
// for rows, even after a failure.
bool Catalogue::open(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // SQLite can return a handle even when opening fails, and the message belongs to that handle,
    // so it must be copied before the close. Closing a null handle does nothing.
    if (rc != SQLITE_OK) error = "cannot open database " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    path_ = path;
    return rc == SQLITE_OK;
}

// The returned reference stays valid while other tables are loaded, since inserting into a
// std::map does not move existing entries.
const std::vector<Row>& Catalogue::rows(const std::string& table) {
    auto it = cache_.find(table);
    if (it != cache_.end()) return it->second;
    // The entry is created before any check, so a failed read is cached as an empty table and is
    // not tried again. Calling this before open would therefore pin an empty result.
    std::vector<Row>& out = cache_[table];
    // The name is pasted into the SQL text, because a table name cannot be a bound parameter;
    // limiting its characters keeps it from ending the quoted identifier.
    bool plain = !table.empty() && std::all_of(table.begin(), table.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
    if (!plain) return out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* st = nullptr;
    // Without an explicit order SQLite promises none, and the order of the resulting asset list
    // follows it.
    std::string sql = "SELECT * FROM \"" + table + "\" ORDER BY rowid";
    // A missing table fails here, leaving the statement null, which finalize accepts.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            Row r;
            int n = sqlite3_column_count(st);
            for (int i = 0; i < n; ++i) {
                const unsigned char* t = sqlite3_column_text(st, i);
                // NULL becomes an empty string so that later columns keep their index. The text is
                // copied because SQLite's pointer does not outlive the next step.
                r.cols.push_back(t ? reinterpret_cast<const char*>(t) : "");
            }
            out.push_back(std::move(r));
        }
    }
    // The statement must go before the connection: sqlite3_close refuses to close while one is
    // still open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

std::vector<int> Catalogue::ids(const std::string& table) {
    std::vector<int> out;
    // Rows with an empty first column are skipped. Text that does not start with a number becomes
    // id 0, as atoi does.
    for (const Row& r : rows(table))
        if (!r.cols.empty() && !r.cols[0].empty()) out.push_back(std::atoi(r.cols[0].c_str()));
    return out;
}

std::vector<int> Catalogue::bossIds() {
    // The set removes repeats and sorts, so a boss shared by several sets is returned once, in
    // ascending order.
    std::set<int> out;
    // The id sits in the eleventh column; the size check guards tables with fewer.
    for (const Row& r : rows("opponent_set"))
        if (r.cols.size() > 10) out.insert(std::atoi(r.cols[10].c_str()));
    return {out.begin(), out.end()};
}

namespace {
const std::vector<std::string> kHeroAnims = {"standing", "idle1",   "idle2",   "idle3",    "idle4",   "runing",
                                             "attack1",  "attack2", "attack3", "attack4",  "attack5", "attack6",
                                             "attack7",  "attack8", "attack9", "attack10", "skill"};
const std::vector<std::string> kOpponentAnims = {"idle", "hit", "hit2", "death"};
}  // namespace

// Order matters here: when a path is asked for twice, the first request's reason and animation
// list are the ones kept.
std::vector<Required> requiredAssets(Catalogue& cat) {
    using namespace AssetPaths;
    std::vector<Required> out;
    // Plain files carry an empty animation list; skeletons go through the next helper, which fills
    // it.
    auto add = [&](const std::string& path, const std::string& why) { out.push_back({path, why, {}}); };
    auto skel = [&](const std::string& path, const std::string& why, std::vector<std::string> anims) {
        out.push_back({path, why, std::move(anims)});
    };
    // Nothing is inserted between prefix and name, so a folder prefix must bring its own
    // separator.
    auto pngs = [&](const std::string& prefix, std::initializer_list<const char*> names, const std::string& why) {
        for (const char* n : names) add(prefix + n + ".png", why);
    };

    add(Fonts + "arial.ttf", "label font");
    for (const char* s : {"background-music", "coin", "buy", "click", "levelup", "craft", "skill-1", "skill-2",
                          "skill-3", "dps-1", "dps-2"})
        add(Sound + s + ".mp3", "sound");
    for (int i = 1; i <= 10; ++i) add(Sound + "hit-" + std::to_string(i) + ".mp3", "tap sound");
    add(IntroScene + "bg-intro-scene-1.jpg", "intro picture");

    pngs(TopBar,
         {"btn-boss-fight", "btn-boss-leave-us", "bg-current-stage", "bg-level-progress", "bg-level-progress-active",
          "bg-level-progress-complete", "bg-next-stage"},
         "battle top bar");
    pngs(ClickerStore,
         {"hp-progress-bar-background", "hp-progress-bar", "bg-tableview-cell", "bg-resource-cell", "bg-store",
          "alart-icon"},
         "shared panel art");
    pngs(HeroSoulPanel,
         {"auto-tapper", "magnet-activated", "bg-header-hero-soul", "bg-current-quest", "btn-see-all",
          "bg-progress-bar", "progress-bar", "bg-herosoul-reset-cell", "btn-hero-souls-reset",
          "bg-header-merchant-deal", "btn-auto-tapper", "btn-gold-bag", "btn-magnet"},
         "prestige panel");
    pngs(ClickerAds, {"bg-ads-coins-double"}, "double-coins badge");
    pngs(ClickerButton, {"btn-music-on", "btn-music-off", "btn-level-amount", "btn-level-up", "btn-level-up-selected"},
         "list and sound buttons");
    pngs(ResourceBar, {"coin-dropped", "r-106-progress-bar-bg", "r-106-progress-bar"}, "coins and mana bar");
    pngs(HeroList, {"bg-header-hero", "bg-hero-icon-box"}, "hero list");
    pngs(HeroUpgradeList,
         {"bg-hero-upgrade-list", "bg-hero-info", "bg-all-hero-upgrade", "bg-hero-upgrade-tableview-cell"},
         "hero upgrade list");
    pngs(SkillList,
         {"bg-header-skill", "btn-skill-active", "btn-skill-inactive", "bg-skill-level-update",
          "bg-skill-upgrade-progress", "skill-upgrade-progress", "bg-skill-update", "bg-skill-upgrade-progress-panel",
          "skill-upgrade-progress-panel", "btn-upgrade"},
         "skill list");
    pngs(ArtifactList,
         {"bg-artifact-list", "bg-header-artifact", "btn-artifact-buy", "btn-artifact-slot", "btn-artifact-empty-slot",
          "btn-artifact-buy-slot", "bg-buy-artifact", "bg-artifect-upgrade", "btn-arrow-prev", "btn-arrow-next",
          "btn-artifect-upgrade", "btn-artifect-max"},
         "artifact list");
    pngs(AchievementList,
         {"bg-quest-cell", "btn-reward-collect", "bg-achievementList", "bg-header-achievement", "star-empty", "star",
          "bg-progress-bar", "progress-bar"},
         "achievement list");
    pngs(OfflineEarning, {"bg-offline-earning", "btn-collect-double", "btn-collect"}, "offline earnings");
    pngs(Store, {"btn-cross", "bg-store-small"}, "panel base and alert");
    pngs(Button, {"btn_alert_view"}, "alert button");
    // Each tab needs two pictures: btn-quest gives btn-quest.png and btn-quest-selected.png.
    for (const char* tab : {"btn-quest", "btn-skill", "btn-hero", "btn-souls", "btn-ruby-skill"}) {
        add(ScoreBarButton + tab + ".png", "market tab");
        add(ScoreBarButton + tab + "-selected.png", "market tab");
    }
    add(ScoreBarButton + "btn-clicker-cross.png", "market close button");
    pngs(Ads,
         {"btn-ads-coins-double", "btn-adcoin", "bg-ad-panel", "ad-panel-gold-icon", "ad-panel-gem-icon",
          "btn-cancel-ad", "btn-watch-ad"},
         "ad offers");
    pngs(InAppPurchase,
         {"bg-iap", "bg-header-iap", "bg-inapp-header", "buy-coin-1", "buy-coin-2", "buy-coin-3", "iap-1"},
         "store panel");

    // These skeletons have fixed names; those of opponents and skills are built from ids further
    // down.
    skel(Goal + "tap", "tutorial pointer", {"tutorial", "auto-tapper"});
    skel(ArtifactList + "alchamey", "artifact purchase", {"animation"});
    skel(Ads + "adcoin", "coin offer", {"anim"});
    skel(Hero + "p1001a", "the player's hero", kHeroAnims);

    // Each resource picture is required under two prefixes with the same file name, for example
    // r-106.png.
    for (int id : cat.ids("resources")) {
        add(ResourceBar + "r-" + std::to_string(id) + ".png", "resource " + std::to_string(id));
        add(ResourcesBar + "r-" + std::to_string(id) + ".png", "resource " + std::to_string(id));
    }
    for (int id : cat.ids("hero")) add(Hero + "hero-" + std::to_string(id) + ".png", "hero " + std::to_string(id));
    // Opponent 7 needs the skeleton p7a, with all four names from kOpponentAnims.
    for (int id : cat.ids("opponent"))
        skel(Opponent + "p" + std::to_string(id) + "a", "opponent " + std::to_string(id), kOpponentAnims);
    // The column holds a complete file name, so no extension is added. The size check also makes
    // it valid to read column 0.
    for (const Row& r : cat.rows("upgrade"))
        if (r.cols.size() > 3) add(Upgrades + r.cols[3], "upgrade " + r.cols[0] + " icon");
    for (int id : cat.ids("skill_info")) {
        std::string s = std::to_string(id);
        add(SkillIcon + "skill-icon-" + s + ".png", "skill " + s);
        add(SkillHud + "skill-hud-" + s + ".png", "skill " + s);
        add(SkillHud + "skill-hud-selected-" + s + ".png", "skill " + s);
        // Only ids 4001 to 4008 except 4006 need a skeleton; other skills need just the three
        // pictures above.
        if (id >= 4001 && id <= 4008 && id != 4006) skel(SkillAnimation + "p" + s + "a", "skill " + s, {"skill"});
    }
    // Artifact 3 needs five pictures, artifact-3-1.png to artifact-3-5.png.
    for (int id : cat.ids("artifact"))
        for (int stage = 1; stage <= 5; ++stage)
            add(Artifact + "artifact-" + std::to_string(id) + "-" + std::to_string(stage) + ".png",
                "artifact " + std::to_string(id));
    for (int id : cat.ids("achievement_info"))
        add(Achievement + "achievement-" + std::to_string(id) + ".png", "achievement " + std::to_string(id));
    for (const Row& r : cat.rows("zone")) {
        if (r.cols.size() > 2) add(Background + r.cols[2], "zone " + r.cols[0] + " background");
        if (r.cols.size() > 3) add(Stage + r.cols[3], "zone " + r.cols[0] + " stage");
    }
    // One entry per path (several zones may share a picture).
    std::set<std::string> seen;
    std::vector<Required> unique;
    // insert reports true just the first time a path is seen, and copies the path before the entry
    // is moved away. The original order is preserved.
    for (auto& r : out)
        if (seen.insert(r.path).second) unique.push_back(std::move(r));
    return unique;
}

}  // namespace assetgen
