// Every asset path the game can build from the shipped catalogue exists in
// the built assets folder, and every skeleton holds the animations its users
// start. Paths are built here from the shared prefixes, independently of the
// generator, so a generator that forgets a file fails this test.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "data/AssetPaths.h"
#include "engine/Png.h"

namespace {

namespace fs = std::filesystem;
using namespace AssetPaths;

// Checks the assets folder in two ways. Fixed names and names derived from database rows are
// joined into one list, and each file on it must exist, hold bytes and, if it is a PNG, MP3 or
// JPEG, look like that format. Skeletons take a second route: their JSON is parsed for animations,
// and their atlas is read line by line against the size of its page image and the attachment
// names. Database reads share one helper that returns an empty list on failure, so a separate test
// insists on rows. The tests keep no common state and can run in any order.
std::string assetsDir() {
    const char* env = std::getenv("TB_ASSETS");
    // A variable that is set but empty counts as unset; otherwise the paths would start at the
    // root, as in "/database.sqlite".
    return env && *env ? env : TB_BUILD_ASSETS;
}

std::string readAll(const fs::path& p) {
    // Binary mode keeps the bytes as stored, which the signature checks rely on. A file that
    // cannot be opened yields an empty string, not an error, so callers must test the content.
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Column `col` of every row of `sql`, as text.
std::vector<std::string> column(const char* sql, int col) {
    // Stays empty when the database does not open or the statement does not compile; neither case
    // is reported here.
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    std::string path = assetsDir() + "/database.sqlite";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                // SQLite owns this text only until the next step or finalize, so it is copied into
                // a string at once. A NULL cell gives a null pointer and is stored as empty text,
                // which keeps one entry per row.
                const unsigned char* t = sqlite3_column_text(st, col);
                out.push_back(t ? reinterpret_cast<const char*>(t) : "");
            }
        sqlite3_finalize(st);
    }
    // Closing sits outside the if because a failed open can still leave a handle to release;
    // closing a null handle does nothing.
    sqlite3_close(db);
    return out;
}

struct Skeleton {
    // Relative to the assets folder and without an extension: the skeleton test appends ".json"
    // and ".atlas" to it.
    std::string path;
    std::vector<std::string> animations;
};

