#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/bot/RaceBot.h"

namespace app {

// One kind of race, played on a new save of its own through the whole game: the launch, the
// garage, the race procedure with its forms and the race bot's fingers on the pad.
struct RaceCase {
    int carLevel = 5;   // the best car, and the one driven
    int raceLevel = 2;  // 1 is the first, shortened race
    // The computer cars' saved speed when the race starts (the difficulty); 0 is its lowest
    // value, the one a new best car resets it to.
    float difficultySpeed = 0;
    RaceBot::Driver driver = RaceBot::Driver::Bot;
};

struct RaceOutcome {
    bool finished = false;  // false: no finish within ten game minutes (a stalled race)
    int place = 0;
    int cars = 0;
    float seconds = 0;    // game seconds from the start to the finish line
    float nearShare = 0;  // share of those the player spent within 60 m of a computer car
    int placeChanges = 0;
    int hits = 0;      // computer cars broken
    double coins = 0;  // the race's coins, before an advertisement multiplies them
};

struct RaceFigures {
    int races = 0;
    int stalls = 0;
    double winShare = 0;
    double topThreeShare = 0;
    double meanPlace = 0;
    double meanSeconds = 0;
    double minSeconds = 0;
    double maxSeconds = 0;
    double meanNearShare = 0;
    double medianPlaceChanges = 0;
    double meanHits = 0;
    double meanCoins = 0;
};

// A save in `folder` that starts the game at this case's garage (or first race).
bool WriteRaceSave(const std::string& folder, const RaceCase& race);
RaceOutcome PlayRace(const RaceCase& race, uint64_t seed, const std::string& assetsDir);
RaceFigures Summarise(const std::vector<RaceOutcome>& outcomes);
// `races` races of the case, seeds from `seed` on.
RaceFigures MeasureRaces(const RaceCase& race, int races, uint64_t seed, const std::string& assetsDir);

// The races of one car level: the race bot and the idle driver at the difficulty's two ends, and
// the bot's last race before the car was unlocked (the car below at the hardest difficulty).
struct BandFigures {
    int car = 0;
    RaceFigures botEasiest, botHardest, idleEasiest, idleHardest;
    RaceFigures botBefore;  // empty for the first car
};
std::vector<BandFigures> MeasureBands(const std::vector<int>& cars, int races, uint64_t seed,
                                      const std::string& assetsDir);
// The targets a band misses, by short names ("ok" for none): idle wins at most a third, the bot
// 55-85 % and the top three in 90 %, the reset, 45-80 s, no stall, within 60 m half the race and
// at least three place changes.
std::string BandMisses(const BandFigures& band);

}  // namespace app
