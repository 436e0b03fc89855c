/*
 * Counts garage and race events towards the goals kept in the save's parallel lists missionIds and
 * missionProgress, where id 0 marks an empty place. OnAdd checks the table, subscribes and fills
 * the board. Most handlers feed Count, while place goals are settled in OnRaceEvaluation. The race
 * handlers depend on their order: entering a race resets the race state, place and combo events
 * update it, and the evaluation settles it once. Claim pays a finished goal and draws its
 * successor through FillBoard.
 */
#include "game/garage/missions/MissionSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/events/EventBus.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/tables/MissionTable.h"
#include "game/garage/daily/RewardIncome.h"
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/GarageEvents.h"
#include "game/runtime/events/RaceEvents.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/systems/SystemEntry.h"

namespace game {
namespace {

// These strings must match the ones passed to Count and compared in Goal and OnRaceEvaluation. A
// kind added here without a counter would pass CheckTable but never make progress.
constexpr const char* kKinds[] = {"Merge", "BuyInShop", "WinRace", "ReachPlace", "BreakCars"};

}  // namespace

bool MissionSystem::IsKnownKind(const std::string& kind) {
    return std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds);
}

// Stops at the first bad row. OnAdd calls it before subscribing, so a bad table throws before any
// event is listened to.
void MissionSystem::CheckTable() {
    for (const MissionTableRow& row : MissionTable::valueList) {
        const std::string where = "MissionTable id " + std::to_string(row.Id()) + ": ";
        if (!IsKnownKind(row.Kind())) throw GameLogicException(where + "unknown kind \"" + row.Kind() + "\"");
        if (row.Target() < 1) throw GameLogicException(where + "target below 1");
        if (row.IncomeMinutes() < 0 || row.Diamonds() < 0)
            throw GameLogicException(where + "negative reward");
    }
}

// Both minimum levels are inclusive: a row with MinRaceLevel 3 is offered from race level 3 on.
bool MissionSystem::IsOffered(const MissionTableRow& row, int raceLevel, int playerLevel) {
    return IsKnownKind(row.Kind()) && row.Target() >= 1 && raceLevel >= row.MinRaceLevel() &&
           playerLevel >= row.MinPlayerLevel();
}

MissionReward MissionSystem::RewardOf(const MissionTableRow& row, const BigInteger& coinsPerMinute) {
    return {RewardIncome::CoinsFor(row.IncomeMinutes(), coinsPerMinute), std::max(0, row.Diamonds())};
}

// For ReachPlace the target is the worst place accepted, not a count. Target 3 means finishing
// first, second or third, and progress only goes from 0 to 1.
int MissionSystem::Goal(const MissionTableRow& row) { return row.Kind() == "ReachPlace" ? 1 : row.Target(); }

void MissionSystem::OnAdd() {
    CheckTable();
    // The baseline is taken before subscribing. Left at 0, it would make the first new car look
    // bought whenever the save already holds purchases.
    lastPurchaseTotal = PurchaseTotal();
    auto& events = engine::Engine::Current().Events();
    subscriptions.push_back(events.Listen(this, &MissionSystem::OnCarMerged));
    subscriptions.push_back(events.Listen(this, &MissionSystem::OnNewCarGot));
    subscriptions.push_back(events.Listen(this, &MissionSystem::OnEnteringRace));
    subscriptions.push_back(events.Listen(this, &MissionSystem::OnPlaceChanged));
    subscriptions.push_back(events.Listen(this, &MissionSystem::OnComboUpdated));
    subscriptions.push_back(events.Listen(this, &MissionSystem::OnRaceEvaluation));
    if (FillBoard())
        if (GameDataSystem* data = GameDataSystem::Get()) data->SaveData();
}

void MissionSystem::OnRemove() {
    subscriptions.clear();
    SystemBase::OnRemove();
}

// Makes both lists equally long and repairs their values: ids {4, 9} with progress {2} gets
// progress {2, 0}. An id gone from the table is set to 0 first, so the last line of the loop
// clears its progress too. kWaiting (-1) is the lowest value kept; -5 would become 0.
void MissionSystem::Tidy(PersistenceData& record) {
    auto& ids = record.missionIds;
    auto& progress = record.missionProgress;
    if (ids.size() > kBoardSize) ids.resize(kBoardSize);
    progress.resize(ids.size(), 0);
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] != 0 && !MissionTable::Find(ids[i])) {
            engine::Log::Warning("missions: goal " + std::to_string(ids[i]) +
                                 " is no longer in the table, replaced");
            ids[i] = 0;
        }
        if (ids[i] == 0 || progress[i] < kWaiting) progress[i] = 0;
    }
}

