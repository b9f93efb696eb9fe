// Reading and writing files whose names may hold something else: a named
// pipe, a folder, a symlink, a file that cannot be written whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/FileUtils.h"

using namespace engine;

namespace {

class FileKindsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tb-files-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = std::string(pattern) + "/";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void put(const std::string& name, const std::string& text) { std::ofstream(dir + name, std::ios::binary) << text; }
    std::string get(const std::string& name) {
        std::stringstream text;
        text << std::ifstream(dir + name, std::ios::binary).rdbuf();
        return text.str();
    }
    // The names in the folder, sorted, one string.
    std::string listing() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        std::string all;
        for (const auto& n : names) all += n + " ";
        return all;
    }
    std::string dir;
};

TEST_F(FileKindsTest, OnlyRegularFilesAreReadAndNothingBlocks) {
    put("plain", "hello");
    ASSERT_EQ(::mkfifo((dir + "pipe").c_str(), 0644), 0);
    std::filesystem::create_directory(dir + "folder");
    const struct {
        const char* name;
        size_t limit;
        ReadStatus status;
        const char* text;
    } cases[] = {
        {"plain", 0, ReadStatus::Ok, "hello"},         {"plain", 5, ReadStatus::Ok, "hello"},
        {"plain", 3, ReadStatus::TooLarge, "hel"},     {"missing", 0, ReadStatus::Missing, ""},
        {"pipe", 0, ReadStatus::NotRegularFile, ""},  // a blocking open would wait here for good
        {"folder", 0, ReadStatus::NotRegularFile, ""},
    };
    for (const auto& c : cases) {
        std::string text = "left over";
        const FileRead read = readRegularFile(dir + c.name, text, c.limit);
        EXPECT_EQ(read.status, c.status) << c.name << " limit " << c.limit;
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_EQ(read.ok(), read.problem().empty()) << c.name;
    }
}

TEST_F(FileKindsTest, OutputReplacesFilesFollowsLinksAndWritesThroughPipes) {
    std::string error;
    // A new name and an existing file: replaced whole, nothing else left.
    ASSERT_TRUE(writeOutputFile(dir + "out.csv", "new", 3, error)) << error;
    put("old.csv", "old old old");
    ASSERT_TRUE(writeOutputFile(dir + "old.csv", "new", 3, error)) << error;
    EXPECT_EQ(get("old.csv"), "new");

    // A symlink stays a link; the file it names gets the bytes (also when it is missing yet).
    std::filesystem::create_symlink("old.csv", dir + "link.csv");
    std::filesystem::create_symlink("later.csv", dir + "dangling.csv");
    ASSERT_TRUE(writeOutputFile(dir + "link.csv", "linked", 6, error)) << error;
    ASSERT_TRUE(writeOutputFile(dir + "dangling.csv", "made", 4, error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(dir + "link.csv"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir + "dangling.csv"));
    EXPECT_EQ(get("old.csv"), "linked");
    EXPECT_EQ(get("later.csv"), "made");

    // A named pipe is written through, and stays a pipe.
    ASSERT_EQ(::mkfifo((dir + "pipe").c_str(), 0644), 0);
    std::string piped;
    std::thread reader([&] { piped = get("pipe"); });
    EXPECT_TRUE(writeOutputFile(dir + "pipe", "through", 7, error)) << error;
    reader.join();
    EXPECT_EQ(piped, "through");
    EXPECT_TRUE(std::filesystem::is_fifo(dir + "pipe"));
    EXPECT_EQ(listing(), "dangling.csv later.csv link.csv old.csv out.csv pipe ");

    // A folder cannot take the bytes.
    std::filesystem::create_directory(dir + "folder");
    EXPECT_FALSE(writeOutputFile(dir + "folder", "x", 1, error));
    EXPECT_NE(error.find(dir + "folder: "), std::string::npos) << error;
}

// Failures are reported, never taken for success: a write cut short by the
// file size limit (a full disk would do the same) keeps the old file whole,
// and a pipe whose reader has gone reports the broken pipe.
TEST_F(FileKindsTest, OutputWriteFailuresAreReportedAndKeepTheOldFile) {
    put("keep.png", "old picture");
    ASSERT_EQ(::mkfifo((dir + "pipe").c_str(), 0644), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        ::signal(SIGPIPE, SIG_IGN);
        rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string big(100000, 'x');
        std::string error;
        if (writeOutputFile(dir + "keep.png", big.data(), big.size(), error)) ::_exit(2);
        if (error.find("keep.png: File too large") == std::string::npos) ::_exit(3);
        // A reader that opens the pipe and leaves at once.
        std::thread late([&] {
            const int r = ::open((dir + "pipe").c_str(), O_RDONLY);
            ::close(r);
        });
        const bool wrote = writeOutputFile(dir + "pipe", big.data(), big.size(), error);
        late.join();
        ::_exit(wrote ? 4 : error.find("Broken pipe") == std::string::npos ? 5 : 0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(get("keep.png"), "old picture");
    EXPECT_EQ(listing(), "keep.png pipe ");
}

}  // namespace
