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
    std::string ads = "normal";
    // With --autoplay in a window: the bots play while the labels of each screen are checked
    // against the drawn frames; pictures and the report go to this folder.
    std::string labelCheckDir;
    // Start on the sample garage when the data folder holds no save.
    bool sampleSave = false;
    // Writes the sample mid-game save into the data folder (where none is) and ends.
    bool writeSampleSave = false;

    // Fills `out` or returns an error message naming the bad argument.
    static std::optional<std::string> Parse(const std::vector<std::string>& args, CommandLine& out);
    static const char* Usage();
};

}  // namespace app
