/*
 * Collects breaches of the rules for a long run from plain numbers its caller passes in, together
 * with the game time. Most checks compare a new value with one remembered from an earlier call, so
 * calls must come in time order on one object. The first suitable call often only sets the
 * reference: the first balances, the first garage counts, the memory peak of the first hour.
 * Report() then sums up the state without changing it, and the free functions at the end supply
 * figures such as the process's memory use.
 */
#include "app/figures/SoakChecks.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace app {
namespace {

std::string Clock(double gameSeconds) {
    // Fractions of a second are dropped: 3725.9 becomes 1:02:05. Hours are not wrapped into days.
    const long s = static_cast<long>(gameSeconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

std::string CountsText(const SoakChecks::Counts& c) {
    std::string text = "entities " + std::to_string(c.entities) + ", systems " + std::to_string(c.systems) +
                       ", tweens " + std::to_string(c.tweens) + ", routines " + std::to_string(c.routines);
    if (!c.groups.empty()) {
        text += " (";
        text += c.groups;
        text += ')';
    }
    return text;
}

}  // namespace

void SoakChecks::Breach(double gameSeconds, const std::string& what) {
    breaches.push_back(Clock(gameSeconds) + " " + what);
}

void SoakChecks::Balances(double gameSeconds, const game::BigInteger& coins, int diamonds, int spends) {
    if (coins < 0) Breach(gameSeconds, "coins below zero: " + coins.str());
    if (diamonds < 0) Breach(gameSeconds, "diamonds below zero: " + std::to_string(diamonds));
    // A drop is judged only while the spend count stands still; once it moves, the lower balance
    // is accepted as the new reference. The first call has nothing to compare with.
    if (haveBalances && spends == lastSpends) {
        if (coins < lastCoins)
            Breach(gameSeconds, "coins fell without a purchase: " + lastCoins.str() + " -> " + coins.str());
        if (diamonds < lastDiamonds)
            Breach(gameSeconds, "diamonds fell without a purchase: " + std::to_string(lastDiamonds) + " -> " +
                                    std::to_string(diamonds));
    }
    haveBalances = true;
    lastCoins = coins;
    lastDiamonds = diamonds;
    lastSpends = spends;
}

void SoakChecks::Racing(double gameSeconds, bool racing) {
    if (!racing) {
        // -1 means no race is on. Clearing the flag too lets the next race be reported in its
        // turn.
        raceStartedAt = -1;
        raceStuckReported = false;
        return;
    }
    if (raceStartedAt < 0) raceStartedAt = gameSeconds;
    // The flag limits a stuck race to one breach, although this is called again on later frames.
    if (!raceStuckReported && gameSeconds - raceStartedAt > kLongestRaceSeconds) {
        raceStuckReported = true;
        Breach(gameSeconds, "a race started at " + Clock(raceStartedAt) + " has not ended after " +
                                std::to_string(static_cast<int>(kLongestRaceSeconds)) + " s");
    }
}

void SoakChecks::Exceptions(double gameSeconds, int exceptionCount) {
    // The report's number of minute checks is counted here alone, so call this exactly once per
    // check.
    ++minutes;
    // The count passed in is a running total; 5 after 3 is reported as 2 new exceptions.
    if (exceptionCount > lastExceptions)
        Breach(gameSeconds, std::to_string(exceptionCount - lastExceptions) + " exception(s) logged");
    lastExceptions = exceptionCount;
}

void SoakChecks::Slots(double gameSeconds, const Garage& g) {
    const int slots = static_cast<int>(g.slotLevels.size());
    if (g.usableSlots < 1 || g.usableSlots > slots)
        Breach(gameSeconds, "usable slot count " + std::to_string(g.usableSlots));
    for (int i = 0; i < slots; ++i) {
        const int level = g.slotLevels[static_cast<size_t>(i)];
        // Level 0 is an empty slot and passes anywhere. A slot gives at most one breach, with an
        // impossible level taking precedence over a car in an unusable slot.
        if (level < 0 || level > g.topCarLevel)
            Breach(gameSeconds, "slot " + std::to_string(i) + " holds car level " + std::to_string(level));
        else if (level > 0 && i >= g.usableSlots)
            Breach(gameSeconds, "slot " + std::to_string(i) + " holds a car but only " +
                                    std::to_string(g.usableSlots) + " slots are usable");
    }
    if (g.maxUnlockCarLevel < 1 || g.maxUnlockCarLevel > g.topCarLevel)
        Breach(gameSeconds, "unlocked car level " + std::to_string(g.maxUnlockCarLevel));
    if (g.selectedCarLevel < 1 || g.selectedCarLevel > g.topCarLevel)
        Breach(gameSeconds, "selected car level " + std::to_string(g.selectedCarLevel));
}

void SoakChecks::Memory(double gameSeconds, double residentMb) {
    lastMb = residentMb;
    peakMb = std::max(peakMb, residentMb);
    // Up to the settle time the peak may rise freely; afterwards it is frozen as the reference. A
    // first-hour peak of 210 MB allows 218 MB from then on.
    if (gameSeconds <= kSettleSeconds) {
        firstHourPeakMb = std::max(firstHourPeakMb, residentMb);
        return;
    }
    if (!memoryBreached && residentMb > firstHourPeakMb + kMemoryMarginMb) {
        memoryBreached = true;  // once: it stays high
        char text[120];
        std::snprintf(text, sizeof text, "resident memory %.1f MB, above the first hour's %.1f MB + %.0f MB",
                      residentMb, firstHourPeakMb, kMemoryMarginMb);
        Breach(gameSeconds, text);
    }
}

void SoakChecks::BackInGarage(double gameSeconds, const Counts& counts, bool afterFirstRace) {
    if (afterFirstRace) {
        haveFirstRace = true;
        firstRace = counts;
        return;
    }
    // The first return after an ordinary race becomes the reference and is not counted in
    // racesChecked. Later returns are compared with it, not with each other, so slow growth cannot
    // shift the reference.
    if (!haveGarage) {
        haveGarage = true;
        garage = counts;
        return;
    }
    ++racesChecked;
    if (!(counts == garage))
        Breach(gameSeconds, "after a race: " + CountsText(counts) + "; the garage had " + CountsText(garage));
}

std::string SoakChecks::Report(double gameSeconds) const {
    std::ostringstream out;
    char line[200];
    std::snprintf(line, sizeof line,
                  "soak: %s of game time, %d minute checks, %d races checked against the garage",
                  Clock(gameSeconds).c_str(), minutes, racesChecked);
    out << line << "\n";
    if (haveGarage) out << "soak: garage values: " << CountsText(garage) << "\n";
    if (haveFirstRace && haveGarage && !(firstRace == garage))
        out << "soak: note: after the launch's first race the garage had " << CountsText(firstRace) << "\n";
    std::snprintf(line, sizeof line,
                  "soak: resident memory %.1f MB at the end, %.1f MB peak, %.1f MB peak in the first hour "
                  "(margin %.0f MB)",
                  lastMb, peakMb, firstHourPeakMb, kMemoryMarginMb);
    out << line << "\n";
    // Long lists are cut but the total is kept: 27 breaches print 20 lines and then "7 more".
    const size_t shown = std::min<size_t>(breaches.size(), 20);
    for (size_t i = 0; i < shown; ++i) out << "soak: breach " << breaches[i] << "\n";
    if (breaches.size() > shown) out << "soak: ... " << breaches.size() - shown << " more\n";
    out << "soak: " << (breaches.empty() ? "ok" : "FAILED") << ", " << breaches.size() << " breach(es)\n";
    return out.str();
}

std::string DecimalText(const game::BigInteger& value) { return value.str(); }

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    // The second field of statm is the resident size in pages: 25600 pages of 4096 bytes make 100
    // MB.
    if (!(statm >> pages >> resident)) return 0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        // Skips the rest of the line, so the next word read is a key again and not a value.
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

}  // namespace app
