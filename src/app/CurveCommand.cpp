// tapbattle curve --zones A-B [--csv FILE] [--png FILE] [--table] [--database FILE]:
// the difficulty curve against the heroes of the shipped catalogue. Per zone:
// hit points and rewards, the coins a player has earned on arriving there, and
// the best DPS those coins buy when spent on one catalogue hero, with the
// seconds that DPS needs for the boss (the battle deals DPS twice a tick).
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "app/Commands.h"
#include "app/CurvePicture.h"
#include "app/EconomyToolText.h"
#include "data/DBHero.h"
#include "data/DBZone.h"
#include "data/Database.h"
#include "data/HeroData.h"
#include "data/Record.h"
#include "data/TextParse.h"
#include "engine/FileUtils.h"
#include "engine/Png.h"
#include "numbers/ClickerCalculation.h"

namespace {

// The path names what stdout is already writing to (/dev/stdout, a
// redirection's file): words about the run would land in the data.
bool isStdout(const std::string& path) {
    struct stat file = {};
    struct stat out = {};
    return !path.empty() && ::stat(path.c_str(), &file) == 0 && ::fstat(1, &out) == 0 && file.st_dev == out.st_dev &&
           file.st_ino == out.st_ino;
}

using CC = ClickerCalculation;

// log10 of an amount, from its leading digits and its length (any size).
double log10Of(const BigNumber& v) {
    // -1 marks zero or an amount without usable digits. The leading digits of a real amount are at
    // least 1, so its result is 0 or more and callers can test for a negative value.
    if (v.empty() || CC::isNumberZero(v)) return -1;
    const std::string& m = v[0];
    const std::size_t first = m.find_first_not_of('0');
    if (first == std::string::npos) return -1;
    const std::string digits = m.substr(first);
    // At most 15 digits go through the double, and each digit left out adds one to the result.
    // {"1234567890123456789", "0"} has 19 digits: log10(123456789012345) is about 14.09, plus 4,
    // gives 18.09.
    const double lead = std::stod(digits.substr(0, 15));
    const double exponent = v.size() > 1 && textParse::isDigits(v[1]) ? std::stod(v[1]) : 0.0;
    return std::log10(lead) + static_cast<double>(digits.size() - std::min<std::size_t>(digits.size(), 15)) + exponent;
}

// One zone, as both the table and the picture read it. When no level the coins buy adds DPS,
// heroId, heroLevel and dps stay zero and bossSeconds is -1, which the table prints as inf.
struct Row {
    int zone = 0;
    BigNumber hp, bossHp, reward, bossReward, earned, dps;
    int heroId = 0, heroLevel = 0;
    double bossSeconds = 0;
};

// Own copies of the catalogue fields, which outlive the record caches and the connection: both are
// gone before the first zone is computed.
struct HeroCurve {
    int id;
    std::string price, dps, dpsExp;
    bool tapping;
};

// An empty TB_ASSETS counts as unset; otherwise the path would become /database.sqlite.
std::string defaultDatabase() {
    const char* assets = std::getenv("TB_ASSETS");
    return std::string(assets && *assets ? assets : TB_BUILD_ASSETS) + "/database.sqlite";
}

// The level one hero reaches when the coins go into it alone (prices grow
// 1.07 a level, so the sum of the first L is base x (1.07^L - 1) / 0.07).
int reachableLevel(const std::string& basePrice, double log10Coins) {
    // A price below 1 is raised to 1: log10Of gives -1 for zero, which would otherwise pass as a
    // base of 0.1.
    const double base = std::max(std::pow(10.0, log10Of(CC::getValueForText(basePrice))), 1.0);
    const double ratio = log10Coins - std::log10(base);
    // 10^ratio overflows a double a little above 308, so large ratios stay in logarithms, where
    // the + 1 of the exact formula no longer matters. A ratio of 400 gives (400 - 1.155) /
    // 0.02938, level 13573.
    if (ratio > 300) return static_cast<int>((ratio + std::log10(0.07)) / std::log10(1.07));
    const double coinsOverBase = std::pow(10.0, ratio);
    if (coinsOverBase < 1) return 0;
    // Solves the price sum for L and rounds down to whole levels. Base 10 with 100 coins: ln(10 x
    // 0.07 + 1) / ln(1.07) is 7.84, so level 7; seven levels cost about 86.5, eight about 102.6.
    return static_cast<int>(std::floor(std::log(coinsOverBase * 0.07 + 1) / std::log(1.07)));
}

std::string defaultFont() {
    const char* assets = std::getenv("TB_ASSETS");
    return std::string(assets && *assets ? assets : TB_BUILD_ASSETS) + "/fonts/arial.ttf";
}

// Needs at least one row, since the zone limits come from the first and the last. On failure error
// holds the whole message except the command name, which runCurve puts in front.
bool writeCurvePng(const std::string& path, const std::vector<Row>& rows, std::string& error) {
    CurveSeries series[] = {
        {"opponent hit points", {220, 60, 60}, {}},
        {"boss hit points", {130, 0, 0}, {}},
        {"coins earned on arrival", {230, 170, 0}, {}},
        {"2 x best DPS (per second)", {40, 90, 220}, {}},
    };
    for (const Row& r : rows) {
        series[0].points.emplace_back(r.zone, log10Of(r.hp));
        series[1].points.emplace_back(r.zone, log10Of(r.bossHp));
        series[2].points.emplace_back(r.zone, log10Of(r.earned));
        // Doubling adds log10(2), about 0.30, on this scale. A zero DPS gives -1 + 0.30 = -0.70,
        // still below 0, so it sits on the axis.
        series[3].points.emplace_back(r.zone, log10Of(r.dps) + std::log10(2.0));
    }
    CurvePicture picture;
    if (!drawCurvePicture({std::begin(series), std::end(series)}, rows.front().zone, rows.back().zone, defaultFont(),
                          picture, error))
        return false;
    std::string why;
    if (!engine::writePng(path, picture.width, picture.height, picture.rgba, &why)) {
        error = "cannot write " + why;
        return false;
    }
    return true;
}

void printCurveHelp() {
    tb::cli::Help help;
    help.usage = {"tapbattle curve --zones A-B [--csv FILE] [--png FILE] [--table] [--database FILE]"};
    help.about =
        "Per zone from A to B: the hit points of an opponent and of the boss, their coin rewards,\n"
        "the coins earned on arriving at the zone, and the best DPS those coins buy when spent on\n"
        "one hero of the catalogue (which hero, at which level), with the seconds that DPS needs\n"
        "for the boss (the battle deals DPS twice a second).\n";
    help.tables.push_back({"Options",
                           {{"--zones A-B", "the zones, 1 to 100000, at most 5000 of them"},
                            {"--csv FILE", "write the table to FILE as CSV"},
                            {"--png FILE",
                             "draw hit points, boss hit points, coins earned and twice the\n"
                             "DPS on a log scale, with axes, their values and a legend"},
                            {"--table", "print the table on stdout also with --csv or --png"},
                            {"--database FILE", "the catalogue (default $TB_ASSETS/database.sqlite)"}}});
    help.notes =
        "Without --csv or --png the table goes to stdout.\n"
        "Exit status: 0 done, 1 the catalogue or a file could not be used, 2 bad usage.\n";
    tb::cli::printHelp(help, std::cout);
}

// Arguments are read left to right, so a help flag prints the help only if nothing before it was
// refused. After that the first step that fails ends the run with status 1.
int runCurve(const std::vector<std::string>& args) {
    std::string zones, csv, png, database = defaultDatabase();
    bool table = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (tb::cli::isHelpFlag(a)) {
            printCurveHelp();
            return 0;
        }
        if (a == "--table") {
            table = true;
            continue;
        }
        if (a != "--zones" && a != "--csv" && a != "--png" && a != "--database")
            return tb::cli::usageError("curve", "unknown option " + a);
        if (i + 1 >= args.size()) return tb::cli::usageError("curve", a + " needs a value");
        const std::string& v = args[++i];
        if (a == "--zones") zones = v;
        else if (a == "--csv") csv = v;
        else if (a == "--png") png = v;
        else database = v;
    }
    const auto range = textParse::split(zones, "-");
    int first = 0, last = 0;
    // The piece count is tested first because range[0] and range[1] must exist. 1-5000 has a
    // difference of 4999 and passes; 1-5001 is refused.
    if (range.size() != 2 || !economyTool::parseInt(range[0], 1, 100000, first) ||
        !economyTool::parseInt(range[1], 1, 100000, last) || last < first || last - first >= 5000)
        return tb::cli::usageError("curve", "--zones needs a range A-B of zone numbers (B >= A, at most 5000 zones)");

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::cerr << "tapbattle curve: cannot open " << database << "\n";
        // SQLite usually hands back a handle even when opening fails, and it still has to be
        // closed.
        sqlite3_close(db);
        return 1;
    }
    // Set before the heroes are asked for, and taken away again together with the caches before
    // the database closes, so no record keeps using a closed connection.
    record::useConnections(db, nullptr);
    std::vector<HeroCurve> heroes;
    for (const DBHero* h : DBHero::getAllHeroInfo())
        heroes.push_back({h->heroId, h->heroPrice, h->heroDps, h->heroDpsExp, h->isTappingHero()});
    record::useConnections(nullptr, nullptr);
    record::forgetCaches();
    database::close(db);
    if (heroes.empty()) {
        std::cerr << "tapbattle curve: no heroes in " << database << "\n";
        return 1;
    }

    std::vector<Row> rows;
    BigNumber earned = CC::getNewVector("0", "0");
    // Starts at zone 1 whatever first is, because the coins on arrival are the sum over the zones
    // before. Each row stores that sum before its own rewards are added, so zone 1 has 0 coins.
    for (int z = 1; z <= last; ++z) {
        Row r;
        r.zone = z;
        r.hp = DBZone::getZoneHp(z, 0, false);
        r.bossHp = DBZone::getZoneHp(z, 9, true);
        r.reward = DBZone::getZoneReward(z, 0, false);
        r.bossReward = DBZone::getZoneReward(z, 9, true);
        r.earned = earned;
        if (z >= first) {
            const double coins = log10Of(earned);
            r.dps = CC::getNewVector("0", "0");
            for (const HeroCurve& h : heroes) {
                const int level = coins < 0 ? 0 : reachableLevel(h.price, coins);
                const BigNumber dps = HeroData::contributionAtLevel(h.dps, h.dpsExp, h.tapping, level);
                // The strict comparison keeps the earlier hero when two give equal DPS.
                if (level > 0 && CC::isSmaller(r.dps, dps)) r.dps = dps, r.heroId = h.id, r.heroLevel = level;
            }
            const double dpsLog = log10Of(r.dps);
            // Divides in logarithms, as the amounts can exceed what a double holds: a boss of 1e6
            // against DPS 1e3 gives 10^(6 - 3 - 0.30), about 500 seconds.
            r.bossSeconds = dpsLog < 0 ? -1 : std::pow(10.0, log10Of(r.bossHp) - dpsLog - std::log10(2.0));
            rows.push_back(r);
        }
        // A zone pays the opponent reward nine times, then the boss reward once.
        for (int i = 0; i < 9; ++i) earned = CC::addition(earned, r.reward);
        earned = CC::addition(earned, r.bossReward);
    }

    std::ostringstream text;
    text << "zone,hp,boss_hp,reward,boss_reward,earned,best_hero,best_level,best_dps,boss_seconds\n";
    for (const Row& r : rows) {
        text << r.zone << ',' << CC::getTextForValue(r.hp) << ',' << CC::getTextForValue(r.bossHp) << ','
             << CC::getTextForValue(r.reward) << ',' << CC::getTextForValue(r.bossReward) << ','
             << CC::getTextForValue(r.earned) << ',' << r.heroId << ',' << r.heroLevel << ','
             << CC::getTextForValue(r.dps) << ',';
        // The seconds can be huge or overflow to infinity, so they are capped at 1e12; the word
        // inf is kept for having no DPS.
        if (r.bossSeconds < 0) text << "inf";
        else text << std::fixed << std::setprecision(2) << std::min(r.bossSeconds, 1e12) << std::defaultfloat;
        text << '\n';
    }
    const std::string csvText = text.str();
    // Printed before the files are tried, so the table appears even if one of them then cannot be
    // written. A failed CSV also ends the run before the picture is drawn.
    if (table || (csv.empty() && png.empty())) std::cout << csvText;
    std::string error;
    if (!csv.empty() && !engine::writeOutputFile(csv, csvText.data(), csvText.size(), error)) {
        std::cerr << "tapbattle curve: cannot write " << error << "\n";
        return 1;
    }
    if (!png.empty() && !writeCurvePng(png, rows, error)) {
        std::cerr << "tapbattle curve: " << error << "\n";
        return 1;
    }
    // Said as --screenshot says it; on stderr when stdout carries the table
    // or one of the files (--csv /dev/stdout), so that data stays clean.
    const bool stdoutCarriesData = table || isStdout(csv) || isStdout(png);
    std::ostream& said = stdoutCarriesData ? std::cerr : std::cout;
    if (!csv.empty()) said << "wrote " << csv << " (" << rows.size() << " zones)\n";
    if (!png.empty()) said << "wrote " << png << " (zones " << first << " to " << last << ")\n";
    return 0;
}

}  // namespace

TB_COMMAND("curve", "difficulty curve against the catalogue heroes (designer tool)", runCurve);
