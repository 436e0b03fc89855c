/*
 * Runs the table writer on small CSV sheets and checks the binary table, exit status and error
 * text. A good sheet has to give the same bytes as compiling it inside the test, and a refused one
 * must leave no output behind.
 */
#include "ToolTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/data/tables/TableTestData.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Runs the table writer the build uses, on sheets written into a fresh folder.
class TableWriterToolTest : public tooltest::ToolTest {
protected:
    TableWriterToolTest() : ToolTest("table_writer") {}

    fs::path WriteSheet(const std::string& name, const std::string& text) { return WriteFile(name, text); }
};

TEST_F(TableWriterToolTest, WritesTheTableIntoNewFolders) {
    const std::string sheet = "Id:int,Unit:string\n0,\n1,K\n";
    const fs::path out = dir / "Assets" / "Game" / "Table" / "Unit.bytes";
    ASSERT_EQ(Run("Unit " + WriteSheet("Unit.csv", sheet).string() + " " + out.string()), 0) << Stderr();
    EXPECT_EQ(test::ReadFileBytes(out.string()), test::CompileSheet("Unit", sheet));
    // No temporary file may stay beside the finished table.
    EXPECT_FALSE(fs::exists(out.string() + ".tmp"));
}

TEST_F(TableWriterToolTest, BrokenSheetFailsWithItsLineAndLeavesNoTable) {
    const fs::path out = dir / "Unit.bytes";
    EXPECT_NE(
        Run("Unit " + WriteSheet("Unit.csv", "Id:int,Unit:string\n0,\n0,K\n").string() + " " + out.string()),
        0);
    EXPECT_NE(Stderr().find("Unit.csv line 3"), std::string::npos) << Stderr();
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(TableWriterToolTest, RefusesUnknownTablesMissingSheetsAndWrongArguments) {
    // This sheet exists, so the first refusal below is about the table name Units, not a missing
    // file.
    const fs::path sheet = WriteSheet("Unit.csv", "Id:int,Unit:string\n");
    EXPECT_NE(Run("Units " + sheet.string() + " " + (dir / "a.bytes").string()), 0);
    EXPECT_NE(Stderr().find("unknown table"), std::string::npos);
    EXPECT_NE(Run("Unit " + (dir / "missing.csv").string() + " " + (dir / "a.bytes").string()), 0);
    EXPECT_NE(Stderr().find("cannot read"), std::string::npos);
    EXPECT_NE(Run("Unit"), 0);
    EXPECT_NE(Stderr().find("usage"), std::string::npos);
    // The failing runs that name an output all name this one, so a single check covers them.
    EXPECT_FALSE(fs::exists(dir / "a.bytes"));
}

}  // namespace
}  // namespace game