// Collects two candidate lists: any holds each offered row not on the board, fresh only those
// whose kind is not there either. With a Merge goal on the board, another Merge row goes into any
// alone and is drawn only when fresh is empty. Returns 0, the mark of an empty place, when nothing
// fits.
int MissionSystem::DrawRow(const PersistenceData& record, int excludedId) const {
    std::vector<int> fresh, any;
    for (const MissionTableRow& row : MissionTable::valueList) {
        if (row.Id() == excludedId || !IsOffered(row, record.raceLevel, record.playerLevel)) continue;
        if (std::find(record.missionIds.begin(), record.missionIds.end(), row.Id()) !=
            record.missionIds.end())
            continue;
        any.push_back(row.Id());
        const bool kindOnBoard = std::any_of(record.missionIds.begin(), record.missionIds.end(), [&](int id) {
            const MissionTableRow* other = id ? MissionTable::Find(id) : nullptr;
            return other && other->Kind() == row.Kind();
        });
        if (!kindOnBoard) fresh.push_back(row.Id());
    }
    const std::vector<int>& pool = fresh.empty() ? any : fresh;
    if (pool.empty()) return 0;
    // Without a running engine there is no random source, so the first candidate is taken.
    const int pick = engine::Engine::Exists()
                         ? engine::Engine::Current().GetRandom().Range(0, static_cast<int>(pool.size()))
                         : 0;
    return pool[static_cast<size_t>(pick)];
}

// Places are filled one by one, so each draw sees the ids drawn before it and avoids repeating
// them. The result compares ids only: a repair that touched nothing but progress returns false,
// and OnAdd then does not save.
bool MissionSystem::FillBoard(int excludedId) {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) return false;
    PersistenceData& record = data->EditData();
    const auto before = record.missionIds;
    Tidy(record);
    record.missionIds.resize(kBoardSize, 0);
    record.missionProgress.resize(kBoardSize, 0);
    for (size_t i = 0; i < kBoardSize; ++i) {
        if (record.missionIds[i] != 0) continue;
        record.missionIds[i] = DrawRow(record, excludedId);
        record.missionProgress[i] = 0;
    }
    return record.missionIds != before;
}

const MissionTableRow* MissionSystem::Mission(int i) const {
    const GameDataSystem* data = GameDataSystem::Get();
    if (!data || i < 0 || i >= static_cast<int>(data->Data().missionIds.size())) return nullptr;
    const int id = data->Data().missionIds[static_cast<size_t>(i)];
    return id ? MissionTable::Find(id) : nullptr;
}

int MissionSystem::Progress(int i) const {
    const GameDataSystem* data = GameDataSystem::Get();
    if (!data || i < 0 || i >= static_cast<int>(data->Data().missionProgress.size())) return 0;
    return data->Data().missionProgress[static_cast<size_t>(i)];
}

// A waiting goal holds -1 and Goal is at least 1 for a checked table, so it cannot count as
// complete.
bool MissionSystem::IsComplete(int i) const {
    const MissionTableRow* row = Mission(i);
    return row && Progress(i) >= Goal(*row);
}

int MissionSystem::CompleteCount() const {
    int n = 0;
    for (int i = 0; i < kBoardSize; ++i) n += IsComplete(i) ? 1 : 0;
    return n;
}

std::optional<MissionReward> MissionSystem::Claim(int i,
                                                  const std::function<void(const BigInteger&)>& payCoins) {
    GameDataSystem* data = GameDataSystem::Get();
    const MissionTableRow* row = Mission(i);
    if (!data || !row || !IsComplete(i)) return std::nullopt;
    // Worked out before the board changes, while the place still holds the claimed goal.
    const MissionReward reward = RewardOf(*row, RewardIncome::CoinsPerMinute(*data));
    PersistenceData& record = data->EditData();
    // FillBoard draws only for places with id 0, so the claimed one is emptied first. If the
    // excluded goal is the only candidate, the place stays empty.
    record.missionIds[static_cast<size_t>(i)] = 0;
    record.missionProgress[static_cast<size_t>(i)] = 0;
    record.missionsClaimed = std::max(0, record.missionsClaimed) + 1;
    FillBoard(row->Id());
    // Replaces the 0 that FillBoard wrote. Only the claimed place waits; other empty places filled
    // by the same call start counting at once.
    if (record.missionIds[static_cast<size_t>(i)] != 0)
        record.missionProgress[static_cast<size_t>(i)] = kWaiting;
    if (reward.diamonds > 0) data->IncreaseDiamond(reward.diamonds);
    if (payCoins)
        payCoins(reward.coins);
    else
        data->IncreaseCoin(reward.coins);
    // The claim, its reward and the next goal reach the file together.
    data->SaveDataImmediate();
    engine::Log::Info("missions: goal " + std::to_string(row->Id()) + " claimed");
    return reward;
}