// The fixed file names of every screen.
std::vector<std::string> fixedFiles() {
    // Files with mixed extensions are spelled out in full here, while the groups below give bare
    // names and get their extension appended.
    std::vector<std::string> f = {Fonts + "arial.ttf",
                                  IntroScene + "bg-intro-scene-1.jpg",
                                  ResourceBar + "coin-dropped.png",
                                  ResourceBar + "r-106-progress-bar-bg.png",
                                  ResourceBar + "r-106-progress-bar.png",
                                  ClickerAds + "bg-ads-coins-double.png",
                                  Button + "btn_alert_view.png",
                                  ScoreBarButton + "btn-clicker-cross.png"};
    for (const char* s : {"background-music",
                          "coin",
                          "buy",
                          "click",
                          "levelup",
                          "craft",
                          "skill-1",
                          "skill-2",
                          "skill-3",
                          "dps-1",
                          "dps-2",
                          "hit-1",
                          "hit-2",
                          "hit-3",
                          "hit-4",
                          "hit-5",
                          "hit-6",
                          "hit-7",
                          "hit-8",
                          "hit-9",
                          "hit-10"})
        f.push_back(Sound + s + ".mp3");
    // Captures the list by reference and appends ".png" itself, so a name passed with its
    // extension would end in ".png.png".
    auto add = [&](const std::string& prefix, std::initializer_list<const char*> names) {
        for (const char* n : names) f.push_back(prefix + n + ".png");
    };
    add(TopBar, {"btn-boss-fight", "btn-boss-leave-us", "bg-current-stage", "bg-level-progress",
                 "bg-level-progress-active", "bg-level-progress-complete", "bg-next-stage"});
    add(ClickerStore, {"hp-progress-bar-background", "hp-progress-bar", "bg-tableview-cell", "bg-resource-cell",
                       "bg-store", "alart-icon"});
    add(HeroSoulPanel, {"auto-tapper", "magnet-activated", "bg-header-hero-soul", "bg-current-quest", "btn-see-all",
                        "bg-progress-bar", "progress-bar", "bg-herosoul-reset-cell", "btn-hero-souls-reset",
                        "bg-header-merchant-deal", "btn-auto-tapper", "btn-gold-bag", "btn-magnet"});
    add(ClickerButton, {"btn-music-on", "btn-music-off", "btn-level-amount", "btn-level-up", "btn-level-up-selected"});
    add(HeroList, {"bg-header-hero", "bg-hero-icon-box"});
    add(HeroUpgradeList,
        {"bg-hero-upgrade-list", "bg-hero-info", "bg-all-hero-upgrade", "bg-hero-upgrade-tableview-cell"});
    add(SkillList, {"bg-header-skill", "btn-skill-active", "btn-skill-inactive", "bg-skill-level-update",
                    "bg-skill-upgrade-progress", "skill-upgrade-progress", "bg-skill-update",
                    "bg-skill-upgrade-progress-panel", "skill-upgrade-progress-panel", "btn-upgrade"});
    add(ArtifactList, {"bg-artifact-list", "bg-header-artifact", "btn-artifact-buy", "btn-artifact-slot",
                       "btn-artifact-empty-slot", "btn-artifact-buy-slot", "bg-buy-artifact", "bg-artifect-upgrade",
                       "btn-arrow-prev", "btn-arrow-next", "btn-artifect-upgrade", "btn-artifect-max"});
    add(AchievementList, {"bg-quest-cell", "btn-reward-collect", "bg-achievementList", "bg-header-achievement",
                          "star-empty", "star", "bg-progress-bar", "progress-bar"});
    add(OfflineEarning, {"bg-offline-earning", "btn-collect-double", "btn-collect"});
    add(Store, {"btn-cross", "bg-store-small"});
    add(ScoreBarButton,
        {"btn-quest", "btn-quest-selected", "btn-skill", "btn-skill-selected", "btn-hero", "btn-hero-selected",
         "btn-souls", "btn-souls-selected", "btn-ruby-skill", "btn-ruby-skill-selected"});
    add(Ads, {"btn-ads-coins-double", "btn-adcoin", "bg-ad-panel", "ad-panel-gold-icon", "ad-panel-gem-icon",
              "btn-cancel-ad", "btn-watch-ad"});
    add(InAppPurchase,
        {"bg-iap", "bg-header-iap", "bg-inapp-header", "buy-coin-1", "buy-coin-2", "buy-coin-3", "iap-1"});
    return f;
}

// The files named by catalogue rows and ids.
std::vector<std::string> catalogueFiles() {
    std::vector<std::string> f;
    for (const auto& id : column("SELECT resourceid FROM resources", 0)) {
        // Each resource needs its icon under two prefixes: id 106 asks for "r-106.png" in both.
        f.push_back(ResourceBar + "r-" + id + ".png");
        f.push_back(ResourcesBar + "r-" + id + ".png");
    }
    for (const auto& id : column("SELECT hero_id FROM hero", 0)) f.push_back(Hero + "hero-" + id + ".png");
    // The icon is taken by position, the fourth column of the row, so moving columns in the table
    // changes what is read. The cell already holds the extension, hence none is appended.
    for (const auto& icon : column("SELECT * FROM upgrade", 3)) f.push_back(Upgrades + icon);
    for (const auto& id : column("SELECT skill_id FROM skill_info", 0)) {
        f.push_back(SkillIcon + "skill-icon-" + id + ".png");
        f.push_back(SkillHud + "skill-hud-" + id + ".png");
        f.push_back(SkillHud + "skill-hud-selected-" + id + ".png");
    }
    // Every artifact has one picture per stage, 1 to 5: id 7 would need "artifact-7-1.png" up to
    // "artifact-7-5.png".
    for (const auto& id : column("SELECT artifact_id FROM artifact", 0))
        for (int stage = 1; stage <= 5; ++stage)
            f.push_back(Artifact + "artifact-" + id + "-" + std::to_string(stage) + ".png");
    for (const auto& id : column("SELECT achieve_id FROM achievement_info", 0))
        f.push_back(Achievement + "achievement-" + id + ".png");
    // Background and stage names come from the third and fourth columns of the same zone rows,
    // again by position and with their extension included.
    for (const auto& bg : column("SELECT * FROM zone", 2)) f.push_back(Background + bg);
    for (const auto& st : column("SELECT * FROM zone", 3)) f.push_back(Stage + st);
    return f;
}

