// tapbattle message [--data-dir DIR] [--push] TEXT: hands a message to the
// player's game as the messaging service would, through the inbox of its data
// folder: a running game picks it up within a second, otherwise the next start
// does. An in-app gift is granted once, however often the game starts.
#include <iostream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "engine/FileUtils.h"
#include "platform/DesktopHost.h"
#include "platform/VorxFirebaseManager.h"

static void printMessageHelp() {
    tb::cli::Help help;
    help.usage = {"tapbattle message [--data-dir DIR] [--push] TEXT"};
    help.about =
        "Sends TEXT (pairs key=value joined by &) to the game, as an in-app message,\n"
        "or with --push as a push notification. An in-app message with type=rewardgems\n"
        "and rewardamount=N (1 to 9999) gives N bucks, once; a push message's reward\n"
        "is only noted by the game. A running game picks the message up within a\n"
        "second, otherwise the next start does.\n\n"
        "  tapbattle message 'type=rewardgems&rewardamount=50'\n";
    help.tables.push_back({"Options",
                           {{"--data-dir DIR",
                             "the game's data folder (default: the player's own,\n"
                             "$XDG_DATA_HOME/tapbattle, else ~/.local/share/tapbattle)"},
                            {"--push", "a push notification instead of an in-app message"}}});
    help.notes =
        "Exit status: 0 left for the game, 1 the folder cannot be written, 2 bad usage\n"
        "or a message the game would not use (the reason on stderr).\n";
    tb::cli::printHelp(help, std::cout);
}

static int runMessage(const std::vector<std::string>& args) {
    std::string dataDir, text;
    bool push = false, haveText = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (tb::cli::isHelpFlag(a)) {
            printMessageHelp();
            return 0;
        } else if (a == "--data-dir") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return tb::cli::usageError("message", "--data-dir needs a folder");
            dataDir = args[++i];
        } else if (a == "--push") {
            push = true;
        } else if (a == "--") {
            if (i + 2 != args.size() || haveText) return tb::cli::usageError("message", "expects one TEXT");
            text = args[++i];
            haveText = true;
        } else if (!a.empty() && a[0] == '-') {
            return tb::cli::usageError("message", "unknown option '" + a + "'");
        } else if (haveText) {
            return tb::cli::usageError("message", "expects one TEXT (quote it: 'type=rewardgems&rewardamount=50')");
        } else {
            text = a;
            haveText = true;
        }
    }
    // The game drops the line end of an inbox file, so a text read from one may keep it.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!haveText || text.empty()) return tb::cli::usageError("message", "no message TEXT given");
    // Refused here with the reason, rather than left for a game that would drop it.
    if (const std::string problem = VorxFirebaseManager::messageProblem(text, push); !problem.empty())
        return tb::cli::usageError("message", "the game would not use this message: " + problem);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!dataDir.empty()) {
        dataDir = engine::withTrailingSlash(dataDir);
        if (!files->isDirectoryExist(dataDir) && !files->createDirectory(dataDir)) {
            std::cerr << "tapbattle message: --data-dir " << dataDir << ": cannot make the folder\n";
            return 1;
        }
    } else {
        dataDir = files->getWritablePath();
    }
    std::string id, error;
    if (!DesktopHost::postToInbox(dataDir, text, push, id, error)) {
        std::cerr << "tapbattle message: " << error << "\n";
        return 1;
    }
    std::cout << (push ? "push message " : "message ") << id << " left for the game in " << dataDir << "\n";
    return 0;
}

TB_COMMAND("message", "send an in-app or push message to the player's game", runMessage);
