#pragma once
// The real game played headless by the autoplay bot on virtual time: the
// start-up of the script driver (headless director, a virtual wall clock,
// fixed 1/60 s frames, GameApp from the engine's application factory, the
// intro, then the battle), with the bot acting before every frame and the
// wall clock moving with the frames. Nothing waits on the real clock, so the
// game runs as fast as the machine allows; a run is fixed by its seed.
//
// `tapbattle sim` and the benchmark drive this class.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AutoPlayer.h"
#include "numbers/BigNumber.h"

namespace engine {
class Application;
}

struct SimOptions {
    std::string dataDir;    // "" plays in a fresh temporary folder, removed afterwards
    std::string assetsDir;  // "" keeps the built assets
    double tapsPerSecond = 5;
    uint32_t seed = 1;
    // The bot never resets for prestige: the first run alone.
    bool noPrestige = false;
    // The bot leaves the skills alone (`sim --no-skills`).
    bool noSkills = false;
    // The bot refuses the battle's video offers (`sim --decline-offers`).
    bool declineOffers = false;
    // The bot buys no artifacts, levels of them or slots (`sim --no-artifacts`).
    bool noArtifacts = false;
    // The wall clock at the start; 0 takes a fixed day, or the moment a saved
    // game in the data folder was last played, whichever is later.
    double startTime = 0;
    int width = 720, height = 1280;
    double videoFill = 1;          // share of video loads the sim's ad network fills
    std::string remoteConfigFile;  // "" leaves every remote value unset
};

struct SimSummary {
    double simulatedSeconds = 0;
    double wallSeconds = 0;
    int zone = 0;
    int maxZone = 0;
    BigNumber coins, dps, tap;
    int heroesHired = 0;
    std::map<int, double> zoneReachedAt;
    int bossFights = 0;
    int bossesLost = 0;
    long long levelsBought = 0;
    int upgradesBought = 0;
    long long taps = 0;
    long long hits = 0;
    int maxHeroLevel = 0;
    std::map<int, AutoPlayer::TickKills> firstTickKills;
    double idleCoinsLongest = 0, idleCoinsLongestFrom = 0;
    long long skillsFired = 0;
    // The prestige loop: resets done, artifacts owned, prestige points (101)
    // and lifetime prestige points (105) at the end.
    int prestiges = 0;
    int artifactsOwned = 0;
    BigNumber prestigePoints, lifetimePrestige;
    std::string offlineTotal = "0";  // collected at the last start
    std::vector<AutoPlayerPrestige::Reset> resets;
    std::vector<AutoPlayer::Sample> samples;
    double nextPointPrice = -1;  // log10, -1: nothing left to buy
    double firstHireAt = -1;     // simulated second of the first DPS hero, -1: none

    nlohmann::ordered_json toJson() const;
};

class Simulation {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    // 2026-01-01 00:00:00 UTC.
    static constexpr double kDefaultStart = 1767225600;

    explicit Simulation(SimOptions options);
    // Ends the game as a kill would (nothing is saved on the way out, as on a
    // phone) and removes the temporary data folder, if one was made.
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // Starts the game and runs frames until the fight is on. False with a
    // message when the folders cannot be used or the battle never starts.
    bool launch(std::string& error);
    // Closes the game as a kill would, lets `seconds` pass on the wall clock
    // and starts it again on the same folder; the bot collects what the time
    // away earned. False with a message when the battle does not start again.
    bool restartAfter(double seconds, std::string& error);
    // One frame: the bot acts, then the engine runs 1/60 s.
    void frame();
    double simulatedSeconds() const { return double(frames) * kFrame; }
    long long frameCount() const { return frames; }
    // Seconds of frames the start-up took until the fight was on.
    double startupSeconds() const { return startupFrames * kFrame; }

    SimSummary summary(double wallSeconds) const;
    // "0:10:00  zone 7  coins 1.23K  DPS 45.60  tap 12  heroes 3"
    std::string progressLine() const;
    static std::string clockText(double seconds);
    // The zones reached as CSV, one row each: time,zone,run,dps,tap,coins
    // (amounts as decimal numbers, "1.2345e67" once they are large). Written
    // whole or not at all; false with a message when the file cannot be made.
    bool writeZoneCsv(const std::string& path, std::string& error) const;
    static std::string csvAmount(const BigNumber& v);

    const AutoPlayer& bot() const { return *player; }
    const std::string& dataDir() const { return folder; }

private:
    void shutdown();
    bool startGame(double start, std::string& error);

    SimOptions options;
    std::string folder;
    bool temporaryFolder = false;
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<AutoPlayer> player;
    long long frames = 0;
    double startupFrames = 0;
    bool launched = false;
};
