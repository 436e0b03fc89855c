#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/UIDrawList.h"

namespace app {

// One sample of a player's progress in the balance report.
struct ProgressionRow {
    std::string player;    // nonstop, casual, casual-ads; the simulated nonstop-ads-quick ... casual-shop
    double hours = 0;      // calendar time since the first start
    double playHours = 0;  // of it, time in the game
    int carLevel = 0;      // highest car level unlocked
    int playerLevel = 0;
    std::string coins = "0";
    int diamonds = 0;
    int races = 0;
    int rewardsTaken = 0;  // rewarded advertisements watched to their reward
};

// The CSV: a header line, then one line per row.
std::string ProgressionCsv(const std::vector<ProgressionRow>& rows);
bool WriteProgressionCsv(const std::string& path, const std::vector<ProgressionRow>& rows,
                         std::string& error);
// Rows back from the CSV text (for tests and tools); false on a malformed line.
bool ParseProgressionCsv(const std::string& text, std::vector<ProgressionRow>& rows);

// The first calendar hour each player reached a car level, or a negative value.
double HoursToCarLevel(const std::vector<ProgressionRow>& rows, const std::string& player, int carLevel);

// The plot: car level (top) and player level (bottom) over time, a line per player kind, with
// axes, ticks, labels and a legend, as draw commands for a picture of that size.
engine::UIDrawList ProgressionPlot(const std::vector<ProgressionRow>& rows, int width, int height);
// Renders the plot offscreen with the game's renderer and writes the PNG; `glReady` runs once the
// GL context is up.
bool WriteProgressionPng(const std::string& path, const std::vector<ProgressionRow>& rows,
                         const std::string& assetRoot, std::string& error,
                         const std::function<void()>& glReady = {});

}  // namespace app