// Pairs each skeleton with the animation names it must contain. The names are compared exactly, so
// spellings such as "runing" have to match the skeleton's JSON and cannot be corrected on this
// side alone.
std::vector<Skeleton> skeletons() {
    std::vector<Skeleton> s = {
        {Hero + "p1001a",
         {"standing", "idle1", "idle2", "idle3", "idle4", "runing", "attack1", "attack2", "attack3", "attack4",
          "attack5", "attack6", "attack7", "attack8", "attack9", "attack10"}},
        {Goal + "tap", {"tutorial", "auto-tapper"}},
        {ArtifactList + "alchamey", {"animation"}},
        {Ads + "adcoin", {"anim"}},
    };
    // All opponents share one set of four animations; id 12 would give the skeleton "p12a".
    for (const auto& id : column("SELECT opponent_id FROM opponent", 0))
        s.push_back({Opponent + "p" + id + "a", {"idle", "hit", "hit2", "death"}});
    for (const auto& id : column("SELECT skill_id FROM skill_info", 0)) {
        int n = std::atoi(id.c_str());
        // Only ids 4001 to 4008 without 4006 are expected to have a skeleton: 4005 adds "p4005a",
        // while 4006 and 4009 add nothing. Text that is not a number becomes 0 and falls outside
        // the range.
        if (n >= 4001 && n <= 4008 && n != 4006) s.push_back({SkillAnimation + "p" + id + "a", {"skill"}});
    }
    return s;
}

// An unreadable database also ends up here, because the helper then returns no rows.
TEST(Assets, CatalogueIsShipped) {
    // Without rows the id-based checks below would pass vacuously.
    EXPECT_FALSE(column("SELECT opponent_id FROM opponent", 0).empty());
    EXPECT_FALSE(column("SELECT zone_id FROM zone", 0).empty());
    EXPECT_FALSE(column("SELECT resourceid FROM resources", 0).empty());
}

