#pragma once
// One game a data folder: the process that plays (or rewrites) a save holds
// an exclusive lock on the file "game.lock" in its folder. The system drops
// the lock when the process ends in any way, a kill included, so a restart
// never finds a stale lock. The file also holds the holder's process id, for
// the message of a second copy.
//
// A process holds at most one folder's lock. A forked child shares its
// parent's lock until it releases its copy, as a game run in a child of the
// process that took it would.
#include <string>

namespace engine {

class DataFolderLock {
public:
    // Takes the lock of dir for this process (again for the same folder is a
    // no-op; another folder's lock is released first). False, with a message
    // naming the folder in error, when another process holds it. A folder where
    // no lock file can be made or locked (read-only, a file system without
    // locks) is not refused: nothing could keep two copies apart there anyway.
    static bool acquire(const std::string& dir, std::string& error);
    // Drops this process's lock (what a kill does).
    static void release();
    // The folder whose lock this process holds ("" for none), ending in '/'.
    static const std::string& heldFolder();
    // True when some other process holds the lock of dir right now; pid, when
    // given, receives its process id (0 when unknown). Takes nothing.
    static bool inUseByAnother(const std::string& dir, long* pid = nullptr);
    // "the data folder DIR is in use by another copy of the game (process
    // PID); ..." for a command that refuses to go on.
    static std::string inUseMessage(const std::string& dir, long pid);

    static constexpr const char* FileName = "game.lock";
};

}  // namespace engine
