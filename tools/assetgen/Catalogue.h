#pragma once
// The ids and file names of the shipped catalogue, read from database.sqlite,
// and the list of every asset path the game can build from them.
#include <map>
#include <string>
#include <vector>

namespace assetgen {

struct Row {
    std::vector<std::string> cols;  // every column as text, in table order
};

class Catalogue {
public:
    bool open(const std::string& path, std::string& error);
    // All rows of a table ("SELECT *" in table order); empty when the table is
    // missing. Only plain identifiers are accepted as table names.
    const std::vector<Row>& rows(const std::string& table);
    std::vector<int> ids(const std::string& table);  // column 0 of every row
    // Opponent ids that close an opponent set (the bosses).
    std::vector<int> bossIds();

private:
    std::string path_;
    std::map<std::string, std::vector<Row>> cache_;
};

struct Required {
    std::string path;                     // relative to the assets folder
    std::string reason;                   // what asks for it, for error messages
    std::vector<std::string> animations;  // skeletons: names that must exist
};

// Every asset path the game builds from the fixed names and the catalogue;
// skeletons are given without extension (".json", ".atlas" and the page).
std::vector<Required> requiredAssets(Catalogue& cat);

}  // namespace assetgen
