/*
 * Checks the progression log as CSV text written and parsed back, as a plot made of draw commands,
 * and as files left by a short run of the real binary. SampleRows feeds the tests that stay in
 * memory, where the plot is judged by its labels, colours and bounds without drawing a pixel. The
 * last test runs the game through a pipe, waits for it to end, and only then loads the CSV and the
 * picture from its folder.
 */
#include "app/figures/ProgressionLog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Bitmap.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Values follow the CSV's column order: the last row is 29.25 hours after the start with 0.75 of
// them played, at car 9 and player level 10. Its coin count has 29 digits, more than a 64-bit
// integer holds, so coins must survive as text.
std::vector<ProgressionRow> SampleRows() {
    return {
        {"nonstop", 0, 0, 1, 1, "2100", 5, 1, 0},
        {"nonstop", 1.5, 1.5, 12, 17, "4622373", 165, 10, 4},
        {"casual", 0, 0, 1, 1, "2100", 5, 1, 0},
        {"casual", 29.25, 0.75, 9, 10, "98765432109876543210987654321", 20, 6, 0},
    };
}

TEST(ProgressionLogTest, TheCsvReadsBackRowForRowAndNamesItsColumns) {
    const std::vector<ProgressionRow> rows = SampleRows();
    const std::string csv = ProgressionCsv(rows);
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "player,hours,play_hours,car_level,player_level,coins,diamonds,races,rewards_taken");
    std::vector<ProgressionRow> back;
    ASSERT_TRUE(ParseProgressionCsv(csv, back));
    ASSERT_EQ(back.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(back[i].player, rows[i].player) << i;
        // Hours pass through decimal text, so a small rounding error is allowed; levels, coins and
        // rewards must match exactly.
        EXPECT_NEAR(back[i].hours, rows[i].hours, 1e-4) << i;
        EXPECT_EQ(back[i].carLevel, rows[i].carLevel) << i;
        EXPECT_EQ(back[i].playerLevel, rows[i].playerLevel) << i;
        EXPECT_EQ(back[i].coins, rows[i].coins) << i;
        EXPECT_EQ(back[i].rewardsTaken, rows[i].rewardsTaken) << i;
    }
    // Three ways to be refused: no text at all, a header that lacks columns, and a full header
    // whose row has 12x for coins.
    for (const char* bad : {"", "player,hours\n",
                            "player,hours,play_hours,car_level,player_level,coins,diamonds,races,"
                            "rewards_taken\nnonstop,1,1,2,3,12x,0,0,0\n"}) {
        std::vector<ProgressionRow> none;
        EXPECT_FALSE(ParseProgressionCsv(bad, none)) << bad;
    }
    // The non-stop player goes from car 1 to car 12 at 1.5 hours, and that row is the first at or
    // past car 10. The casual one ends at car 9, so the answer is -1 for never reached.
    EXPECT_DOUBLE_EQ(HoursToCarLevel(rows, "nonstop", 10), 1.5);
    EXPECT_DOUBLE_EQ(HoursToCarLevel(rows, "casual", 10), -1);
}

TEST(ProgressionLogTest, ThePlotHasAxesLabelsALegendAndALinePerKind) {
    const engine::UIDrawList plot = ProgressionPlot(SampleRows(), 1280, 960);
    std::set<std::string> texts;
    // Colours are kept as whole percents per channel, so the set counts distinct colours without
    // comparing floats.
    std::set<std::vector<int>> colours;
    for (const auto& c : plot.commands) {
        if (c.kind == engine::UIDrawCommand::Kind::Text)
            texts.insert(c.text);
        else
            colours.insert({int(c.color.r * 100), int(c.color.g * 100), int(c.color.b * 100)});
        // Texts and shapes alike must stay within the 1280 by 960 asked for, give or take a pixel.
        EXPECT_GE(c.min.x, -1.0f);
        EXPECT_LE(c.max.x, 1281.0f);
        EXPECT_GE(c.min.y, -1.0f);
        EXPECT_LE(c.max.y, 961.0f);
    }
    // texts is a set, so the count tells whether a label occurs, not how often it is drawn.
    for (const char* label : {"nonstop", "casual", "car level (highest unlocked)", "player level",
                              "hours since the first start", "0", "10"})
        EXPECT_EQ(texts.count(label), 1u) << label;
    // Background, panels, grid, axes and the two kinds' lines.
    EXPECT_GE(colours.size(), 6u);
}

