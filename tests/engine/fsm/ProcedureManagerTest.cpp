/*
 * Checks the order in which a ProcedureManager calls its procedures' hooks. Two journalling
 * procedures are added to the manager of a live engine; each test starts or changes them directly,
 * advances time through the engine, then compares the shared journal, the update counts or the
 * current time. The journal is a global, so the fixture clears it before adding anything.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/fsm/ProcedureManager.h"

using namespace engine;

namespace {

std::vector<std::string> gJournal;

template <int N>
class Step final : public ProcedureBase {
public:
    // N indexes a two-entry table, so only Step<0> ("A") and Step<1> ("B") exist; each N is a
    // separate type, which is how the manager tells them apart.
    const char* Name() const override { return names[N]; }
    void OnInit(ProcedureManager&) override { gJournal.push_back(std::string("init ") + Name()); }
    void OnEnter(ProcedureManager&) override { gJournal.push_back(std::string("enter ") + Name()); }
    void OnUpdate(ProcedureManager&, float, float) override { ++updates; }
    void OnLeave(ProcedureManager&, bool isShutdown) override {
        gJournal.push_back(std::string("leave ") + Name() + (isShutdown ? " (shutdown)" : ""));
    }
    int updates = 0;

private:
    static constexpr const char* names[] = {"A", "B"};
};

class ProcedureManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gJournal.clear();
        procedures.Add(std::make_unique<Step<0>>());
        procedures.Add(std::make_unique<Step<1>>());
    }
    Engine engine;
    // Bound to the engine's own manager, so it must stay declared after engine, which is
    // initialised first.
    ProcedureManager& procedures = engine.Procedures();
};

}  // namespace

TEST_F(ProcedureManagerTest, StartEntersAndChangeLeavesThenEnters) {
    EXPECT_EQ(procedures.Current(), nullptr);
    procedures.Start<Step<0>>();
    EXPECT_TRUE(procedures.IsCurrent<Step<0>>());
    procedures.ChangeProcedure<Step<1>>();
    EXPECT_TRUE(procedures.IsCurrent<Step<1>>());
    EXPECT_FALSE(procedures.IsCurrent<Step<0>>());
    EXPECT_EQ(procedures.Current(), procedures.Get<Step<1>>());
    // Both inits come before the first enter, though only A is started, and A's leave comes before
    // B's enter.
    EXPECT_EQ(gJournal, (std::vector<std::string>{"init A", "init B", "enter A", "leave A", "enter B"}));
}

TEST_F(ProcedureManagerTest, OnlyTheCurrentProcedureIsUpdatedAndItsTimeCounts) {
    procedures.Start<Step<0>>();
    // 0.5 s in steps of 0.1 s gives five updates.
    engine.RunFor(0.5f, 0.1f);
    EXPECT_EQ(procedures.Get<Step<0>>()->updates, 5);
    EXPECT_NEAR(procedures.CurrentTime(), 0.5f, 1e-5f);
    procedures.ChangeProcedure<Step<1>>();
    // Exactly 0, because no frame has run since the change.
    EXPECT_EQ(procedures.CurrentTime(), 0);
    engine.Frame(0.1f);
    EXPECT_EQ(procedures.Get<Step<0>>()->updates, 5);
    EXPECT_EQ(procedures.Get<Step<1>>()->updates, 1);
}

TEST_F(ProcedureManagerTest, ShutdownLeavesTheCurrentOneWithTheFlagOnce) {
    procedures.Start<Step<0>>();
    gJournal.clear();
    engine.Shutdown();
    // The second call must add no further leave to the journal.
    engine.Shutdown();
    EXPECT_EQ(gJournal, std::vector<std::string>{"leave A (shutdown)"});
    procedures.ChangeProcedure<Step<1>>();
    EXPECT_EQ(gJournal.size(), 1u) << "no changes once the run ends";
}

TEST_F(ProcedureManagerTest, MisuseIsRefused) {
    // SetUp already added a Step<0>, so this one is a duplicate type.
    EXPECT_THROW(procedures.Add(std::make_unique<Step<0>>()), std::logic_error);
    procedures.Start<Step<0>>();
    EXPECT_THROW(procedures.Start<Step<1>>(), std::logic_error);
}

TEST_F(ProcedureManagerTest, ChangesAreReportedToTheObserver) {
    std::vector<std::string> seen;
    procedures.SetOnChanged([&](ProcedureBase& p) { seen.push_back(p.Name()); });
    procedures.Start<Step<0>>();
    procedures.ChangeProcedure<Step<1>>();
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B"}));
}
