// The settings store on disk: saves written by earlier builds, damaged files,
// the journal and its folding, batches, 64-bit values, syncs and kills.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "EngineFixture.h"
#include "engine/UserDefault.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// settings.json exactly as the store wrote it before it kept a journal.
const char* kSaveOfToday = R"({
 "values": {
  "BgVolume": {
   "type": "float",
   "value": 1.0
  },
  "LastTimePlay": {
   "type": "integer",
   "value": 1767225600
  },
  "SoundVaule": {
   "type": "boolean",
   "value": true
  },
  "TotalHeroList": {
   "type": "integer",
   "value": 7
  },
  "currentZoneId": {
   "type": "integer",
   "value": 12
  },
  "lastDBUpdateVersion": {
   "type": "text",
   "value": "1.0.0"
  }
 },
 "version": 1
}
)";

// The values of kSaveOfToday, each as text.
const std::map<std::string, std::string> kTodaysValues = {
    {"BgVolume", "1"},      {"LastTimePlay", "1767225600"}, {"SoundVaule", "true"},
    {"TotalHeroList", "7"}, {"currentZoneId", "12"},        {"lastDBUpdateVersion", "1.0.0"},
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void spit(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class StoreTest : public EngineTest {
protected:
    UserDefault* store() { return UserDefault::getInstance(); }
    std::string snapshot() { return dataDir + "/settings.json"; }
    std::string journal() { return dataDir + "/settings.json.journal"; }

    // As after a restart: read everything back; what the store said on stderr.
    std::string restart() {
        UserDefault::destroyInstance();
        testing::internal::CaptureStderr();
        UserDefault::getInstance();
        return testing::internal::GetCapturedStderr();
    }
    std::map<std::string, std::string> values() {
        std::map<std::string, std::string> out;
        for (const auto& e : store()->entries()) out[e.key] = store()->getStringForKey(e.key);
        return out;
    }
    std::vector<std::string> copiesAside() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dataDir))
            if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path());
        return out;
    }
    // The snapshot as the store writes it now, of what it holds on disk: a
    // journal that ends in a cut-short record makes the next start fold.
    std::string foldedSnapshot() {
        UserDefault::destroyInstance();
        std::ofstream(journal(), std::ios::app) << "0000";
        EXPECT_EQ(restart(), "");
        return slurp(snapshot());
    }
    void emptyDataDir() {
        UserDefault::destroyInstance();
        for (const auto& e : fs::directory_iterator(dataDir)) fs::remove_all(e.path());
    }
};

TEST_F(StoreTest, ASaveWrittenBeforeTheJournalLoadsAndGoesOn) {
    spit(snapshot(), kSaveOfToday);
    EXPECT_EQ(restart(), "");
    EXPECT_EQ(values(), kTodaysValues);
    store()->setIntegerForKey("currentZoneId", 13);
    store()->deleteValueForKey("TotalHeroList");
    EXPECT_EQ(restart(), "");
    auto expected = kTodaysValues;
    expected["currentZoneId"] = "13";
    expected.erase("TotalHeroList");
    EXPECT_EQ(values(), expected);
    EXPECT_TRUE(copiesAside().empty());
}

// A damaged snapshot gives up only the values it cannot give.
TEST_F(StoreTest, ADamagedSnapshotKeepsEveryValueThatStillReads) {
    auto replace = [](std::string text, const std::string& from, const std::string& to) {
        size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const std::string save = kSaveOfToday;
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> lost;  // keys that read as missing afterwards
    } cases[] = {
        {"a 10,000-digit number",
         replace(save, "\"value\": 7", "\"value\": " + std::string(10000, '9')),
         {"TotalHeroList"}},
        {"a flipped quote", replace(save, "\"value\": 12", "\"value#: 12"), {"currentZoneId"}},
        {"a value of the wrong kind", replace(save, "\"value\": true", "\"value\": \"yes\""), {"SoundVaule"}},
        {"garbage between entries", replace(save, "  \"SoundVaule\"", "\x01\xff garbage {[\n  \"SoundVaule\""), {}},
        {"a damaged container key", replace(save, "\"values\": {", "\"va\x80ues\"@ {"), {}},
        {"cut short", save.substr(0, save.find("\"value\": 12")), {"currentZoneId", "lastDBUpdateVersion"}},
    };
    for (const auto& c : cases) {
        emptyDataDir();
        spit(snapshot(), c.text);
        std::string err = restart();
        auto expected = kTodaysValues;
        for (const auto& k : c.lost) expected.erase(k);
        EXPECT_EQ(values(), expected) << c.what;
        EXPECT_NE(err.find("damaged"), std::string::npos) << c.what;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": one line\n" << err;
        for (const auto& k : c.lost) {
            if (c.text.find('"' + k + '"') != std::string::npos) {
                EXPECT_NE(err.find(k), std::string::npos) << c.what << ": names " << k;
            }
        }
        auto copies = copiesAside();
        ASSERT_EQ(copies.size(), 1u) << c.what;
        EXPECT_EQ(slurp(copies[0]), c.text) << c.what << ": the file is kept as it was";
        // What was read is safe in a clean file: the next start has nothing to say.
        EXPECT_EQ(restart(), "") << c.what;
        EXPECT_EQ(values(), expected) << c.what;
    }
}

