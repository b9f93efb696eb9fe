#pragma once
// Files: the asset search path (relative names are looked up there) and the
// writable data directory.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A whole file's bytes; null when it could not be read.
class Data {
public:
    Data() = default;
    explicit Data(std::vector<uint8_t> bytes) : _bytes(std::move(bytes)), _null(false) {}
    const uint8_t* getBytes() const { return _bytes.data(); }
    size_t getSize() const { return _bytes.size(); }
    bool isNull() const { return _null; }
    const std::vector<uint8_t>& bytes() const { return _bytes; }

private:
    std::vector<uint8_t> _bytes;
    bool _null = true;
};

class FileUtils {
public:
    static FileUtils* getInstance();
    // Back to the defaults (tests).
    static void destroyInstance();

    // The data directory, ending with '/'. Default $XDG_DATA_HOME/tapbattle,
    // else ~/.local/share/tapbattle. Created when first asked for.
    std::string getWritablePath();
    void setWritablePath(const std::string& dir);

    // Folders searched for relative names, in order. Default: $TB_ASSETS, else
    // the built assets folder the game names, else "assets" beside the executable.
    const std::vector<std::string>& getSearchPaths();
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    // The game names its build's assets folder (used when $TB_ASSETS is unset).
    static void setBuiltAssetsPath(const std::string& path);

    // The path of a file: absolute names as they are, relative ones found on
    // the search path, then relative to the working directory; "" when missing.
    std::string fullPathForFilename(const std::string& filename);
    bool isFileExist(const std::string& filename);
    bool isDirectoryExist(const std::string& dir);
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }
    // Makes the folder and its parents.
    bool createDirectory(const std::string& dir);
    bool removeFile(const std::string& path);
    bool renameFile(const std::string& from, const std::string& to);
    long getFileSize(const std::string& filename);

    Data getDataFromFile(const std::string& filename);
    std::string getStringFromFile(const std::string& filename);
    // Atomic: temp file beside the target, fsync, rename, fsync of the folder.
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path);
    bool writeStringToFile(const std::string& text, const std::string& path);
    // Drops cached lookups (after files were added).
    void purgeCachedEntries();

private:
    FileUtils() = default;
    std::string _writablePath;
    std::vector<std::string> _searchPaths;
    bool _searchPathsSet = false;
    struct Cache;
    Cache* _cache = nullptr;
};

// The folder with a '/' at its end, the form file names are appended to; "" stays "".
std::string withTrailingSlash(std::string dir);

// A fresh folder $TMPDIR/PREFIXxxxxxx (/tmp without TMPDIR) for a run that
// must leave the player's own save alone; removed with all it holds when this
// goes out of scope.
class ThrowawayFolder {
public:
    ThrowawayFolder() = default;
    ThrowawayFolder(const ThrowawayFolder&) = delete;
    ThrowawayFolder& operator=(const ThrowawayFolder&) = delete;
    ~ThrowawayFolder();
    // False with a message in error when the folder cannot be made.
    bool make(const std::string& prefix, std::string& error);
    // "" until made.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Reads files that someone other than the game may have put in place (the
// settings, the host's files, messages, assets): only a regular file is read,
// and its open never blocks, so a named pipe or a device under the name is
// reported instead of hanging the game.
enum class ReadStatus { Ok, Missing, NotRegularFile, TooLarge, Failed };
struct FileRead {
    ReadStatus status = ReadStatus::Failed;
    int error = 0;  // errno of a failed open or read
    bool ok() const { return status == ReadStatus::Ok; }
    // "is not a regular file", "cannot be read (Permission denied)", ...
    std::string problem() const;
};
// The whole file into out; with maxBytes above 0, a longer file gives
// TooLarge and its first maxBytes bytes.
FileRead readRegularFile(const std::string& path, std::string& out, size_t maxBytes = 0);

// Writes a file someone named as an output (a picture, a table). A regular
// file, or a name not yet taken, is written beside its target and renamed
// over it, so that nobody reads half of it; a symlink is followed and the file
// it names is replaced, the link kept. Anything else (a pipe, a terminal, a
// device) and a name of an open descriptor (/dev/stdout, /dev/stderr,
// /dev/fd/N, /proc/...: the file behind it is the caller's) is written
// through as it stands. False with
// "PATH: reason" in error when any byte could not be written.
bool writeOutputFile(const std::string& path, const void* data, size_t size, std::string& error);

// Writes a file so that a kill at any instant leaves the old or the new one.
bool writeFileAtomic(const std::string& path, const void* data, size_t size);

// Disk syncs go through these two, so that a benchmark can count them.
// fdatasync of an open file; false when the disk refused.
bool syncFileData(int fd);
// fsync of a folder, after a rename or a new name in it.
bool syncFolder(const std::string& dir);
// Syncs made by the two above and by writeFileAtomic in this process.
uint64_t diskSyncCount();

}  // namespace engine
