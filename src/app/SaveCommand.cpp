// tapbattle save export [--data-dir DIR] [FILE] and tapbattle save import FILE
// [--data-dir DIR]: a saved game as one text, to carry to another machine or
// to the browser and back (data/SaveBundle.h has the format and its rules).
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "data/SaveBundle.h"
#include "engine/FileUtils.h"

namespace {

void printSaveHelp() {
    tb::cli::Help help;
    help.usage = {"tapbattle save export [--data-dir DIR] [FILE]", "tapbattle save import FILE [--data-dir DIR]"};
    help.about =
        "export writes the saved game (the player database and the settings) as one text\n"
        "to FILE, or to standard output: a header line with the format, its version and a\n"
        "checksum, then the data in base64. import checks such a text whole and only then\n"
        "replaces the saved game with it; the replaced save is kept beside it as\n"
        "save-replaced-SECONDS.txt. A damaged, cut short, foreign or newer text is refused\n"
        "and the current save kept. Close the game on that folder before an import.\n\n"
        "  tapbattle save export my-save.txt\n"
        "  tapbattle save import my-save.txt --data-dir /tmp/other\n";
    help.tables.push_back({"Options",
                           {{"--data-dir DIR",
                             "the game's data folder (default: the player's own,\n"
                             "$XDG_DATA_HOME/tapbattle, else ~/.local/share/tapbattle)"},
                            {"FILE", "the save text; - is standard input or output"}}});
    help.notes = "Exit status: 0 done, 1 the save could not be read, written or loaded, 2 bad usage.\n";
    tb::cli::printHelp(help, std::cout);
}

// Reads the whole input into memory before anything looks at it; judging the text is left to
// importSave. Standard input is read to its end and reported as read even when it is empty, so
// error is filled in here just for a named file that cannot be opened.
bool readInput(const std::string& file, std::string& text, std::string& error) {
    if (file == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), {});
        return true;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream bytes;
    // For an empty file this insertion sets the failbit of bytes, but the result is taken from
    // str(), so text becomes empty and the function still returns true.
    bytes << in.rdbuf();
    text = bytes.str();
    return true;
}

// A regular file (or a new one) is written whole or not at all; anything else
// the user names (a pipe, /dev/stdout) is written through.
bool writeOutput(const std::string& file, const std::string& text, std::string& error) {
    if (file == "-") {
        // The flush pushes the text out before the stream's state is tested, so a full disk or a
        // closed pipe shows up in the return value.
        std::cout << text << std::flush;
        if (std::cout) return true;
        error = "standard output cannot be written";
        return false;
    }
    struct stat st;
    // A name that stat cannot find is not special, so a new file takes the atomic path below.
    const bool special = ::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    bool ok = false;
    // A pipe or a device has to receive the bytes itself; putting a finished file in its place
    // would leave its reader with nothing.
    if (special) {
        std::ofstream out(file, std::ios::binary);
        // The flush belongs to the chain because a small text may sit in the stream's buffer,
        // where a failed write would not yet be seen.
        ok = out && (out << text) && out.flush();
    } else {
        ok = engine::writeFileAtomic(file, text.data(), text.size());
    }
    if (!ok) error = file + ": " + std::strerror(errno);
    return ok;
}

// Collects the arguments first and checks them as a whole after the loop, so options may stand
// before or after the operation and FILE. Usage errors return before a save is read or replaced.
int runSave(const std::vector<std::string>& args) {
    std::string operation, dataDir, file;
    bool haveFile = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (tb::cli::isHelpFlag(a)) {
            printSaveHelp();
            return 0;
        } else if (a == "--data-dir") {
            // An empty folder is refused here because an empty dataDir means "not given" further
            // down and would silently select the player's own save.
            if (i + 1 >= args.size() || args[i + 1].empty())
                return tb::cli::usageError("save", "--data-dir needs a folder");
            dataDir = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" has length 1 and so does not land here; it goes on to the branches below
            // and can serve as FILE.
            return tb::cli::usageError("save", "unknown option '" + a + "'");
        } else if (operation.empty()) {
            operation = a;
        } else if (!haveFile) {
            file = a;
            // A flag of its own, because FILE may be an empty string: `export ""` has named a
            // file, while `export` alone has not and writes to standard output.
            haveFile = true;
        } else {
            return tb::cli::usageError("save", "expects one FILE");
        }
    }
    if (operation != "export" && operation != "import")
        return tb::cli::usageError(
            "save", operation.empty() ? "expects export or import" : "unknown operation '" + operation + "'");
    if (operation == "import" && !haveFile) return tb::cli::usageError("save", "import expects the FILE to load");
    if (dataDir.empty()) dataDir = engine::FileUtils::getInstance()->getWritablePath();
    dataDir = engine::withTrailingSlash(dataDir);

    std::string text, error;
    if (operation == "export") {
        // The || stops at the first failure, so an export that failed writes no output, and error
        // holds the reason of the step that went wrong.
        if (!saveBundle::exportSave(dataDir, text, error) || !writeOutput(haveFile ? file : "-", text, error)) {
            std::cerr << "tapbattle save: " << error << "\n";
            return 1;
        }
        // The notice goes to stderr and is left out when the save itself went to standard output.
        if (haveFile && file != "-")
            std::cerr << "tapbattle save: the save of " << dataDir << " is in " << file << "\n";
        return 0;
    }
    std::string kept;
    // importSave runs just when the input could be read. It fills kept with the place of the
    // replaced save; an empty kept leaves that part out of the message below.
    if (!readInput(file, text, error) || !saveBundle::importSave(dataDir, text, error, &kept)) {
        std::cerr << "tapbattle save: " << error << "\n";
        return 1;
    }
    std::cout << "loaded " << file << " into " << dataDir;
    if (!kept.empty()) std::cout << "; the save it replaced is kept as " << kept;
    std::cout << "\n";
    return 0;
}

}  // namespace

TB_COMMAND("save", "export the saved game as one text, or import such a text", runSave);