// The journal still applies over what was saved from a damaged snapshot, and
// a value it holds anew is not reported lost.
TEST_F(StoreTest, ADamagedSnapshotStillTakesTheChangesMadeSince) {
    spit(snapshot(), kSaveOfToday);
    std::string folded = foldedSnapshot();
    store()->setIntegerForKey("currentZoneId", 13);
    UserDefault::destroyInstance();
    size_t at = folded.find("\"value\":12");
    ASSERT_NE(at, std::string::npos) << folded;
    folded[at + 2] = '#';  // the zone's entry no longer reads
    at = folded.find("\"value\":7");
    ASSERT_NE(at, std::string::npos);
    folded.replace(at, 9, "\"value\":" + std::string(10000, '7'));
    spit(snapshot(), folded);
    std::string err = restart();
    auto expected = kTodaysValues;
    expected["currentZoneId"] = "13";
    expected.erase("TotalHeroList");
    EXPECT_EQ(values(), expected);
    EXPECT_NE(err.find("lost TotalHeroList;"), std::string::npos) << err;
}

// A snapshot whose generation was altered by one character, down or up: the
// journal's records were not folded into it, so they hold the latest values.
TEST_F(StoreTest, JournalRecordsTheSnapshotDoesNotHoldAreAppliedAndSaid) {
    for (const char* altered : {"\"generation\": 0,", "\"generation\": 2,", "\"generation\": 9,"}) {
        SCOPED_TRACE(altered);
        emptyDataDir();
        spit(snapshot(), kSaveOfToday);
        std::string folded = foldedSnapshot();
        store()->setIntegerForKey("currentZoneId", 40);
        store()->setStringForKey("OthersDate", "2026-01-02");
        store()->deleteValueForKey("SoundVaule");
        UserDefault::destroyInstance();
        const std::string from = "\"generation\": 1,";
        const size_t at = folded.find(from);
        ASSERT_NE(at, std::string::npos) << folded;
        folded.replace(at, from.size(), altered);
        spit(snapshot(), folded);

        const std::string err = restart();
        auto expected = kTodaysValues;
        expected["currentZoneId"] = "40";
        expected["OthersDate"] = "2026-01-02";
        expected.erase("SoundVaule");
        EXPECT_EQ(values(), expected);
        EXPECT_NE(err.find("its generation was altered, the changes are applied"), std::string::npos) << err;
        // Folded into a fresh snapshot: the next start is quiet and the same.
        EXPECT_EQ(restart(), "");
        EXPECT_EQ(values(), expected);
    }
}

// One flipped byte anywhere costs at most the one value it sits in, in the
// layout of today's saves and in the one the store writes now.
TEST_F(StoreTest, AnySingleFlippedByteCostsAtMostOneValue) {
    spit(snapshot(), kSaveOfToday);
    const std::string written = foldedSnapshot();
    ASSERT_NE(written, kSaveOfToday);
    for (const std::string& original : {std::string(kSaveOfToday), written}) {
        for (size_t at = 0; at < original.size(); ++at)
            for (uint8_t mask : {0x20, 0x80}) {
                emptyDataDir();
                std::string text = original;
                text[at] = char(uint8_t(text[at]) ^ mask);
                spit(snapshot(), text);
                std::string err = restart();
                auto got = values();
                int differ = 0;
                for (const auto& [key, value] : kTodaysValues) {
                    auto it = got.find(key);
                    differ += it == got.end() || it->second != value;
                }
                EXPECT_LE(differ, 1) << "byte " << at << " ^ " << int(mask) << "\n" << text << err;
                EXPECT_LE(std::count(err.begin(), err.end(), '\n'), 1);
            }
    }
}

