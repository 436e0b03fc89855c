#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The parsed command line of the gearyard executable.
struct CommandLine {
    bool help = false;
    bool headless = false;
    std::optional<float> autoplaySeconds;
    uint64_t seed = 1;
    std::string dataDir;
    std::string assetsDir;
    std::string screenshotFile;
    int frames = 60;
    int width = 720;
    int height = 1280;
    std::string scene = "garage";
    std::string balanceReportDir;
    // --hours of the balance report (calendar time since the first start) and its player kind;
    // empty: every kind.
    std::optional<double> hours;
    std::string player;
    // Autoplay checks the soak invariants and ends with their report.
    bool soakCheck = false;
    // The window writes "shown-at-ms procedure work-ms finish-ms swap-ms" for every frame it shows.
    std::string frameTimesFile;
    // A fixed render scale for the window; none: it follows what frames cost.
    std::optional<float> renderScale;
    std::string ads = "normal";
    // With --autoplay in a window: the bots play while the labels of each screen are checked
    // against the drawn frames; pictures and the report go to this folder.
    std::string labelCheckDir;
    // Start on the sample garage when the data folder holds no save.
    bool sampleSave = false;
    // Who drives the autoplay's races: "bot" or "idle".
    std::string raceDriver = "bot";
    // --race-report: plays races of each kind headless and prints how they went.
    bool raceReport = false;
    int races = 50;
    // --race-cars: the car levels the report plays; empty for its usual ones.
    std::vector<int> raceCars;
    // Writes the sample mid-game save into the data folder (where none is) and ends.
    bool writeSampleSave = false;
    // A recorded race to play back (headless, in a screenshot or in the window).
    std::string replayFile;

    // Fills `out` or returns an error message naming the bad argument.
    static std::optional<std::string> Parse(const std::vector<std::string>& args, CommandLine& out);
    static const char* Usage();
};

}  // namespace app
