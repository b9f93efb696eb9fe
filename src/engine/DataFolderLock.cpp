#include "engine/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/FileUtils.h"

namespace engine {

namespace {

struct Held {
    int fd = -1;
    std::string folder;
    dev_t device = 0;
    ino_t inode = 0;
};

Held& held() {
    static Held h;
    return h;
}

bool sameFolder(const std::string& dir, const Held& h) {
    struct stat info {};
    return h.fd >= 0 && ::stat(dir.c_str(), &info) == 0 && info.st_dev == h.device && info.st_ino == h.inode;
}

long readPid(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return end != text && pid > 0 ? pid : 0;
}

// Opens the lock file of dir for locking: read-write (made when missing),
// else read-only where the folder cannot be written. -1 when neither works.
int openLockFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    return fd;
}

}  // namespace

std::string DataFolderLock::inUseMessage(const std::string& dir, long pid) {
    return "the data folder " + withTrailingSlash(dir) + " is in use by another copy of the game" +
           (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string()) +
           "; close it first, or play another folder with --data-dir";
}

bool DataFolderLock::acquire(const std::string& dir, std::string& error) {
    const std::string folder = withTrailingSlash(dir);
    Held& h = held();
    if (sameFolder(folder, h)) return true;
    release();
    const int fd = openLockFile(folder + FileName);
    if (fd < 0) return true;  // nothing to lock with; the save's own errors say why
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        if (why == EWOULDBLOCK) {
            error = inUseMessage(folder, readPid(fd));
            ::close(fd);
            return false;
        }
        ::close(fd);
        return true;  // a file system without locks
    }
    // The pid is only for the message above: a failed write loses nothing.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
        (void)written;
    }
    struct stat info {};
    ::stat(folder.c_str(), &info);
    h.fd = fd;
    h.folder = folder;
    h.device = info.st_dev;
    h.inode = info.st_ino;
    return true;
}

void DataFolderLock::release() {
    Held& h = held();
    // Only a close: an unlock would also drop the lock of a parent or child
    // that shares this open file after a fork.
    if (h.fd >= 0) ::close(h.fd);
    h = Held();
}

const std::string& DataFolderLock::heldFolder() { return held().folder; }

bool DataFolderLock::inUseByAnother(const std::string& dir, long* pid) {
    if (pid) *pid = 0;
    const std::string folder = withTrailingSlash(dir);
    if (sameFolder(folder, held())) return false;
    const int fd = ::open((folder + FileName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    bool busy = false;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) busy = errno == EWOULDBLOCK;
    if (busy && pid) *pid = readPid(fd);
    ::close(fd);  // a shared lock taken here goes with the close
    return busy;
}

}  // namespace engine
