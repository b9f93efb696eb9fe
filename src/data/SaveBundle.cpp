#include "data/SaveBundle.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

#include "data/Database.h"
#include "data/SaveTransaction.h"
#include "data/Statement.h"
#include "engine/Clock.h"
#include "engine/DataFolderLock.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

namespace saveBundle {

namespace {

using json = nlohmann::json;
using Entry = engine::UserDefault::Entry;
using Type = engine::UserDefault::Type;

const char* const kMagic = "TAPBATTLE-SAVE";
const char* const kDatabaseFile = "database.sqlite";
constexpr size_t kLineLength = 76;
// A save holds a few hundred kilobytes; a size past this is a damaged header.
constexpr uint64_t kMaxPayloadBytes = uint64_t(1) << 30;

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The process's data folder made dir, as the game's own start would.
std::string useFolder(const std::string& dataDir) {
    const std::string dir = engine::withTrailingSlash(dataDir);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (files->getWritablePath() != dir) {
        files->setWritablePath(dir);
        engine::UserDefault::destroyInstance();
    }
    return dir;
}

// ---------------------------------------------------------------- base64

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string encode64(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = 0;
        for (size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? uint8_t(bytes[i + k]) : 0);
        for (size_t k = 0; k < 4; ++k) out += k <= n ? kAlphabet[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

bool decode64(const std::string& text, std::string& out) {
    if (text.size() % 4 != 0) return false;
    out.clear();
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t v = 0;
        int pad = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            const char* at = c ? std::strchr(kAlphabet, c) : nullptr;
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                ++pad;
                v <<= 6;
                continue;
            }
            if (at == nullptr || pad > 0) return false;
            v = v << 6 | uint32_t(at - kAlphabet);
        }
        out += char(v >> 16);
        if (pad < 2) out += char(v >> 8 & 0xff);
        if (pad < 1) out += char(v & 0xff);
    }
    return true;
}

// ---------------------------------------------------------------- settings as JSON

json entryJson(const Entry& e) {
    json v = json::object();
    v["type"] = engine::UserDefault::typeName(e.type);
    switch (e.type) {
        case Type::Integer:
            v["value"] = e.integer;
            break;
        case Type::Boolean:
            v["value"] = e.boolean;
            break;
        case Type::Float:
            // JSON has no infinities or NaN.
            if (std::isfinite(e.number)) v["value"] = e.number;
            else v["value"] = std::isnan(e.number) ? "nan" : e.number > 0 ? "inf" : "-inf";
            break;
        case Type::Text:
            v["value"] = e.text;
            break;
    }
    return v;
}

bool entryFromJson(const std::string& key, const json& v, Entry& e) {
    e.key = key;
    if (key.empty() || !v.is_object() || !v.contains("type") || !v.contains("value") || !v["type"].is_string())
        return false;
    const std::string type = v["type"].get<std::string>();
    const json& value = v["value"];
    if (type == "integer" && value.is_number_integer()) {
        e.type = Type::Integer;
        e.integer = value.get<int64_t>();
    } else if (type == "boolean" && value.is_boolean()) {
        e.type = Type::Boolean;
        e.boolean = value.get<bool>();
    } else if (type == "float" && (value.is_number() || value.is_string())) {
        e.type = Type::Float;
        if (value.is_number()) {
            e.number = value.get<double>();
        } else {
            const std::string s = value.get<std::string>();
            char* end = nullptr;
            e.number = std::strtod(s.c_str(), &end);
            if (s.empty() || *end != '\0') return false;
        }
    } else if (type == "text" && value.is_string()) {
        e.type = Type::Text;
        e.text = value.get<std::string>();
    } else {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- the database

// A copy of the player database as bytes, through the backup API: one
// consistent instant whatever another connection is writing.
bool snapshotDatabase(const std::string& path, std::string& bytes, std::vector<Entry>& pending, bool& replacesAll,
                      std::string& error) {
    sqlite3* src = nullptr;
    sqlite3* mem = nullptr;
    bool ok = sqlite3_open_v2(path.c_str(), &src, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              sqlite3_open(":memory:", &mem) == SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(src, database::kBusyTimeoutMs);
        // Reading leaves the files as they are: no fold of the log at the close.
        sqlite3_db_config(src, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_backup* copy = sqlite3_backup_init(mem, "main", src, "main");
        ok = copy != nullptr && sqlite3_backup_step(copy, -1) == SQLITE_DONE;
        if (sqlite3_backup_finish(copy) != SQLITE_OK) ok = false;
    }
    if (!ok) error = "the saved game " + path + " cannot be read (" + (src ? sqlite3_errmsg(src) : "no memory") + ")";
    if (ok) {
        sqlite3_int64 size = 0;
        unsigned char* data = sqlite3_serialize(mem, "main", &size, 0);
        ok = data != nullptr;
        if (ok) bytes.assign(reinterpret_cast<const char*>(data), size_t(size));
        else error = "no memory to copy the saved game";
        sqlite3_free(data);
        // Settings of a change whose commit landed but which the store has
        // not taken yet: the next start would apply them, so they are the save's.
        if (ok) SaveTransaction::pendingSettings(mem, pending, replacesAll);
    }
    database::close(mem);
    sqlite3_close(src);
    return ok;
}

// The database bytes of a bundle opened in memory; null with the reason when
// they are not a save this game can play.
sqlite3* openSnapshot(std::string bytes, std::string& error) {
    // A file in write-ahead-log mode says so in header bytes 18 and 19; in
    // memory it is read as a plain file.
    if (bytes.size() >= 100) bytes[18] = bytes[19] = 1;
    sqlite3* mem = nullptr;
    if (sqlite3_open(":memory:", &mem) != SQLITE_OK) {
        sqlite3_close(mem);
        error = "no memory to read it";
        return nullptr;
    }
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    if (copy == nullptr) {
        sqlite3_close(mem);
        error = "no memory to read it";
        return nullptr;
    }
    std::memcpy(copy, bytes.data(), bytes.size());
    const sqlite3_int64 size = sqlite3_int64(bytes.size());
    if (sqlite3_deserialize(mem, "main", copy, size, size,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) != SQLITE_OK) {
        sqlite3_close(mem);
        error = "the saved game in it is not a database";
        return nullptr;
    }
    // The player database is a copy of the catalogue with the player's rows:
    // the same check tells whether the game can play it.
    const std::string problem = database::catalogueProblem(mem);
    if (!problem.empty()) {
        sqlite3_close(mem);
        error = "the saved game in it cannot be played: " + problem;
        return nullptr;
    }
    return mem;
}

// ---------------------------------------------------------------- the text

struct Parsed {
    std::vector<Entry> settings;
    std::string database;
};

bool lineValue(const std::string& line, const std::string& field, std::string& value) {
    const size_t at = line.find(" " + field + "=");
    if (at == std::string::npos) return false;
    const size_t from = at + field.size() + 2;
    value = line.substr(from, line.find(' ', from) - from);
    return !value.empty();
}

bool parse(const std::string& text, Parsed& out, std::string& error) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Copied through mail or a text editor: line ends and spaces may change.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos) lines.push_back(line.substr(first));
        start = end + 1;
    }
    if (lines.empty()) {
        error = "the text is empty";
        return false;
    }
    const std::string& header = lines[0];
    if (header.rfind(std::string(kMagic) + " ", 0) != 0) {
        error = "it is not a tapbattle save (its first line does not begin with " + std::string(kMagic) + ")";
        return false;
    }
    const std::string versionText =
        header.substr(std::strlen(kMagic) + 1, header.find(' ', std::strlen(kMagic) + 1) - std::strlen(kMagic) - 1);
    char* end = nullptr;
    const long version = std::strtol(versionText.c_str(), &end, 10);
    if (versionText.empty() || *end != '\0' || version < 1) {
        error = "its first line is damaged (no format version)";
        return false;
    }
    if (version > kFormatVersion) {
        error = "it was saved by a newer version of the game (save format " + versionText + "; this version reads " +
                "format " + std::to_string(kFormatVersion) + " and older)";
        return false;
    }
    std::string crcText, sizeText;
    unsigned long long size = 0;
    unsigned long crc = 0;
    char* crcEnd = nullptr;
    char* sizeEnd = nullptr;
    const bool fields = lineValue(header, "crc32", crcText) && lineValue(header, "size", sizeText);
    if (fields) {
        crc = std::strtoul(crcText.c_str(), &crcEnd, 16);
        size = std::strtoull(sizeText.c_str(), &sizeEnd, 10);
    }
    if (!fields || crcText.size() != 8 || *crcEnd != '\0' || *sizeEnd != '\0' || sizeText[0] == '-' || size == 0 ||
        size > kMaxPayloadBytes) {
        error = "its first line is damaged (no checksum or size)";
        return false;
    }
    if (lines.back() != "END") {
        error = "it is cut short (its last line, END, is missing)";
        return false;
    }
    std::string body;
    for (size_t i = 1; i + 1 < lines.size(); ++i) body += lines[i];
    std::string packed;
    if (!decode64(body, packed)) {
        error = "it is damaged (characters that do not belong to it)";
        return false;
    }
    // zlib packs at most about 1032 to 1: a larger size is a damaged header,
    // not a reason to reserve that much memory.
    if (size > uint64_t(packed.size()) * 1032 + 64) {
        error = "it is damaged (its size does not match its data)";
        return false;
    }
    std::string payload(size_t(size), '\0');
    uLongf unpacked = uLongf(size);
    const int z = uncompress(reinterpret_cast<Bytef*>(payload.data()), &unpacked,
                             reinterpret_cast<const Bytef*>(packed.data()), uLong(packed.size()));
    if (z != Z_OK || unpacked != size) {
        error = z == Z_BUF_ERROR && unpacked < size ? "it is cut short (its data ends early)"
                                                    : "it is damaged (its data does not unpack)";
        return false;
    }
    if (crc32(0L, reinterpret_cast<const Bytef*>(payload.data()), uInt(payload.size())) != crc) {
        error = "it is damaged (its checksum does not match)";
        return false;
    }
    // Two sections, each its length in decimal, a line break and its bytes.
    size_t at = 0;
    std::string sections[2];
    for (std::string& section : sections) {
        const size_t nl = payload.find('\n', at);
        unsigned long long length = 0;
        if (nl == std::string::npos || std::sscanf(payload.c_str() + at, "%llu", &length) != 1 ||
            length > payload.size() - nl - 1) {
            error = "it is damaged (its sections do not add up)";
            return false;
        }
        section = payload.substr(nl + 1, size_t(length));
        at = nl + 1 + size_t(length);
    }
    if (at != payload.size()) {
        error = "it is damaged (its sections do not add up)";
        return false;
    }
    const json settings = json::parse(sections[0], nullptr, false);
    if (!settings.is_object()) {
        error = "its settings are damaged";
        return false;
    }
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        Entry e;
        if (!entryFromJson(it.key(), it.value(), e)) {
            error = "its setting " + it.key() + " is damaged";
            return false;
        }
        out.settings.push_back(std::move(e));
    }
    out.database = std::move(sections[1]);
    return true;
}

