#pragma once
// The key-value settings store: integers (64-bit), booleans, floats and texts.
//
// On disk it is a snapshot, <writable path>/settings.json, plus a journal of
// the changes made since, settings.json.journal. A set appends one record to
// the journal (one write(), no sync) and costs the same whatever the size of
// the store; when the journal outgrows the snapshot (and 64 KiB), both are
// folded into a fresh snapshot (temp file, fsync, rename, fsync of the
// folder), so the cost of folding per set stays small too. Each record
// carries its length and a checksum, so a record cut short is recognised and
// dropped, and the generation of the snapshot it follows, so records already
// folded in are never applied twice. Records that the snapshot's generation
// calls folded but whose values it does not hold (the generation was edited)
// are applied, and said on stderr.
//
// What survives what:
// - A kill of the process at any instant loses no set that returned: the
//   record is in the operating system's cache once write() is back. A set cut
//   short leaves the old value. A Batch lands whole or not at all.
// - A power cut (or an operating system crash) may lose sets made since the
//   last fold or flush(), never earlier ones, and never tears a value or a
//   Batch: the snapshot is always a whole file and a record that did not
//   reach the disk whole fails its checksum and is dropped. The survivors of
//   those recent sets need not be the oldest of them: changes that must hold
//   together go into one Batch. flush() makes everything so far durable.
// - A damaged file costs only the values it can no longer give: every entry
//   that still reads is kept, the file is kept aside as
//   <name>.damaged-<seconds> and one line on stderr says what was lost.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class UserDefault {
public:
    static UserDefault* getInstance();
    // Forgets the loaded values; the next getInstance() reads the files again
    // (after a change of writable path, or in tests).
    static void destroyInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    // Clamped to the int range: a value beyond it reads as INT_MAX or INT_MIN.
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    int64_t getInteger64ForKey(const std::string& key, int64_t defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0);
    double getDoubleForKey(const std::string& key, double defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setInteger64ForKey(const std::string& key, int64_t value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);
    bool hasKey(const std::string& key) const;
    // Makes every change so far durable against a power cut (one fdatasync of
    // the journal; nothing when there is nothing new), and retries a write
    // that failed. False when the changes could not reach the disk.
    bool flush();

    enum class Type { Integer, Boolean, Float, Text };
    struct Entry {
        std::string key;
        Type type = Type::Integer;
        int64_t integer = 0;
        bool boolean = false;
        double number = 0;
        std::string text;
    };

    // The entry under key as stored, with its type; false when absent. For
    // callers that must tell a damaged value from a sound one (the getters
    // read every type leniently).
    bool getEntry(const std::string& key, Entry& out) const;

    // Several changes that must land together: after a kill or a power cut
    // either all of them are on disk or none. Collect them, then commit():
    //   UserDefault::Batch b;
    //   b.setIntegerForKey("currentZoneId", 3).setIntegerForKey("currentOpponentIndex", 0);
    //   UserDefault::getInstance()->commit(b);
    // A later change of the same key in one batch wins.
    class Batch {
    public:
        Batch& setBoolForKey(const std::string& key, bool value);
        Batch& setIntegerForKey(const std::string& key, int value);
        Batch& setInteger64ForKey(const std::string& key, int64_t value);
        Batch& setFloatForKey(const std::string& key, float value);
        Batch& setDoubleForKey(const std::string& key, double value);
        Batch& setStringForKey(const std::string& key, const std::string& value);
        Batch& deleteValueForKey(const std::string& key);
        bool empty() const { return _changes.empty(); }
        void clear() { _changes.clear(); }

    private:
        friend class UserDefault;
        struct Change {
            Entry entry;
            bool erase = false;
        };
        std::vector<Change> _changes;
    };
    // Applies the batch at once, in memory and as one journal record. The
    // values read back at once whatever happens; false when the record could
    // not be written (lastWriteOk() turns false, the next write or flush()
    // retries with a whole snapshot).
    bool commit(const Batch& batch);

    // Every key held, sorted by key.
    std::vector<Entry> entries() const;
    static const char* typeName(Type t);
    // The snapshot file and the journal beside it.
    const std::string& getFilePath() const { return _path; }
    std::string getJournalPath() const { return _path + ".journal"; }
    // False when the last write could not reach the disk.
    bool lastWriteOk() const { return _writeOk; }
    // Disk syncs (fsync, fdatasync) the store has asked for in this process,
    // across destroyInstance(): the figure benchmarks report per set.
    static uint64_t syncCount();

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

private:
    UserDefault() = default;
    void load();
    // Writes the changes as one journal record (or a fresh snapshot when the
    // journal is due for folding or cannot be trusted).
    bool write(const std::vector<Batch::Change>& changes);
    bool appendRecord(const std::string& record);
    bool fold();
    bool apply(const Batch::Change& change);
    void closeJournal();
    const Entry* find(const std::string& key) const;
    void noteWrite(bool ok, const std::string& what);

    std::map<std::string, Entry> _values;
    std::string _path;
    uint64_t _generation = 0;  // of the snapshot the journal records follow
    int _journalFd = -1;
    uint64_t _journalSize = 0;
    uint64_t _snapshotSize = 0;
    bool _journalUnsynced = false;  // records written since the last sync
    bool _folderUnsynced = false;   // the journal's name is not durable yet
    bool _needFold = false;         // the journal misses changes held in memory
    bool _journalShared = false;    // the journal's file is also the copy of a damaged one
    bool _writeOk = true;
};

}  // namespace engine
