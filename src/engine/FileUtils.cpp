/*
 * Finds files by name through a list of search folders, reads them whole, and writes them so that
 * a reader sees either the old or the new content. Lookups by relative name are cached, misses
 * included, so changes to the search paths and writes through the class clear the cache. The
 * class's reads resolve the name first and then go through readRegularFile; its writes take the
 * path as given and go through writeFileAtomic. The free functions below work on plain paths and
 * use no cache.
 */
#include "engine/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unordered_map>

namespace engine {

struct FileUtils::Cache {
    std::unordered_map<std::string, std::string> fullPaths;  // relative name -> found path ("" missing)
};

static FileUtils* g_fileUtils = nullptr;

// Kept outside the instance, so the path can be set before the instance exists and outlives
// destroyInstance.
static std::string& builtAssets() {
    static std::string path;
    return path;
}

FileUtils* FileUtils::getInstance() {
    if (!g_fileUtils) {
        g_fileUtils = new FileUtils();
        g_fileUtils->_cache = new Cache();
    }
    return g_fileUtils;
}

// Pointers from getInstance are invalid after this. The next call builds a new instance with
// default paths and an empty cache.
void FileUtils::destroyInstance() {
    if (!g_fileUtils) return;
    delete g_fileUtils->_cache;
    delete g_fileUtils;
    g_fileUtils = nullptr;
}

// An empty path stays empty; adding a slash would turn it into the root folder.
static std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

std::string FileUtils::getWritablePath() {
    if (_writablePath.empty()) {
        std::string base;
        const char* xdg = std::getenv("XDG_DATA_HOME");
        // A relative XDG_DATA_HOME is ignored. XDG_DATA_HOME=/data gives /data/tapbattle/, and
        // without it HOME=/root gives /root/.local/share/tapbattle/.
        if (xdg && *xdg == '/') {
            base = withSlash(xdg) + "tapbattle";
        } else {
            const char* home = std::getenv("HOME");
            base = std::string(home && *home ? home : "/tmp") + "/.local/share/tapbattle";
        }
        _writablePath = withSlash(base);
    }
    // Checked on each call, so a folder deleted while the program runs is made again.
    if (!isDirectoryExist(_writablePath)) createDirectory(_writablePath);
    return _writablePath;
}

void FileUtils::setWritablePath(const std::string& dir) {
    // Empty goes back to the default, which getWritablePath works out at its next call.
    if (dir.empty()) {
        _writablePath.clear();
        return;
    }
    std::string d = dir;
    // A relative folder is fixed against the current directory now, so a later change of directory
    // does not move it: saves in /srv becomes /srv/saves/.
    if (d[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) d = std::string(cwd) + "/" + d;
    }
    _writablePath = withSlash(d);
    createDirectory(_writablePath);
}

void FileUtils::setBuiltAssetsPath(const std::string& path) {
    builtAssets() = path;
    // Drops just the default list, which getSearchPaths then rebuilds from the new path; paths set
    // by the caller stay.
    if (g_fileUtils && !g_fileUtils->_searchPathsSet) {
        g_fileUtils->_searchPaths.clear();
        g_fileUtils->_cache->fullPaths.clear();
    }
}

const std::vector<std::string>& FileUtils::getSearchPaths() {
    // The defaults are filled in on first use, one source only: TB_ASSETS, else the built-in path,
    // else the assets folder beside the executable. A list that was set explicitly stays as it is,
    // even when empty.
    if (!_searchPathsSet && _searchPaths.empty()) {
        const char* env = std::getenv("TB_ASSETS");
        if (env && *env) {
            _searchPaths.push_back(withSlash(env));
        } else if (!builtAssets().empty()) {
            _searchPaths.push_back(withSlash(builtAssets()));
        } else {
            char exe[4096];
            ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
            if (n > 0) {
                // readlink adds no terminating zero, so the length comes from n. For /opt/tap/run
                // the folder becomes /opt/tap/assets/.
                std::string p(exe, size_t(n));
                p = p.substr(0, p.rfind('/'));
                _searchPaths.push_back(p + "/assets/");
            }
        }
    }
    return _searchPaths;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths.clear();
    for (auto& p : paths) _searchPaths.push_back(withSlash(p));
    _searchPathsSet = true;
    _cache->fullPaths.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    // Fills in the defaults first; once the flag below is set they would not be added any more.
    getSearchPaths();
    if (front) _searchPaths.insert(_searchPaths.begin(), withSlash(path));
    else _searchPaths.push_back(withSlash(path));
    _searchPathsSet = true;
    _cache->fullPaths.clear();
}

void FileUtils::purgeCachedEntries() { _cache->fullPaths.clear(); }

static bool exists(const std::string& p) {
    struct stat st;
    return !p.empty() && ::stat(p.c_str(), &st) == 0;
}

static bool isRegular(const std::string& p) {
    struct stat st;
    return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Returns the first match in search order, then tries the name against the current directory, and
// gives an empty string when nothing is found. The result may be a folder, so callers that need a
// file check the type themselves.
std::string FileUtils::fullPathForFilename(const std::string& filename) {
    if (filename.empty()) return "";
    if (isAbsolutePath(filename)) return exists(filename) ? filename : "";
    auto it = _cache->fullPaths.find(filename);
    if (it != _cache->fullPaths.end()) return it->second;
    std::string found;
    for (const auto& dir : getSearchPaths()) {
        if (exists(dir + filename)) {
            found = dir + filename;
            break;
        }
    }
    if (found.empty() && exists(filename)) found = filename;
    // A miss is stored too: a file that appears later by another route stays missing until the
    // cache is cleared.
    _cache->fullPaths.emplace(filename, found);
    return found;
}

bool FileUtils::isFileExist(const std::string& filename) { return isRegular(fullPathForFilename(filename)); }

bool FileUtils::isDirectoryExist(const std::string& dir) {
    struct stat st;
    std::string p = isAbsolutePath(dir) ? dir : fullPathForFilename(dir);
    return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes each missing parent in turn: /a/b tries /a, then /a/b. The search starts at index 1, which
// skips a leading slash.
bool FileUtils::createDirectory(const std::string& dir) {
    if (dir.empty()) return false;
    std::string path;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = dir.find('/', pos + 1);
        path = dir.substr(0, pos);
        if (path.empty()) continue;
        // EEXIST is also reported when the name is a regular file, so the check at the end decides
        // whether a folder is really there.
        if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtils::removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool FileUtils::renameFile(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

long FileUtils::getFileSize(const std::string& filename) {
    struct stat st;
    std::string p = fullPathForFilename(filename);
    if (p.empty() || ::stat(p.c_str(), &st) != 0) return -1;
    return long(st.st_size);
}

// Reads the whole file into out; a maxBytes of 0 means no limit. On TooLarge out keeps the first
// maxBytes bytes, and on other failures it is empty.
FileRead readRegularFile(const std::string& path, std::string& out, size_t maxBytes) {
    out.clear();
    FileRead result;
    // O_NONBLOCK: opening a named pipe for reading would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        result.error = errno;
        result.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        return result;
    }
    struct stat st {};
    // Looks at the open descriptor, not the path, so the file checked is the one that is read.
    const bool known = ::fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        result.error = known ? 0 : errno;
        result.status = known ? ReadStatus::NotRegularFile : ReadStatus::Failed;
        ::close(fd);
        return result;
    }
    // The size is just a hint for the allocation; the loop reads to the end of the file, also when
    // it has grown or reports a size of 0.
    if (st.st_size > 0) out.reserve(size_t(st.st_size) + 1);
    char buf[65536];
    result.status = ReadStatus::Ok;
    for (;;) {
        size_t want = sizeof buf;
        // Reads up to one byte past the limit, which tells a file of exactly maxBytes from a
        // longer one. With a limit of 10 and 8 bytes held it asks for 3; with 11 held it asks for
        // 0 and stops.
        if (maxBytes > 0) want = std::min(want, maxBytes + 1 - std::min(out.size(), maxBytes + 1));
        if (want == 0) break;
        const ssize_t n = ::read(fd, buf, want);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.error = errno;
            result.status = ReadStatus::Failed;
            break;
        }
        if (n == 0) break;
        out.append(buf, size_t(n));
    }
    ::close(fd);
    if (result.ok() && maxBytes > 0 && out.size() > maxBytes) {
        out.resize(maxBytes);
        result.status = ReadStatus::TooLarge;
    }
    if (!result.ok() && result.status != ReadStatus::TooLarge) out.clear();
    return result;
}

// Words that follow a file name in a message; empty when the read succeeded.
std::string FileRead::problem() const {
    switch (status) {
        case ReadStatus::Ok:
            return "";
        case ReadStatus::Missing:
            return "does not exist";
        case ReadStatus::NotRegularFile:
            return "is not a regular file (a named pipe, a device or a folder)";
        case ReadStatus::TooLarge:
            return "is too large";
        case ReadStatus::Failed:
            break;
    }
    return std::string("cannot be read (") + std::strerror(error) + ")";
}

// A missing or unreadable file gives the same empty Data as an empty file; a caller that must tell
// them apart uses readRegularFile.
Data FileUtils::getDataFromFile(const std::string& filename) {
    std::string p = fullPathForFilename(filename);
    if (p.empty()) return Data();
    std::string text;
    if (!readRegularFile(p, text).ok()) return Data();
    return Data(std::vector<uint8_t>(text.begin(), text.end()));
}

std::string FileUtils::getStringFromFile(const std::string& filename) {
    Data d = getDataFromFile(filename);
    return std::string(reinterpret_cast<const char*>(d.getBytes()), d.getSize());
}

// Counts flushes attempted, whether or not they succeed. Relaxed order is enough because no other
// data depends on the counter.
static std::atomic<uint64_t> g_diskSyncs{0};

uint64_t diskSyncCount() { return g_diskSyncs.load(std::memory_order_relaxed); }

bool syncFileData(int fd) {
    g_diskSyncs.fetch_add(1, std::memory_order_relaxed);
    // fdatasync flushes the content and the metadata needed to read it back, such as the size, but
    // may leave out the timestamps.
    return ::fdatasync(fd) == 0;
}

// Flushes the folder's entries, so that a file just created or renamed in it is still found under
// its name after a crash.
bool syncFolder(const std::string& dir) {
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return false;
    g_diskSyncs.fetch_add(1, std::memory_order_relaxed);
    bool ok = ::fsync(dfd) == 0;
    ::close(dfd);
    return ok;
}

std::string withTrailingSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool ThrowawayFolder::make(const std::string& prefix, std::string& error) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string parent = tmp && *tmp ? tmp : "/tmp";
    std::string pattern = parent + "/" + prefix + "XXXXXX";
    // mkdtemp replaces the six X characters in place, so the string must be writable and holds the
    // real name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a temporary folder in " + parent + ": " + std::strerror(errno);
        return false;
    }
    path_ = pattern;
    return true;
}