// ---------------------------------------------------------------- keeping the replaced save

bool copyFile(const std::string& from, const std::string& to) {
    engine::Data bytes = engine::FileUtils::getInstance()->getDataFromFile(from);
    return !bytes.isNull() && engine::writeFileAtomic(to, bytes.getBytes(), bytes.getSize());
}

// The save about to be replaced, kept beside it: exported as a save text, or
// its files copied as they are when it cannot be read. "" with error when
// neither could be written (the import then stops).
std::string keepReplaced(const std::string& dir, std::string& error) {
    const std::string stem = dir + "save-replaced-" + std::to_string((long long)engine::Clock::systemSeconds());
    std::string target = stem;
    for (int n = 1; exists(target + ".txt") || exists(target); ++n) target = stem + "-" + std::to_string(n);
    std::string text, why;
    if (exportSave(dir, text, why)) {
        if (engine::writeFileAtomic(target + ".txt", text.data(), text.size())) return target + ".txt";
        error = "cannot keep the current save beside the new one (" + target + ".txt: " + std::strerror(errno) + ")";
        return "";
    }
    if (!engine::FileUtils::getInstance()->createDirectory(target)) {
        error = "cannot keep the current save beside the new one (" + target + ": " + std::strerror(errno) + ")";
        return "";
    }
    for (const char* name : {"database.sqlite", "database.sqlite-wal", "settings.json", "settings.json.journal"})
        if (exists(dir + name) && !copyFile(dir + name, target + "/" + name)) {
            error = "cannot keep the current save beside the new one (" + target + "/" + name + ")";
            return "";
        }
    return target + "/";
}

