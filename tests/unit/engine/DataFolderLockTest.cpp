// One game a data folder: a second process is refused while the first holds
// the folder, and a kill of the holder frees it at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/DataFolderLock.h"

using engine::DataFolderLock;

namespace {

// The lock is reached through static calls and outlives a test body, so each test gets its own new
// folder and drops the lock at the end.
class DataFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/tb-lock-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = std::string(pattern) + "/";
    }
    void TearDown() override {
        DataFolderLock::release();
        std::filesystem::remove_all(dir);
    }

    // Runs fn in a fresh child (which forgets the parent's lock, as a new
    // process would not have it) and returns its exit status.
    template <class Fn>
    static int inChild(Fn fn) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Without this the copied state would make the child look like the holder, which may
            // take its own folder again. _exit then skips the exit handlers and test teardown
            // inherited from the parent.
            DataFolderLock::release();
            ::_exit(fn());
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child ended by a signal gives -1, which no check here expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string dir;
};

TEST_F(DataFolderLockTest, SecondProcessIsRefusedWithTheFolderNamed) {
    std::string error;
    ASSERT_TRUE(DataFolderLock::acquire(dir, error)) << error;
    EXPECT_TRUE(DataFolderLock::acquire(dir, error)) << "the holder takes its own folder again";
    EXPECT_EQ(DataFolderLock::heldFolder(), dir);
    EXPECT_FALSE(DataFolderLock::inUseByAnother(dir)) << "the holder is not another copy";

    const long parent = long(::getpid());
    // Each exit code names the check that failed: 3 for the wrong holder, 4 for a lock wrongly
    // granted, 5 for a message without the folder.
    EXPECT_EQ(inChild([&] {
                  long pid = 0;
                  if (!DataFolderLock::inUseByAnother(dir, &pid) || pid != parent) return 3;
                  std::string refused;
                  if (DataFolderLock::acquire(dir, refused)) return 4;
                  return refused.find(dir) != std::string::npos ? 0 : 5;
              }),
              0);

    DataFolderLock::release();
    EXPECT_EQ(inChild([&] {
                  std::string e;
                  return DataFolderLock::acquire(dir, e) ? 0 : 1;
              }),
              0)
        << "a released folder is free";
}

TEST_F(DataFolderLockTest, KilledHolderFreesTheFolder) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // inChild waits for its child to end, but this one must stay alive holding the lock, so it is
    // forked by hand.
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::string e;
        const char ok = DataFolderLock::acquire(dir, e) ? 'y' : 'n';
        if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    // Blocks until the child has tried the lock, so the checks below cannot run too early.
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    std::string error;
    EXPECT_FALSE(DataFolderLock::acquire(dir, error));
    EXPECT_TRUE(DataFolderLock::inUseByAnother(dir));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // waitpid has returned, so the holder is gone, and SIGKILL left it no chance to call release
    // itself.
    EXPECT_FALSE(DataFolderLock::inUseByAnother(dir));
    EXPECT_TRUE(DataFolderLock::acquire(dir, error)) << error;
    ::close(ready[0]);
    ::close(ready[1]);
}

}  // namespace
