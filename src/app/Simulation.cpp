/*
 * Plays the game without a window or real waiting: launch() picks the data folder and start time,
 * startGame() builds a fresh engine on them, and frame() then moves the bot, the engine and the
 * virtual clock one step at a time. The engine parts are process-wide singletons, so a game is
 * closed before the next one starts, and restartAfter() does this while keeping the folder, the
 * bot and the frame count. Simulated time is derived from that frame count alone. The reporting
 * methods read the bot's counters and the running game's wallet, so they belong between a
 * successful launch and the destructor.
 */
#include "app/Simulation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/ProcessState.h"
#include "battle/ZoneHud.h"
#include "battle/ZoneNode.h"
#include "data/AssetPaths.h"
#include "data/DBUserInfo.h"
#include "data/ResourceIds.h"
#include "data/Resources.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Random.h"
#include "engine/UserDefault.h"
#include "game/GameApp.h"
#include "numbers/ClickerCalculation.h"
#include "numbers/PortableMath.h"
#include "panels/ClickerMarket.h"
#include "panels/VorxScoreBar.h"
#include "platform/PlatformHost.h"
#include "platform/SimHost.h"

namespace {

using CC = ClickerCalculation;

// stat() follows symbolic links, so a link to a folder counts as one; a path that cannot be
// examined counts as no folder.
bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Where a throwaway game goes: $TMPDIR when set, else memory-backed /dev/shm
// when there is one (the game flushes every change to disk, and a disk's
// flushes would cost more than the game itself), else /tmp.
std::string temporaryParent() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR is treated like an unset one. The folder is not checked here; mkdtemp() in
    // launch() fails if it cannot be used.
    if (tmp && *tmp) return tmp;
    // Making an entry in a folder needs both write and search permission, hence the two flags.
    if (isDirectory("/dev/shm") && ::access("/dev/shm", W_OK | X_OK) == 0) return "/dev/shm";
    return "/tmp";
}

// Rounds to two decimals for the JSON: 12.3456 becomes 1234.56, then 1235, then 12.35.
double round2(double v) { return std::round(v * 100.0) / 100.0; }

// Frames before giving up on the start-up: the intro takes a quarter second,
// a doubled offline earning the length of its video as well.
constexpr int kStartupFrameLimit = 60 * 120;

}  // namespace

// The bot reads its tap rate from the member, not from opts, which has been moved from by then.
// This works because options is declared before player in the class.
Simulation::Simulation(SimOptions opts) : options(std::move(opts)), player(new AutoPlayer(options.tapsPerSecond)) {
    player->setPrestigeAllowed(!options.noPrestige);
    player->skills().setEnabled(!options.noSkills);
    player->setDeclineOffers(options.declineOffers);
    player->setArtifactsAllowed(!options.noArtifacts);
}

Simulation::~Simulation() { shutdown(); }

// Can be called at any stage, even after a failed launch: each half runs only if its flag is set
// and clears the flag afterwards. The process state is forgotten while the app still exists, and
// the host goes last because the app may use it until it is destroyed.
void Simulation::shutdown() {
    if (launched) {
        forgetProcessState();
        app.reset();
        PlatformHost::install(nullptr);
        launched = false;
    }
    // Only a folder that launch() made itself is deleted, never one given as the data folder. The
    // error code form is used because this runs in the destructor, so a failed deletion is
    // ignored.
    if (temporaryFolder && !folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        temporaryFolder = false;
    }
}

bool Simulation::launch(std::string& error) {
    // The folders.
    if (options.dataDir.empty()) {
        const std::string parent = temporaryParent();
        // mkdtemp() replaces the six X characters in place, so the pattern has to be a writable
        // string and holds the real folder name afterwards.
        std::string pattern = parent + "/tapbattle-sim-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            error = "cannot make a temporary folder in " + parent;
            return false;
        }
        folder = engine::withTrailingSlash(pattern);
        // Set only once the folder exists; from here on the destructor removes it, even if a later
        // step of the launch fails.
        temporaryFolder = true;
    } else {
        folder = engine::withTrailingSlash(options.dataDir);
        if (!isDirectory(folder)) {
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            // Checked again after the attempt, because what counts is that a folder is there at
            // the end.
            if (ec || !isDirectory(folder)) {
                error = "--data-dir " + options.dataDir + ": cannot make the folder";
                return false;
            }
        }
    }
    if (!options.assetsDir.empty() && !isDirectory(options.assetsDir)) {
        error = "--assets " + options.assetsDir + ": no such folder";
        return false;
    }

    double start = options.startTime;
    if (start <= 0) {
        // A saved game goes on from when it was last played: no time passed offline.
        engine::FileUtils::destroyInstance();
        // Dropping both singletons makes the settings load again from this folder, so the writable
        // path must be set before the first read of a key.
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(folder);
        const int64_t last = engine::UserDefault::getInstance()->getInteger64ForKey(SettingsKeys::LastTimePlay, 0);
        // A save last played at 1700000000 starts at kDefaultStart, as does a folder without a
        // save, which reads 0; a save from after kDefaultStart starts at its own time.
        start = std::max(kDefaultStart, double(last));
    }
    return startGame(start, error);
}

bool Simulation::restartAfter(double seconds, std::string& error) {
    // Taken before the game is closed, since startGame() sets the clock anew. Negative seconds
    // count as 0, so the wall clock does not run backwards.
    const double start = engine::Clock::getInstance()->now() + std::max(0.0, seconds);
    // Does the first half of shutdown() by hand, because shutdown() would also delete a temporary
    // folder and with it the save to go on from.
    if (launched) {
        forgetProcessState();
        app.reset();
        PlatformHost::install(nullptr);
        launched = false;
    }
    return startGame(start, error);
}

// Shared by the first launch and each restart. The paths, clock, random seed and host must all be
// in place before the application is created, because the game may use them as soon as it starts.
bool Simulation::startGame(double start, std::string& error) {
    // A clean engine on this folder, as the script driver starts each life.
    engine::Director::reset();
    engine::UserDefault::destroyInstance();
    engine::FileUtils::destroyInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!options.assetsDir.empty()) files->addSearchPath(engine::withTrailingSlash(options.assetsDir), true);
    files->setWritablePath(folder);

    engine::Clock::getInstance()->useVirtualTime(start);
    engine::Random::getInstance()->seed(options.seed);
    // Every answer of the host follows from the seed and the frames, so a run is the same every time.
    SimHostOptions host;
    host.seed = options.seed;
    host.fillRate = options.videoFill;
    host.remoteConfigFile = options.remoteConfigFile;
    PlatformHost::install(std::make_shared<SimHost>(host));

    engine::GLView* view = engine::GLView::create("tapbattle");
    view->setFrameSize(float(options.width), float(options.height));
    // The design size equals the frame size, so one design unit is one pixel.
    view->setDesignResolutionSize(float(options.width), float(options.height), engine::ResolutionPolicy::NO_BORDER);
    engine::Director::getInstance()->setOpenGLView(view);

    app.reset(engine::Application::createRegistered());
    if (!app) {
        error = "the game is not linked in";
        // launched is still false here, so shutdown() would not take the host out again; it has to
        // happen on the spot.
        PlatformHost::install(nullptr);
        return false;
    }
    // Set before the game's own start-up code runs, so that a failure further down is still
    // cleaned up by shutdown().
    launched = true;
    app->initGLContextAttrs();
    if (!app->applicationDidFinishLaunching()) {
        error = "the game did not launch";
        return false;
    }
    for (int i = 0; i < kStartupFrameLimit; ++i) {
        GameApp* game = GameApp::sharedApplication();
        ZoneNode* battle = game ? game->battleNode : nullptr;
        // The battle node may exist before its scene is the running one, so all four conditions
        // must hold before the start-up counts as done. The test comes before the frame, so no
        // extra frame is played once the fight is on.
        if (battle && battle->getScene() == engine::Director::getInstance()->getRunningScene() &&
            battle->isGameStarted() && battle->isTapReady()) {
            startupFrames = double(frames);
            return true;
        }
        frame();
    }
    // The limit is 7200 frames, which at 60 frames a second reads as 120 seconds in the message.
    error = "the battle did not start within " + std::to_string(kStartupFrameLimit / 60) + " seconds";
    return false;
}

void Simulation::frame() {
    // The bot is given the time of the frames already finished, so the first frame is at 0
    // seconds. The clock moves only after the engine has run, so the bot and the engine see the
    // same wall time within a frame.
    player->step(simulatedSeconds());
    engine::Director::getInstance()->mainLoop(float(kFrame));
    engine::Clock::getInstance()->advance(kFrame);
    // The only place the count grows. It is not reset by a restart, and time spent away is not in
    // it: 600 frames are 10 simulated seconds however long the pauses were.
    ++frames;
}