TEST(Assets, EveryPathTheGameBuildsExists) {
    const std::string dir = assetsDir();
    std::vector<std::string> all = fixedFiles();
    for (auto& f : catalogueFiles()) all.push_back(f);
    // Missing files are collected instead of failing one by one, so the final message can give
    // their number and the first path.
    std::vector<std::string> missing;
    for (const auto& rel : all) {
        fs::path p = fs::path(dir) / rel;
        // The order matters: file_size throws for a path that does not exist, so it is asked only
        // once the file is known to be there. An empty file counts as missing.
        if (!fs::is_regular_file(p) || fs::file_size(p) == 0) {
            missing.push_back(rel);
            // Skips the format checks, so an absent file is not reported a second time as a
            // damaged one.
            continue;
        }
        if (p.extension() == ".png") {
            int w = 0, h = 0;
            EXPECT_TRUE(engine::readPngSize(p.string(), w, h)) << rel << " is not a PNG";
        } else if (p.extension() == ".mp3") {
            // An MPEG audio frame sync (or an ID3 tag) at the start.
            std::string b = readAll(p);
            // The sync is eleven set bits: all of the first byte and the top three of the second,
            // so 0xff 0xfb passes because 0xfb & 0xe0 is 0xe0. The casts are needed since a signed
            // char holding 0xff would compare as -1.
            bool sync = b.size() > 4 && (uint8_t(b[0]) == 0xff && (uint8_t(b[1]) & 0xe0) == 0xe0);
            EXPECT_TRUE(sync || b.rfind("ID3", 0) == 0) << rel << " is not an MP3";
        } else if (p.extension() == ".jpg") {
            std::string b = readAll(p);
            // A JPEG stream opens with the two-byte start-of-image marker 0xff 0xd8.
            EXPECT_TRUE(b.size() > 4 && uint8_t(b[0]) == 0xff && uint8_t(b[1]) == 0xd8) << rel << " is not a JPEG";
        }
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << (missing.empty() ? "" : missing[0]);
}

TEST(Assets, FontLicenceShipsBesideTheFont) {
    fs::path fonts = fs::path(assetsDir()) / Fonts;
    bool licence = false;
    // Any entry whose name contains "LICENSE" in capitals is enough. A missing folder makes the
    // iterator throw, which also fails the test.
    for (const auto& e : fs::directory_iterator(fonts))
        licence = licence || e.path().filename().string().find("LICENSE") != std::string::npos;
    EXPECT_TRUE(licence);
}

TEST(Assets, SkeletonsHoldTheirAnimationsAndAtlasRegions) {
    const std::string dir = assetsDir();
    for (const Skeleton& s : skeletons()) {
        SCOPED_TRACE(s.path);
        // With exceptions turned off, bad JSON or an unreadable file gives a discarded value that
        // is not an object, so the assertion below fails with the skeleton's path in the trace.
        nlohmann::json doc = nlohmann::json::parse(readAll(fs::path(dir) / (s.path + ".json")), nullptr, false);
        ASSERT_TRUE(doc.is_object() && doc.contains("animations"));
        for (const auto& a : s.animations) EXPECT_TRUE(doc["animations"].contains(a)) << "lacks " << a;

        // Every attachment of the default skin names a region of the atlas, and
        // every region lies inside its page.
        std::ifstream atlas(fs::path(dir) / (s.path + ".atlas"));
        ASSERT_TRUE(atlas.good());
        std::string line, page, region;
        int pw = 0, ph = 0, x = 0, y = 0;
        std::set<std::string> regions;
        while (std::getline(atlas, line)) {
            if (line.empty()) continue;
            // A line with neither indentation nor a colon is a name; the others are "key: value"
            // properties.
            if (line[0] != ' ' && line.find(':') == std::string::npos) {
                // The first name is the page image and later ones are regions. The page is looked
                // up beside the skeleton, and its size must be known before any region is checked.
                if (page.empty()) {
                    page = line;
                    ASSERT_TRUE(engine::readPngSize((fs::path(dir) / s.path).parent_path() / page, pw, ph)) << page;
                } else {
                    region = line;
                    regions.insert(region);
                }
            }
            int a = 0, b = 0;
            if (std::sscanf(line.c_str(), "  xy: %d, %d", &a, &b) == 2) {
                // The position is kept because a region's size arrives on a later line. On a page
                // 256 wide, x 200 with width 56 just fits, while width 57 reaches 257 and fails.
                x = a;
                y = b;
            }
            if (std::sscanf(line.c_str(), "  size: %d, %d", &a, &b) == 2) {
                EXPECT_LE(x + a, pw) << region;
                EXPECT_LE(y + b, ph) << region;
            }
        }
        // Attachments are grouped by slot, and the key of each one is what must appear among the
        // region names gathered above.
        for (const auto& skin : doc["skins"])
            for (auto& [slot, atts] : skin["attachments"].items())
                for (auto& [name, att] : atts.items()) EXPECT_TRUE(regions.count(name)) << slot << "/" << name;
    }
}

}  // namespace