ThrowawayFolder::~ThrowawayFolder() {
    if (path_.empty()) return;
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// Every byte, retrying short and interrupted writes; false with errno set.
static bool writeAllTo(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= size_t(n);
    }
    return true;
}

// Writes a temporary file, flushes it and renames it over path. On failure before the rename the
// old file is untouched, the temporary one is removed and errno tells the cause.
bool writeFileAtomic(const std::string& path, const void* data, size_t size) {
    static std::atomic<unsigned> counter{0};
    // The temporary name sits in the same folder because a rename cannot cross file systems; the
    // process id and counter keep simultaneous writers apart.
    std::string tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAllTo(fd, data, size);
    if (ok) {
        g_diskSyncs.fetch_add(1, std::memory_order_relaxed);
        // The content must be on disk before the rename, or a crash could leave the final name on
        // an incomplete file.
        if (::fsync(fd) != 0) ok = false;
    }
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        // unlink may overwrite errno, so the first cause is kept for the caller.
        int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return false;
    }
    // The rename itself must reach the disk too.
    size_t slash = path.rfind('/');
    // save.dat gives the current folder, /save.dat the root and a/save.dat gives a. The result is
    // ignored because the new file is already in place.
    syncFolder(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
    return true;
}

namespace {

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of symlinks ends at (the name itself when it is none);
// false after too many links, a loop.
bool followLinks(std::string path, std::string& target) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        // A name that does not exist also ends the chain, so a new file, or the missing target of
        // a link, can still be created.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = path;
            return true;
        }
        char buf[4096];
        const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
        if (n <= 0) return false;
        const std::string next(buf, size_t(n));
        // A relative link counts from the folder that holds it: /a/link pointing to b/f leads to
        // /a/b/f.
        path = next[0] == '/' ? next : folderOf(path) + "/" + next;
    }
    // Running out of hops sets no error by itself, and the caller builds its message from errno.
    errno = ELOOP;
    return false;
}