// Writes the staged database as the folder's player database. The backup API
// commits it in one transaction of the existing file; a file that cannot take
// it (damaged, another page size) is replaced by a new file, renamed in.
bool replaceDatabase(const std::string& path, sqlite3* staged, std::string& error) {
    if (exists(path)) {
        sqlite3* dest = database::openPlayer(path);
        int rc = dest ? SQLITE_OK : SQLITE_CANTOPEN;
        if (dest) {
            sqlite3_backup* copy = sqlite3_backup_init(dest, "main", staged, "main");
            rc = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(dest);
            const int finished = sqlite3_backup_finish(copy);
            if (rc == SQLITE_DONE && finished != SQLITE_OK) rc = finished;
            if (rc != SQLITE_DONE) error = sqlite3_errmsg(dest);
            // The settings the new database holds go into the store now; a
            // kill before this leaves them to the next start.
            if (rc == SQLITE_DONE) SaveTransaction::replayPending(dest);
            // Otherwise the file is about to be replaced: what its log holds
            // goes into it first (it is kept beside already).
            else statement::execute(dest, "PRAGMA wal_checkpoint(TRUNCATE)");
        }
        database::close(dest);
        if (rc == SQLITE_DONE) return true;
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
            error = "another program is using the save (" + error + ")";
            return false;
        }
        // Nothing of the new save landed, and the file cannot take it
        // (damaged, another page size): a new file takes its place.
    }
    sqlite3_int64 size = 0;
    unsigned char* data = sqlite3_serialize(staged, "main", &size, 0);
    if (data == nullptr) {
        error = "no memory to write the saved game";
        return false;
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) ::unlink((path + suffix).c_str());
    const bool written = database::writePlayerCopy(path, data, size_t(size));
    sqlite3_free(data);
    if (!written) {
        error = "cannot write " + path + " (" + std::strerror(errno) + ")";
        return false;
    }
    sqlite3* dest = database::openPlayer(path);  // applies the settings it holds
    const bool opened = dest != nullptr;
    database::close(dest);
    if (!opened) error = "cannot open the new " + path;
    return opened;
}

}  // namespace

