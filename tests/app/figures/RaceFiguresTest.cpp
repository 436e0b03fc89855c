#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/figures/RaceFigures.h"

namespace app {
namespace {

// A few seeded races of the whole game at a slow and at the quickest car, each at a new best car
// (the easiest difficulty): the rules behind the race report's figures, not its shares.
struct Played {
    std::vector<RaceOutcome> bot, idle;
};

Played PlayBoth(int car, int races) {
    Played p;
    for (int i = 0; i < races; ++i) {
        const uint64_t seed = 40 + static_cast<uint64_t>(i);
        p.bot.push_back(PlayRace(RaceCase{car, 6, 0, RaceBot::Driver::Bot}, seed, GEARYARD_ASSET_ROOT));
        p.idle.push_back(PlayRace(RaceCase{car, 6, 0, RaceBot::Driver::Idle}, seed, GEARYARD_ASSET_ROOT));
    }
    return p;
}

TEST(RaceFiguresTest, TheBotOutdrivesHandsOffAndEveryRaceStaysContestedToItsEnd) {
    for (int car : {2, 40}) {
        const Played p = PlayBoth(car, 4);
        for (const auto* driver : {&p.bot, &p.idle}) {
            for (const RaceOutcome& o : *driver) {
                ASSERT_TRUE(o.finished) << "car " << car;
                EXPECT_EQ(o.cars, 8) << "car " << car;
                EXPECT_GE(o.seconds, 45) << "car " << car;
                EXPECT_LE(o.seconds, 80) << "car " << car;
            }
            // Other cars stay in reach: within 60 m for about half the race (over four races; the
            // report's fifty hold it above half), not alone on an empty road.
            EXPECT_GE(Summarise(*driver).meanNearShare, 0.45) << "car " << car;
        }
        const RaceFigures bot = Summarise(p.bot), idle = Summarise(p.idle);
        // Steering and ramming is what wins: hands off, the field stays ahead.
        EXPECT_LT(bot.meanPlace, idle.meanPlace) << "car " << car;
        EXPECT_LE(idle.winShare, 0.25) << "car " << car;
        EXPECT_GE(bot.topThreeShare, 0.75) << "car " << car;
        EXPECT_GE(bot.medianPlaceChanges, 3) << "car " << car;
        EXPECT_GT(bot.meanHits, idle.meanHits) << "car " << car;
    }
}

TEST(RaceFiguresTest, ABandMissesExactlyTheTargetsItsFiguresFail) {
    RaceFigures good;
    good.races = 50;
    good.winShare = 0.7;
    good.topThreeShare = 0.95;
    good.meanPlace = 1.4;
    good.minSeconds = 50;
    good.maxSeconds = 70;
    good.meanNearShare = 0.6;
    good.medianPlaceChanges = 5;
    RaceFigures idle = good;
    idle.winShare = 0.1;
    idle.meanPlace = 3.5;
    BandFigures band{10, good, good, idle, idle, good};
    band.botBefore.meanPlace = 1.6;
    EXPECT_EQ(BandMisses(band), "ok");
    struct Case {
        void (*spoil)(BandFigures&);
        const char* misses;
    };
    const Case cases[] = {
        {[](BandFigures& b) { b.idleHardest.winShare = 0.4; }, "idle-wins"},
        {[](BandFigures& b) { b.botHardest.winShare = 0.5; }, "bot-wins<55"},
        {[](BandFigures& b) { b.botEasiest.winShare = 0.9; }, "bot-wins>85"},
        {[](BandFigures& b) { b.botHardest.topThreeShare = 0.85; }, "top3"},
        {[](BandFigures& b) { b.botBefore.meanPlace = 1.4; }, "reset"},
        {[](BandFigures& b) { b.idleEasiest.maxSeconds = 81; }, "long"},
        {[](BandFigures& b) { b.botEasiest.stalls = 1; }, "STALL"},
        {[](BandFigures& b) { b.botEasiest.meanNearShare = 0.45; }, "near"},
        {[](BandFigures& b) { b.botHardest.medianPlaceChanges = 2; }, "changes"},
    };
    for (const Case& c : cases) {
        BandFigures spoilt = band;
        c.spoil(spoilt);
        EXPECT_EQ(BandMisses(spoilt), c.misses);
    }
    // The first car has no race before it to compare with.
    band.car = 1;
    band.botBefore = RaceFigures{};
    EXPECT_EQ(BandMisses(band), "ok");
}

}  // namespace
}  // namespace app
