// tapbattle curve --zones A-B [--csv FILE] [--png FILE] [--database FILE]:
// the difficulty curve against the heroes of the shipped catalogue. Per zone:
// hit points and rewards, the coins a player has earned on arriving there, and
// the best DPS those coins buy when spent on one catalogue hero, with the
// seconds that DPS needs for the boss (the battle deals DPS twice a tick).
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "app/Commands.h"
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

using CC = ClickerCalculation;

// log10 of an amount, from its leading digits and its length (any size).
double log10Of(const BigNumber& v) {
    if (v.empty() || CC::isNumberZero(v)) return -1;
    const std::string& m = v[0];
    const std::size_t first = m.find_first_not_of('0');
    if (first == std::string::npos) return -1;
    const std::string digits = m.substr(first);
    const double lead = std::stod(digits.substr(0, 15));
    const double exponent = v.size() > 1 && textParse::isDigits(v[1]) ? std::stod(v[1]) : 0.0;
    return std::log10(lead) + static_cast<double>(digits.size() - std::min<std::size_t>(digits.size(), 15)) + exponent;
}

struct Row {
    int zone = 0;
    BigNumber hp, bossHp, reward, bossReward, earned, dps;
    int heroId = 0, heroLevel = 0;
    double bossSeconds = 0;
};

struct HeroCurve {
    int id;
    std::string price, dps, dpsExp;
    bool tapping;
};

std::string defaultDatabase() {
    const char* assets = std::getenv("TB_ASSETS");
    return std::string(assets && *assets ? assets : TB_BUILD_ASSETS) + "/database.sqlite";
}

// The level one hero reaches when the coins go into it alone (prices grow
// 1.07 a level, so the sum of the first L is base x (1.07^L - 1) / 0.07).
int reachableLevel(const std::string& basePrice, double log10Coins) {
    const double base = std::max(std::pow(10.0, log10Of(CC::getValueForText(basePrice))), 1.0);
    const double ratio = log10Coins - std::log10(base);
    if (ratio > 300) return static_cast<int>((ratio + std::log10(0.07)) / std::log10(1.07));
    const double coinsOverBase = std::pow(10.0, ratio);
    if (coinsOverBase < 1) return 0;
    return static_cast<int>(std::floor(std::log(coinsOverBase * 0.07 + 1) / std::log(1.07)));
}

void drawLine(std::vector<uint8_t>& px, int w, int h, int x0, int y0, int x1, int y1, const uint8_t rgb[3]) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        for (int t = 0; t <= 1; ++t) {
            const int yy = y0 + t;
            if (x0 >= 0 && x0 < w && yy >= 0 && yy < h) {
                uint8_t* p = &px[(static_cast<std::size_t>(yy) * w + x0) * 4];
                p[0] = rgb[0], p[1] = rgb[1], p[2] = rgb[2], p[3] = 255;
            }
        }
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

bool writeCurvePng(const std::string& path, const std::vector<Row>& rows) {
    const int w = 1000, h = 600, left = 50, right = 20, top = 20, bottom = 40;
    std::vector<uint8_t> px(static_cast<std::size_t>(w) * h * 4, 255);
    double maxLog = 1;
    for (const Row& r : rows)
        maxLog = std::max({maxLog, log10Of(r.bossHp), log10Of(r.earned), log10Of(r.dps) + std::log10(2.0)});
    maxLog = std::ceil(maxLog / 10) * 10;
    const int first = rows.front().zone, last = std::max(rows.back().zone, first + 1);
    auto X = [&](int zone) { return left + (zone - first) * (w - left - right) / (last - first); };
    auto Y = [&](double lg) { return h - bottom - static_cast<int>(std::max(lg, 0.0) / maxLog * (h - top - bottom)); };
    const uint8_t grid[3] = {225, 225, 225}, axis[3] = {60, 60, 60};
    // A grid line every ten powers of ten and every tenth of the zone range.
    for (double lg = 0; lg <= maxLog; lg += 10) drawLine(px, w, h, left, Y(lg), w - right, Y(lg), grid);
    const int zoneStep = std::max(1, (last - first) / 10);
    for (int z = first; z <= last; z += zoneStep) drawLine(px, w, h, X(z), top, X(z), h - bottom, grid);
    drawLine(px, w, h, left, h - bottom, w - right, h - bottom, axis);
    drawLine(px, w, h, left, top, left, h - bottom, axis);
    struct Series {
        uint8_t rgb[3];
        double (*value)(const Row&);
    };
    const Series series[] = {
        {{220, 60, 60}, [](const Row& r) { return log10Of(r.hp); }},
        {{130, 0, 0}, [](const Row& r) { return log10Of(r.bossHp); }},
        {{230, 170, 0}, [](const Row& r) { return log10Of(r.earned); }},
        {{40, 90, 220}, [](const Row& r) { return log10Of(r.dps) + std::log10(2.0); }},
    };
    for (std::size_t s = 0; s < std::size(series); ++s) {
        for (std::size_t i = 1; i < rows.size(); ++i)
            drawLine(px, w, h, X(rows[i - 1].zone), Y(series[s].value(rows[i - 1])), X(rows[i].zone),
                     Y(series[s].value(rows[i])), series[s].rgb);
        // Legend: one swatch per curve in the top left corner.
        for (int y = 0; y < 10; ++y)
            drawLine(px, w, h, left + 10 + static_cast<int>(s) * 40, top + 5 + y, left + 40 + static_cast<int>(s) * 40,
                     top + 5 + y, series[s].rgb);
    }
    return engine::writePng(path, w, h, px);
}

