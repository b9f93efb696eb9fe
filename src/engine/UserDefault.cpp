#include "engine/UserDefault.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/FileUtils.h"

namespace engine {

using json = nlohmann::json;

static UserDefault* g_userDefault = nullptr;
static uint64_t g_storeSyncs = 0;

// A journal shorter than this is never folded: small stores fold rarely.
static const uint64_t kMinFoldBytes = 64 * 1024;

UserDefault* UserDefault::getInstance() {
    if (!g_userDefault) {
        g_userDefault = new UserDefault();
        g_userDefault->load();
    }
    return g_userDefault;
}

void UserDefault::destroyInstance() {
    delete g_userDefault;
    g_userDefault = nullptr;
}

UserDefault::~UserDefault() { closeJournal(); }

uint64_t UserDefault::syncCount() { return g_storeSyncs; }

const char* UserDefault::typeName(Type t) {
    switch (t) {
        case Type::Integer:
            return "integer";
        case Type::Boolean:
            return "boolean";
        case Type::Float:
            return "float";
        case Type::Text:
            return "text";
    }
    return "text";
}

static bool typeFromName(const std::string& s, UserDefault::Type& t) {
    for (auto c :
         {UserDefault::Type::Integer, UserDefault::Type::Boolean, UserDefault::Type::Float, UserDefault::Type::Text})
        if (s == UserDefault::typeName(c)) {
            t = c;
            return true;
        }
    return false;
}

// ---------------------------------------------------------------------------
// Entries as JSON: {"type": "integer", "value": 12}

static std::string dumpJson(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

static json entryToJson(const UserDefault::Entry& e) {
    json v = json::object();
    v["type"] = UserDefault::typeName(e.type);
    switch (e.type) {
        case UserDefault::Type::Integer:
            v["value"] = e.integer;
            break;
        case UserDefault::Type::Boolean:
            v["value"] = e.boolean;
            break;
        case UserDefault::Type::Float:
            // JSON has no infinities or NaN: keep them as text.
            if (std::isfinite(e.number)) v["value"] = e.number;
            else v["value"] = std::isnan(e.number) ? "nan" : e.number > 0 ? "inf" : "-inf";
            break;
        case UserDefault::Type::Text:
            v["value"] = e.text;
            break;
    }
    return v;
}

static int64_t clampToInt64(double d) {
    if (d >= 9223372036854775808.0) return INT64_MAX;
    if (d <= -9223372036854775808.0) return INT64_MIN;
    return int64_t(d);
}

// False when the object is not an entry this store could have written.
static bool entryFromJson(const json& v, UserDefault::Entry& e) {
    if (!v.is_object()) return false;
    auto type = v.find("type");
    auto value = v.find("value");
    if (type == v.end() || value == v.end() || !type->is_string() || !typeFromName(type->get<std::string>(), e.type))
        return false;
    const json& val = *value;
    switch (e.type) {
        case UserDefault::Type::Integer:
            // Out of range numbers are held at the edge of the range, never wrapped.
            if (val.is_number_unsigned()) {
                uint64_t u = val.get<uint64_t>();
                e.integer = u > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(u);
            } else if (val.is_number_integer()) {
                e.integer = val.get<int64_t>();
            } else if (val.is_number_float() && std::isfinite(val.get<double>())) {
                e.integer = clampToInt64(val.get<double>());
            } else {
                return false;
            }
            return true;
        case UserDefault::Type::Boolean:
            if (!val.is_boolean()) return false;
            e.boolean = val.get<bool>();
            return true;
        case UserDefault::Type::Float:
            if (val.is_number()) {
                e.number = val.get<double>();
                return true;
            }
            if (val.is_string()) {
                const std::string s = val.get<std::string>();
                char* end = nullptr;
                e.number = std::strtod(s.c_str(), &end);
                return !s.empty() && end && *end == '\0';
            }
            return false;
        case UserDefault::Type::Text:
            if (!val.is_string()) return false;
            e.text = val.get<std::string>();
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Reading damaged files

// What a load found wrong, told once on stderr.
struct Damage {
    std::set<std::string> lostKeys;
    bool unnamed = false;  // something was lost that had no readable key
    bool broken = false;   // the file is no longer whole, even if nothing was lost
    std::vector<std::string> notes;
    bool any() const { return broken || !lostKeys.empty() || unnamed || !notes.empty(); }
    void add(const Damage& other) {
        lostKeys.insert(other.lostKeys.begin(), other.lostKeys.end());
        unnamed |= other.unnamed;
        broken |= other.broken;
        notes.insert(notes.end(), other.notes.begin(), other.notes.end());
    }
};

// A JSON string starting at text[at] (a quote); `end` is just past its closing
// quote. Strings of this store never hold a raw line break.
static bool scanString(const std::string& text, size_t at, size_t& end) {
    for (size_t i = at + 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\') ++i;
        else if (c == '"') {
            end = i + 1;
            return true;
        } else if (c == '\n') return false;
    }
    return false;
}

static size_t skipSpace(const std::string& text, size_t i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    return i;
}

// Finds every `"key": {...}` whose object is a whole entry, wherever the text
// around it is broken. Entries hold no nested object, so an entry ends at the
// first '}' outside a string; a '{' first means a container (the "values"
// object), which is walked into.
static void salvageEntries(const std::string& text, std::map<std::string, UserDefault::Entry>& out, Damage& damage) {
    std::set<std::string> lost;
    size_t i = 0;
    while ((i = text.find('"', i)) != std::string::npos) {
        size_t keyEnd;
        if (!scanString(text, i, keyEnd)) {
            ++i;
            continue;
        }
        size_t open = skipSpace(text, keyEnd);
        if (open >= text.size() || text[open] != ':') {
            ++i;
            continue;
        }
        open = skipSpace(text, open + 1);
        if (open >= text.size() || text[open] != '{') {
            ++i;
            continue;
        }
        json keyJson = json::parse(text.begin() + long(i), text.begin() + long(keyEnd), nullptr, false);
        if (keyJson.is_discarded() || !keyJson.is_string()) {
            ++i;
            continue;
        }
        std::string key = keyJson.get<std::string>();
        size_t close = std::string::npos;
        bool container = false;
        bool inString = false;
        for (size_t k = open + 1; k < text.size(); ++k) {
            char c = text[k];
            if (inString) {
                if (c == '\\') ++k;
                else if (c == '"') inString = false;
                else if (c == '\n') break;
            } else if (c == '"') inString = true;
            else if (c == '}') {
                close = k;
                break;
            } else if (c == '{') {
                container = true;
                break;
            }
        }
        if (container) {
            i = open + 1;
            continue;
        }
        UserDefault::Entry e;
        e.key = key;
        bool ok = false;
        if (close != std::string::npos) {
            json v = json::parse(text.begin() + long(open), text.begin() + long(close) + 1, nullptr, false);
            ok = !v.is_discarded() && entryFromJson(v, e);
        }
        if (ok) {
            out[key] = e;
            lost.erase(key);
            i = close + 1;
        } else {
            lost.insert(key);
            i = open + 1;
        }
    }
    for (const auto& k : lost)
        if (!out.count(k)) damage.lostKeys.insert(k);
}

// The snapshot: {"version": 1, "generation": N, "values": {"key": entry, ...}}.
// Saves written before the journal existed have no generation (0).
static void parseSnapshot(const std::string& text, std::map<std::string, UserDefault::Entry>& out, uint64_t& generation,
                          bool& generationKnown, Damage& damage) {
    json doc = json::parse(text, nullptr, false);
    if (!doc.is_discarded() && doc.is_object() && doc.contains("values") && doc["values"].is_object()) {
        generation = 0;
        generationKnown = true;
        auto g = doc.find("generation");
        if (g != doc.end()) {
            if (g->is_number_unsigned()) generation = g->get<uint64_t>();
            else generationKnown = false;
        }
        for (auto it = doc["values"].begin(); it != doc["values"].end(); ++it) {
            UserDefault::Entry e;
            e.key = it.key();
            if (entryFromJson(it.value(), e)) out[e.key] = e;
            else damage.lostKeys.insert(e.key);
        }
        return;
    }
    damage.broken = true;
    salvageEntries(text, out, damage);
    // Every entry holds one "type": more of them than entries read or named
    // means one lost its name too.
    size_t types = 0;
    for (size_t at = text.find("\"type\""); at != std::string::npos; at = text.find("\"type\"", at + 1)) ++types;
    if (types > out.size() + damage.lostKeys.size()) damage.unnamed = true;
    if (out.empty() && damage.lostKeys.empty()) damage.notes.push_back("nothing in it could be read");
    // The generation is read on its own: a broken brace elsewhere does not hide it.
    generationKnown = false;
    size_t at = text.find("\"generation\"");
    if (at != std::string::npos) {
        size_t p = skipSpace(text, at + 12);
        if (p < text.size() && text[p] == ':') {
            p = skipSpace(text, p + 1);
            char* end = nullptr;
            errno = 0;
            unsigned long long g = std::strtoull(text.c_str() + p, &end, 10);
            if (end != text.c_str() + p && errno == 0 && (*end == ',' || *end == ' ' || *end == '}')) {
                generation = g;
                generationKnown = true;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// The journal: one record per line,
//   <payload length, 8 hex> <CRC-32 of the payload, 8 hex> <payload>\n
// where the payload is {"g": generation, "set": {key: entry, ...}, "del": [key, ...]}
// written in one compact line (JSON escapes every line break of a text).

static const size_t kHeaderBytes = 18;

static uint32_t crc32(const char* data, size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = table[(c ^ uint8_t(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

static bool parseHex8(const std::string& text, size_t at, uint32_t& out) {
    out = 0;
    for (size_t i = at; i < at + 8; ++i) {
        char c = text[i];
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        out = out << 4 | uint32_t(d);
    }
    return true;
}

static std::string frameRecord(const std::string& payload) {
    char header[kHeaderBytes + 1];
    std::snprintf(header, sizeof header, "%08x %08x ", unsigned(payload.size()),
                  unsigned(crc32(payload.data(), payload.size())));
    std::string record;
    record.reserve(kHeaderBytes + payload.size() + 1);
    record.append(header, kHeaderBytes);
    record += payload;
    record += '\n';
    return record;
}

struct JournalRecord {
    json payload;                   // a whole record
    bool damaged = false;           // or one that failed its checksum:
    std::vector<std::string> keys;  // the keys it seems to hold, when its text still parses
};

struct JournalScan {
    std::vector<JournalRecord> records;  // in file order
    bool torn = false;                   // ends in a record cut short (a kill or a power cut while writing)
};

static void scanJournal(const std::string& text, JournalScan& scan) {
    size_t pos = 0;
    const size_t n = text.size();
    while (pos < n) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) {
            scan.torn = true;
            return;
        }
        uint32_t len = 0, crc = 0;
        bool framed = n - pos >= kHeaderBytes && parseHex8(text, pos, len) && text[pos + 8] == ' ' &&
                      parseHex8(text, pos + 9, crc) && text[pos + 17] == ' ' &&
                      uint64_t(pos) + kHeaderBytes + len < uint64_t(n);
        JournalRecord record;
        // The checksum is what counts: a record whose line break was hit still reads.
        if (framed && crc32(text.data() + pos + kHeaderBytes, len) == crc) {
            record.payload = json::parse(text.begin() + long(pos + kHeaderBytes),
                                         text.begin() + long(pos + kHeaderBytes + len), nullptr, false);
            record.damaged = !record.payload.is_object();
            scan.records.push_back(std::move(record));
            pos += kHeaderBytes + len + 1;
            continue;
        }
        // A damaged record: name what it held if its text still parses, and
        // go on at the next line.
        record.damaged = true;
        size_t from = std::min(pos + kHeaderBytes, nl);
        json guess = json::parse(text.begin() + long(from), text.begin() + long(nl), nullptr, false);
        if (guess.is_object()) {
            if (guess.contains("set") && guess["set"].is_object())
                for (auto it = guess["set"].begin(); it != guess["set"].end(); ++it) record.keys.push_back(it.key());
            if (guess.contains("del") && guess["del"].is_array())
                for (const auto& k : guess["del"])
                    if (k.is_string()) record.keys.push_back(k.get<std::string>());
        }
        scan.records.push_back(std::move(record));
        pos = nl + 1;
    }
}

// ---------------------------------------------------------------------------
// Files

// False with errno in error (ENOENT: missing) and what went wrong in problem.
// Only a regular file is read: a named pipe in its place would hang the game.
static bool readWhole(const std::string& path, std::string& out, int& error, std::string& problem) {
    const FileRead read = readRegularFile(path, out);
    error = read.status == ReadStatus::Missing          ? ENOENT
            : read.status == ReadStatus::NotRegularFile ? EINVAL
                                                        : read.error;
    problem = read.problem();
    return read.ok();
}

static std::string asideName(const std::string& path) {
    std::string aside = path + ".damaged-" + std::to_string((long long)Clock::systemSeconds());
    std::string target = aside;
    struct stat st;
    for (int n = 1; ::lstat(target.c_str(), &st) == 0; ++n) target = aside + "-" + std::to_string(n);
    return target;
}

// Keeps a copy of a damaged file under a name no later write replaces. The
// file itself stays until a fresh one is safely in its place.
static std::string keepCopyAside(const std::string& path, const std::string& bytes) {
    std::string target = asideName(path);
    if (::link(path.c_str(), target.c_str()) == 0) return target;
    if (writeFileAtomic(target, bytes.data(), bytes.size())) return target;
    return "";
}

// Temp files of writes cut short by a kill: never the real file, safe to drop.
static void removeStaleTemps(const std::string& dir) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name.rfind("settings.json.tmp-", 0) == 0) ::unlink((dir + name).c_str());
    }
    closedir(d);
}

static std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

static uint64_t generationOf(const json& payload) {
    return payload.contains("g") && payload["g"].is_number_unsigned() ? payload["g"].get<uint64_t>() : 0;
}

static bool sameEntry(const UserDefault::Entry& a, const UserDefault::Entry& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
        case UserDefault::Type::Integer:
            return a.integer == b.integer;
        case UserDefault::Type::Boolean:
            return a.boolean == b.boolean;
        case UserDefault::Type::Float:
            return a.number == b.number || (std::isnan(a.number) && std::isnan(b.number));
        case UserDefault::Type::Text:
            return a.text == b.text;
    }
    return false;
}

static bool sameValues(const std::map<std::string, UserDefault::Entry>& a,
                       const std::map<std::string, UserDefault::Entry>& b) {
    if (a.size() != b.size()) return false;
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
        if (x->first != y->first || !sameEntry(x->second, y->second)) return false;
    return true;
}

// The sets and deletes of a whole record, onto values (entries that do not read are skipped).
static void applyRecord(const json& payload, std::map<std::string, UserDefault::Entry>& values) {
    if (payload.contains("set") && payload["set"].is_object())
        for (auto it = payload["set"].begin(); it != payload["set"].end(); ++it) {
            UserDefault::Entry e;
            e.key = it.key();
            if (entryFromJson(it.value(), e)) values[e.key] = e;
        }
    if (payload.contains("del") && payload["del"].is_array())
        for (const auto& k : payload["del"])
            if (k.is_string()) values.erase(k.get<std::string>());
}

void UserDefault::load() {
    _values.clear();
    std::string dir = FileUtils::getInstance()->getWritablePath();
    _path = dir + "settings.json";
    const std::string journalPath = getJournalPath();
    removeStaleTemps(dir);

    Damage damage;
    std::vector<std::string> kept;
    bool generationKnown = false;  // no snapshot: every journal record applies
    _generation = 0;

    std::string text, problem;
    int error = 0;
    if (readWhole(_path, text, error, problem)) {
        _snapshotSize = text.size();
        Damage found;
        parseSnapshot(text, _values, _generation, generationKnown, found);
        if (found.any()) {
            std::string where = keepCopyAside(_path, text);
            kept.push_back(where.empty() ? _path + " (no copy could be made)" : where);
            damage.add(found);
        }
    } else if (error != ENOENT) {
        std::string where = asideName(_path);
        if (std::rename(_path.c_str(), where.c_str()) != 0) where = _path + " (could not be moved)";
        damage.notes.push_back(_path + " " + problem);
        kept.push_back(where);
    }

    bool irregular = false;  // anything that calls for a fresh snapshot now
    uint64_t newestGeneration = _generation;
    bool altered = false;
    if (readWhole(journalPath, text, error, problem)) {
        JournalScan scan;
        Damage found;
        scanJournal(text, scan);
        irregular |= scan.torn;
        // A key counts as lost when its last record is a damaged one.
        // Records older than the snapshot were folded into it when applying
        // them changes nothing.
        bool olderNotFolded = false;
        const auto older = [&](const JournalRecord& r) { return !r.damaged && generationOf(r.payload) < _generation; };
        if (generationKnown && std::any_of(scan.records.begin(), scan.records.end(), older)) {
            std::map<std::string, Entry> folded = _values;
            for (const JournalRecord& record : scan.records)
                if (older(record)) applyRecord(record.payload, folded);
            olderNotFolded = !sameValues(folded, _values);
        }
        for (const JournalRecord& record : scan.records) {
            if (record.damaged) {
                found.broken = true;
                found.lostKeys.insert(record.keys.begin(), record.keys.end());
                if (record.keys.empty()) found.unnamed = true;
                continue;
            }
            const json& payload = record.payload;
            const uint64_t g = generationOf(payload);
            newestGeneration = std::max(newestGeneration, g);
            // Records of an older snapshot are in it already (a fold was cut
            // short before it could empty the journal), unless they change
            // it. Records of a newer one cannot be: a fold writes the snapshot
            // before the records that follow it. Either way the snapshot's
            // generation was altered after it was written, and the records
            // hold the latest values there are: applied, and said.
            if (generationKnown && g != _generation) {
                irregular = true;
                if (g < _generation && !olderNotFolded) continue;
                if (!altered)
                    std::fprintf(stderr,
                                 "settings: %s holds changes of generation %llu that %s (generation %llu) does not "
                                 "hold; its generation was altered, the changes are applied\n",
                                 journalPath.c_str(), (unsigned long long)g, _path.c_str(),
                                 (unsigned long long)_generation);
                altered = true;
            }
            if (!generationKnown && g != 0) irregular = true;
            if (payload.contains("set") && payload["set"].is_object())
                for (auto it = payload["set"].begin(); it != payload["set"].end(); ++it) {
                    Entry e;
                    e.key = it.key();
                    if (entryFromJson(it.value(), e)) {
                        _values[e.key] = e;
                        found.lostKeys.erase(e.key);
                        damage.lostKeys.erase(e.key);  // a newer value than the snapshot's lost one
                    } else {
                        found.broken = true;
                        found.lostKeys.insert(e.key);
                    }
                }
            if (payload.contains("del") && payload["del"].is_array())
                for (const auto& k : payload["del"])
                    if (k.is_string()) {
                        _values.erase(k.get<std::string>());
                        found.lostKeys.erase(k.get<std::string>());
                        damage.lostKeys.erase(k.get<std::string>());
                    }
        }
        if (found.any()) {
            std::string where = keepCopyAside(journalPath, text);
            kept.push_back(where.empty() ? journalPath + " (no copy could be made)" : where);
            damage.add(found);
            // The copy may share the journal's file: the fold below gives up
            // the name instead of emptying the file.
            _journalShared = where.rfind(journalPath + ".damaged-", 0) == 0;
            irregular = true;
        }
        _journalSize = text.size();
    } else if (error != ENOENT) {
        std::string where = asideName(journalPath);
        if (std::rename(journalPath.c_str(), where.c_str()) != 0) where = journalPath + " (could not be moved)";
        damage.notes.push_back(journalPath + " " + problem);
        kept.push_back(where);
        irregular = true;
    }
    _generation = newestGeneration;

    if (damage.any()) {
        std::string what;
        for (const auto& note : damage.notes) what += note + "; ";
        what += "kept " + std::to_string(_values.size()) + (_values.size() == 1 ? " value" : " values");
        if (!damage.lostKeys.empty()) {
            what += ", lost ";
            bool first = true;
            for (const auto& k : damage.lostKeys) {
                what += (first ? "" : ", ") + k;
                first = false;
            }
            if (damage.unnamed) what += " and at least one value whose name could not be read";
        } else if (damage.unnamed) {
            what += ", lost at least one value whose name could not be read";
        }
        std::string copies;
        for (const auto& k : kept) copies += (copies.empty() ? "" : ", ") + k;
        std::fprintf(stderr, "settings: %s is damaged: %s; the damaged file is kept as %s\n", _path.c_str(),
                     what.c_str(), copies.c_str());
        irregular = true;
    }
    if (irregular || _journalSize >= std::max(kMinFoldBytes, _snapshotSize)) {
        // Start clean: one snapshot with all that was read, an empty journal.
        if (!fold()) _needFold = true;
    }
}

void UserDefault::closeJournal() {
    if (_journalFd >= 0) ::close(_journalFd);
    _journalFd = -1;
}

void UserDefault::noteWrite(bool ok, const std::string& what) {
    // One line when the disk starts refusing, not one per change.
    if (!ok && _writeOk)
        std::fprintf(stderr,
                     "settings: could not write %s (%s); the changes are kept and written again at the next "
                     "change\n",
                     what.c_str(), std::strerror(errno));
    _writeOk = ok;
}

bool UserDefault::fold() {
    std::string text = "{\"version\": 1, \"generation\": " + std::to_string(_generation + 1) + ", \"values\": {\n";
    size_t left = _values.size();
    for (const auto& [key, e] : _values) {
        text += dumpJson(json(key));
        text += ": ";
        text += dumpJson(entryToJson(e));
        text += --left ? ",\n" : "\n";
    }
    text += "}}\n";
    uint64_t before = diskSyncCount();
    bool ok = writeFileAtomic(_path, text.data(), text.size());
    if (!ok && errno == ENOENT && FileUtils::getInstance()->createDirectory(folderOf(_path)))
        ok = writeFileAtomic(_path, text.data(), text.size());
    int saved = errno;
    g_storeSyncs += diskSyncCount() - before;
    errno = saved;
    if (!ok) return false;
    ++_generation;
    _snapshotSize = text.size();
    // Records left in the journal belong to the older generation and are
    // skipped from now on, so emptying it needs no sync.
    const std::string journalPath = getJournalPath();
    if (_journalShared) {
        // The journal's file is also the copy of a damaged one: give the name up, keep the file.
        closeJournal();
        if (::unlink(journalPath.c_str()) == 0 || errno == ENOENT) _journalShared = false;
        _journalSize = 0;
    } else if (_journalFd >= 0) {
        if (::ftruncate(_journalFd, 0) == 0) _journalSize = 0;
    } else if (::truncate(journalPath.c_str(), 0) == 0 || errno == ENOENT) {
        _journalSize = 0;
    }
    _journalUnsynced = false;
    _needFold = false;
    return true;
}

bool UserDefault::appendRecord(const std::string& record) {
    if (_journalFd < 0) {
        const std::string journalPath = getJournalPath();
        struct stat st;
        bool existed = ::stat(journalPath.c_str(), &st) == 0;
        _journalFd = ::open(journalPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (_journalFd < 0 && errno == ENOENT && FileUtils::getInstance()->createDirectory(folderOf(_path)))
            _journalFd = ::open(journalPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (_journalFd < 0) return false;
        if (::fstat(_journalFd, &st) == 0) _journalSize = uint64_t(st.st_size);
        if (!existed) _folderUnsynced = true;
    }
    const char* p = record.data();
    size_t left = record.size();
    while (left > 0) {
        ssize_t n = ::write(_journalFd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Take back a part written, so the next record starts on a clean line.
            int saved = errno;
            if (::ftruncate(_journalFd, off_t(_journalSize)) != 0) closeJournal();
            errno = saved;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    _journalSize += record.size();
    _journalUnsynced = true;
    return true;
}

bool UserDefault::write(const std::vector<Batch::Change>& changes) {
    if (_needFold) {
        bool ok = fold();
        noteWrite(ok, _path);
        return ok;
    }
    // The last change of a key wins: a key set then deleted in one batch is
    // gone, one deleted then set again is kept.
    json set = json::object();
    std::set<std::string> deleted;
    for (const auto& c : changes) {
        if (c.erase) {
            set.erase(c.entry.key);
            deleted.insert(c.entry.key);
        } else {
            set[c.entry.key] = entryToJson(c.entry);
            deleted.erase(c.entry.key);
        }
    }
    json del = json::array();
    for (const auto& k : deleted) del.push_back(k);
    json payload = json::object();
    payload["g"] = _generation;
    if (!set.empty()) payload["set"] = std::move(set);
    if (!del.empty()) payload["del"] = std::move(del);
    std::string text = dumpJson(payload);
    // A record's length must fit its header; a change that large goes into a snapshot.
    if (text.size() > 0xFFFFFFFFu) {
        bool ok = fold();
        noteWrite(ok, _path);
        return ok;
    }
    if (!appendRecord(frameRecord(text))) {
        _needFold = true;
        noteWrite(false, getJournalPath());
        return false;
    }
    noteWrite(true, getJournalPath());
    // Folding costs the size of the store; doing it once the journal is as
    // large as the snapshot keeps the cost per set independent of that size.
    if (_journalSize >= std::max(kMinFoldBytes, _snapshotSize)) fold();
    return true;
}

bool UserDefault::apply(const Batch::Change& change) {
    if (change.erase) return _values.erase(change.entry.key) > 0;
    auto it = _values.find(change.entry.key);
    if (it != _values.end()) {
        const Entry& a = it->second;
        const Entry& b = change.entry;
        bool same = a.type == b.type;
        if (same) switch (a.type) {
                case Type::Integer:
                    same = a.integer == b.integer;
                    break;
                case Type::Boolean:
                    same = a.boolean == b.boolean;
                    break;
                case Type::Float:
                    same = a.number == b.number;
                    break;
                case Type::Text:
                    same = a.text == b.text;
                    break;
            }
        if (same) return false;
    }
    _values[change.entry.key] = change.entry;
    return true;
}

bool UserDefault::commit(const Batch& batch) {
    // Only what changes is written; the same value again is on disk already.
    std::vector<Batch::Change> changed;
    for (const auto& c : batch._changes)
        if (apply(c)) changed.push_back(c);
    if (changed.empty()) return _writeOk || write({});
    return write(changed);
}

bool UserDefault::flush() {
    if (_needFold) {
        bool ok = fold();
        noteWrite(ok, _path);
        return ok;
    }
    if (!_journalUnsynced || _journalFd < 0) return true;
    ++g_storeSyncs;
    bool ok = syncFileData(_journalFd);
    if (ok && _folderUnsynced) {
        ++g_storeSyncs;
        ok = syncFolder(folderOf(_path));
        _folderUnsynced = !ok;
    }
    if (ok) _journalUnsynced = false;
    return ok;
}

const UserDefault::Entry* UserDefault::find(const std::string& key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

bool UserDefault::hasKey(const std::string& key) const { return find(key) != nullptr; }

bool UserDefault::getEntry(const std::string& key, Entry& out) const {
    const Entry* e = find(key);
    if (e) out = *e;
    return e != nullptr;
}

// Reads are lenient across types: a value written as text "12" reads as 12.
int64_t UserDefault::getInteger64ForKey(const std::string& key, int64_t def) {
    const Entry* e = find(key);
    if (!e) return def;
    switch (e->type) {
        case Type::Integer:
            return e->integer;
        case Type::Boolean:
            return e->boolean ? 1 : 0;
        case Type::Float:
            if (std::isnan(e->number)) return def;
            return clampToInt64(e->number);
        case Type::Text: {
            const char* s = e->text.c_str();
            char* end = nullptr;
            errno = 0;
            long long v = std::strtoll(s, &end, 10);
            if (end == s) return def;
            return v;  // strtoll holds a number beyond the range at its edge
        }
    }
    return def;
}

int UserDefault::getIntegerForKey(const std::string& key, int def) {
    if (!find(key)) return def;
    int64_t v = getInteger64ForKey(key, def);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return int(v);
}

bool UserDefault::getBoolForKey(const std::string& key, bool def) {
    const Entry* e = find(key);
    if (!e) return def;
    switch (e->type) {
        case Type::Boolean:
            return e->boolean;
        case Type::Integer:
            return e->integer != 0;
        case Type::Float:
            return e->number != 0;
        case Type::Text:
            return e->text == "true" || e->text == "1";
    }
    return def;
}

double UserDefault::getDoubleForKey(const std::string& key, double def) {
    const Entry* e = find(key);
    if (!e) return def;
    switch (e->type) {
        case Type::Float:
            return e->number;
        case Type::Integer:
            return double(e->integer);
        case Type::Boolean:
            return e->boolean ? 1 : 0;
        case Type::Text: {
            const char* s = e->text.c_str();
            char* end = nullptr;
            double v = std::strtod(s, &end);
            return end == s ? def : v;
        }
    }
    return def;
}

float UserDefault::getFloatForKey(const std::string& key, float def) { return float(getDoubleForKey(key, def)); }

std::string UserDefault::getStringForKey(const std::string& key, const std::string& def) {
    const Entry* e = find(key);
    if (!e) return def;
    switch (e->type) {
        case Type::Text:
            return e->text;
        case Type::Integer:
            return std::to_string(e->integer);
        case Type::Boolean:
            return e->boolean ? "true" : "false";
        case Type::Float: {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.17g", e->number);
            return buf;
        }
    }
    return def;
}

// ---------------------------------------------------------------------------
// Setters: a batch of one.

static UserDefault::Entry makeEntry(const std::string& key, UserDefault::Type type) {
    UserDefault::Entry e;
    e.key = key;
    e.type = type;
    return e;
}

UserDefault::Batch& UserDefault::Batch::setBoolForKey(const std::string& key, bool v) {
    Change c{makeEntry(key, Type::Boolean)};
    c.entry.boolean = v;
    _changes.push_back(std::move(c));
    return *this;
}
UserDefault::Batch& UserDefault::Batch::setIntegerForKey(const std::string& key, int v) {
    return setInteger64ForKey(key, v);
}
UserDefault::Batch& UserDefault::Batch::setInteger64ForKey(const std::string& key, int64_t v) {
    Change c{makeEntry(key, Type::Integer)};
    c.entry.integer = v;
    _changes.push_back(std::move(c));
    return *this;
}
UserDefault::Batch& UserDefault::Batch::setFloatForKey(const std::string& key, float v) {
    return setDoubleForKey(key, v);
}
UserDefault::Batch& UserDefault::Batch::setDoubleForKey(const std::string& key, double v) {
    Change c{makeEntry(key, Type::Float)};
    c.entry.number = v;
    _changes.push_back(std::move(c));
    return *this;
}
UserDefault::Batch& UserDefault::Batch::setStringForKey(const std::string& key, const std::string& v) {
    Change c{makeEntry(key, Type::Text)};
    c.entry.text = v;
    _changes.push_back(std::move(c));
    return *this;
}
UserDefault::Batch& UserDefault::Batch::deleteValueForKey(const std::string& key) {
    Change c{makeEntry(key, Type::Integer)};
    c.erase = true;
    _changes.push_back(std::move(c));
    return *this;
}

void UserDefault::setBoolForKey(const std::string& key, bool v) { commit(Batch().setBoolForKey(key, v)); }
void UserDefault::setIntegerForKey(const std::string& key, int v) { setInteger64ForKey(key, v); }
void UserDefault::setInteger64ForKey(const std::string& key, int64_t v) { commit(Batch().setInteger64ForKey(key, v)); }
void UserDefault::setFloatForKey(const std::string& key, float v) { setDoubleForKey(key, v); }
void UserDefault::setDoubleForKey(const std::string& key, double v) { commit(Batch().setDoubleForKey(key, v)); }
void UserDefault::setStringForKey(const std::string& key, const std::string& v) {
    commit(Batch().setStringForKey(key, v));
}
void UserDefault::deleteValueForKey(const std::string& key) { commit(Batch().deleteValueForKey(key)); }

std::vector<UserDefault::Entry> UserDefault::entries() const {
    std::vector<Entry> out;
    out.reserve(_values.size());
    for (const auto& kv : _values) out.push_back(kv.second);
    return out;
}

}  // namespace engine