TEST_F(StoreTest, TheSnapshotStaysPlainJsonOfTheSameShape) {
    store()->setIntegerForKey("currentZoneId", 4);
    store()->setStringForKey("text", "line one\nline \"two\"");
    store()->setDoubleForKey("inf", HUGE_VAL);
    nlohmann::json doc = nlohmann::json::parse(foldedSnapshot());
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["values"]["currentZoneId"]["type"], "integer");
    EXPECT_EQ(doc["values"]["currentZoneId"]["value"], 4);
    EXPECT_EQ(doc["values"]["text"]["value"], "line one\nline \"two\"");
    EXPECT_EQ(restart(), "");
    EXPECT_EQ(store()->getDoubleForKey("inf"), HUGE_VAL);
    EXPECT_EQ(store()->getStringForKey("text"), "line one\nline \"two\"");
}

// The journal after a kill (or a power cut) mid-write: whatever prefix of it
// survived, the store reads the records that are whole, quietly. The last
// record is a batch, which lands whole or not at all.
TEST_F(StoreTest, AJournalCutAnywhereKeepsTheWholeRecordsQuietly) {
    store()->setIntegerForKey("a", 1);
    size_t afterFirst = fs::file_size(journal());
    store()->setIntegerForKey("b", 2);
    size_t afterSecond = fs::file_size(journal());
    UserDefault::Batch batch;
    batch.setIntegerForKey("a", 10).setStringForKey("c", "thirty");
    store()->commit(batch);
    const std::string full = slurp(journal());
    for (size_t cut = 0; cut <= full.size(); ++cut) {
        emptyDataDir();
        spit(journal(), full.substr(0, cut));
        EXPECT_EQ(restart(), "") << cut;
        std::map<std::string, std::string> expected;
        if (cut >= afterFirst) expected["a"] = "1";
        if (cut >= afterSecond) expected["b"] = "2";
        if (cut == full.size()) {
            expected["a"] = "10";
            expected["c"] = "thirty";
        }
        EXPECT_EQ(values(), expected) << "cut at " << cut;
        EXPECT_TRUE(copiesAside().empty());
        // The cut tail is gone for good: a new record after it reads too.
        store()->setIntegerForKey("d", 4);
        expected["d"] = "4";
        EXPECT_EQ(restart(), "");
        EXPECT_EQ(values(), expected) << "cut at " << cut;
    }
}

// A record damaged in the middle is dropped alone (the ones after it still
// count), reported and kept aside.
TEST_F(StoreTest, ADamagedJournalRecordLosesOnlyItself) {
    store()->setIntegerForKey("a", 1);
    const size_t from = fs::file_size(journal());
    store()->setIntegerForKey("b", 2);
    const size_t to = fs::file_size(journal());
    store()->setIntegerForKey("c", 3);
    const std::string full = slurp(journal());
    for (size_t at = from; at < to; ++at) {
        emptyDataDir();
        std::string text = full;
        text[at] = char(text[at] ^ 0x04);
        spit(journal(), text);
        std::string err = restart();
        auto got = values();
        EXPECT_EQ(got["a"], "1") << at;
        EXPECT_EQ(got["c"], "3") << at;
        if (at + 1 == to) {
            // Only the line break was hit: the checksum still vouches for the record.
            EXPECT_EQ(got["b"], "2");
            EXPECT_EQ(err, "");
            continue;
        }
        EXPECT_EQ(got.count("b"), 0u) << at;
        EXPECT_NE(err.find("damaged"), std::string::npos) << at;
        auto copies = copiesAside();
        ASSERT_EQ(copies.size(), 1u) << at;
        EXPECT_EQ(slurp(copies[0]), text);
        EXPECT_EQ(restart(), "") << at;
        EXPECT_EQ(values().size(), 2u);
    }
}

