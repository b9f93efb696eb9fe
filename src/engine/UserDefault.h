#pragma once
// The key-value settings store: integers, booleans, floats and texts in
// <writable path>/settings.json. Every set writes the whole file atomically
// (temp file, fsync, rename), so a kill at any instant leaves the old or the
// new file. A damaged file is reported once, kept aside and treated as empty.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class UserDefault {
public:
    static UserDefault* getInstance();
    // Forgets the loaded values; the next getInstance() reads the file again
    // (after a change of writable path, or in tests).
    static void destroyInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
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
    // Every set is already on disk; this only retries a write that failed.
    void flush();

    enum class Type { Integer, Boolean, Float, Text };
    struct Entry {
        std::string key;
        Type type = Type::Integer;
        int64_t integer = 0;
        bool boolean = false;
        double number = 0;
        std::string text;
    };
    // Every key held, sorted by key.
    std::vector<Entry> entries() const;
    static const char* typeName(Type t);
    // The file the store lives in.
    const std::string& getFilePath() const { return _path; }
    // False when the last write could not reach the disk.
    bool lastWriteOk() const { return _writeOk; }

private:
    UserDefault() = default;
    void load();
    void save();
    void set(const std::string& key, const Entry& e);
    const Entry* find(const std::string& key) const;
    std::map<std::string, Entry> _values;
    std::string _path;
    bool _writeOk = true;
};

}  // namespace engine
