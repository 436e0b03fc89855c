/*
 * Feeds small CSV texts to the sheet compiler and checks both outcomes. Good sheets are compiled
 * to bytes and parsed back through the table classes, while broken ones must throw a
 * TableFormatException whose message locates the fault. Parsed rows land in static lists on the
 * table classes, so a test has to parse its own sheet before it reads valueList. The last test
 * checks the schema registry, which CompileSheet uses to find a table's columns by name.
 */
#include "game/data/tables/TableWriter.h"

#include <gtest/gtest.h>

#include <string>

#include "game/data/tables/LevelTable.h"
#include "game/data/tables/TableFormatException.h"
#include "game/data/tables/TableTestData.h"
#include "game/data/tables/VehicleGoldPriceTable.h"
#include "game/data/tables/VehicleTable.h"

namespace game {
namespace {

// Ends in a newline so that data rows can be appended directly. A row under it needs 14 cells, in
// this order.
const char* const VehicleHeader =
    "Id:int,Speed:int,Acceleration:int,MergeExpReward:big,CoinEarning:big,Icon:string,Model:string,"
    "CollideCoinEarning:big,OverTakeOrFinishRaceCoinEarning:big,OfflineCoinEarningMaxSeconds:int,"
    "LowAiLevelRangeList:int[2],HighAiLevelRangeList:int[2],QuickBuyCarLevel:int,DiamondPrice:int\n";

TEST(TableWriterTest, VehicleSheetRoundTripsThroughTheTable) {
    // Packs the tolerated layouts into one sheet: a comment and a blank line above the header, a
    // comment between rows, a CRLF and an LF row end, spaces around numbers and list items, a
    // quoted cell, a plus sign and an empty string cell.
    const std::string sheet = std::string("# cars\n\n") + VehicleHeader +
                              "1, 120 ,100,0, 4 ,Car01,\"Car, \"\"one\"\"\",48,56,7200,1;5, 2 ; 4 ,1,10\r\n"
                              "# a comment between rows\n"
                              "2,-3,+7,123456789012345678901234567890,9,,Car02,58,64,8100,1;5,3;5,1,15\n";
    VehicleTable::Parse(test::CompileSheet("Vehicle", sheet));
    ASSERT_EQ(VehicleTable::valueList.size(), 2u);
    const VehicleTable::Row& first = VehicleTable::valueList[0];
    EXPECT_EQ(first.Id(), 1);
    EXPECT_EQ(first.Speed(), 120);
    // Big numbers come back as decimal text, here without the spaces that surrounded the 4.
    EXPECT_EQ(first.CoinEarning(), "4");
    EXPECT_EQ(first.Icon(), "Car01");
    // Inside quotes the comma does not end the cell, and each doubled quote stands for one.
    EXPECT_EQ(first.Model(), "Car, \"one\"");
    EXPECT_EQ(first.LowAiLevelRangeList(), (std::vector<int>{1, 5}));
    EXPECT_EQ(first.HighAiLevelRangeList(), (std::vector<int>{2, 4}));
    EXPECT_EQ(first.DiamondPrice(), 10);
    const VehicleTable::Row& second = VehicleTable::valueList[1];
    EXPECT_EQ(second.Speed(), -3);
    EXPECT_EQ(second.Acceleration(), 7);
    // Thirty digits exceed a 64-bit integer, so this holds only if the value stays text the whole
    // way.
    EXPECT_EQ(second.MergeExpReward(), "123456789012345678901234567890");
    EXPECT_EQ(second.Icon(), "");
    EXPECT_EQ(VehicleTable::MaximumVehicleLevel(), 2);
}

TEST(TableWriterTest, ListsOfBigNumbersRoundTrip) {
    // Semicolons part list items and commas part cells, so in row 1 the 300 is the price increase
    // and not a fourth price.
    VehicleGoldPriceTable::Parse(test::CompileSheet(
        "VehicleGoldPrice",
        "Id:int,BuyPricesList:big[],PriceIncreaseWhenMax:big\n1,100;200; 400 ,300\n2,,5\n"));
    ASSERT_EQ(VehicleGoldPriceTable::valueList.size(), 2u);
    EXPECT_EQ(VehicleGoldPriceTable::valueList[0].BuyPricesList(),
              (std::vector<std::string>{"100", "200", "400"}));
    EXPECT_EQ(VehicleGoldPriceTable::valueList[0].PriceIncreaseWhenMax(), "300");
    // An empty cell is a valid list of no items for big[], whereas the int[2] columns below reject
    // it for having 0 values.
    EXPECT_TRUE(VehicleGoldPriceTable::valueList[1].BuyPricesList().empty());
}

TEST(TableWriterTest, SheetWithOnlyAHeaderIsAnEmptyTable) {
    // The four zero bytes are a 32-bit row count of 0 with no rows after it. The header also ends
    // without a newline here.
    EXPECT_EQ(test::CompileSheet("Unit", "# none yet\nId:int,Unit:string"),
              (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(TableWriterTest, RejectsBrokenSheetsNamingSheetLineAndColumn) {
    struct Case {
        const char* label;
        const char* table;
        std::string sheet;
        // Each fragment must occur somewhere in the message; the wording around it is free.
        std::vector<std::string> fragments;
    };
    const std::string unitHeader = "Id:int,Unit:string\n";
    const std::string levelHeader = "Id:int,RequiresExp:big,RewardCoin:big,RewardDiamond:int,CarSlot:int\n";
    const std::vector<Case> cases = {
        {"wrong column name",
         "Unit",
         "Id:int,Units:string\n0,\n",
         {"Unit.csv line 1", "\"Units:string\"", "Unit:string"}},
        {"wrong column type", "Unit", "#\nId:int,Unit:int\n", {"line 2", "\"Unit:int\""}},
        {"missing column", "Unit", "Id:int\n", {"line 1", "lacks column Unit:string"}},
        {"extra column", "Unit", "Id:int,Unit:string,Extra:int\n", {"line 1", "extra column \"Extra:int\""}},
        {"no header", "Unit", "# only comments\n\n", {"Unit.csv", "no header"}},
        {"decimal in an int",
         "Unit",
         unitHeader + "0,\n1.5,K\n",
         {"line 3", "column Id", "\"1.5\" is not an integer"}},
        {"word in an int",
         "Level",
         levelHeader + "1,30,0,five,4\n",
         {"line 2", "column RewardDiamond", "five"}},
        {"empty int", "Level", levelHeader + "1,30,0,,4\n", {"line 2", "column RewardDiamond"}},
        {"int beyond 32 bits", "Level", levelHeader + "1,30,0,5,4294967296\n", {"column CarSlot", "32 bits"}},
        {"bad big number",
         "Level",
         levelHeader + "1,3e5,0,5,4\n",
         {"line 2", "column RequiresExp", "\"3e5\""}},
        {"empty big number", "Level", levelHeader + "1,30,,5,4\n", {"line 2", "column RewardCoin"}},
        {"bad big in a list",
         "VehicleGoldPrice",
         "Id:int,BuyPricesList:big[],PriceIncreaseWhenMax:big\n1,100;x;300,5\n",
         {"line 2", "column BuyPricesList", "\"x\""}},
        {"duplicate id",
         "Unit",
         unitHeader + "0,\n1,K\n# again\n1,M\n",
         {"line 5", "duplicate Id 1", "first on line 3"}},
        {"too few cells", "Unit", unitHeader + "0\n", {"line 2", "1 cells, the header has 2"}},
        {"too many cells", "Unit", unitHeader + "0,K,M\n", {"line 2", "3 cells"}},
        {"open quote", "Unit", unitHeader + "0,\"K\n", {"line 2", "not closed"}},
        {"text after quote", "Unit", unitHeader + "0,\"K\"x\n", {"line 2", "after the closing quote"}},
        {"AI range of one value",
         "Vehicle",
         VehicleHeader + std::string("1,1,1,0,4,a,b,48,56,7200,1,2;4,1,10\n"),
         {"line 2", "column LowAiLevelRangeList", "exactly 2 values, has 1"}},
        {"AI range of three values",
         "Vehicle",
         VehicleHeader + std::string("1,1,1,0,4,a,b,48,56,7200,1;5,2;3;4,1,10\n"),
         {"column HighAiLevelRangeList", "has 3"}},
        {"empty AI range",
         "Vehicle",
         VehicleHeader + std::string("1,1,1,0,4,a,b,48,56,7200,,2;4,1,10\n"),
         {"column LowAiLevelRangeList", "has 0"}},
        {"AI range of words",
         "Vehicle",
         VehicleHeader + std::string("1,1,1,0,4,a,b,48,56,7200,1;x,2;4,1,10\n"),
         {"column LowAiLevelRangeList", "\"x\" is not an integer"}},
        {"string too long",
         "Unit",
         unitHeader + "0," + std::string(40000, 'k') + "\n",
         {"line 2", "column Unit", "40000 bytes"}},
    };
    for (const Case& c : cases) {
        try {
            test::CompileSheet(c.table, c.sheet);
            // Reached only when the sheet compiled without throwing. It is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << c.label << ": accepted";
        } catch (const TableFormatException& e) {
            for (const std::string& fragment : c.fragments) {
                EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos)
                    << c.label << ": \"" << e.what() << "\" lacks \"" << fragment << "\"";
            }
        }
    }
}

TEST(TableWriterTest, EverySchemaHeaderStartsWithIdAndNamesItsTypes) {
    // The exact count means that adding or removing a schema requires a change here.
    ASSERT_EQ(TableSchema::All().size(), 10u);
    for (const TableSchema& schema : TableSchema::All()) {
        // Fatal on purpose, since the next check reads columns[0].
        ASSERT_FALSE(schema.columns.empty()) << schema.name;
        EXPECT_EQ(TableSchema::HeaderCell(schema.columns[0]), "Id:int") << schema.name;
        // Compares addresses, so the loop must bind by reference: Find has to return the
        // registry's own entry and not an equal copy.
        EXPECT_EQ(TableSchema::Find(schema.name), &schema);
    }
    // An unknown name yields null, and CompileSheet dereferences the result unchecked, so its
    // callers must pass a registered table name.
    EXPECT_EQ(TableSchema::Find("Nope"), nullptr);
    const TableSchema& vehicle = *TableSchema::Find("Vehicle");
    // Index 10 is the eleventh column of VehicleHeader. A fixed-length list shows its size in the
    // brackets, an open one leaves them empty.
    EXPECT_EQ(TableSchema::HeaderCell(vehicle.columns[10]), "LowAiLevelRangeList:int[2]");
    EXPECT_EQ(TableSchema::HeaderCell(TableSchema::Find("VehicleGoldPrice")->columns[1]),
              "BuyPricesList:big[]");
}

}  // namespace
}  // namespace game
