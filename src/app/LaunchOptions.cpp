#include "app/LaunchOptions.h"

#include <sys/stat.h>
#include <unistd.h>

#include "engine/FileUtils.h"

namespace {

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace

bool LaunchOptions::parse(std::vector<std::string>& args, std::string& error) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string* target = arg == "--data-dir" ? &dataDir : arg == "--assets" ? &assetsDir : nullptr;
        if (target == nullptr) {
            rest.push_back(arg);
            continue;
        }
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
    if (!dataDir.empty() && ::access(dataDir.c_str(), F_OK) == 0 && !isDirectory(dataDir)) {
        error = "--data-dir " + dataDir + ": not a folder";
        return false;
    }
    args = std::move(rest);
    return true;
}

bool LaunchOptions::apply(std::string& error) const {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!assetsDir.empty()) files->addSearchPath(withSlash(assetsDir), true);
    if (!dataDir.empty()) {
        if (!isDirectory(dataDir) && !files->createDirectory(withSlash(dataDir))) {
            error = "--data-dir " + dataDir + ": cannot make the folder";
            return false;
        }
        files->setWritablePath(withSlash(dataDir));
    }
    return true;
}

const char* LaunchOptions::usage() {
    return "  --data-dir DIR   where the settings and the player database live\n"
           "                   (default $XDG_DATA_HOME/tapbattle, else ~/.local/share/tapbattle)\n"
           "  --assets DIR     read the game's assets from DIR first\n";
}