// A set costs one small append, whatever the size of the store, and no sync;
// flush() makes it durable; folding keeps the journal short.
TEST_F(StoreTest, SetsAppendWithoutSyncAndFoldWhenTheJournalOutgrowsTheSnapshot) {
    for (int i = 0; i < 3000; ++i) store()->setStringForKey("key" + std::to_string(i), std::string(40, 'x'));
    store()->flush();
    const auto snapshotBefore = fs::last_write_time(snapshot());
    const auto journalBefore = fs::file_size(journal());
    const uint64_t syncs = UserDefault::syncCount();
    store()->setIntegerForKey("currentZoneId", 5);
    EXPECT_EQ(fs::last_write_time(snapshot()), snapshotBefore) << "a set leaves the snapshot alone";
    EXPECT_LT(fs::file_size(journal()) - journalBefore, 100u) << "one short record";
    EXPECT_EQ(UserDefault::syncCount(), syncs) << "a set makes no sync";
    EXPECT_TRUE(store()->flush());
    EXPECT_EQ(UserDefault::syncCount(), syncs + 1);
    store()->flush();
    EXPECT_EQ(UserDefault::syncCount(), syncs + 1) << "nothing new, nothing to sync";

    // The journal folds once it is as large as the snapshot: two syncs (file
    // and folder) for about that many bytes of sets.
    int sets = 0;
    for (uint64_t start = UserDefault::syncCount(); UserDefault::syncCount() == start;)
        store()->setIntegerForKey("n", ++sets);
    const auto snapshotSize = fs::file_size(snapshot());
    const uint64_t before = UserDefault::syncCount();
    int between = 0;
    while (UserDefault::syncCount() == before) {
        store()->setIntegerForKey("n", ++sets);
        ++between;
    }
    EXPECT_EQ(UserDefault::syncCount(), before + 2);
    EXPECT_GT(between, int(snapshotSize / 100)) << between << " sets between two folds of " << snapshotSize;
    EXPECT_EQ(fs::file_size(journal()), 0u);
    EXPECT_EQ(restart(), "");
    EXPECT_EQ(store()->getIntegerForKey("n"), sets);
    EXPECT_EQ(store()->entries().size(), 3002u);
}

TEST_F(StoreTest, ValuesAre64BitAndClampWhenReadNarrower) {
    using Set = std::function<void(UserDefault*)>;
    const struct {
        const char* what;
        Set set;
        int64_t wide;
        int narrow;
    } cases[] = {
        {"int max", [](UserDefault* u) { u->setIntegerForKey("v", INT_MAX); }, INT_MAX, INT_MAX},
        {"int min", [](UserDefault* u) { u->setIntegerForKey("v", INT_MIN); }, INT_MIN, INT_MIN},
        {"2100-01-01", [](UserDefault* u) { u->setInteger64ForKey("v", 4102444800LL); }, 4102444800LL, INT_MAX},
        {"-2^40", [](UserDefault* u) { u->setInteger64ForKey("v", -(1LL << 40)); }, -(1LL << 40), INT_MIN},
        {"int64 max", [](UserDefault* u) { u->setInteger64ForKey("v", INT64_MAX); }, INT64_MAX, INT_MAX},
        {"int64 min", [](UserDefault* u) { u->setInteger64ForKey("v", INT64_MIN); }, INT64_MIN, INT_MIN},
        {"huge text", [](UserDefault* u) { u->setStringForKey("v", "99999999999999999999"); }, INT64_MAX, INT_MAX},
        {"huge float", [](UserDefault* u) { u->setDoubleForKey("v", -1e30); }, INT64_MIN, INT_MIN},
    };
    for (const auto& c : cases) {
        c.set(store());
        restart();
        EXPECT_EQ(store()->getInteger64ForKey("v"), c.wide) << c.what;
        EXPECT_EQ(store()->getIntegerForKey("v"), c.narrow) << c.what;
    }
    // Numbers beyond 64 bits in a file are held at the edge, never wrapped.
    emptyDataDir();
    spit(snapshot(), R"({"version": 1, "values": {
"u": {"type": "integer", "value": 18446744073709551615},
"d": {"type": "integer", "value": -1e30}}})");
    EXPECT_EQ(restart(), "");
    EXPECT_EQ(store()->getInteger64ForKey("u"), INT64_MAX);
    EXPECT_EQ(store()->getInteger64ForKey("d"), INT64_MIN);
}

