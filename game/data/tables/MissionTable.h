#pragma once

#include <string>
#include <tuple>

#include "game/data/tables/Table.h"

namespace game {

class MissionTableRow {
public:
    int Id() const { return id; }
    // What counts: "Merge", "BuyInShop", "WinRace", "ReachPlace", "BreakCars".
    const std::string& Kind() const { return kind; }
    // How many (merges, purchases, wins, cars broken in one race), or the place to reach.
    int Target() const { return target; }
    // Offered only from this race level and this player level on.
    int MinRaceLevel() const { return minRaceLevel; }
    int MinPlayerLevel() const { return minPlayerLevel; }
    // Coins worth this many minutes of idle income at the claim, and diamonds.
    int IncomeMinutes() const { return incomeMinutes; }
    int Diamonds() const { return diamonds; }
    // Shown to the player; "{0}" stands for the target.
    const std::string& Text() const { return text; }

private:
    friend class MissionTable;
    int id = 0;
    std::string kind;
    int target = 0;
    int minRaceLevel = 1;
    int minPlayerLevel = 1;
    int incomeMinutes = 0;
    int diamonds = 0;
    std::string text;
};

// The goals the missions board draws from (file "Mission").
class MissionTable : public Table<MissionTable, MissionTableRow> {
public:
    static constexpr const char* FileName = "Mission";
    static constexpr const char* ClassName = "MissionTable";
    static auto Columns() {
        return std::make_tuple(Column("Id", &Row::id), Column("Kind", &Row::kind),
                               Column("Target", &Row::target), Column("MinRaceLevel", &Row::minRaceLevel),
                               Column("MinPlayerLevel", &Row::minPlayerLevel),
                               Column("IncomeMinutes", &Row::incomeMinutes),
                               Column("Diamonds", &Row::diamonds), Column("Text", &Row::text));
    }
};

}  // namespace game
