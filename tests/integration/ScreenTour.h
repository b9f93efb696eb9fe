#pragma once
// docs/screenshots.tbs played inside the test program at any window size, so
// that render checks look at the same screens the README shows (every tab,
// panel and alert) as the player reaches them. At each `screenshot FILE` line
// the tour calls back with the screen's name (the file's name without its
// folder and extension) instead of writing the picture.
//
// The script's coordinates are those of the 720 x 1280 window it was written
// at; `tap` and `drag` are scaled to the window played, and every other line
// (taps on nodes and captions, time, gifts) runs as `tapbattle script` runs
// it. Each life is launched as a new process would be: nothing left of the
// last one, the desktop host installed by the game, the seed 1 + life.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GameFixture.h"
#include "app/ProcessState.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/ScriptDriver.h"
#include "engine/ScriptHooks.h"
#include "platform/PlatformHost.h"

namespace tour {

// docs/screenshots.tbs of the source tree the test program was built from.
inline std::string screenshotsScript() { return std::string(TB_SOURCE_DIR) + "/docs/screenshots.tbs"; }

struct ScriptLine {
    int number = 0;
    std::string command, rest;
    std::vector<std::string> args;
};

inline std::vector<ScriptLine> readLines(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) error = "cannot read " + file;
    std::vector<ScriptLine> lines;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        std::istringstream words(text);
        ScriptLine line;
        line.number = number;
        if (!(words >> line.command) || line.command[0] == '#') continue;
        for (std::string word; words >> word;) line.args.push_back(word);
        const size_t from = text.find_first_not_of(" \t", text.find(line.command) + line.command.size());
        line.rest = from == std::string::npos ? "" : text.substr(from);
        while (!line.rest.empty() && (line.rest.back() == ' ' || line.rest.back() == '\r')) line.rest.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

class Tour {
public:
    using ScreenFn = std::function<void(const std::string& screen)>;

    Tour(int width, int height) : width_(width), height_(height) {
        char pattern[] = "/tmp/tapbattle-tour-XXXXXX";
        if (::mkdtemp(pattern)) dataDir_ = std::string(pattern) + "/";
    }
    ~Tour() {
        forgetProcessState();
        app_.reset();
        PlatformHost::install(nullptr);
        std::error_code ignored;
        if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ignored);
    }
    Tour(const Tour&) = delete;
    Tour& operator=(const Tour&) = delete;

    // Plays the script through, calling `onScreen` at each screenshot line.
    // Fails the test (and stops) at the first line the game refuses.
    void play(const ScreenFn& onScreen, const std::string& file = screenshotsScript()) {
        ASSERT_FALSE(dataDir_.empty()) << "no scratch folder";
        std::string error;
        const std::vector<ScriptLine> lines = readLines(file, error);
        ASSERT_TRUE(error.empty()) << error;
        engine::ScriptHooks::setScriptFile(file);
        launch(gamefixture::kStartTime);
        // Open `repeat` blocks: the index of the repeat line and the rounds left.
        std::vector<std::pair<size_t, long>> loops;
        for (size_t i = 0; i < lines.size(); ++i) {
            const ScriptLine& l = lines[i];
            if (l.command == "quit") break;
            if (l.command == "repeat") {
                loops.emplace_back(i, std::atol(l.args.at(0).c_str()));
                continue;
            }
            if (l.command == "end") {
                if (--loops.back().second > 0) i = loops.back().first;
                else loops.pop_back();
                continue;
            }
            if (l.command == "restart") {
                ++life_;
                launch(engine::Clock::getInstance()->now());
                continue;
            }
            if (l.command == "screenshot") {
                const std::string screen = std::filesystem::path(l.args.at(0)).stem().string();
                SCOPED_TRACE(screen + " at " + std::to_string(width_) + "x" + std::to_string(height_));
                onScreen(screen);
                continue;
            }
            std::vector<std::string> args = l.args;
            if (l.command == "tap" || l.command == "drag") scalePoints(args);
            const engine::ScriptCommandResult r = engine::runScriptCommand(l.command, args, l.rest);
            ASSERT_EQ(r.status, 0) << file << ":" << l.number << ": " << r.message;
        }
    }

    int width() const { return width_; }
    int height() const { return height_; }

private:
    void launch(double clock) {
        forgetProcessState();
        app_.reset();
        PlatformHost::install(nullptr);  // the game installs its desktop host, as in `tapbattle script`
        engine::Clock::getInstance()->useVirtualTime(clock);
        engine::Random::getInstance()->seed(1 + uint32_t(life_));
        app_.reset(gamefixture::launch(dataDir_, "", width_, height_));
        ASSERT_NE(app_, nullptr) << "the game did not launch";
    }
    // X Y pairs of the 720 x 1280 script onto this window (a drag's time stays).
    void scalePoints(std::vector<std::string>& args) const {
        for (size_t k = 0; k + 1 < args.size() && k < 4; k += 2) {
            args[k] = std::to_string(std::atof(args[k].c_str()) * width_ / 720.0);
            args[k + 1] = std::to_string(std::atof(args[k + 1].c_str()) * height_ / 1280.0);
        }
    }

    int width_, height_;
    int life_ = 0;
    std::string dataDir_;
    std::unique_ptr<engine::Application> app_;
};

}  // namespace tour
