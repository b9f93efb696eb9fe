#pragma once
// One row of the player table "my_artifact": an artifact the player bought
// and its level (1 at purchase).
#include <array>
#include <memory>
#include <string>

class DBMyArtifact {
public:
    virtual ~DBMyArtifact() = default;
    static std::unique_ptr<DBMyArtifact> create();
    static std::unique_ptr<DBMyArtifact> create(int myArtifactId);
    bool init();
    bool init(int myArtifactId);
    void show() {}

    void insertIntoDatabase();
    void updateDatabase();
    static void deleteDatabase(int myArtifactId);
    static void deleteAllDatabase();

    int myArtifactId = 0;
    int artifactId = 0;
    int myArtifactLevel = 0;
    std::array<std::string, 9> ext;
};
