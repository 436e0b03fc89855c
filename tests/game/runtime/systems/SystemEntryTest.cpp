/*
 * Pins down when a system given to the registry can be reached, is updated and leaves again. A new
 * system waits in a pending list; a pass of Update first runs the active table, then drops the
 * removed systems and takes in the pending ones. The static calls of SystemEntry work on the
 * registry that the fixture owns. Probe systems write each call into a shared journal, which Pass
 * empties first, so its result holds the lines of that pass alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemID.h"

using namespace game;

namespace {

// Writes what happens to it into a shared journal, and runs a hook on update.
class ProbeSystem final : public SystemBase {
public:
    ProbeSystem(int id, std::vector<std::string>& journal) : id(id), journal(journal) {}
    int ID() const override { return id; }
    void OnAdd() override { journal.push_back("add " + std::to_string(id)); }
    void OnUpdate(float) override {
        journal.push_back("update " + std::to_string(id));
        if (onUpdate) onUpdate();
    }
    // The line is written first and the throw comes last, so the base class has done its part of
    // the removal before the exception leaves.
    void OnRemove() override {
        journal.push_back("remove " + std::to_string(id));
        SystemBase::OnRemove();
        if (throwOnRemove) throw GameLogicException("remove failed");
    }
    std::function<void()> onUpdate;
    bool throwOnRemove = false;

private:
    int id;
    std::vector<std::string>& journal;
};

class SystemEntryTest : public ::testing::Test {
protected:
    // The registry takes ownership; the returned pointer is only for looking at the system while
    // the registry keeps it.
    ProbeSystem* Add(int id) { return SystemEntry::AddSystem(std::make_unique<ProbeSystem>(id, journal)); }
    // Runs one pass and returns what it wrote.
    std::vector<std::string> Pass() {
        // Drops the add and remove lines written since the last pass, so they do not mix with the
        // result.
        journal.clear();
        entry->Update(1.0f / 60);
        return journal;
    }
    using Lines = std::vector<std::string>;

    // Must stay above entry: members are destroyed in reverse order, and the probes owned by the
    // registry hold a reference to this journal.
    std::vector<std::string> journal;
    std::unique_ptr<SystemEntry> entry = std::make_unique<SystemEntry>();
};

}  // namespace

TEST_F(SystemEntryTest, WithoutARegistryEverythingIsNull) {
    // Destroying the registry also resets the static instance. From then on lookups answer null or
    // false and a removal does nothing.
    entry.reset();
    EXPECT_EQ(SystemEntry::instance, nullptr);
    EXPECT_EQ(SystemEntry::GetSystem(SystemID::SceneSystem), nullptr);
    EXPECT_FALSE(SystemEntry::ContainSystem(SystemID::SceneSystem));
    SystemEntry::RemoveSystem(SystemID::SceneSystem);
}

TEST_F(SystemEntryTest, AddedSystemIsReachableAtOnceAndUpdatedFromTheNextPass) {
    ProbeSystem* s = Add(1);
    EXPECT_EQ(journal, Lines{"add 1"});
    EXPECT_EQ(SystemEntry::GetSystem(1), s);
    EXPECT_TRUE(SystemEntry::ContainSystem(1));
    EXPECT_EQ(Pass(), Lines{}) << "the first pass only moves it into the table";
    EXPECT_EQ(Pass(), Lines{"update 1"});
    EXPECT_EQ(SystemEntry::Get<ProbeSystem>(1), s);
}

// A pending system leaves its list inside RemoveSystem, so lookups fail at once. An active one
// would stay in the table until the next pass.
TEST_F(SystemEntryTest, RemovedInTheFrameItWasAddedNeverEntersOrUpdates) {
    Add(1);
    SystemEntry::RemoveSystem(1);
    EXPECT_EQ(journal, (Lines{"add 1", "remove 1"}));
    EXPECT_EQ(SystemEntry::GetSystem(1), nullptr);
    EXPECT_FALSE(SystemEntry::ContainSystem(1));
    EXPECT_EQ(Pass(), Lines{});
    EXPECT_EQ(Pass(), Lines{});
    EXPECT_EQ(entry->ActiveCount(), 0);
}

TEST_F(SystemEntryTest, AddedDuringThePassWaitsOnePassMore) {
    // The check keeps the hook from adding another 2 in the passes that follow.
    Add(1)->onUpdate = [&] {
        if (!SystemEntry::ContainSystem(2)) Add(2);
    };
    // Only moves 1 into the table; its hook runs for the first time in the pass after this one.
    Pass();
    EXPECT_EQ(Pass(), (Lines{"update 1", "add 2"}));
    EXPECT_EQ(Pass(), (Lines{"update 1", "update 2"}));
}

TEST_F(SystemEntryTest, RemovalDuringThePassBeforeAndAfterTheRemover) {
    for (int id : {1, 2, 3}) Add(id);
    Pass();
    // System 2 removes the one after it (3) and the one before it (1).
    SystemEntry::Get<ProbeSystem>(2)->onUpdate = [] {
        // OnRemove runs inside each call, which puts both remove lines right after the update of
        // 2. The table itself changes only when the pass is over, so the running loop keeps its
        // places.
        SystemEntry::RemoveSystem(3);
        SystemEntry::RemoveSystem(1);
    };
    EXPECT_EQ(Pass(), (Lines{"update 1", "update 2", "remove 3", "remove 1"}))
        << "the later one is skipped, the earlier one was already updated";
    EXPECT_EQ(entry->ActiveIds(), std::vector<int>{2});
    // The hook runs again here, but 3 and 1 are absent by now, so its removals write nothing.
    EXPECT_EQ(Pass(), Lines{"update 2"});
}

TEST_F(SystemEntryTest, PendingRemovalIsStillReachableButNotAvaliable) {
    ProbeSystem* s = Add(1);
    Pass();
    // Between this call and the end of the next pass a lookup still returns the system, so a
    // pointer that is not null does not prove that it is in use; Avaliable does.
    SystemEntry::RemoveSystem(1);
    EXPECT_EQ(SystemEntry::GetSystem(1), s);
    EXPECT_FALSE(s->Avaliable());
    Pass();
    EXPECT_EQ(SystemEntry::GetSystem(1), nullptr);
}

// The system stays in the table after the first call, so the second finds it and runs OnRemove
// again. An OnRemove therefore has to cope with more than one call.
TEST_F(SystemEntryTest, RemovingTwiceCallsOnRemoveTwiceAndTheSecondTableRemovalFindsNothing) {
    Add(1);
    Add(2);
    Pass();
    journal.clear();
    SystemEntry::RemoveSystem(1);
    SystemEntry::RemoveSystem(1);
    EXPECT_EQ(journal, (Lines{"remove 1", "remove 1"}));
    EXPECT_EQ(Pass(), Lines{"update 2"});
    EXPECT_EQ(entry->ActiveIds(), std::vector<int>{2});
    SystemEntry::RemoveSystem(99);  // absent: ignored
}

TEST_F(SystemEntryTest, RemoveSelfAndUnknownIds) {
    // The system has to survive its own removal until the pass ends, because this hook is one of
    // its members and is still running.
    Add(4)->onUpdate = [] { SystemEntry::GetSystem(4)->RemoveSelf(); };
    Pass();
    EXPECT_EQ(Pass(), (Lines{"update 4", "remove 4"}));
    EXPECT_EQ(Pass(), Lines{});
    EXPECT_EQ(SystemEntry::GetSystem(4), nullptr);
}

// Ids 1 to 4 fill places 0 to 3. Removing 2 and then 4 frees place 1 and then 3; 5 takes place 3,
// 6 takes 1, and 7 opens place 4. Updates go by place, not by age, which is why 6 runs before the
// older 3.
TEST_F(SystemEntryTest, FreedPlacesAreReusedLastFreedFirst) {
    for (int id : {1, 2, 3, 4}) Add(id);
    Pass();
    SystemEntry::RemoveSystem(2);
    SystemEntry::RemoveSystem(4);
    Pass();
    EXPECT_EQ(entry->ActiveIds(), (std::vector<int>{1, 3}));
    Add(5);  // takes 4's place, the last freed
    Add(6);  // then 2's
    Add(7);  // then a new one at the end
    Pass();
    EXPECT_EQ(entry->ActiveIds(), (std::vector<int>{1, 6, 3, 5, 7}));
    EXPECT_EQ(Pass(), (Lines{"update 1", "update 6", "update 3", "update 5", "update 7"}));
}

TEST_F(SystemEntryTest, DuplicateAddIsReportedAndTheTableKeepsTheFirst) {
    engine::Log::ResetCounters();
    // The log is static and shared with other tests, so its counters are reset and its level goes
    // back to Info after the expected error. Errors are counted even at level None.
    engine::Log::SetLevel(engine::LogLevel::None);
    ProbeSystem* first = Add(1);
    Pass();
    Add(1);
    EXPECT_EQ(SystemEntry::GetSystem(1), first) << "the active one answers first";
    journal.clear();
    entry->Update(0.1f);
    engine::Log::SetLevel(engine::LogLevel::Info);
    EXPECT_EQ(engine::Log::ErrorCount(), 1);
    // Both probes write id 1. The update comes from the first, and the remove from the second,
    // which the pass turns away when it takes in the pending systems.
    EXPECT_EQ(journal, (Lines{"update 1", "remove 1"})) << "the dropped one is told it is gone";
    EXPECT_EQ(SystemEntry::GetSystem(1), first);
    EXPECT_TRUE(first->Avaliable());
    EXPECT_EQ(entry->ActiveIds(), std::vector<int>{1});
}

TEST_F(SystemEntryTest, ReplacingASystemInOnePassSwapsItCleanly) {
    ProbeSystem* old = Add(1);
    Pass();
    // Now the old system is in the table and the fresh one is pending under the same id. The pass
    // has to take the old one out first, or the fresh one would be rejected as a duplicate.
    SystemEntry::RemoveSystem(1);
    ProbeSystem* fresh = Add(1);
    EXPECT_EQ(SystemEntry::GetSystem(1), old) << "the table answers until the pass ends";
    Pass();
    EXPECT_EQ(SystemEntry::GetSystem(1), fresh);
    EXPECT_EQ(Pass(), Lines{"update 1"});
}

TEST_F(SystemEntryTest, RemovingAPendingSystemByPointerKeepsItOutOfTheTable) {
    ProbeSystem* s = Add(1);
    SystemEntry::RemoveSystem(s);
    Pass();
    EXPECT_EQ(entry->ActiveCount(), 0);
    Add(1);
    Pass();
    EXPECT_EQ(entry->ActiveCount(), 1) << "the id is free for a new system";
}

TEST_F(SystemEntryTest, ShutdownGivesEveryActiveAndPendingSystemOneMoreRemove) {
    Add(1);
    Add(2);
    Pass();
    Add(3);
    journal.clear();
    // Goes through the active table and then the pending list, hence 1, 2 and last 3, which never
    // reached the table.
    entry->Shutdown();
    EXPECT_EQ(journal, (Lines{"remove 1", "remove 2", "remove 3"}));
    entry->Shutdown();
    // Pass has also emptied the journal, so a line written by the destructor below would show.
    EXPECT_EQ(Pass(), Lines{}) << "nothing runs after shutdown";
    entry.reset();
    EXPECT_EQ(journal, Lines{}) << "destroying the registry does not remove them again";
}

TEST_F(SystemEntryTest, AnUpdateThatThrowsIsLoggedAndTheOthersRun) {
    engine::Log::ResetCounters();
    engine::Log::SetLevel(engine::LogLevel::None);
    // The registry catches the exception, counts it and goes on to 2. The line "update 1" is still
    // there because the probe writes it before it calls the hook. The first pass updates nothing,
    // so there is exactly one throw.
    Add(1)->onUpdate = [] { throw GameLogicException("VehicleTable 没有id 99"); };
    Add(2);
    Pass();
    const auto lines = Pass();
    engine::Log::SetLevel(engine::LogLevel::Info);
    EXPECT_EQ(lines, (Lines{"update 1", "update 2"}));
    EXPECT_EQ(engine::Log::ExceptionCount(), 1);
}

TEST_F(SystemEntryTest, AnOnRemoveThatThrowsStillRemovesTheSystem) {
    for (bool pending : {false, true}) {
        const int id = pending ? 2 : 1;
        ProbeSystem* system = Add(id);
        // Id 1 needs a pass to become active, while id 2 is removed from the pending list. In both
        // cases the exception reaches the caller, yet the removal is completed. Each round leaves
        // the registry empty, so both can expect a count of 0.
        if (!pending) Pass();
        system->throwOnRemove = true;
        EXPECT_THROW(SystemEntry::RemoveSystem(id), GameLogicException) << pending;
        if (pending) {
            EXPECT_FALSE(SystemEntry::ContainSystem(id)) << "out of the pending list at once";
        }
        Pass();
        EXPECT_EQ(SystemEntry::GetSystem(id), nullptr) << pending;
        EXPECT_EQ(entry->ActiveCount(), 0) << pending;
    }
}

TEST(SystemIDTest, IdsRunFromOneInDeclarationOrder) {
    const int ids[] = {SystemID::SceneSystem,
                       SystemID::EntitySystem,
                       SystemID::UISystem,
                       SystemID::NormalMatchLoadSystem,
                       SystemID::LocalPlayerCarLoadSystem,
                       SystemID::RaceCameraLoadSystem,
                       SystemID::CarCollideSystem,
                       SystemID::MatchPlaceSystem,
                       SystemID::GameDataSystem,
                       SystemID::MaxUnlockCarLevelIncreaseHandleSystem,
                       SystemID::PlayerLevelUpHandleSystem,
                       SystemID::IdleCoinEarningSystem,
                       SystemID::OfflineCoinEarningSystem,
                       SystemID::RaceCoinHandleSystem,
                       SystemID::DynamicDifficultySystem,
                       SystemID::ReportEventSystem,
                       SystemID::AdvertisementSystem,
                       SystemID::AirDropSystem,
                       SystemID::GuideSystem,
                       SystemID::SoundSystem,
                       SystemID::VibrationSystem,
                       SystemID::DevicePerformanceDetectSystem,
                       SystemID::FreeDiamondSystem,
                       SystemID::MissionSystem};
    // Has to come before the loop, which runs up to Count and would read past the array if an id
    // were missing from the list.
    ASSERT_EQ(static_cast<int>(std::size(ids)), SystemID::Count);
    for (int i = 0; i < SystemID::Count; ++i) EXPECT_EQ(ids[i], i + 1);
}