// Weeks of a casual player beside a day and a half of a non-stop one: the time axis turns
// logarithmic so the short run still spans a good part of the width.
TEST(ProgressionLogTest, ALongReportHasALogarithmicTimeAxisThatKeepsTheShortRunWide) {
    std::vector<ProgressionRow> rows = SampleRows();
    // 60 * 24 is 1440 hours, or 60 days. On a linear axis the other player's 40 hours would take
    // under 3 percent of the width.
    rows.push_back({"casual", 60 * 24, 45, 40, 68, "1", 0, 700, 0});
    rows.push_back({"nonstop", 40, 40, 40, 70, "1", 0, 900, 0});
    const engine::UIDrawList plot = ProgressionPlot(rows, 1280, 960);
    std::set<std::string> texts;
    float nonstopRight = 0;
    for (const auto& c : plot.commands) {
        if (c.kind == engine::UIDrawCommand::Kind::Text) texts.insert(c.text);
        // Finds the non-stop player's line by its red channel, 0.89 cut to a whole percent. If
        // that colour changes in the plot, nothing matches, nonstopRight stays 0 and the width
        // check below fails.
        if (c.kind != engine::UIDrawCommand::Kind::Text && int(c.color.r * 100) == 89)
            nonstopRight = std::max(nonstopRight, c.max.x);
    }
    for (const char* label :
         {"1 h", "1 day", "1 week", "30 days", "90 days", "time since the first start (logarithmic)"})
        EXPECT_EQ(texts.count(label), 1u) << label;
    EXPECT_EQ(texts.count("1 year"), 0u) << "the axis ends at the first mark past the data";
    EXPECT_GT(nonstopRight, 1280 * 0.5f) << "40 hours of 60 days reach past the middle";
}

// A short report through the real game: the CSV reads back, and the PNG is the plot's size with
// the non-stop player's orange line in it.
TEST(ProgressionLogTest, AShortReportWritesTheCsvAndThePicture) {
    // A folder of this process's own: test runs of other checkouts may run at the same time.
    const fs::path dir =
        fs::temp_directory_path() / ("gearyard-balance-report-test-" + std::to_string(getpid()));
    // Clears what an earlier process with the same id may have left, so the files read below come
    // from this run.
    fs::remove_all(dir);
    const std::string command = std::string(GEARYARD_BIN_DIR) + "/gearyard --headless --balance-report " +
                                dir.string() + " --seed 3 --hours 0.05 --player nonstop 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    // pclose waits for the child to end, so both files are finished before they are opened; a
    // status of 0 means it exited with code 0.
    ASSERT_EQ(pclose(pipe), 0) << output;
    // The 0.05 hours asked for are three minutes, shown here with one decimal.
    EXPECT_NE(output.find("balance: nonstop 0.1 h"), std::string::npos) << output;

    std::ifstream csvIn(dir / "progression.csv");
    const std::string csv((std::istreambuf_iterator<char>(csvIn)), std::istreambuf_iterator<char>());
    std::vector<ProgressionRow> rows;
    ASSERT_TRUE(ParseProgressionCsv(csv, rows)) << csv;
    // Must stop the test on failure, since rows.back() below needs at least one row.
    ASSERT_GE(rows.size(), 3u);
    for (const auto& r : rows) EXPECT_EQ(r.player, "nonstop");
    EXPECT_GE(rows.back().carLevel, 2) << "the bot merged in three minutes";
    EXPECT_GE(rows.back().races, 1) << "the first race";

    engine::Bitmap picture;
    std::string error;
    ASSERT_TRUE(engine::Bitmap::LoadPng((dir / "progression.png").string(), picture, error)) << error;
    EXPECT_EQ(picture.width, 1280);
    EXPECT_EQ(picture.height, 960);
    int orange = 0;
    // Looking at every second pixel both ways reads a quarter of the picture, 640 by 480 samples.
    for (int y = 0; y < picture.height; y += 2)
        for (int x = 0; x < picture.width; x += 2) {
            const uint8_t* p = picture.At(x, y);
            // A range for each channel, not one exact colour, so slightly different shades of the
            // orange still count.
            if (p[0] > 200 && p[1] > 80 && p[1] < 140 && p[2] < 60) ++orange;
        }
    EXPECT_GT(orange, 100);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace app
