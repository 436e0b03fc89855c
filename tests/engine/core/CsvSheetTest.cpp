/*
 * Checks how one CSV line is split into cells, and how a whole text is walked row by row with line
 * numbers that start at one and also count the skipped lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/CsvSheet.h"

using namespace engine;

namespace {

using Cells = std::vector<std::string>;

// Spaces are kept in a plain cell but dropped around a quoted one, and a doubled quote inside
// quotes stands for one. An empty line still gives one empty cell.
TEST(CsvSheetTest, SplitsQuotedAndPlainCells) {
    const struct {
        const char* line;
        Cells cells;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,,", {"a", "", ""}},
        {" spaced , kept ", {" spaced ", " kept "}},
        {R"("a, b",c)", {"a, b", "c"}},
        {R"(x,"say ""hi""")", {"x", R"(say "hi")"}},
        {R"(  "quoted"  ,next)", {"quoted", "next"}},
        {"", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitCsvLine(c.line), c.cells) << c.line;
}

TEST(CsvSheetTest, RowsSkipCommentsAndBlanksAndBadLinesNameTheirLine) {
    std::vector<std::pair<int, Cells>> rows;
    ForEachCsvRow("# note\r\nId,Name\r\n\r\n   \n1,\"a\"\n  # indented note\n2,b",
                  [&](int line, Cells& cells) { rows.emplace_back(line, cells); });
    const std::vector<std::pair<int, Cells>> want = {{2, {"Id", "Name"}}, {5, {"1", "a"}}, {7, {"2", "b"}}};
    EXPECT_EQ(rows, want);

    const struct {
        const char* text;
        const char* why;
    } bad[] = {{"Id\n1,\"open", "not closed"}, {"Id\n\"a\"b", "after the closing quote"}};
    for (const auto& b : bad) {
        try {
            ForEachCsvRow(b.text, [](int, Cells&) {});
            // Reached only when nothing was thrown.
            ADD_FAILURE() << b.text;
        } catch (const CsvLineError& e) {
            EXPECT_EQ(e.Line(), 2) << b.text;
            EXPECT_NE(std::string(e.what()).find(b.why), std::string::npos) << e.what();
        }
    }
}

}  // namespace
