#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "game/data/tables/Table.h"

namespace game {

class LuckyWheelProbabilityTableRow {
public:
    int Id() const { return id; }
    // Weight in an ordinary draw and in a draw with better odds.
    int MediumProbability() const { return mediumProbability; }
    int BetterProbability() const { return betterProbability; }

private:
    friend class LuckyWheelProbabilityTable;
    int id = 0;
    int mediumProbability = 0;
    int betterProbability = 0;
};

// Draw weights of the lucky wheel, one row per prize slot in slot order (file
// "LuckyWheelProbability").
class LuckyWheelProbabilityTable : public Table<LuckyWheelProbabilityTable, LuckyWheelProbabilityTableRow> {
public:
    static constexpr const char* FileName = "LuckyWheelProbability";
    static constexpr const char* ClassName = "LuckyWheelProbabilityTable";
    static auto Columns() {
        return std::make_tuple(Column("Id", &Row::id), Column("MediumProbability", &Row::mediumProbability),
                               Column("BetterProbability", &Row::betterProbability));
    }
};

}  // namespace game
