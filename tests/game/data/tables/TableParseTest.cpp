/*
 * Checks how the table classes turn binary table bytes into rows, and what they leave behind when
 * the bytes are broken. Parse is static and fills the class-wide valueList and valueDic, which
 * outlive a test, so each test parses its own bytes before it relies on the contents. Those bytes
 * are written by hand or through TableBytes, compiled from sheet text by CompileSheet, or read
 * whole through BuiltTable. Broken input goes through ExpectParseFails where the message matters
 * and through EXPECT_THROW where only the refusal does. The closing tests draw random names from
 * parsed rows while an engine is alive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "game/data/tables/AINamesTable.h"
#include "game/data/tables/LevelTable.h"
#include "game/data/tables/LuckyWheelCoinTable.h"
#include "game/data/tables/LuckyWheelProbabilityTable.h"
#include "game/data/tables/TableFormatException.h"
#include "game/data/tables/TableTestData.h"
#include "game/data/tables/UnitTable.h"
#include "game/data/tables/VehicleGoldPriceTable.h"
#include "game/data/tables/VehicleTable.h"

namespace game {
namespace {

using test::TableBytes;

// Parses and expects a TableFormatException whose message holds every fragment.
template <class Table>
void ExpectParseFails(const std::vector<uint8_t>& bytes, const std::vector<std::string>& fragments,
                      const std::string& label) {
    // Only TableFormatException is caught. Another exception type escapes and GoogleTest reports
    // it as a failure of the calling test.
    try {
        Table::Parse(bytes);
        ADD_FAILURE() << label << ": parsed without error";
    } catch (const TableFormatException& e) {
        // Fragments are looked for one by one and in no order, so the wording between them may
        // change. The label tells the cases apart, since many calls share these lines.
        for (const std::string& fragment : fragments) {
            EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos)
                << label << ": \"" << e.what() << "\" lacks \"" << fragment << "\"";
        }
    }
}

// Appends one Vehicle row to the bytes it is given and returns the result. The builder comes in by
// value, so a caller adding several rows must assign the result back, and must have written the
// row count first. Three columns besides Id follow from the id, so a shifted read shows up as a
// wrong number: id 7 gives 107, 207 and, in the last column, 17.
TableBytes VehicleRow(TableBytes bytes, int id, const std::string& icon, std::vector<int32_t> low,
                      std::vector<int32_t> high) {
    return bytes.Int(id)
        .Int(100 + id)
        .Int(200 + id)
        .String("10")
        .String("4")
        .String(icon)
        .String("Car01")
        .String("48")
        .String("56")
        .Int(7200)
        .IntList(low)
        .IntList(high)
        .Int(1)
        .Int(10 + id);
}

TEST(TableParseTest, ReadsTheWorkedUnitExample) {
    // Numbers are little-endian: a four-byte row count of 2, then per row a four-byte Id and a
    // two-byte string length before the text. Row 0 has length 0 and no text, row 1 has length 1
    // and 0x4B, which is K. That makes 4 + 6 + 7 = 17 bytes.
    const std::vector<uint8_t> bytes = {0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0x01, 0, 0x4B};
    UnitTable::Parse(bytes);
    ASSERT_EQ(UnitTable::valueList.size(), 2u);
    EXPECT_EQ(UnitTable::valueList[0].Id(), 0);
    EXPECT_EQ(UnitTable::valueList[0].Unit(), "");
    EXPECT_EQ(UnitTable::valueList[1].Id(), 1);
    EXPECT_EQ(UnitTable::valueList[1].Unit(), "K");
    ASSERT_NE(UnitTable::Find(1), nullptr);
    EXPECT_EQ(UnitTable::Find(1)->Unit(), "K");
    EXPECT_EQ(UnitTable::valueDic.size(), 2u);
    EXPECT_EQ(UnitTable::Find(2), nullptr);
    // The writer produces exactly those bytes from the sheet.
    EXPECT_EQ(test::CompileSheet("Unit", "Id:int,Unit:string\n0,\n1,K\n"), bytes);
}

TEST(TableParseTest, EmptyStringsAndListsLeaveTheNextColumnRightBehind) {
    // An empty string is just its length and an empty list just its count. Model after the empty
    // Icon, and QuickBuyCarLevel after the two empty lists, come out wrong if the parser takes a
    // byte too many or too few.
    VehicleTable::Parse(VehicleRow(TableBytes().Int(1), 7, "", {}, {}).bytes);
    ASSERT_EQ(VehicleTable::valueList.size(), 1u);
    const VehicleTable::Row& row = VehicleTable::valueList[0];
    EXPECT_EQ(row.Id(), 7);
    EXPECT_EQ(row.Speed(), 107);
    EXPECT_EQ(row.Acceleration(), 207);
    EXPECT_EQ(row.MergeExpReward(), "10");
    EXPECT_EQ(row.CoinEarning(), "4");
    EXPECT_EQ(row.Icon(), "");
    EXPECT_EQ(row.Model(), "Car01");
    EXPECT_EQ(row.CollideCoinEarning(), "48");
    EXPECT_EQ(row.OverTakeOrFinishRaceCoinEarning(), "56");
    EXPECT_EQ(row.OfflineCoinEarningMaxSeconds(), 7200);
    EXPECT_TRUE(row.LowAiLevelRangeList().empty());
    EXPECT_TRUE(row.HighAiLevelRangeList().empty());
    EXPECT_EQ(row.QuickBuyCarLevel(), 1);
    EXPECT_EQ(row.DiamondPrice(), 17);
}

TEST(TableParseTest, KeepsFileOrderAndTakesTheLastRowAsTheHighestCarLevel) {
    TableBytes bytes = TableBytes().Int(3);
    for (int id : {3, 1, 2}) bytes = VehicleRow(bytes, id, "Car", {1, 2}, {2, 3});
    VehicleTable::Parse(bytes.bytes);
    ASSERT_EQ(VehicleTable::valueList.size(), 3u);
    EXPECT_EQ(VehicleTable::valueList[0].Id(), 3);
    EXPECT_EQ(VehicleTable::valueList[1].Id(), 1);
    // The answer is the Id of the last row, 2, although a row with Id 3 exists. The rows must
    // therefore be stored in ascending order for this to be the greatest level.
    EXPECT_EQ(VehicleTable::MaximumVehicleLevel(), 2);
    ASSERT_NE(VehicleTable::Find(3), nullptr);
    EXPECT_EQ(VehicleTable::Find(3)->LowAiLevelRangeList(), (std::vector<int>{1, 2}));
}

TEST(TableParseTest, EmptyTableHasNoRowsAndNoHighestCarLevel) {
    // Fills the table first, so that the empty containers below prove the second parse cleared
    // them.
    VehicleTable::Parse(VehicleRow(TableBytes().Int(1), 1, "Car", {1, 2}, {2, 3}).bytes);
    VehicleTable::Parse(TableBytes().Int(0).bytes);
    EXPECT_TRUE(VehicleTable::valueList.empty());
    EXPECT_TRUE(VehicleTable::valueDic.empty());
    EXPECT_THROW(VehicleTable::MaximumVehicleLevel(), std::out_of_range);
}

TEST(TableParseTest, SecondParseReplacesTheRows) {
    AINamesTable::Parse(TableBytes().Int(2).Int(1).String("Ann").Int(2).String("Bo").bytes);
    AINamesTable::Parse(TableBytes().Int(1).Int(5).String("Cy").bytes);
    ASSERT_EQ(AINamesTable::valueList.size(), 1u);
    EXPECT_EQ(AINamesTable::valueList[0].Name(), "Cy");
    // Id 1 came only from the first parse, so finding it would mean the dictionary kept stale
    // entries while the list was replaced.
    EXPECT_EQ(AINamesTable::Find(1), nullptr);
}

// A table that does not parse whole is refused whole: no rule may run on the rows before a fault
// (a save repaired against a short car table loses its best cars for good).
TEST(TableParseTest, ABrokenFileLeavesTheTableEmpty) {
    // Two rows of three four-byte numbers after the count: 4 + 2 × 12 = 28 bytes. That is why a
    // third row, or anything left over, is reported at offset 28.
    const TableBytes good = TableBytes().Int(2).Int(1).Int(50).Int(60).Int(2).Int(50).Int(60);
    struct Case {
        std::vector<uint8_t> bytes;
        std::vector<std::string> fragments;
    };
    // Three faults: a third row repeating Id 1, four bytes more than the count accounts for, and a
    // count of 3 with only two rows present.
    const Case cases[] = {
        {TableBytes().Int(3).Int(1).Int(50).Int(60).Int(2).Int(50).Int(60).Int(1).Int(10).Int(10).bytes,
         {"LuckyWheelProbabilityTable", "row 3", "offset 28", "duplicate Id 1"}},
        {TableBytes(good).Int(99).bytes,
         {"LuckyWheelProbabilityTable", "offset 28", "4 bytes after the last row"}},
        {TableBytes().Int(3).Int(1).Int(50).Int(60).Int(2).Int(50).Int(60).bytes, {"row 3", "column Id"}},
    };
    for (const Case& c : cases) {
        // Each round starts from a filled table; otherwise the emptiness checked below could be
        // left from the round before.
        LuckyWheelProbabilityTable::Parse(good.bytes);
        ASSERT_EQ(LuckyWheelProbabilityTable::valueList.size(), 2u);
        ExpectParseFails<LuckyWheelProbabilityTable>(c.bytes, c.fragments, c.fragments.back());
        EXPECT_TRUE(LuckyWheelProbabilityTable::valueList.empty()) << c.fragments.back();
        EXPECT_TRUE(LuckyWheelProbabilityTable::valueDic.empty()) << c.fragments.back();
    }
}

// Level row: count 0-3 | Id 4-7 | RequiresExp length 8-9, "30" 10-11 | RewardCoin length 12-13,
// "0" 14 | RewardDiamond 15-18 | CarSlot 19-22.
TEST(TableParseTest, ShortReadNamesTheColumnAndOffsetOfEachField) {
    const std::vector<uint8_t> full = TableBytes().Int(1).Int(1).String("30").String("0").Int(5).Int(4).bytes;
    ASSERT_EQ(full.size(), 23u);
    LevelTable::Parse(full);
    ASSERT_EQ(LevelTable::valueList.size(), 1u);
    EXPECT_EQ(LevelTable::valueList[0].RequiresExp(), "30");
    EXPECT_EQ(LevelTable::valueList[0].CarSlot(), 4);

    struct Case {
        size_t length;
        const char* column;
        const char* offset;
    };
    // The offset is where the unfinished piece begins, not where the bytes run out. A string has
    // two such pieces: a cut at 9 splits the length of RequiresExp and reports 8, while a cut at
    // 11 splits its text and reports 10.
    for (auto [length, column, offset] : {Case{2, "row count", "offset 0"},
                                          {6, "column Id", "offset 4"},
                                          {9, "column RequiresExp", "offset 8"},
                                          {11, "column RequiresExp", "offset 10"},
                                          {13, "column RewardCoin", "offset 12"},
                                          {14, "column RewardCoin", "offset 14"},
                                          {16, "column RewardDiamond", "offset 15"},
                                          {22, "column CarSlot", "offset 19"}}) {
        const std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<long>(length));
        ExpectParseFails<LevelTable>(cut, {"LevelTable", column, offset}, "cut at " + std::to_string(length));
    }
}

TEST(TableParseTest, EveryTruncationOfEveryTableFailsCleanly) {
    struct Case {
        const char* table;
        void (*parse)(const std::vector<uint8_t>&);
    };
    for (auto [table, parse] : {Case{"AINames", &AINamesTable::Parse},
                                {"Level", &LevelTable::Parse},
                                {"Unit", &UnitTable::Parse},
                                {"Vehicle", &VehicleTable::Parse},
                                {"VehicleGoldPrice", &VehicleGoldPriceTable::Parse},
                                {"LuckyWheelCoin", &LuckyWheelCoinTable::Parse},
                                {"LuckyWheelProbability", &LuckyWheelProbabilityTable::Parse}}) {
        const std::vector<uint8_t> full = test::BuiltTable(table);
        // More than the four-byte count, so the cuts below also run through row data.
        ASSERT_GT(full.size(), 4u) << table;
        // Cut anywhere, even between two rows, the file is refused and nothing of it stays.
        for (size_t length = 0; length < full.size(); length += (length < 600 ? 1 : 13)) {
            // Lengths go up one at a time to 600 and then in steps of 13, starting with a file of
            // no bytes at all.
            std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<long>(length));
            // Asks for spare capacity to be dropped, so that a read past the end leaves the
            // allocation, where a memory checker can notice it.
            cut.shrink_to_fit();
            EXPECT_THROW(parse(cut), TableFormatException) << table << " cut at " << length;
        }
        // The uncut bytes must still parse, which shows that the cuts caused the failures and that
        // a refused parse does not spoil the next one.
        EXPECT_NO_THROW(parse(full)) << table;
    }
}

TEST(TableParseTest, NegativeAndOversizedCountsFailBeforeReading) {
    ExpectParseFails<UnitTable>(TableBytes().Int(-1).bytes, {"UnitTable", "row count -1"}, "row count");
    ExpectParseFails<UnitTable>(TableBytes().Int(1).Int(0).Short(-3).bytes,
                                {"row 1", "column Unit", "offset 8", "negative"}, "string length");
    ExpectParseFails<UnitTable>(TableBytes().Int(1).Int(0).Short(5).bytes, {"column Unit", "offset 10"},
                                "string body");
    ExpectParseFails<VehicleGoldPriceTable>(TableBytes().Int(1).Int(1).Int(-2).bytes,
                                            {"column BuyPricesList", "offset 8", "negative"}, "list count");
    // The list count ends at offset 12, and the one string there is complete. An error at 12
    // rather than 15, where that string ends, means the count was refused before any element was
    // read.
    ExpectParseFails<VehicleGoldPriceTable>(TableBytes().Int(1).Int(1).Int(0x7fffffff).String("1").bytes,
                                            {"column BuyPricesList", "offset 12"}, "huge list");
    // 0x40000000 elements of four bytes make 2^32 bytes, which wraps to 0 in 32-bit arithmetic. A
    // size check done in that width would let this count through.
    ExpectParseFails<VehicleTable>(TableBytes()
                                       .Int(1)
                                       .Int(1)
                                       .Int(1)
                                       .Int(1)
                                       .String("1")
                                       .String("1")
                                       .String("a")
                                       .String("b")
                                       .String("1")
                                       .String("1")
                                       .Int(1)
                                       .Int(0x40000000)
                                       .bytes,
                                   {"column LowAiLevelRangeList"}, "huge int list");
    // The first row is complete, an Id and an empty string, so the error names row 2, where the
    // data ends.
    ExpectParseFails<UnitTable>(TableBytes().Int(1000000).Int(0).String("").bytes, {"row 2", "column Id"},
                                "count beyond rows");
}

class AINamesTableTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each one has its own engine for as
    // long as its body runs.
    engine::Engine engine{7};
};

TEST_F(AINamesTableTest, RandomNameOfOneRowIsThatRow) {
    // The Id is 4 while the row sits at position 0, so a draw that mixed up Ids and positions
    // would not give this name.
    AINamesTable::Parse(test::CompileSheet("AINames", "Id:int,Name:string\n4,Solo\n"));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(AINamesTable::GetRandomName(), "Solo");
}

TEST_F(AINamesTableTest, RandomNameReachesEveryRow) {
    AINamesTable::Parse(test::CompileSheet("AINames", "Id:int,Name:string\n1,A\n2,B\n3,C\n"));
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) seen.insert(AINamesTable::GetRandomName());
    // Equality works both ways: no row is out of reach, the first and last included, and nothing
    // else is returned. With even draws, 200 tries miss one of three names with negligible
    // probability.
    EXPECT_EQ(seen, (std::set<std::string>{"A", "B", "C"}));
}

TEST_F(AINamesTableTest, RandomNameOfAnEmptyTableFails) {
    // With no rows there is no valid position to draw, and the call must throw rather than return
    // an empty name.
    AINamesTable::Parse(TableBytes().Int(0).bytes);
    EXPECT_THROW(AINamesTable::GetRandomName(), std::out_of_range);
}

}  // namespace
}  // namespace game
