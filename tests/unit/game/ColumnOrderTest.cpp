// The record classes read rows by position: the column order stated in
// assets/column-order.txt must be the order assets/database.sql creates.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Columns = std::map<std::string, std::vector<std::string>>;

// Compares two maps from table name to ordered column names. One is parsed from a text file; the
// other comes from running the SQL script in an in-memory database and asking SQLite for the
// result. The test checks both directions, so neither side may have a table that the other lacks.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Columns statedOrder(const std::string& path) {
    Columns tables;
    std::istringstream lines(readFile(path));
    for (std::string line; std::getline(lines, line);) {
        // Testing for an empty line first keeps line[0] valid.
        if (line.empty() || line[0] == '#') continue;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::istringstream names(line.substr(colon + 1));
        std::vector<std::string>& columns = tables[line.substr(0, colon)];
        // Splits on whitespace, so "a: x  y" gives table "a" with columns "x" and "y".
        for (std::string name; names >> name;) columns.push_back(name);
    }
    return tables;
}

Columns schemaOrder(const std::string& sql) {
    Columns tables;
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    char* error = nullptr;
    // A failing script is recorded without stopping, so the tables created before the error are
    // still listed.
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        ADD_FAILURE() << "database.sql does not run: " << (error ? error : "");
        sqlite3_free(error);
    }
    sqlite3_stmt* list = nullptr;
    // Sorting by cid within a table returns the columns in their declared positions.
    sqlite3_prepare_v2(db,
                       "SELECT t.name, c.name FROM sqlite_master t, pragma_table_info(t.name) c "
                       "WHERE t.type = 'table' ORDER BY t.name, c.cid",
                       -1, &list, nullptr);
    while (sqlite3_step(list) == SQLITE_ROW)
        tables[reinterpret_cast<const char*>(sqlite3_column_text(list, 0))].push_back(
            reinterpret_cast<const char*>(sqlite3_column_text(list, 1)));
    sqlite3_finalize(list);
    sqlite3_close(db);
    return tables;
}

TEST(ColumnOrder, StatedOrderIsTheOrderOfTheSchema) {
    const std::string assets = std::string(TB_SOURCE_DIR) + "/assets/";
    const Columns stated = statedOrder(assets + "column-order.txt");
    const Columns schema = schemaOrder(readFile(assets + "database.sql"));
    // A floor on the count stops an empty schema from passing the loop below unchecked.
    ASSERT_GE(schema.size(), 16u) << "every table of the game";
    for (const auto& [table, columns] : schema) {
        const auto it = stated.find(table);
        // Must be fatal, since the next line dereferences the iterator.
        ASSERT_NE(it, stated.end()) << "column-order.txt does not state table " << table;
        EXPECT_EQ(it->second, columns) << "the columns of " << table << " moved";
    }
    for (const auto& entry : stated) EXPECT_EQ(schema.count(entry.first), 1u) << "no table " << entry.first;
}

}  // namespace