SimSummary Simulation::summary(double wallSeconds) const {
    SimSummary s;
    s.simulatedSeconds = simulatedSeconds();
    s.wallSeconds = wallSeconds;
    s.zone = player->currentZone();
    s.maxZone = player->maxZone();
    Resources* wallet = Resources::sharedManager();
    s.coins = wallet->amountOfResource(resource::kCoins);
    s.dps = wallet->getDpsValue();
    s.tap = wallet->getTapDamageValue();
    s.heroesHired = AutoPlayer::heroesHired();
    s.zoneReachedAt = player->zoneReachedAt();
    s.bossFights = player->bossFights();
    s.bossesLost = player->bossLosses();
    s.levelsBought = player->levelsBought();
    s.upgradesBought = player->upgradesBought();
    s.taps = player->tapsSent();
    s.hits = player->hitsStarted();
    s.maxHeroLevel = AutoPlayer::heroMaxLevel();
    s.firstTickKills = player->firstTickKills();
    s.idleCoinsLongest = player->idleCoinsLongest();
    s.idleCoinsLongestFrom = player->idleCoinsLongestFrom();
    s.skillsFired = player->skills().skillsFired();
    s.prestiges = player->prestigeLoop().resets();
    GameApp* app = GameApp::sharedApplication();
    // Without a running game the count is 0.
    s.artifactsOwned = app ? static_cast<int>(app->artifactList.size()) : 0;
    s.prestigePoints = wallet->amountOfResource(resource::kPrestige);
    s.lifetimePrestige = wallet->amountOfResource(resource::kLifetimePrestige);
    s.offlineTotal = player->offlineTotal();
    s.resets = player->prestigeLoop().resetLog();
    s.samples = player->samples();
    // Adds the state at this moment as the last row. It goes into the summary's copy, so calling
    // summary() twice does not lengthen the bot's own list.
    s.samples.push_back(player->sampleNow(simulatedSeconds()));
    s.nextPointPrice = player->prestigeLoop().nextPointPrice();
    s.firstHireAt = player->firstHireAt();
    return s;
}

nlohmann::ordered_json SimSummary::toJson() const {
    nlohmann::ordered_json reached = nlohmann::ordered_json::object();
    // The map runs in numeric order and ordered_json keeps insertion order, so zone 2 comes before
    // zone 10 although the keys are text.
    for (const auto& [zoneId, second] : zoneReachedAt) reached[std::to_string(zoneId)] = round2(second);
    nlohmann::ordered_json j;
    j["simulated_seconds"] = round2(simulatedSeconds);
    j["wall_seconds"] = std::round(wallSeconds * 1000.0) / 1000.0;
    j["zone"] = zone;
    j["max_zone"] = maxZone;
    j["coins"] = CC::getAbbreviationForValue(coins);
    j["dps"] = CC::getAbbreviationForValue(dps);
    j["tap"] = CC::getAbbreviationForValue(tap);
    j["heroes_hired"] = heroesHired;
    j["zone_reached_at"] = reached;
    j["boss_fights"] = bossFights;
    j["bosses_lost"] = bossesLost;
    j["levels_bought"] = levelsBought;
    j["upgrades_bought"] = upgradesBought;
    j["taps"] = taps;
    j["hits"] = hits;
    j["max_hero_level"] = maxHeroLevel;
    nlohmann::ordered_json kills = nlohmann::ordered_json::object();
    // Each zone gets an array of two numbers: the kills at the first tick, then the regulars.
    for (const auto& [zoneId, k] : firstTickKills) kills[std::to_string(zoneId)] = {k.atFirstTick, k.regulars};
    j["first_tick_kills"] = kills;
    j["idle_coins_longest_seconds"] = round2(idleCoinsLongest);
    j["idle_coins_longest_from"] = round2(idleCoinsLongestFrom);
    j["skills_fired"] = skillsFired;
    // For values that are already log10: a negative one means there is no amount and becomes null,
    // not a number.
    const auto log10Text = [](double v) {
        return v < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(round2(v));
    };
    nlohmann::ordered_json resetRows = nlohmann::ordered_json::array();
    for (const AutoPlayerPrestige::Reset& r : resets)
        resetRows.push_back({{"time", round2(r.time)},
                             {"zone", r.zone},
                             {"log10_gained", log10Text(r.gained)},
                             {"log10_unspent", log10Text(r.unspent)},
                             {"log10_next_price", log10Text(r.nextPrice)},
                             {"log10_lifetime", log10Text(r.lifetime)}});
    j["resets"] = resetRows;
    nlohmann::ordered_json sampleRows = nlohmann::ordered_json::array();
    for (const AutoPlayer::Sample& p : samples)
        sampleRows.push_back({round2(p.time), p.zone, p.run, log10Text(p.coins), p.bucks, log10Text(p.points),
                              log10Text(p.lifetime), p.topLevel});
    // These names label the positions in each row of samples, so both lists must change together
    // and in the same order.
    j["samples_columns"] = {"time",         "zone",           "run",           "log10_coins", "bucks",
                            "log10_points", "log10_lifetime", "top_hero_level"};
    j["samples"] = sampleRows;
    j["log10_next_point_price"] = log10Text(nextPointPrice);
    j["first_dps_hero_at"] =
        firstHireAt < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(round2(firstHireAt));
    j["prestiges"] = prestiges;
    j["artifacts_owned"] = artifactsOwned;
    // An empty number has no digits to format, so it is replaced by a zero first; the lifetime
    // points get the same care.
    j["prestige_points"] =
        CC::getAbbreviationForValue(prestigePoints.empty() ? CC::getNewVector("0", "0") : prestigePoints);
    j["lifetime_prestige"] =
        CC::getAbbreviationForValue(lifetimePrestige.empty() ? CC::getNewVector("0", "0") : lifetimePrestige);
    j["offline_total"] = offlineTotal;
    return j;
}