bool exportSave(const std::string& dataDir, std::string& text, std::string& error) {
    const std::string dir = useFolder(dataDir);
    const std::string path = dir + kDatabaseFile;
    if (!exists(path)) {
        error = "there is no saved game in " + dir;
        return false;
    }
    std::string database;
    std::vector<Entry> pending;
    bool replacesAll = false;
    if (!snapshotDatabase(path, database, pending, replacesAll, error)) return false;

    json settings = json::object();
    if (!replacesAll)
        for (const Entry& e : engine::UserDefault::getInstance()->entries()) settings[e.key] = entryJson(e);
    for (const Entry& e : pending) settings[e.key] = entryJson(e);
    const std::string settingsText = settings.dump(-1, ' ', false, json::error_handler_t::replace);
    const std::string payload =
        std::to_string(settingsText.size()) + "\n" + settingsText + std::to_string(database.size()) + "\n" + database;

    std::string packed(compressBound(uLong(payload.size())), '\0');
    uLongf packedSize = uLongf(packed.size());
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(payload.data()),
                  uLong(payload.size()), 9) != Z_OK) {
        error = "no memory to pack the saved game";
        return false;
    }
    packed.resize(packedSize);
    const unsigned long crc = crc32(0L, reinterpret_cast<const Bytef*>(payload.data()), uInt(payload.size()));
    char header[160];
    std::snprintf(header, sizeof header, "%s %d crc32=%08lx size=%zu app=%s\n", kMagic, kFormatVersion, crc,
                  payload.size(), TB_VERSION_TEXT);
    const std::string body = encode64(packed);
    text = header;
    for (size_t at = 0; at < body.size(); at += kLineLength) text += body.substr(at, kLineLength) + "\n";
    text += "END\n";
    return true;
}

bool importSave(const std::string& dataDir, const std::string& text, std::string& error, std::string* keptAs) {
    Parsed parsed;
    std::string why;
    if (!parse(text, parsed, why)) {
        error = "the save was not loaded: " + why + "; the current save is kept";
        return false;
    }
    sqlite3* staged = openSnapshot(parsed.database, why);
    if (staged == nullptr) {
        error = "the save was not loaded: " + why + "; the current save is kept";
        return false;
    }
    const std::string dir = useFolder(dataDir);
    engine::FileUtils::getInstance()->createDirectory(dir);
    // No game may start on the folder while its save is replaced, nor play on
    // in another process. A process that holds another folder's lock keeps it
    // and only looks.
    std::string lockError;
    long pid = 0;
    const bool holdsNone = engine::DataFolderLock::heldFolder().empty();
    if (holdsNone ? !engine::DataFolderLock::acquire(dir, lockError)
                  : engine::DataFolderLock::inUseByAnother(dir, &pid)) {
        if (lockError.empty()) lockError = engine::DataFolderLock::inUseMessage(dir, pid);
        database::close(staged);
        error = "the save was not loaded: " + lockError + "; the current save is kept";
        return false;
    }
    bool ok = SaveTransaction::stageWholeSettings(staged, parsed.settings);
    if (!ok) why = "its settings cannot be staged (" + std::string(sqlite3_errmsg(staged)) + ")";
    const bool hadSave = exists(dir + kDatabaseFile);
    std::string kept;
    if (ok && hadSave) {
        kept = keepReplaced(dir, why);
        ok = !kept.empty();
    }
    ok = ok && replaceDatabase(dir + kDatabaseFile, staged, why);
    database::close(staged);
    if (holdsNone) engine::DataFolderLock::release();
    if (!ok) {
        error = "the save was not loaded: " + why + "; the current save is kept";
        return false;
    }
    engine::UserDefault::getInstance()->flush();
    if (keptAs) *keptAs = kept;
    return true;
}

}  // namespace saveBundle
