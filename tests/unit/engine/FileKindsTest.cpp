// Reading and writing files whose names may hold something else: a named
// pipe, a folder, a symlink, a file that cannot be written whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace
