#pragma once

#include <string>
#include <vector>

#include "game/data/numbers/BigInteger.h"

namespace app {

// The invariants a long headless run must keep, judged from what the run shows them. Each check
// records a breach (with the game time) instead of stopping, so one report lists everything.
class SoakChecks {
public:
    // What the entity manager, the system registry, the tweens and the routines hold.
    struct Counts {
        int entities = 0, systems = 0, tweens = 0, routines = 0;
        // Shown entities by group ("Car 3, Fx 1"), told in a breach, not compared.
        std::string groups;
        bool operator==(const Counts& o) const {
            return entities == o.entities && systems == o.systems && tweens == o.tweens &&
                   routines == o.routines;
        }
    };
    struct Garage {
        std::vector<int> slotLevels;  // every slot, 0 empty
        int usableSlots = 0;
        int topCarLevel = 0;  // the last row of the car table
        int maxUnlockCarLevel = 0;
        int selectedCarLevel = 0;
    };

    // Resident memory may grow this much over its peak in the first hour.
    static constexpr double kMemoryMarginMb = 8;
    static constexpr double kSettleSeconds = 3600;

    // Every frame: balances never below zero, and never lower than the frame before unless
    // something was bought (`spends` counts purchases and diamond spins).
    void Balances(double gameSeconds, const game::BigInteger& coins, int diamonds, int spends);
    // Every game minute.
    void Exceptions(double gameSeconds, int exceptionCount);
    void Slots(double gameSeconds, const Garage& garage);
    void Memory(double gameSeconds, double residentMb);
    // The moment the garage takes over after a race; the first one sets the garage's values. The
    // launch's first race is a procedure of its own: its counts are noted, not judged, when they
    // differ (what it leaves goes with the next race, so it cannot grow).
    void BackInGarage(double gameSeconds, const Counts& counts, bool afterFirstRace = false);

    // Every frame: whether a race is on. A race that does not end within kLongestRaceSeconds is
    // stuck (a race takes about a minute).
    void Racing(double gameSeconds, bool racing);
    static constexpr double kLongestRaceSeconds = 600;

    const std::vector<std::string>& Breaches() const { return breaches; }
    int RacesChecked() const { return racesChecked; }
    double FirstHourPeakMb() const { return firstHourPeakMb; }
    double PeakMb() const { return peakMb; }
    // A few lines: what was checked, the memory figures, and every breach (the first 20).
    std::string Report(double gameSeconds) const;

private:
    void Breach(double gameSeconds, const std::string& what);

    std::vector<std::string> breaches;
    bool haveBalances = false;
    game::BigInteger lastCoins;
    int lastDiamonds = 0, lastSpends = 0;
    int lastExceptions = 0;
    bool haveGarage = false;
    Counts garage;
    bool haveFirstRace = false;
    Counts firstRace;
    int racesChecked = 0;
    double firstHourPeakMb = 0, peakMb = 0, lastMb = 0;
    bool memoryBreached = false;
    int minutes = 0;
    double raceStartedAt = -1;
    bool raceStuckReported = false;
};

// A big number as plain decimal text.
std::string DecimalText(const game::BigInteger& value);

// Resident memory of this process in MB (0 where the system does not tell).
double ResidentMb();
// Peak resident memory of this process in MB.
double PeakResidentMb();

}  // namespace app
