#pragma once
// A check over every screen that may land while some screens still fail it:
// it names the failures it knows of, passes when exactly those fail, and says
// so when one of them no longer does, so that the list only ever shrinks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace render {

struct Failure {
    std::string screen, size, element;  // size: "720x1280"; element: the element's key
    std::string message;
};

struct KnownFailure {
    const char* screen;   // "" = on any screen
    const char* size;     // "" = at every size played; else the sizes, "480x800 1080x1920"
    const char* element;  // a part of the element's key (or the pair's); '*' stands for any run of characters
    const char* fault;    // what is wrong, as the player sees it
};

// The pieces of the pattern between its '*'s appear in the text in order.
inline bool containsPattern(const std::string& text, const std::string& pattern) {
    size_t at = 0, from = 0;
    while (true) {
        const size_t star = pattern.find('*', from);
        const std::string piece = pattern.substr(from, star == std::string::npos ? std::string::npos : star - from);
        const size_t found = text.find(piece, at);
        if (found == std::string::npos) return false;
        at = found + piece.size();
        if (star == std::string::npos) return true;
        from = star + 1;
    }
}

inline bool matches(const KnownFailure& k, const Failure& f) {
    return (!*k.screen || f.screen == k.screen) &&
           (!*k.size || std::string(k.size).find(f.size) != std::string::npos) && containsPattern(f.element, k.element);
}

inline bool listed(const Failure& f, const std::vector<KnownFailure>& known) {
    for (const KnownFailure& k : known)
        if (matches(k, f)) return true;
    return false;
}

// Fails for every failure not on the list, and for every entry of the list
// that failed nowhere at a size played.
inline void expectExactlyTheKnownFailures(const char* check, const std::vector<Failure>& found,
                                          const std::vector<KnownFailure>& known,
                                          const std::vector<std::string>& sizesPlayed) {
    for (const Failure& f : found) {
        if (!listed(f, known)) ADD_FAILURE() << check << ", " << f.screen << " at " << f.size << ": " << f.message;
    }
    for (const KnownFailure& k : known)
        for (const std::string& size : sizesPlayed) {
            if (*k.size && std::string(k.size).find(size) == std::string::npos) continue;
            bool failed = false;
            for (const Failure& f : found) failed = failed || (f.size == size && matches(k, f));
            if (!failed)
                ADD_FAILURE() << check << ": fixed: " << k.element << " on " << (*k.screen ? k.screen : "any screen")
                              << " at " << size << " (" << k.fault << ") no longer fails: remove it from the list"
                              << (*k.size ? "" : " or name the sizes where it still fails");
        }
}

}  // namespace render