// Takes the error number as an argument because errno may change before the message is built.
// Returns false so that callers can return its result directly.
bool failWith(std::string& error, const std::string& path, int saved) {
    error = path + ": " + std::strerror(saved);
    return false;
}

}  // namespace

// Devices, pipes and descriptor names are written in place; other paths get a temporary file and a
// rename, so a failed write leaves the old content.
bool writeOutputFile(const std::string& path, const void* data, size_t size, std::string& error) {
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    // Names of a descriptor the caller holds: the file behind it is theirs.
    const bool throughDescriptor = path == "/dev/stdout" || path == "/dev/stderr" || path.rfind("/dev/fd/", 0) == 0 ||
                                   path.rfind("/proc/", 0) == 0;
    if ((exists && !S_ISREG(st.st_mode)) || throughDescriptor) {
        // No rename here: it would put a file where the device or pipe was.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | (S_ISREG(st.st_mode) ? O_TRUNC : 0));
        if (fd < 0) return failWith(error, path, errno);
        bool ok = writeAllTo(fd, data, size);
        int saved = errno;
        // A close error counts only when the write succeeded; otherwise the earlier error is the
        // one reported.
        if (::close(fd) != 0 && ok) {
            ok = false;
            saved = errno;
        }
        return ok || failWith(error, path, saved);
    }
    std::string target;
    // Renaming over a symlink would replace the link itself, so the file it leads to becomes the
    // target.
    if (!followLinks(path, target)) return failWith(error, path, errno);
    static std::atomic<unsigned> counter{0};
    const std::string tmp = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // O_EXCL makes the open fail when the temporary name is already taken, instead of writing into
    // that file.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return failWith(error, target, errno);
    // A replaced file keeps its permissions.
    if (exists) {
        // The new file was created with at most 0644; this gives it the old mode, so a 0600 file
        // stays 0600. A failure here does not stop the write.
        const int ignored = ::fchmod(fd, st.st_mode & 07777);
        (void)ignored;
    }
    bool ok = writeAllTo(fd, data, size) && ::fsync(fd) == 0;
    int saved = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return failWith(error, target, saved);
    }
    return true;
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) {
    bool ok = writeFileAtomic(path, data.data(), data.size());
    // The new file may have been cached as missing, or may now come before a match in a later
    // search folder, so the whole cache goes.
    if (ok) _cache->fullPaths.clear();
    return ok;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) {
    bool ok = writeFileAtomic(path, text.data(), text.size());
    if (ok) _cache->fullPaths.clear();
    return ok;
}

}  // namespace engine
