#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/events/Subscription.h"
#include "game/data/numbers/BigInteger.h"
#include "game/runtime/systems/SystemBase.h"
#include "game/runtime/systems/SystemID.h"

namespace game {

class OnStartRaceEvaluationEventArgs;
class OnEnteringRaceEventArgs;
class OnCarMergedEventArgs;
class OnNewCarGetOnSlotEventArgs;
class OnLocalPlayerPlaceChangedEventArgs;
class OnCollideComboUpdatedEventArgs;
class MissionTableRow;
struct PersistenceData;

// What a claimed goal pays.
struct MissionReward {
    BigInteger coins;
    int diamonds = 0;
};

// The missions board: three short goals at a time drawn from the mission table (only those the
// player can already do, of different kinds when it can), their progress counted from the game's
// events and saved at every step. A claimed goal is replaced at once by a new one that starts
// counting after the next race, so the board pays at most three goals per race.
class MissionSystem final : public SystemBase {
public:
    static constexpr int kBoardSize = 3;

    int ID() const override { return SystemID::MissionSystem; }
    void OnAdd() override;
    void OnRemove() override;

    // The row on board place i (0 to 2), or null when the place is empty.
    const MissionTableRow* Mission(int i) const;
    // The count so far; kWaiting while the goal waits for the next race.
    int Progress(int i) const;
    bool IsWaiting(int i) const { return Mission(i) && Progress(i) == kWaiting; }
    static constexpr int kWaiting = -1;
    // The count the bar fills to: the target, or 1 for a place to reach.
    static int Goal(const MissionTableRow& row);
    bool IsComplete(int i) const;
    int CompleteCount() const;
    // Pays a complete goal (coins through payCoins, the save's balance when empty), draws the next
    // one and writes the save at once. Nothing when the goal is not complete.
    std::optional<MissionReward> Claim(int i, const std::function<void(const BigInteger&)>& payCoins = {});
    // Fills empty places with goals the player can do now (a new race level or player level may
    // open more). True when the board changed.
    bool FillBoard() { return FillBoard(0); }

    // What a goal pays for a garage earning coinsPerMinute idle.
    static MissionReward RewardOf(const MissionTableRow& row, const BigInteger& coinsPerMinute);
    static bool IsKnownKind(const std::string& kind);
    // Whether the player at these levels may be given the goal.
    static bool IsOffered(const MissionTableRow& row, int raceLevel, int playerLevel);
    // Throws GameLogicException naming the row when the table holds a goal that cannot be counted.
    static void CheckTable();

private:
    void OnCarMerged(const OnCarMergedEventArgs&);
    void OnNewCarGot(const OnNewCarGetOnSlotEventArgs& args);
    void OnEnteringRace(const OnEnteringRaceEventArgs&);
    void OnPlaceChanged(const OnLocalPlayerPlaceChangedEventArgs& args);
    void OnComboUpdated(const OnCollideComboUpdatedEventArgs& args);
    void OnRaceEvaluation(const OnStartRaceEvaluationEventArgs&);
    // Adds to (or, with atLeast, raises to) the progress of every goal of that kind.
    void Count(const std::string& kind, int amount, bool atLeast = false);
    void Tidy(PersistenceData& record);
    // A claimed goal is not drawn again at once.
    bool FillBoard(int excludedId);
    int DrawRow(const PersistenceData& record, int excludedId) const;
    int PurchaseTotal() const;

    std::vector<engine::Subscription> subscriptions;
    int lastPurchaseTotal = 0;
    int racePlace = 0;
    int raceBreaks = 0;
    bool racing = false;
};

}  // namespace game
