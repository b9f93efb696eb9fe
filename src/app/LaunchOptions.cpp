/*
 * Turns start-up flags into checked values and points the engine's file utilities at the chosen
 * folders. parse() comes first and just inspects the disk; apply() then uses the stored folders
 * and may create the data folder. The two number parsers stand apart from that pair and write
 * their results only on success.
 */
#include "app/LaunchOptions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "engine/FileUtils.h"

namespace {

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// args is replaced only at the very end, so on failure the caller still has the full list, though
// dataDir or assetsDir may already be set. When a flag is repeated, the last value wins.
bool LaunchOptions::parse(std::vector<std::string>& args, std::string& error) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string* target = arg == "--data-dir" ? &dataDir : arg == "--assets" ? &assetsDir : nullptr;
        if (target == nullptr) {
            rest.push_back(arg);
            continue;
        }
        // An empty value is refused because an empty string in these fields means the default
        // folder.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = arg + " needs a folder";
            return false;
        }
        *target = args[++i];
    }
    if (!assetsDir.empty() && !isDirectory(assetsDir)) {
        error = "--assets " + assetsDir + ": no such folder";
        return false;
    }
    // A data folder that does not exist passes here, since apply() makes it; what is refused is an
    // existing path that is not a folder.
    if (!dataDir.empty() && ::access(dataDir.c_str(), F_OK) == 0 && !isDirectory(dataDir)) {
        error = "--data-dir " + dataDir + ": not a folder";
        return false;
    }
    args = std::move(rest);
    return true;
}

bool LaunchOptions::apply(std::string& error) const {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!assetsDir.empty()) files->addSearchPath(engine::withTrailingSlash(assetsDir), true);
    if (!dataDir.empty()) {
        if (!isDirectory(dataDir) && !files->createDirectory(engine::withTrailingSlash(dataDir))) {
            error = "--data-dir " + dataDir + ": cannot make the folder";
            return false;
        }
        files->setWritablePath(engine::withTrailingSlash(dataDir));
    }
    return true;
}

bool parseWindowSize(const std::string& text, int& width, int& height) {
    // For "720x1280" the x is at index 3, giving "720" and "1280". "x1280" and "720x" are refused
    // because a side is missing.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    auto number = [](const std::string& s, int& out) {
        // At most five digits, so std::stoi cannot overflow or throw; "99999" converts and then
        // fails the range check.
        if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return false;
        out = std::stoi(s);
        return out >= 64 && out <= 8192;
    };
    // Local copies keep the caller's width unchanged when only the height is bad, as in "720x10".
    int w = 0, h = 0;
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

const char* windowSizeError() { return "--window needs WIDTHxHEIGHT, each 64 to 8192 (like 720x1280)"; }

bool parseUnsigned(const std::string& text, unsigned long long max, unsigned long long& out) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits. Leading zeros count towards
    // the limit too.
    if (text.empty() || text.size() > 20) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    // strtoull sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number. Twenty nines end up here with ERANGE.
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0 || value > max) return false;
    out = value;
    return true;
}
