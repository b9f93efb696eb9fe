#pragma once
// A saved game as one text a player can copy, mail or download, and load on
// another machine or in the browser: the player database and the settings.
//
//   TAPBATTLE-SAVE 1 crc32=5d1e2f0a size=161234 app=1.0.0
//   eJztvQl8VNXd...           (base64 of the zlib-compressed payload, 76 a line)
//   END
//
// The header names the format and its version, the CRC-32 and size of the
// payload before compression, and the version of the game that wrote it. The
// payload is the settings as JSON ({"key": {"type": "integer", "value": 12}})
// and the bytes of the player database, each after its length in decimal and
// a line break. The database is a consistent snapshot taken through SQLite's
// backup API, whatever the game is doing; settings of a change that a kill cut
// short (pending in the database) are in the exported settings.
//
// Import checks the whole text before it touches anything: a text that is not
// a save, one cut short or damaged (checksum, base64, compression, a database
// that is not a playable save), or one of a newer format is refused with the
// reason in error, and the current save stays as it was. Before the save is
// replaced it is exported beside itself as save-replaced-SECONDS.txt (or
// copied as it is into save-replaced-SECONDS/ when it cannot be read), so the
// player can go back to it. A lock held by another program refuses the import.
//
// The replacement is kill-safe: the settings ride inside the new database as
// its pending settings (SaveTransaction), and the database goes in through the
// backup API in one transaction. A kill before that commit leaves the old save
// whole; after it, the next start applies the new settings before anything
// reads them. Either way, never a mix of the two saves. (A player file too
// damaged to take the backup is replaced by a new file renamed over it; it
// was kept beside first.)
//
// An import is refused while another process holds the folder's lock (a game
// plays on it), and holds the lock itself while it runs. In this process it
// must not run while a game plays on the folder (the browser page stops its
// game first and reloads after the import: a game still running would write
// its old values over the new save). An export may run any time: it reads one
// consistent instant.
// Both switch this process's data folder (FileUtils, the settings store) to
// dataDir when it is another one.
#include <string>

namespace saveBundle {

inline constexpr int kFormatVersion = 1;

bool exportSave(const std::string& dataDir, std::string& text, std::string& error);
// keptAs, when given, receives where the replaced save was kept ("" when the
// folder held none).
bool importSave(const std::string& dataDir, const std::string& text, std::string& error, std::string* keptAs = nullptr);

}  // namespace saveBundle
