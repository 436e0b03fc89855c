/*
 * Plays scripted histories of balances, slots, memory and races into SoakChecks and compares the
 * breaches it collects with the one expected, or with none. Each table row gets its own
 * SoakChecks, because the checks judge a new sample against earlier ones. Breaches and the text of
 * Report must agree. A separate test reads the memory figures of the running test process.
 */
#include "app/figures/SoakChecks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace app {
namespace {

// A garage that breaks no rule, so a case that changes one slot tests that slot alone. Nine usable
// slots are indices 0 to 8, and the highest level allowed is 40.
SoakChecks::Garage GoodGarage() {
    SoakChecks::Garage g;
    g.slotLevels = {6, 5, 5, 4, 0, 0, 0, 0, 0, 0, 0, 0};
    g.usableSlots = 9;
    g.topCarLevel = 40;
    g.maxUnlockCarLevel = 6;
    g.selectedCarLevel = 6;
    return g;
}

struct Case {
    const char* name;
    std::function<void(SoakChecks&)> play;
    const char* breach;  // a part of the one breach expected; null: none
};

// Each case plays a short history into fresh checks: a planted breach is caught with a line that
// says what went wrong, and the sound histories beside them raise nothing.
TEST(SoakChecksTest, PlantedBreachesAreCaughtAndSoundRunsPass) {
    // The last number given to Balances decides whether a fall is allowed: 0 to 1 excuses 100
    // falling to 40, while 3 to 3 makes 100 to 99 a breach. For memory, 30 rising to 37.9 passes
    // and 30 to 38.5 does not, but 20 to 35 within the first 3600 seconds is still accepted as
    // warming up.
    const Case cases[] = {
        {"coins grow", [](SoakChecks& c) { c.Balances(1, 10, 5, 0), c.Balances(2, 20, 5, 0); }, nullptr},
        {"coins fall with a purchase",
         [](SoakChecks& c) { c.Balances(1, 100, 5, 0), c.Balances(2, 40, 5, 1); }, nullptr},
        {"coins fall without a purchase",
         [](SoakChecks& c) { c.Balances(1, 100, 5, 3), c.Balances(2, 99, 5, 3); },
         "coins fell without a purchase"},
        {"diamonds fall without a purchase",
         [](SoakChecks& c) { c.Balances(1, 100, 5, 3), c.Balances(2, 100, 4, 3); },
         "diamonds fell without a purchase"},
        {"coins below zero", [](SoakChecks& c) { c.Balances(1, -1, 5, 0); }, "coins below zero"},
        {"an exception", [](SoakChecks& c) { c.Exceptions(60, 0), c.Exceptions(120, 1); },
         "exception(s) logged"},
        {"sound slots", [](SoakChecks& c) { c.Slots(60, GoodGarage()); }, nullptr},
        {"a car above the last level",
         [](SoakChecks& c) {
             auto g = GoodGarage();
             // One above topCarLevel, the smallest level that must be refused.
             g.slotLevels[2] = 41;
             c.Slots(60, g);
         },
         "slot 2 holds car level 41"},
        {"a car on a locked slot",
         [](SoakChecks& c) {
             auto g = GoodGarage();
             // Index 10 lies past the last usable index, 8, so even a level 1 car is wrong here.
             g.slotLevels[10] = 1;
             c.Slots(60, g);
         },
         "only 9 slots are usable"},
        {"memory flat", [](SoakChecks& c) { c.Memory(600, 30), c.Memory(3000, 31), c.Memory(80000, 37.9); },
         nullptr},
        {"memory grows in the first hour", [](SoakChecks& c) { c.Memory(60, 20), c.Memory(3500, 35); },
         nullptr},
        {"memory grows later", [](SoakChecks& c) { c.Memory(600, 30), c.Memory(7200, 38.5); },
         "resident memory"},
        {"races leave nothing",
         [](SoakChecks& c) {
             // Equal counts after each return to the garage mean that the races left nothing
             // behind.
             for (int race = 0; race < 3; ++race) c.BackInGarage(100.0 * race, {1, 14, 1, 2, ""});
         },
         nullptr},
        {"a race leaves a tween",
         [](SoakChecks& c) {
             // The third value rises from 1 to 2 between two returns, which is the breach.
             c.BackInGarage(100, {1, 14, 1, 2, ""}), c.BackInGarage(200, {1, 14, 2, 2, ""});
         },
         "after a race"},
        {"the launch's first race is noted, not judged",
         [](SoakChecks& c) {
             // The final true marks the launch's first race, so its counts do not become a
             // baseline for the next return.
             c.BackInGarage(50, {4, 14, 1, 2, ""}, true), c.BackInGarage(100, {1, 14, 1, 2, ""});
         },
         nullptr},
        {"a stuck race",
         [](SoakChecks& c) {
             // The condition persists over many calls, yet the loop below demands exactly one
             // breach, so it must be reported once and not again per sample.
             for (double t = 0; t < 700; t += 1) c.Racing(t, true);
         },
         "has not ended"},
        {"races that end",
         [](SoakChecks& c) {
             // Racing holds for 300 steps and pauses for 100, five times over. The 1500 racing
             // steps in total exceed the stuck case's 700, so a pause has to restart the
             // measurement.
             for (double t = 0; t < 2000; t += 1) c.Racing(t, static_cast<int>(t) % 400 < 300);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SoakChecks checks;
        c.play(checks);
        if (!c.breach) {
            // The streamed text is evaluated only when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(checks.Breaches().empty()) << c.name << ": " << checks.Breaches().front();
            EXPECT_NE(checks.Report(60).find("soak: ok"), std::string::npos) << c.name;
            continue;
        }
        // A fatal check, because front() below needs an entry. It also ends the test, so later
        // cases do not run after a miss.
        ASSERT_EQ(checks.Breaches().size(), 1u) << c.name;
        EXPECT_NE(checks.Breaches().front().find(c.breach), std::string::npos)
            << c.name << ": " << checks.Breaches().front();
        const std::string report = checks.Report(60);
        EXPECT_NE(report.find("soak: FAILED, 1 breach(es)"), std::string::npos) << c.name << "\n" << report;
        EXPECT_NE(report.find(c.breach), std::string::npos) << c.name << "\n" << report;
    }
}

TEST(SoakChecksTest, ARunningProcessHasResidentMemory) {
    EXPECT_GT(ResidentMb(), 1.0);
    // The two figures come from separate calls, so the factor of 0.5 leaves room between them.
    EXPECT_GE(PeakResidentMb(), ResidentMb() * 0.5);
}

}  // namespace
}  // namespace app
