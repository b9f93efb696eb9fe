#pragma once
// What the record classes share besides the statement helper: the two
// connections, the "0" texts of a row that is not found, and the class-level
// cache of a catalogue table (built once per run, kept until the process ends).
#include <sqlite3.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/Statement.h"

namespace record {

sqlite3* catalogue();  // the running game's catalogue connection (may be null)
sqlite3* player();     // the running game's player connection (may be null)

// Tools that read the catalogue without a running game name their own
// connections here; null hands the choice back to the running game
// (GameData::current()).
void useConnections(sqlite3* catalogue, sqlite3* player);

// Empties every class-level catalogue cache and the playable zones, so the
// next call reads the tables again (a new process would; tests on their own
// catalogue need it).
void forgetCaches();
void onForgetCaches(void (*forget)());

template <std::size_t N>
void setTexts(std::array<std::string, N>& texts, const char* value) {
    texts.fill(value);
}

// The cached rows of one catalogue table, in the order of its id query.
// Objects stay at the same address for the whole run, so lists elsewhere may
// point into the cache.
template <class T>
class Cache {
public:
    Cache() {
        onForgetCaches(&Cache::forgetAll);
        instances().push_back(this);
    }
    void reset() {
        built_ = false;
        owned_.clear();
        view_.clear();
    }

    bool built() const { return built_; }
    const std::vector<T*>& all() const { return view_; }

    template <class Create>
    const std::vector<T*>& build(const std::vector<int>& ids, Create create) {
        if (built_) return view_;
        built_ = true;
        for (int id : ids) {
            owned_.push_back(create(id));
            view_.push_back(owned_.back().get());
        }
        return view_;
    }

    // The cached object with that id, or nothing.
    template <class IdOf>
    T* find(int id, IdOf idOf) const {
        for (T* row : view_)
            if (idOf(*row) == id) return row;
        return nullptr;
    }

private:
    static std::vector<Cache*>& instances() {
        static std::vector<Cache*> list;
        return list;
    }
    static void forgetAll() {
        for (Cache* cache : instances()) cache->reset();
    }
    bool built_ = false;
    std::vector<std::unique_ptr<T>> owned_;
    std::vector<T*> view_;
};

}  // namespace record