std::string Simulation::clockText(double seconds) {
    // Part seconds are dropped, not rounded: 3661.9 gives 3661, shown as 1:01:01.
    const long long total = std::llround(std::floor(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

// v[0] holds the digits and v[1], if present, the power of ten. Small amounts are written out in
// full, larger ones as mantissa and exponent worked out from the logarithm.
std::string Simulation::csvAmount(const BigNumber& v) {
    const double l = AutoPlayer::log10Of(v);
    if (l < 0) return "0";
    // Up to fifteen digits exactly: the digits and the zeros of the exponent.
    const std::string digits = v[0].substr(std::min(v[0].find_first_not_of('0'), v[0].size()));
    // Digits "0012" with exponent "3" become "12" and three zeros, so "12000". An exponent text
    // longer than six characters is not parsed, which keeps atoi() in range; it counts as 1000
    // zeros and so always takes the scientific form.
    const std::size_t zeros = v.size() < 2       ? 0
                              : v[1].size() <= 6 ? std::size_t(std::max(0, std::atoi(v[1].c_str())))
                                                 : 1000;
    if (digits.size() + zeros <= 15) return digits + std::string(zeros, '0');
    double exponent = std::floor(l);
    double mantissa = portable::exp10(l - exponent);
    // Four decimals would print 9.99997 as 10.0000. Dividing by ten and raising the exponent turns
    // 9.99997e20 into 1.0000e21.
    if (mantissa >= 9.99995) mantissa /= 10, exponent += 1;
    char text[48];
    std::snprintf(text, sizeof text, "%.4fe%.0f", mantissa, exponent);
    return text;
}

// The whole text is built in memory and handed over in one call. The amounts are appended as
// strings, so the fixed buffer only ever holds the time, zone and run.
bool Simulation::writeZoneCsv(const std::string& path, std::string& error) const {
    std::string text = "time,zone,run,dps,tap,coins\n";
    char line[256];
    for (const AutoPlayer::ZoneRow& row : player->zoneRows()) {
        std::snprintf(line, sizeof line, "%.2f,%d,%d,", row.time, row.zone, row.run);
        text += line;
        text += csvAmount(row.dps) + "," + csvAmount(row.tap) + "," + csvAmount(row.coins) + "\n";
    }
    std::string why;
    if (engine::writeOutputFile(path, text.data(), text.size(), why)) return true;
    error = "--csv " + why;
    return false;
}

std::string Simulation::progressLine() const {
    Resources* wallet = Resources::sharedManager();
    char line[256];
    // snprintf cuts the line at the buffer's size, and the temporary strings behind c_str() live
    // until the call has returned.
    std::snprintf(line, sizeof line, "%8s  zone %-4d  coins %-8s  DPS %-8s  tap %-8s  heroes %d",
                  clockText(simulatedSeconds()).c_str(), player->currentZone(),
                  CC::getAbbreviationForValue(wallet->amountOfResource(resource::kCoins)).c_str(),
                  CC::getAbbreviationForValue(wallet->getDpsValue()).c_str(),
                  CC::getAbbreviationForValue(wallet->getTapDamageValue()).c_str(), AutoPlayer::heroesHired());
    return line;
}
