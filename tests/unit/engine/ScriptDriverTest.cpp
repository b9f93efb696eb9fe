/*
 * Runs small scripts against a tiny game and checks the exit status, the output and the state the
 * script itself can query. ScriptDriverTest registers CounterApp as the game, and run() writes the
 * script to a file, executes it with runScript in a new data folder and keeps both output streams
 * for the test to examine. Most checks are written in the script, as expect lines, so a passing
 * run returns 0. The remaining tests cover the default data folder, running without a game, and
 * path lookup in a JSON document.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Random.h"
#include "engine/ScriptDriver.h"
#include "engine/ScriptHooks.h"
#include "engine/UserDefault.h"

using namespace engine;

namespace {

// A tiny game: "Play" counts taps in memory, "Save" writes the count to the
// settings, and the count starts from the saved value at launch.
class CounterApp : public Application {
public:
    // Lives in memory only: a restart loses it, apart from what Save has written.
    int taps = 0;
    Label* count = nullptr;
    bool applicationDidFinishLaunching() override {
        // A new data folder has no saved value, so the count starts at 0.
        taps = UserDefault::getInstance()->getIntegerForKey("saved", 0);
        Scene* scene = Scene::create();
        count = Label::createWithTTF(std::to_string(taps), kTestFont, 30);
        count->setName("count");
        count->setPosition(360, 1000);
        scene->addChild(count);
        auto* play = MenuItemLabel::create(Label::createWithTTF("Play", kTestFont, 40),
                                           [this](Ref*) { count->setString(std::to_string(++taps)); });
        play->setPosition(360, 600);
        play->setName("play");
        auto* save = MenuItemLabel::create(Label::createWithTTF("Save", kTestFont, 40), [this](Ref*) {
            UserDefault::getInstance()->setIntegerForKey("saved", taps);
        });
        save->setPosition(360, 400);
        auto* menu = Menu::create(play, save, nullptr);
        // With the menu at the origin the items' positions are also scene positions, which is why
        // "tap 360 600" hits Play.
        menu->setPosition(Vec2::ZERO);
        scene->addChild(menu);
        // Ends the game abruptly, to show that the driver survives and reports a crash.
        auto* crash = MenuItemLabel::create(Label::createWithTTF("Crash", kTestFont, 40), [](Ref*) { std::abort(); });
        crash->setPosition(360, 200);
        menu->addChild(crash);
        // Stores the clock once a second, so a script can see that callbacks run and which time
        // they are given.
        scene->schedule(
            [](float) { UserDefault::getInstance()->setDoubleForKey("lastTick", Clock::getInstance()->now()); }, 1.0f,
            "tick");
        Director::getInstance()->runWithScene(scene);
        return true;
    }
    // Stamps the time before the animation stops; the script compares it with the stamp made on
    // return.
    void applicationDidEnterBackground() override {
        UserDefault::getInstance()->setDoubleForKey("leftAt", Clock::getInstance()->now());
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        UserDefault::getInstance()->setDoubleForKey("backAt", Clock::getInstance()->now());
        Director::getInstance()->startAnimation();
    }
};

class ScriptDriverTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::registerFactory([] { return new CounterApp(); });
        // Each dump that includes this section draws the next random number, which lets a script
        // observe the generator.
        ScriptHooks::addDumpSection("random", [] { return nlohmann::json(Random::getInstance()->next()); });
    }
    // The factory and the dump section are global and would otherwise leak into later tests.
    void TearDown() override {
        Application::registerFactory(nullptr);
        ScriptHooks::removeDumpSection("random");
        EngineTest::TearDown();
    }
    // Runs a script; returns the exit status and keeps what it printed.
    int run(const std::string& text) {
        std::string file = dataDir + "/test.tbs";
        std::ofstream(file) << text;
        ScriptOptions opt;
        opt.file = file;
        opt.dataDir = dataDir + "/game" + std::to_string(runs++);  // each run a fresh game
        // A fixed start makes the expected times in the scripts exact.
        opt.startTime = 1700000000;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int rc = runScript(opt);
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        return rc;
    }
    // Both hold the output of the latest run only.
    std::string out, err;
    int runs = 0;
};

}  // namespace

// Three ways of tapping bring the count to 3. Two seconds are 120 frames and move the clock to
// 1700000002. "wall +3600" shifts the clock without playing frames, and 60 seconds in the
// background take it from 1700003602 to 1700003662 with the frame count still at 120. Without a
// sign, wall sets the time outright.
TEST_F(ScriptDriverTest, TapsTimeAndChecksPass) {
    int rc =
        run("# taps by text, by node name and by position\n"
            "tap-text Play\n"
            "tap-node play\n"
            "tap 360 600\n"
            "expect find(count).text \"3\"\n"
            "expect find(count).kind Label\n"
            "advance 2\n"
            "expect frame 120\n"
            "expect time 1700000002\n"
            "expect settings.lastTick 1700000002\n"
            "wall +3600\n"
            "expect time 1700003602\n"
            "background 60\n"
            "expect settings.leftAt 1700003602\n"
            "expect settings.backAt 1700003662\n"
            "expect frame 120\n"
            "wall 1800000000\n"
            "expect time 1800000000\n"
            "dump\n");
    EXPECT_EQ(rc, 0) << err;
    // Parsing without exceptions turns bad output into a discarded value, which the next assertion
    // reports together with the text.
    auto dump = nlohmann::json::parse(out, nullptr, false);
    ASSERT_TRUE(dump.is_object()) << out;
    EXPECT_EQ(dump["scene"]["kind"], "Scene");
    EXPECT_EQ(lookupPath(dump, "find(play).children[0].text")->get<std::string>(), "Play");
}

// Two taps are saved and the third is not, so the count falls from 3 back to 2. The clock carries
// on over the restart at 1700000001, while the frame count starts again from 0.
TEST_F(ScriptDriverTest, RestartKillsTheGameAndKeepsOnlyWhatWasSaved) {
    int rc =
        run("tap-text Play\n"
            "tap-text Play\n"
            "tap-text Save\n"
            "tap-text Play\n"
            "expect find(count).text 3\n"
            "advance 1\n"
            "restart\n"
            "expect find(count).text 2\n"
            "expect settings.saved 2\n"
            "expect time 1700000001\n"
            "expect frame 0\n");
    EXPECT_EQ(rc, 0) << err;
}

TEST_F(ScriptDriverTest, SeedGivesTheSameNumbersEveryRun) {
    // The check is meant to fail: its message, from "got" on, reveals the number drawn, and the
    // second run must show the same one.
    ASSERT_EQ(run("expect random 0\n"), 1);
    std::string first = err.substr(err.find("got"));
    ASSERT_EQ(run("expect random 0\n"), 1);
    EXPECT_EQ(err.substr(err.find("got")), first);
}

TEST_F(ScriptDriverTest, FailuresNameTheLineAndSetTheExitStatus) {
    struct Case {
        std::string script;
        int rc;
        std::string message;
    } cases[] = {
        {"advance 1\nexpect find(count).text 5\n", 1, "test.tbs:2: expected find(count).text = 5, got \"0\""},
        {"expect settings.nothing 1\n", 1, "test.tbs:1: expected settings.nothing = 1, got nothing"},
        {"tap-text Nowhere\n", 1, "test.tbs:1: no visible button shows \"Nowhere\""},
        {"tap-node ghost\n", 1, "test.tbs:1: no visible node named 'ghost'"},
        {"advance 1\njump 3\n", 2, "test.tbs:2: unknown command 'jump'"},
        {"\n\nadvance soon\n", 2, "test.tbs:3: 'soon' is not a number"},
        {"tap 1\n", 2, "test.tbs:1: usage: tap X Y"},
        {"drag 1 2 3 4\n", 2, "usage: drag X1 Y1 X2 Y2 SECONDS"},
        {"advance -1\n", 2, "SECONDS must be between"},
        {"tap-text Crash\nadvance 1\n", 1, "test.tbs:1: the game crashed"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.script), c.rc) << c.script;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.script << "\nstderr: " << err;
    }
}

TEST_F(ScriptDriverTest, QuitStopsTheScriptAndHooksAddCommands) {
    ScriptHooks::addCommand("say", "say WORD  print a word", [](const std::vector<std::string>& args) {
        // The command returns only its status and message; the driver puts the file and line in
        // front, as the last check shows.
        if (args.size() != 1) return ScriptCommandResult{2, "usage: say WORD"};
        std::printf("said %s\n", args[0].c_str());
        return ScriptCommandResult{};
    });
    // The check after quit would fail if it were reached, so status 0 proves that the script
    // stopped there.
    EXPECT_EQ(run("say hello\nquit\nexpect frame 99\n"), 0) << err;
    EXPECT_EQ(out, "said hello\n");
    EXPECT_EQ(run("say\n"), 2);
    EXPECT_NE(err.find("test.tbs:1: usage: say WORD"), std::string::npos) << err;
}

// The summary counts the commands run inside blocks, not repeat and end themselves. The nested
// case makes 2 x (3 taps + 1 advance) = 8, plus 2 checks, so 10 commands. An end closes the
// innermost open block, so when one is missing, the outer repeat is the one reported.
TEST_F(ScriptDriverTest, RepeatBlocksRunTheirLinesNTimes) {
    struct Case {
        std::string script;
        int rc;
        std::string message;  // in stderr
    } cases[] = {
        {"repeat 3\ntap-text Play\nend\nexpect find(count).text 3\n", 0, "passed: 4 commands, 1 check"},
        // Nested blocks multiply; an inner block runs whole on every outer round.
        {"repeat 2\n  repeat 3\n    tap-text Play\n  end\n  advance 1\nend\n"
         "expect find(count).text 6\nexpect frame 120\n",
         0, "passed: 10 commands, 2 checks, 2s of game time"},
        // N = 0 skips the block, nested blocks and checks that would fail included.
        {"repeat 0\n  expect frame 99\n  repeat 5\n    tap-text Play\n  end\nend\nexpect find(count).text 0\n", 0,
         "passed: 1 command, 1 check"},
        // A restart inside a block keeps the saved count only.
        {"repeat 2\n  tap-text Play\n  tap-text Save\n  restart\nend\nexpect find(count).text 2\n", 0, ""},
        // The failing round names the line inside the block.
        {"repeat 5\n  tap-text Play\n  expect find(count).text 1\nend\n", 1,
         "test.tbs:3: expected find(count).text = 1, got \"2\""},
        {"advance 1\nrepeat 2\n  advance 1\n", 2, "test.tbs:2: repeat without its end"},
        {"repeat 2\n  repeat 2\n  end\n", 2, "test.tbs:1: repeat without its end"},
        {"advance 1\nend\n", 2, "test.tbs:2: end without a repeat"},
        {"repeat\nend\n", 2, "test.tbs:1: usage: repeat N"},
        {"repeat -1\nend\n", 2, "test.tbs:1: usage: repeat N"},
        {"repeat 2x\nend\n", 2, "test.tbs:1: usage: repeat N"},
        {"repeat 1000001\nend\n", 2, "test.tbs:1: usage: repeat N"},
        {"repeat 1\nend now\n", 2, "test.tbs:2: end takes no arguments"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.script), c.rc) << c.script << "\nstderr: " << err;
        // An empty message is found in any text, so such a case checks the status alone.
        EXPECT_NE(err.find(c.message), std::string::npos) << c.script << "\nstderr: " << err;
    }
}

TEST_F(ScriptDriverTest, APassingScriptEndsWithOneSummaryLineOnStderr) {
    // 90 seconds at 60 frames each give 5400 frames. The clock moves by those 90 seconds plus 30
    // from wall, hence 2m 00s.
    EXPECT_EQ(run("tap-text Play\nadvance 90\nwall +30\nexpect frame 5400\ndump\n"), 0) << err;
    EXPECT_EQ(err,
              dataDir + "/test.tbs: passed: 5 commands, 1 check, 1m 30s of game time, the wall clock moved 2m 00s\n");
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << "stdout holds the dump alone: " << out;
    // Game time is the frames played in every life; a clock set before the
    // start is said apart, not read as no time at all.
    EXPECT_EQ(run("advance 2\nrestart\nadvance 1\nwall 1699996400\n"), 0) << err;
    EXPECT_NE(err.find("passed: 4 commands, 0 checks, 3s of game time, the wall clock moved back 1h 00m 00s"),
              std::string::npos)
        << err;
    EXPECT_EQ(run("advance 2\n"), 0) << err;
    // The newline straight after "game time" shows that no remark about the clock follows.
    EXPECT_NE(err.find("2s of game time\n"), std::string::npos) << "nothing to add when the clock kept pace: " << err;
    // A failed script has no summary, only the failure.
    EXPECT_EQ(run("expect frame 1\n"), 1);
    EXPECT_EQ(err.find("passed"), std::string::npos) << err;
}

TEST_F(ScriptDriverTest, WithoutADataFolderTheGamePlaysAThrowawayOne) {
    // The default writable path stands for the player's save; it must stay untouched.
    const std::string home = dataDir + "/home/";
    std::filesystem::create_directories(home);
    FileUtils::getInstance()->setWritablePath(home);
    const std::string tmp = dataDir + "/tmp";
    std::filesystem::create_directories(tmp);
    const char* oldTmp = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string savedTmp = oldTmp ? oldTmp : "";
    // Points temporary files into the fixture's folder, where the test can look for anything left
    // over.
    setenv("TMPDIR", tmp.c_str(), 1);
    std::string file = dataDir + "/fresh.tbs";
    std::ofstream(file)
        << "tap-text Play\ntap-text Save\nexpect settings.saved 1\nrestart\nexpect find(count).text 1\n";
    // Only the script is set; the missing data folder is what this test is about. The saved count
    // must still survive the restart inside the script.
    ScriptOptions opt;
    opt.file = file;
    testing::internal::CaptureStderr();
    const int rc = runScript(opt);
    err = testing::internal::GetCapturedStderr();
    // Restored before the checks. A variable that was not set is removed again, since an empty
    // value is not the same as none.
    if (oldTmp) setenv("TMPDIR", savedTmp.c_str(), 1);
    else unsetenv("TMPDIR");
    EXPECT_EQ(rc, 0) << err;
    EXPECT_NE(err.find("(in a throwaway data folder)"), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::is_empty(home)) << "the default data folder was written";
    EXPECT_TRUE(std::filesystem::is_empty(tmp)) << "the throwaway folder was left behind";
}

// With no factory there is no game, yet the driver still supplies a scene. The half-second drag
// plays 30 frames.
TEST_F(ScriptDriverTest, DragMovesAcrossFramesAndEmptyAppRunsWithoutAFactory) {
    Application::registerFactory(nullptr);
    EXPECT_EQ(run("drag 10 10 300 300 0.5\nexpect frame 30\nexpect scene.kind Scene\n"), 0) << err;
}

// Works on a JSON document alone, so it needs neither the fixture nor a game. Keys and indexes go
// one step at a time, while find() searches the nested children for a name.
TEST(ScriptPaths, LookupWalksKeysIndexesAndNamedNodes) {
    auto doc = nlohmann::json::parse(R"({"wallet": {"coins": ["15", "3"]},
        "scene": {"kind": "Scene", "children": [{"kind": "Node", "children": [{"name": "hp", "text": "5"}]}]}})");
    struct Case {
        const char* path;
        const char* want;
    } cases[] = {
        {"wallet.coins[0]", "\"15\""},
        {"wallet.coins[1]", "\"3\""},
        {"find(hp).text", "\"5\""},
        {"scene.children[0].children[0].name", "\"hp\""},
        {"wallet", R"({"coins":["15","3"]})"},
    };
    for (const auto& c : cases) {
        const auto* v = lookupPath(doc, c.path);
        ASSERT_NE(v, nullptr) << c.path;
        // dump() writes JSON, so strings come back with their quotes.
        EXPECT_EQ(v->dump(), c.want) << c.path;
    }
    // One way to miss for each path: an index past the end, an absent key, an unknown node name,
    // an index that is no number, and an index into an object. Each gives null.
    for (const char* missing : {"wallet.coins[2]", "wallet.gems", "find(mp).text", "wallet.coins[x]", "wallet[0]"})
        EXPECT_EQ(lookupPath(doc, missing), nullptr) << missing;
}
