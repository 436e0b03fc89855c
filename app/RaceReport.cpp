/*
 * Measures sets of races with the bot and with an idle driver and prints the figures as a table on
 * stdout, with warnings and worse on stderr. The first race is measured once for both drivers;
 * then a loop measures one car level at a time and folds four of its cases into a row. Stalls from
 * the first races and those four cases add up to decide the exit status.
 */
#include "app/RaceReport.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "app/figures/RaceFigures.h"
#include "engine/core/Log.h"

namespace app {
namespace {

// The car levels whose races the report plays: the first ones, each tenth and the top.
constexpr int kCarBands[] = {1, 2, 5, 10, 13, 20, 30, 40};

}  // namespace

int RunRaceReport(const CommandLine& cl, const game::GameOptions& options) {
    // Only what went wrong reaches the screen; the table is the report.
    engine::Log::SetSink([](engine::LogLevel level, std::string_view text) {
        if (level >= engine::LogLevel::Warning)
            std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    });
    // The other seeds derive from this one: the first two cases take seed and seed + 1, and the
    // cars start at seed + 2 and move on by 104729. A car's seed follows its place in the list, so
    // car 5 gets seed + 209460 as third in the default list but seed + 2 when asked for alone.
    const uint64_t seed = options.seed * 1000003;
    const RaceFigures firstBot =
        MeasureRaces(RaceCase{1, 1, 0, RaceBot::Driver::Bot}, cl.races, seed, options.assetsDir);
    const RaceFigures firstIdle =
        MeasureRaces(RaceCase{1, 1, 0, RaceBot::Driver::Idle}, cl.races, seed + 1, options.assetsDir);
    std::printf(
        "%d races per case. The race bot at the easiest difficulty (a new best car) and the hardest;\n"
        "idle keeps its hands off; reset: the bot's mean place in the last race before the car\n"
        "(the car below, hardest) and in the first one with it. near: the least share of a race\n"
        "within 60 m of a computer car, changes: the bot's median place changes.\n\n",
        cl.races);
    std::printf("first race: bot wins %.0f%%, idle wins %.0f%%, %.1f-%.1f s, coins %.0f, stalls %d\n\n",
                firstBot.winShare * 100, firstIdle.winShare * 100,
                std::min(firstBot.minSeconds, firstIdle.minSeconds),
                std::max(firstBot.maxSeconds, firstIdle.maxSeconds), firstBot.meanCoins,
                firstBot.stalls + firstIdle.stalls);
    std::printf("%4s %13s %8s %13s %12s %11s %5s %7s %5s %6s %14s  %s\n", "car", "bot wins", "bot top3",
                "idle wins", "reset place", "secs", "near", "changes", "hits", "stalls", "bot coins",
                "misses");
    int stalls = firstBot.stalls + firstIdle.stalls;
    uint64_t bandSeed = seed + 2;
    std::vector<int> cars(std::begin(kCarBands), std::end(kCarBands));
    if (!cl.raceCars.empty()) cars = cl.raceCars;
    for (int car : cars) {
        const BandFigures band = MeasureBands({car}, cl.races, bandSeed, options.assetsDir).front();
        bandSeed += 104729;
        const RaceFigures* all[] = {&band.botEasiest, &band.botHardest, &band.idleEasiest, &band.idleHardest};
        // Start values for the first case to replace: 1e9 is far above a race's length, and 1 is
        // the largest share there is.
        double minSeconds = 1e9, maxSeconds = 0, near = 1;
        int bandStalls = 0;
        for (const RaceFigures* f : all) {
            minSeconds = std::min(minSeconds, f->minSeconds);
            maxSeconds = std::max(maxSeconds, f->maxSeconds);
            near = std::min(near, f->meanNearShare);
            bandStalls += f->stalls;
        }
        stalls += bandStalls;
        // Car 1 has no car below it, so its column stays a dash.
        char reset[32] = "-";
        if (car > 1)
            std::snprintf(reset, sizeof reset, "%.2f>%.2f", band.botBefore.meanPlace,
                          band.botEasiest.meanPlace);
        std::printf(
            "%4d %5.0f%%-%5.0f%% %7.0f%% %5.0f%%-%5.0f%% %12s %5.1f-%-5.1f %4.0f%% %7.0f %5.1f %6d %14.4g  "
            "%s\n",
            car, band.botHardest.winShare * 100, band.botEasiest.winShare * 100,
            band.botHardest.topThreeShare * 100, band.idleHardest.winShare * 100,
            band.idleEasiest.winShare * 100, reset, minSeconds, maxSeconds, near * 100,
            std::min(band.botEasiest.medianPlaceChanges, band.botHardest.medianPlaceChanges),
            band.botEasiest.meanHits, bandStalls, band.botEasiest.meanCoins, BandMisses(band).c_str());
        // Shows a row as soon as its car is done, also when stdout is a file or a pipe.
        std::fflush(stdout);
    }
    return stalls ? 3 : 0;
}

}  // namespace app