TEST_F(StoreTest, ABatchIsOneRecordAndItsLastChangeOfAKeyWins) {
    store()->setIntegerForKey("gone", 1);
    store()->setIntegerForKey("kept", 1);
    const auto lines = [&] {
        std::string text = slurp(journal());
        return std::count(text.begin(), text.end(), '\n');
    };
    const auto before = lines();
    UserDefault::Batch batch;
    batch.setInteger64ForKey("LastTimePlay", 4102444800LL)
        .setIntegerForKey("currentZoneId", 3)
        .setIntegerForKey("currentZoneId", 4)
        .setStringForKey("gone", "x")
        .deleteValueForKey("gone")
        .deleteValueForKey("kept")
        .setBoolForKey("kept", true);
    EXPECT_TRUE(store()->commit(batch));
    EXPECT_EQ(lines(), before + 1);
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(store()->getInteger64ForKey("LastTimePlay"), 4102444800LL);
        EXPECT_EQ(store()->getIntegerForKey("currentZoneId"), 4);
        EXPECT_FALSE(store()->hasKey("gone"));
        EXPECT_TRUE(store()->getBoolForKey("kept"));
        EXPECT_EQ(restart(), "");
    }
    // Nothing that changes, nothing written.
    EXPECT_TRUE(store()->commit(UserDefault::Batch().setIntegerForKey("currentZoneId", 4)));
    EXPECT_TRUE(store()->commit(UserDefault::Batch()));
    EXPECT_EQ(lines(), before + 1);
}

// A disk that refuses (here: both names taken by folders) is reported once;
// the values stay readable and reach the disk as a whole snapshot once it
// accepts again.
TEST_F(StoreTest, AFailedWriteIsReportedOnceAndRetriedWhole) {
    store()->setIntegerForKey("a", 1);
    UserDefault::destroyInstance();
    store();
    fs::remove(journal());
    fs::create_directories(journal() + "/x");
    fs::create_directories(snapshot() + "/x");
    testing::internal::CaptureStderr();
    store()->setIntegerForKey("a", 2);
    store()->setIntegerForKey("b", 3);
    EXPECT_FALSE(store()->flush());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(store()->lastWriteOk());
    EXPECT_EQ(store()->getIntegerForKey("a"), 2);
    fs::remove_all(journal());
    fs::remove_all(snapshot());
    EXPECT_TRUE(store()->flush());
    EXPECT_TRUE(store()->lastWriteOk());
    EXPECT_EQ(restart(), "");
    EXPECT_EQ(values(), (std::map<std::string, std::string>{{"a", "2"}, {"b", "3"}}));
}

// A child commits batches as fast as it can and tells us after each commit
// that returned; killed at odd moments (folds included), the files must hold
// a whole batch no older than the last one that returned.
TEST_F(StoreTest, AKillLosesNoCommitThatReturnedAndSplitsNoBatch) {
    const std::string padding(300, 'p');  // folds come often
    for (int round = 0; round < 16; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipeFds[0]);
            UserDefault::destroyInstance();
            auto* u = UserDefault::getInstance();
            int64_t n = u->getInteger64ForKey("counter", 0);
            for (;;) {
                ++n;
                UserDefault::Batch b;
                b.setInteger64ForKey("counter", n).setStringForKey("mirror", std::to_string(n) + padding);
                u->commit(b);
                if (::write(pipeFds[1], &n, sizeof n) != sizeof n) _exit(1);
            }
        }
        ::close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(2 + round * 7 % 19));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        int64_t returned = 0, v;
        while (::read(pipeFds[0], &v, sizeof v) == sizeof v) returned = v;
        ::close(pipeFds[0]);
        EXPECT_EQ(restart(), "") << "round " << round;
        int64_t counter = store()->getInteger64ForKey("counter", 0);
        EXPECT_GE(counter, returned) << "round " << round;
        // A child killed before its first commit (a loaded machine) leaves neither key.
        const std::string mirror = counter == 0 ? "" : std::to_string(counter) + padding;
        EXPECT_EQ(store()->getStringForKey("mirror"), mirror) << "round " << round;
    }
}

}  // namespace
