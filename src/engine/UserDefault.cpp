#include "engine/UserDefault.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "engine/FileUtils.h"

namespace engine {

static UserDefault* g_userDefault = nullptr;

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

// Moves a file we cannot use out of the way, so no later write replaces it
// without a copy.
static void setAside(const std::string& path, const std::string& why) {
    std::string aside = path + ".damaged-" + std::to_string((long long)Clock::systemNow());
    std::string target = aside;
    struct stat st;
    for (int n = 1; ::stat(target.c_str(), &st) == 0; ++n) target = aside + "-" + std::to_string(n);
    if (std::rename(path.c_str(), target.c_str()) == 0)
        std::fprintf(stderr, "settings: %s is %s; kept it as %s and started with empty settings\n", path.c_str(),
                     why.c_str(), target.c_str());
    else
        std::fprintf(stderr, "settings: %s is %s and could not be moved aside (%s); starting with empty settings\n",
                     path.c_str(), why.c_str(), std::strerror(errno));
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

void UserDefault::load() {
    _values.clear();
    std::string dir = FileUtils::getInstance()->getWritablePath();
    _path = dir + "settings.json";
    removeStaleTemps(dir);
    FILE* f = std::fopen(_path.c_str(), "rb");
    if (!f) {
        if (errno != ENOENT) setAside(_path, std::string("unreadable (") + std::strerror(errno) + ")");
        return;
    }
    std::string text;
    char buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    bool readError = std::ferror(f);
    std::fclose(f);
    if (readError) {
        setAside(_path, "unreadable");
        return;
    }
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("values") || !doc["values"].is_object()) {
        setAside(_path, "damaged");
        return;
    }
    bool badEntry = false;
    for (auto it = doc["values"].begin(); it != doc["values"].end(); ++it) {
        const auto& v = it.value();
        Entry e;
        e.key = it.key();
        if (!v.is_object() || !v.contains("type") || !v["type"].is_string() || !v.contains("value") ||
            !typeFromName(v["type"].get<std::string>(), e.type)) {
            badEntry = true;
            continue;
        }
        const auto& val = v["value"];
        switch (e.type) {
            case Type::Integer:
                if (!val.is_number_integer()) {
                    badEntry = true;
                    continue;
                }
                e.integer = val.get<int64_t>();
                break;
            case Type::Boolean:
                if (!val.is_boolean()) {
                    badEntry = true;
                    continue;
                }
                e.boolean = val.get<bool>();
                break;
            case Type::Float:
                if (val.is_number()) e.number = val.get<double>();
                else if (val.is_string()) e.number = std::strtod(val.get<std::string>().c_str(), nullptr);
                else {
                    badEntry = true;
                    continue;
                }
                break;
            case Type::Text:
                if (!val.is_string()) {
                    badEntry = true;
                    continue;
                }
                e.text = val.get<std::string>();
                break;
        }
        _values[e.key] = e;
    }
    if (badEntry)
        std::fprintf(stderr, "settings: %s has entries of the wrong shape; they were skipped\n", _path.c_str());
}

void UserDefault::save() {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, e] : _values) {
        nlohmann::json v;
        v["type"] = typeName(e.type);
        switch (e.type) {
            case Type::Integer:
                v["value"] = e.integer;
                break;
            case Type::Boolean:
                v["value"] = e.boolean;
                break;
            case Type::Float:
                // JSON has no infinities or NaN: keep them as text.
                if (std::isfinite(e.number)) v["value"] = e.number;
                else v["value"] = std::to_string(e.number);
                break;
            case Type::Text:
                v["value"] = e.text;
                break;
        }
        values[key] = std::move(v);
    }
    nlohmann::json doc = {{"version", 1}, {"values", std::move(values)}};
    std::string text = doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    FileUtils::getInstance()->createDirectory(_path.substr(0, _path.rfind('/')));
    _writeOk = writeFileAtomic(_path, text.data(), text.size());
    if (!_writeOk) std::fprintf(stderr, "settings: could not write %s: %s\n", _path.c_str(), std::strerror(errno));
}

const UserDefault::Entry* UserDefault::find(const std::string& key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

bool UserDefault::hasKey(const std::string& key) const { return find(key) != nullptr; }

static bool sameEntry(const UserDefault::Entry& a, const UserDefault::Entry& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
        case UserDefault::Type::Integer:
            return a.integer == b.integer;
        case UserDefault::Type::Boolean:
            return a.boolean == b.boolean;
        case UserDefault::Type::Float:
            return a.number == b.number;
        case UserDefault::Type::Text:
            return a.text == b.text;
    }
    return false;
}

void UserDefault::set(const std::string& key, const Entry& e) {
    Entry copy = e;
    copy.key = key;
    auto it = _values.find(key);
    // The same value again is on disk already: spare the write and its fsync.
    if (it != _values.end() && sameEntry(it->second, copy) && _writeOk) return;
    _values[key] = copy;
    save();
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
            if (!std::isfinite(e->number) || std::fabs(e->number) > 9.2e18) return def;
            return int64_t(e->number);
        case Type::Text: {
            const char* s = e->text.c_str();
            char* end = nullptr;
            errno = 0;
            long long v = std::strtoll(s, &end, 10);
            if (end == s || errno == ERANGE) return def;
            return v;
        }
    }
    return def;
}

int UserDefault::getIntegerForKey(const std::string& key, int def) {
    if (!find(key)) return def;
    int64_t v = getInteger64ForKey(key, def);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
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

void UserDefault::setBoolForKey(const std::string& key, bool v) {
    Entry e;
    e.type = Type::Boolean;
    e.boolean = v;
    set(key, e);
}
void UserDefault::setIntegerForKey(const std::string& key, int v) { setInteger64ForKey(key, v); }
void UserDefault::setInteger64ForKey(const std::string& key, int64_t v) {
    Entry e;
    e.type = Type::Integer;
    e.integer = v;
    set(key, e);
}
void UserDefault::setFloatForKey(const std::string& key, float v) { setDoubleForKey(key, v); }
void UserDefault::setDoubleForKey(const std::string& key, double v) {
    Entry e;
    e.type = Type::Float;
    e.number = v;
    set(key, e);
}
void UserDefault::setStringForKey(const std::string& key, const std::string& v) {
    Entry e;
    e.type = Type::Text;
    e.text = v;
    set(key, e);
}

void UserDefault::deleteValueForKey(const std::string& key) {
    if (_values.erase(key)) save();
}

void UserDefault::flush() {
    if (!_writeOk) save();
}

std::vector<UserDefault::Entry> UserDefault::entries() const {
    std::vector<Entry> out;
    for (const auto& kv : _values) out.push_back(kv.second);
    return out;
}

}  // namespace engine
