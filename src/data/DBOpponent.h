#pragma once
// One row of the catalogue table "opponent". The id names the opponent's
// skeleton files; 2001 is the treasure monster.
#include <array>
#include <memory>
#include <string>
#include <vector>

class DBOpponent {
public:
    static constexpr int kTreasureMonsterId = 2001;

    virtual ~DBOpponent() = default;
    static std::unique_ptr<DBOpponent> create();
    static std::unique_ptr<DBOpponent> create(int opponentId);
    bool init();
    bool init(int opponentId);
    void show() {}

    static const std::vector<DBOpponent*>& getAllOpponentInfo();
    static std::unique_ptr<DBOpponent> getOpponentInfo(int opponentId);

    int opponentId = 0;
    std::string opponentName;
    std::string opponentTitle;
    std::array<std::string, 8> ext;
};