int runCurve(const std::vector<std::string>& args) {
    std::string zones, csv, png, database = defaultDatabase();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::cout << "usage: tapbattle curve --zones A-B [--csv FILE] [--png FILE] [--database FILE]\n"
                         "Per zone from A to B: the hit points of an opponent and of the boss, their coin rewards,\n"
                         "the coins earned on arriving at the zone, and the best DPS those coins buy when spent on\n"
                         "one hero of the catalogue (which hero, at which level), with the seconds that DPS needs\n"
                         "for the boss. Without --csv the table goes to standard output. --png draws hit points\n"
                         "(red), boss hit points (dark red), coins earned (gold) and twice the DPS (blue: the\n"
                         "battle deals DPS twice a second) on a log scale, a grid line every 10 powers of ten.\n"
                         "The catalogue is $TB_ASSETS/database.sqlite unless --database names another.\n";
            return 0;
        }
        if (i + 1 >= args.size()) return tb::cli::usageError("curve", a + " needs a value");
        const std::string& v = args[++i];
        if (a == "--zones") zones = v;
        else if (a == "--csv") csv = v;
        else if (a == "--png") png = v;
        else if (a == "--database") database = v;
        else return tb::cli::usageError("curve", "unknown option " + a);
    }
    const auto range = textParse::split(zones, "-");
    int first = 0, last = 0;
    if (range.size() != 2 || !economyTool::parseInt(range[0], 1, 100000, first) ||
        !economyTool::parseInt(range[1], 1, 100000, last) || last < first || last - first > 5000)
        return tb::cli::usageError("curve", "--zones needs a range A-B of zone numbers (B >= A, at most 5000 zones)");

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::cerr << "tapbattle curve: cannot open " << database << "\n";
        sqlite3_close(db);
        return 1;
    }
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
                if (level > 0 && CC::isSmaller(r.dps, dps)) r.dps = dps, r.heroId = h.id, r.heroLevel = level;
            }
            const double dpsLog = log10Of(r.dps);
            r.bossSeconds = dpsLog < 0 ? -1 : std::pow(10.0, log10Of(r.bossHp) - dpsLog - std::log10(2.0));
            rows.push_back(r);
        }
        for (int i = 0; i < 9; ++i) earned = CC::addition(earned, r.reward);
        earned = CC::addition(earned, r.bossReward);
    }

    std::ostringstream table;
    table << "zone,hp,boss_hp,reward,boss_reward,earned,best_hero,best_level,best_dps,boss_seconds\n";
    for (const Row& r : rows) {
        table << r.zone << ',' << CC::getTextForValue(r.hp) << ',' << CC::getTextForValue(r.bossHp) << ','
              << CC::getTextForValue(r.reward) << ',' << CC::getTextForValue(r.bossReward) << ','
              << CC::getTextForValue(r.earned) << ',' << r.heroId << ',' << r.heroLevel << ','
              << CC::getTextForValue(r.dps) << ',';
        if (r.bossSeconds < 0) table << "inf";
        else table << std::fixed << std::setprecision(2) << std::min(r.bossSeconds, 1e12) << std::defaultfloat;
        table << '\n';
    }
    if (csv.empty()) {
        std::cout << table.str();
    } else {
        const std::string text = table.str();
        if (!engine::writeFileAtomic(csv, text.data(), text.size())) {
            std::cerr << "tapbattle curve: cannot write " << csv << "\n";
            return 1;
        }
    }
    if (!png.empty() && !writeCurvePng(png, rows)) {
        std::cerr << "tapbattle curve: cannot write " << png << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

TB_COMMAND("curve", "difficulty curve against the catalogue heroes (designer tool)", runCurve);
