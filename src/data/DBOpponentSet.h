#pragma once
// One row of the catalogue table "opponent_set": ten opponent ids in fight
// order, the tenth the boss.
#include <array>
#include <memory>
#include <string>
#include <vector>

class DBOpponentSet {
public:
    virtual ~DBOpponentSet() = default;
    static std::unique_ptr<DBOpponentSet> create();
    static std::unique_ptr<DBOpponentSet> create(int opponentSetId);
    bool init();
    bool init(int opponentSetId);
    void show() {}
    // The ten id fields as a list, in column order.
    void setOpponentList();

    static const std::vector<DBOpponentSet*>& getAllOpponentSetInfo();
    static std::unique_ptr<DBOpponentSet> getOpponentSetInfo(int opponentSetId);

    int opponentSetId = 0;
    std::array<int, 10> opponentIds{};
    std::array<std::string, 9> ext;
    std::vector<int> opponentList;
};