// Progress is capped at the goal. With goal 10 and progress 4, an amount of 3 gives 7; with
// atLeast, 3 leaves 4 and 6 raises it to 6. Amounts of 0 or less are ignored.
void MissionSystem::Count(const std::string& kind, int amount, bool atLeast) {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data || amount <= 0) return;
    PersistenceData& record = data->EditData();
    bool changed = false;
    for (size_t i = 0; i < record.missionIds.size() && i < record.missionProgress.size(); ++i) {
        const MissionTableRow* row =
            record.missionIds[i] ? MissionTable::Find(record.missionIds[i]) : nullptr;
        // Waiting goals must be skipped: adding 1 to kWaiting would give 0 and end the wait early.
        if (!row || row->Kind() != kind || record.missionProgress[i] == kWaiting) continue;
        const int goal = Goal(*row);
        int& progress = record.missionProgress[i];
        const int next = std::min(goal, atLeast ? std::max(progress, amount) : progress + amount);
        if (next != progress) {
            progress = next;
            changed = true;
        }
    }
    if (changed) data->SaveData();
}

int MissionSystem::PurchaseTotal() const {
    const GameDataSystem* data = GameDataSystem::Get();
    int total = 0;
    if (data)
        for (const auto& entry : data->Data().carPurchaseRecorder.Counts()) total += entry.second;
    return total;
}

void MissionSystem::OnCarMerged(const OnCarMergedEventArgs&) { Count("Merge", 1); }

void MissionSystem::OnNewCarGot(const OnNewCarGetOnSlotEventArgs& args) {
    // Landing reward cars come as shop cars too; only a purchase adds to the purchase counts.
    const int total = PurchaseTotal();
    const bool bought = total > lastPurchaseTotal;
    lastPurchaseTotal = total;
    if (bought && args.source == CarSource::PurchaseInShop) Count("BuyInShop", 1);
}

void MissionSystem::OnEnteringRace(const OnEnteringRaceEventArgs&) {
    racing = true;
    // 0 means no place reported yet; neither the win check nor the place goals accept it.
    racePlace = 0;
    raceBreaks = 0;
}

void MissionSystem::OnPlaceChanged(const OnLocalPlayerPlaceChangedEventArgs& args) { racePlace = args.place; }

void MissionSystem::OnComboUpdated(const OnCollideComboUpdatedEventArgs& args) {
    // Keeps the highest combo of the race, not a sum: 3, 5, 2 leaves 5.
    raceBreaks = std::max(raceBreaks, args.combo);
}

void MissionSystem::OnRaceEvaluation(const OnStartRaceEvaluationEventArgs&) {
    // A second evaluation without a new race start is ignored, so one race cannot count twice.
    if (!racing) return;
    racing = false;
    // Both Count calls run before the loop below lifts kWaiting, so a goal drawn since the last
    // race gets nothing from this one.
    if (racePlace == 1) Count("WinRace", 1);
    if (raceBreaks > 0) Count("BreakCars", raceBreaks, /*atLeast=*/true);
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) return;
    PersistenceData& record = data->EditData();
    bool changed = false;
    for (size_t i = 0; i < record.missionIds.size() && i < record.missionProgress.size(); ++i) {
        int& progress = record.missionProgress[i];
        const MissionTableRow* row =
            record.missionIds[i] ? MissionTable::Find(record.missionIds[i]) : nullptr;
        // Goals drawn since the last race start counting now, from the next race on.
        if (progress == kWaiting) {
            // The else keeps a waiting place goal from being met by the race that ends its wait.
            // One already counting with target 3 is met by place 2 but not by place 4.
            progress = 0;
            changed = true;
        } else if (row && row->Kind() == "ReachPlace" && racePlace > 0 && racePlace <= row->Target() &&
                   progress < 1) {
            // A place goal is met by a finish at its place or better.
            progress = 1;
            changed = true;
        }
    }
    if (changed) data->SaveData();
}

}  // namespace game
