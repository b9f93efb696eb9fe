// `tapbattle sim --hours H`: the autoplay bot plays the real game headless on
// virtual time, as fast as the machine allows (see --help).
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/LaunchOptions.h"
#include "app/Simulation.h"
#include "engine/FileUtils.h"
#include "numbers/ClickerCalculation.h"

namespace {

// The keys of the JSON line are written out by hand in this text, so a change to what --json
// prints has to be made here as well.
void printSimHelp() {
    tb::cli::Help help;
    help.usage = {"tapbattle sim --hours H [--data-dir DIR] [--assets DIR] [--window WxH]",
                  "              [--taps-per-second N] [--seed S] [--start-time EPOCH]",
                  "              [--no-prestige] [--no-skills] [--decline-offers] [--no-artifacts]",
                  "              [--csv FILE] [--video-fill RATE] [--remote-config FILE] [--away HOURS]",
                  "              [--json]"};
    help.about =
        "The autoplay bot plays the game headless for H simulated hours (60 frames a simulated\n"
        "second, as fast as the machine allows). It taps the opponent, fights the boss again\n"
        "once its damage has caught up, and spends its coins in the heroes tab on whatever\n"
        "gives the most damage per coin: hero levels (with the amount selector) and upgrades.\n\n"
        "Every 10 simulated minutes a line shows the time, zone, coins, DPS, tap damage and\n"
        "heroes hired, and the run ends with a few lines: the zone reached, the coins, the\n"
        "heroes hired and the time played. With --json the only output is one JSON line:\n"
        "  {\"simulated_seconds\", \"wall_seconds\", \"zone\", \"max_zone\", \"coins\", \"dps\", \"tap\",\n"
        "   \"heroes_hired\", \"zone_reached_at\": {zone: simulated second}, \"boss_fights\",\n"
        "   \"bosses_lost\", \"levels_bought\", \"upgrades_bought\", \"taps\", \"hits\",\n"
        "   \"max_hero_level\" (the highest level of any hero),\n"
        "   \"first_tick_kills\": {zone: [killed by the first DPS tick, regular opponents met]}\n"
        "     (first run; an opponent counts when its hit points are at most twice the DPS\n"
        "     the moment it can be hurt: the battle deals the DPS twice a tick),\n"
        "   \"idle_coins_longest_seconds\", \"idle_coins_longest_from\" (the longest stretch in\n"
        "     which the coins stayed above ten times the price of the best next purchase),\n"
        "   \"skills_fired\" (skills the bot fired from the battle bar),\n"
        "   \"offline_total\" (with --away: the offline earnings the bot collected),\n"
        "   \"resets\": [{time, zone, log10_gained, log10_unspent, log10_next_price,\n"
        "     log10_lifetime}] (prestige points of each reset, those left once the artifacts\n"
        "     had theirs and the price of the next thing they could buy; null: none),\n"
        "   \"samples\": every 5 simulated minutes and at the end, the rows of\n"
        "     \"samples_columns\" (zone, run, unspent coins, bucks, prestige points,\n"
        "     lifetime points and the highest hero level),\n"
        "   \"log10_next_point_price\", \"first_dps_hero_at\" (simulated second; null: none)}\n";
    help.tables.push_back({"Options",
                           {{"--hours H", "simulated hours to play (above 0, at most 1000)"},
                            {"--data-dir DIR",
                             "play the saved game in DIR (made when missing); without it a\n"
                             "fresh game in a temporary folder, removed at the end"},
                            {"--assets DIR", "read the game's assets from DIR first"},
                            {"--window WxH",
                             "the phone size the bot plays at, each side 64 to 8192\n"
                             "(default 720x1280)"},
                            {"--taps-per-second N", "the bot's tapping pace, 0 to 60 (default 5)"},
                            {"--seed S", "seed of the game's random numbers (default 1)"},
                            {"--start-time EPOCH",
                             "the wall clock at the start (default: 2026-01-01, or when the\n"
                             "saved game was last played)"},
                            {"--no-prestige", "never reset for prestige points: the first run alone"},
                            {"--no-skills", "leave the skills alone (none on the bar, none fired)"},
                            {"--decline-offers",
                             "refuse the battle's video offers as a player who ignores them\n"
                             "(the coin panel cancelled, the offers over the battle left alone)"},
                            {"--no-artifacts", "buy no artifacts, artifact levels or slots"},
                            {"--csv FILE",
                             "write one row per zone reached to FILE:\n"
                             "time,zone,run,dps,tap,coins (run counts resets from 0)"},
                            {"--video-fill RATE",
                             "the share of video loads the sim's ad network fills, 0 to 1\n"
                             "(default 1: every load)"},
                            {"--remote-config FILE", "remote values from this JSON object (default: none set)"},
                            {"--away HOURS",
                             "after the run, close the game, let that much time pass and start\n"
                             "it again: the bot collects the offline earnings (offline_total)"},
                            {"--json", "print only the summary, as one JSON line (for scripts)"}}});
    help.notes =
        "The same seed, pace and data give the same summary (wall_seconds aside).\n"
        "Exit status: 0 played through, 1 the game did not start or the CSV could not be\n"
        "written, 2 bad arguments.\n";
    tb::cli::printHelp(help, std::cout);
}

// Accepts a finite number that fills the whole string. "3h" fails because strtod stops at the h,
// "abc" because it stops at the start, and "inf", "nan" and "1e999" because they are not finite.
// The range is the caller's to check, and out may have been overwritten even when the result is
// false.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// A bar on the terminal, redrawn in place on stderr.
class ProgressBar {
public:
    // With enabled false, draw and clear do nothing, so callers need no test of their own.
    explicit ProgressBar(bool enabled) : on(enabled) {}
    void draw(double done, double total, const std::string& text) {
        if (!on) return;
        const auto now = std::chrono::steady_clock::now();
        // Redraws at most ten times a second: the simulation can reach its drawing points far more
        // often than a terminal can usefully show, and the writing would slow the run.
        if (now - last < std::chrono::milliseconds(100)) return;
        last = now;
        const int width = 30;
        // A total of zero counts as finished, which avoids the division, and the cap at 1 keeps
        // the bar within its width when done runs past total.
        const double share = total > 0 ? std::min(1.0, done / total) : 1.0;
        // Rounds down, so the last mark appears only at the very end: 5400 of 21600 frames is a
        // share of 0.25, which gives 7 marks out of 30 and "25%".
        const int filled = int(share * width);
        std::string bar(size_t(filled), '#');
        // filled is at most width, so this pads with dots and cuts nothing off.
        bar.resize(size_t(width), '.');
        // \r goes back to the start of the line and \033[K erases the rest of it, so a shorter
        // text leaves nothing of a longer one behind. There is no newline, which is what lets the
        // next draw take the same place.
        std::fprintf(stderr, "\r\033[K[%s] %3d%%  %s", bar.c_str(), int(share * 100), text.c_str());
        std::fflush(stderr);
        shown = true;
    }
    void clear() {
        // Without a bar on the line there is nothing to erase, and stderr gets no stray control
        // codes.
        if (!on || !shown) return;
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
        shown = false;
    }

private:
    bool on;
    // True while a bar stands on the terminal: set by draw, reset by clear.
    bool shown = false;
    // Time of the last redraw, on the steady clock, so that setting the system clock during a run
    // neither freezes the bar nor floods the terminal.
    std::chrono::steady_clock::time_point last{};
};

// The end of a run for a person: where the bot got and with what.
void printReadableSummary(const SimSummary& s) {
    using CC = ClickerCalculation;
    // Adds an s unless n is exactly 1: "1 level", "0 levels", "12 boss fights". It suits just
    // nouns with that regular plural.
    auto count = [](long long n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
    char line[256];
    // The factor is simulated time over real time: 36000 simulated seconds played in 60 s make 600
    // times. A measured time of 0 prints a factor of 0 instead of dividing by it.
    std::snprintf(line, sizeof line, "Played %s of game time in %.1f s (%.0f times real time).\n",
                  Simulation::clockText(s.simulatedSeconds).c_str(), s.wallSeconds,
                  s.wallSeconds > 0 ? s.simulatedSeconds / s.wallSeconds : 0.0);
    std::cout << line;
    std::cout << "Zone " << s.zone << " (highest " << s.maxZone << "), " << count(s.bossFights, "boss fight") << ", "
              << s.bossesLost << " lost.\n";
    std::cout << "Coins " << CC::getAbbreviationForValue(s.coins) << ", DPS " << CC::getAbbreviationForValue(s.dps)
              << ", tap damage " << CC::getAbbreviationForValue(s.tap) << ".\n";
    std::cout << "Heroes hired " << s.heroesHired << " (highest level " << s.maxHeroLevel << "), "
              << count(s.levelsBought, "level") << " and " << count(s.upgradesBought, "upgrade") << " bought, "
              << count(s.skillsFired, "skill") << " fired.\n";
    // The artifact count shares this line, so it too is shown only when there was at least one
    // reset.
    if (s.prestiges > 0)
        std::cout << count(s.prestiges, "prestige reset") << ", " << count(s.artifactsOwned, "artifact") << " owned.\n";
    if (s.offlineTotal != "0") std::cout << "Offline earnings collected: " << s.offlineTotal << ".\n";
}

// Works in stages: check the arguments, launch the simulation, run its frames, optionally restart
// it after a time away, then print the summary and write the CSV. Bad arguments end the command
// before a Simulation exists; a failure after that gives status 1.
int runSim(const std::vector<std::string>& args) {
    SimOptions options;
    // -1 stands for "not given". The option accepts just values above 0, so the test after the
    // loop cannot mistake a real one for it.
    double hours = -1;
    // 0 means no time away, so `--away 0` is accepted and does the same as leaving the option out.
    double awayHours = 0;
    bool jsonOnly = false;
    std::string csvPath;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        // Puts the next argument into this round's v and moves i past it. It returns false when
        // the option is the last argument, and each caller tests that before it looks at v.
        auto value = [&]() {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        if (tb::cli::isHelpFlag(a)) {
            printSimHelp();
            return 0;
        } else if (a == "--hours") {
            double h = 0;
            if (!value() || !parseNumber(v, h) || h <= 0 || h > 1000)
                return tb::cli::usageError("sim", "--hours needs a number above 0 and at most 1000");
            hours = h;
        } else if (a == "--data-dir") {
            if (!value() || v.empty()) return tb::cli::usageError("sim", "--data-dir needs a folder");
            options.dataDir = v;
        } else if (a == "--assets") {
            if (!value() || v.empty()) return tb::cli::usageError("sim", "--assets needs a folder");
            options.assetsDir = v;
        } else if (a == "--video-fill") {
            double rate = 0;
            // Written as "not inside the range", a form that also turns down a value that compares
            // false with everything.
            if (!value() || !parseNumber(v, rate) || !(rate >= 0 && rate <= 1))
                return tb::cli::usageError("sim", "--video-fill needs a number from 0 to 1");
            options.videoFill = rate;
        } else if (a == "--remote-config") {
            if (!value() || v.empty()) return tb::cli::usageError("sim", "--remote-config needs a file");
            // A misspelt path or a broken file would play on with no remote value
            // set, and the run would look like one made with the values asked for.
            std::string text;
            const engine::FileRead read = engine::readRegularFile(v, text);
            if (!read.ok()) return tb::cli::usageError("sim", "--remote-config " + v + ": " + read.problem());
            // With exceptions switched off, a text that does not parse yields a discarded value,
            // which is not an object either. This one test therefore refuses broken JSON as well
            // as a valid array, string or number.
            if (!nlohmann::json::parse(text, nullptr, false).is_object())
                return tb::cli::usageError("sim", "--remote-config " + v + ": not a JSON object");
            // The text read above serves just this check; the options carry the path, not the
            // content.
            options.remoteConfigFile = v;
        } else if (a == "--taps-per-second") {
            double n = 0;
            if (!value() || !parseNumber(v, n) || n < 0 || n > 60)
                return tb::cli::usageError("sim", "--taps-per-second needs a number from 0 to 60");
            options.tapsPerSecond = n;
        } else if (a == "--seed") {
            unsigned long long n = 0;
            if (!value() || !parseUnsigned(v, 0xffffffffULL, n))
                return tb::cli::usageError("sim", "--seed needs a whole number from 0 to 4294967295");
            // The limit given to parseUnsigned makes this cast exact.
            options.seed = uint32_t(n);
        } else if (a == "--start-time") {
            unsigned long long n = 0;
            if (!value() || !parseUnsigned(v, 1ULL << 40, n) || n == 0)
                return tb::cli::usageError("sim", "--start-time needs seconds since 1970");
            options.startTime = double(n);
        } else if (a == "--window") {
            if (!value() || !parseWindowSize(v, options.width, options.height))
                return tb::cli::usageError("sim", windowSizeError());
        } else if (a == "--away") {
            double h = 0;
            if (!value() || !parseNumber(v, h) || h < 0 || h > 1e6)
                return tb::cli::usageError("sim", "--away needs hours from 0 to 1000000");
            awayHours = h;
        } else if (a == "--no-prestige") {
            options.noPrestige = true;
        } else if (a == "--no-skills") {
            options.noSkills = true;
        } else if (a == "--decline-offers") {
            options.declineOffers = true;
        } else if (a == "--no-artifacts") {
            options.noArtifacts = true;
        } else if (a == "--csv") {
            if (!value() || v.empty()) return tb::cli::usageError("sim", "--csv needs a file");
            // The folder is checked now so that a mistyped path does not come to light after hours
            // of simulation. For "out.csv" the parent is empty, which means the current folder,
            // and the check is skipped; for "runs/out.csv" it is "runs". Whether the file itself
            // can be written shows at the end.
            const std::filesystem::path parent = std::filesystem::path(v).parent_path();
            std::error_code ec;
            // The overload with ec does not throw: a folder that cannot be examined counts as
            // missing.
            if (!parent.empty() && !std::filesystem::is_directory(parent, ec))
                return tb::cli::usageError("sim", "--csv " + v + ": no such folder");
            csvPath = v;
        } else if (a == "--json") {
            jsonOnly = true;
        } else {
            // The command takes no free arguments, so a stray word is refused like a misspelt
            // option.
            return tb::cli::usageError("sim", "unknown argument '" + a + "'");
        }
    }
    if (hours < 0) return tb::cli::usageError("sim", "--hours is needed (how long to play)");

    // Taken before the simulation is built, so the reported real time includes the launch.
    const auto wallStart = std::chrono::steady_clock::now();
    auto wallSeconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    };

    Simulation sim(options);
    std::string error;
    if (!sim.launch(error)) {
        std::cerr << "tapbattle sim: " << error << "\n";
        return 1;
    }
    // The start-up is part of the played time.
    const long long totalFrames = std::llround(hours * 3600.0 / Simulation::kFrame);
    // Both counts are rounded to the nearest frame, because a frame of 1/60 s has no exact binary
    // value and cutting off could lose one. At that length 600 simulated seconds are 36000 frames,
    // and half an hour of play is 108000.
    const long long framesPerLine = std::llround(600.0 / Simulation::kFrame);
    // 600 frames are ten simulated seconds at 60 frames a second; draw then thins the calls out
    // further by real time.
    const long long framesPerBar = 600;
    // The bar depends on stderr alone: if that is redirected to a file, no control codes end up in
    // it. It may also appear with --json, whose single line goes to standard output and stays
    // intact.
    ProgressBar bar(::isatty(STDERR_FILENO) == 1);
    if (!jsonOnly) {
        std::cout << "Playing " << Simulation::clockText(hours * 3600.0) << " of game time at " << options.tapsPerSecond
                  << " taps a second (seed " << options.seed << ").\n"
                  << sim.progressLine() << "\n";
        std::cout.flush();
    }
    // The loop compares with the simulation's own count, so frames already counted during the
    // launch shorten what is left to play.
    while (sim.frameCount() < totalFrames) {
        sim.frame();
        const long long f = sim.frameCount();
        if (!jsonOnly && f % framesPerLine == 0) {
            // The bar has to go first: on a terminal that shows both streams, the progress line
            // would otherwise be written into it.
            bar.clear();
            std::cout << sim.progressLine() << "\n";
            std::cout.flush();
        }
        // Comes after the progress line, so that a bar drawn in the same round stands below it.
        if (f % framesPerBar == 0) bar.draw(double(f), double(totalFrames), sim.progressLine());
    }
    // Takes the last bar away before the closing output or an error message is printed.
    bar.clear();
    // This stage stands before the summary is taken, so that the offline earnings collected after
    // the restart are part of it. When the restart fails, neither the summary nor the CSV is
    // produced.
    if (awayHours > 0) {
        // The player closes the game, stays away, and starts it again.
        if (!sim.restartAfter(awayHours * 3600.0, error)) {
            std::cerr << "tapbattle sim: after the time away: " << error << "\n";
            return 1;
        }
        if (!jsonOnly)
            std::cout << "Away for " << Simulation::clockText(awayHours * 3600.0)
                      << "; offline earnings collected: " << sim.bot().offlineTotal() << "\n";
    }
    // The clock is read at this point, so the real time covers the restart after a time away but
    // not the writing of the CSV.
    const SimSummary summary = sim.summary(wallSeconds());
    if (jsonOnly) {
        std::cout << summary.toJson().dump() << "\n";
    } else {
        // When the run length is a whole number of ten-minute steps, the loop has already printed
        // the final line. One hour is 216000 frames, exactly six steps, and adds nothing here; a
        // quarter of an hour is 54000 frames, which leaves 18000 over and gets one more line.
        if (totalFrames % framesPerLine != 0) std::cout << sim.progressLine() << "\n";
        printReadableSummary(summary);
    }
    // Sends the summary out before a possible CSV error is written to stderr, so the two keep
    // their order.
    std::cout.flush();
    // Written last, so a CSV that cannot be written costs the exit status but not the results
    // already printed.
    if (!csvPath.empty() && !sim.writeZoneCsv(csvPath, error)) {
        std::cerr << "tapbattle sim: " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

TB_COMMAND("sim", "the autoplay bot plays headless on virtual time (balance, soak, speed)", runSim);
