/*
 * Drives entities from request to removal through the static EntityUtility calls and the
 * EntitySystem behind them. A show request returns an id at once; later frames load the entity and
 * hand it to a callback or an awaiting routine, and the tests compare that result with what the
 * entity manager holds. Time moves only when a test steps a frame, so the state between request
 * and completion can be examined. Ids are expected to begin at 1 in every test, so the count must
 * not carry over from one test to the next.
 */
#include <gtest/gtest.h>

#include "engine/entities/EntityGroup.h"
#include "engine/scene/Node.h"
#include "game/runtime/assets/EntityGroupName.h"
#include "game/runtime/assets/EntitySystem.h"
#include "game/runtime/assets/EntityUtility.h"
#include "game/runtime/components/EntityLogic.h"
#include "tests/game/runtime/assets/RuntimeAssetsFixture.h"

using namespace game;

namespace {

constexpr const char* kPlain = "Test/Plain";

class EntitySystemTest : public RuntimeAssetsFixture {
protected:
    void SetUp() override {
        EntityUtility::CreateEntityGroups();
        system = SystemEntry::AddSystem(std::make_unique<EntitySystem>());
    }
    // Non-owning: SystemEntry took the unique_ptr, so this must not be used once a test has
    // removed the system.
    EntitySystem* system = nullptr;
};

TEST_F(EntitySystemTest, GroupsHaveTheirPoolParameters) {
    struct Case {
        const char* name;
        int capacity;
        float expire;
    };
    // The first row names its type so that the list's element type can be deduced; the rows after
    // it convert to Case.
    for (auto [name, capacity, expire] : {Case{EntityGroupName::Road, 100, 60},
                                          {EntityGroupName::CarLogic, 20, 60},
                                          {EntityGroupName::Car, 20, 60},
                                          {EntityGroupName::RaceCamera, 1, 60},
                                          {EntityGroupName::NameBillboard, 20, 60},
                                          {EntityGroupName::Fx, 20, 60},
                                          {EntityGroupName::UICar, 10, 10}}) {
        auto* g = entities.GetEntityGroup(name);
        ASSERT_NE(g, nullptr) << name;
        EXPECT_EQ(g->Capacity(), capacity) << name;
        // An exact float comparison holds here because 60 and 10 are whole numbers that a float
        // stores without rounding.
        EXPECT_EQ(g->ExpireTime(), expire) << name;
        EXPECT_EQ(g->AutoReleaseInterval(), 10) << name;
        EXPECT_EQ(g->Priority(), 0) << name;
    }
    EXPECT_FALSE(EntityUtility::CreateEntityGroups());  // exist already
}

TEST_F(EntitySystemTest, IdsStartAtOneAndTheCompletionRunsInTheFrameTheEntityIsShown) {
    EntityLogic* shown = nullptr;
    long shownInFrame = -1;
    const int first = EntityUtility::ShowEntity(kPlain, EntityGroupName::Fx, [&](EntityLogic* e) {
        shown = e;
        // Taken inside the callback, since a count read after Frame() could not tell in which
        // frame the callback ran.
        shownInFrame = FrameCount();
    });
    const int second = EntityUtility::ShowEntity(kPlain, EntityGroupName::Fx, [](EntityLogic*) {});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_TRUE(system->IsEntityLoading(first));
    Frame();
    ASSERT_NE(shown, nullptr);
    // The first stepped frame is number 1, so loading, showing and the callback all fall within
    // that one frame.
    EXPECT_EQ(shownInFrame, 1);
    EXPECT_EQ(shown->Id(), 1);
    EXPECT_TRUE(shown->Available());  // a prefab without logic gets the game's entity logic
    EXPECT_EQ(system->GetEntity(1), shown);
    EXPECT_FALSE(system->IsEntityLoading(first));
}

// Callers may pass on an id that never named an entity: ShowEntity answers -1 without the system,
// and 0 lies below the first id, 1.
TEST_F(EntitySystemTest, HidingIdsOfZeroOrLessDoesNothing) {
    EntityUtility::ShowEntity(kPlain, EntityGroupName::Fx, [](EntityLogic*) {});
    Frame();
    for (int id : {0, -1}) {
        EntityUtility::HideEntity(id);
        system->HideEntity(id);
    }
    EntityUtility::HideEntity(nullptr);
    // Entity 1 is still there, so neither the bad ids nor the null entity were taken for it.
    EXPECT_TRUE(entities.HasEntity(1));
    EntityUtility::HideEntity(1);
    // No frame runs in between: hiding takes effect within the call.
    EXPECT_FALSE(entities.HasEntity(1));
    EntityUtility::HideEntity(1);  // twice: ignored
}

TEST_F(EntitySystemTest, HidingWhileLoadingDropsTheEntityWithoutACallback) {
    int calls = 0;
    const int id = EntityUtility::ShowEntity(kPlain, EntityGroupName::Fx, [&](EntityLogic*) { ++calls; });
    EntityUtility::TryStopEntityLoading(id);
    // A show normally completes in one frame, so after two frames a count of zero means the result
    // was dropped and is not merely late.
    Frames(2);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(entities.HasEntity(id));
    EXPECT_FALSE(system->IsEntityLoading(id));
}

// HideEntity also removes an entity that is on show; TryStopEntityLoading acts on a pending load
// and must leave a finished one alone.
TEST_F(EntitySystemTest, StoppingTheLoadOfAShownEntityDoesNothing) {
    const int id = EntityUtility::ShowEntity(kPlain, EntityGroupName::Fx, [](EntityLogic*) {});
    Frame();
    EntityUtility::TryStopEntityLoading(id);
    EXPECT_TRUE(entities.HasEntity(id));
}

TEST_F(EntitySystemTest, AFailedShowTellsTheCallerWithNull) {
    struct Case {
        const char* path;
        const char* group;
    };
    // The last row pairs a path that loads with an unknown group, so its failure can come from the
    // group alone.
    for (auto [path, group] : {Case{"Test/Missing", EntityGroupName::Fx},
                               {"Test/Broken", EntityGroupName::Fx},
                               {kPlain, "NoSuchGroup"}}) {
        int calls = 0;
        // A non-null marker that is never dereferenced. Starting from null, the check below would
        // pass even if the callback wrote nothing.
        EntityLogic* got = reinterpret_cast<EntityLogic*>(this);
        EntityUtility::ShowEntity(path, group, [&](EntityLogic* e) {
            ++calls;
            got = e;
        });
        Frame();
        EXPECT_EQ(calls, 1) << path;
        EXPECT_EQ(got, nullptr) << path;
    }
}

TEST_F(EntitySystemTest, ShowEntityAsyncGivesTheEntityOrNull) {
    EntityLogic* shown = nullptr;
    EntityLogic* failed = reinterpret_cast<EntityLogic*>(this);
    // The closure stays in a named local because the coroutine reads its captures through it after
    // each suspension; a temporary lambda would be gone by then.
    auto routine = [&]() -> engine::Task<> {
        shown = co_await EntityUtility::ShowEntityAsync(kPlain, EntityGroupName::Fx);
        failed = co_await EntityUtility::ShowEntityAsync<EntityLogic>("Test/Missing", EntityGroupName::Fx);
    };
    engine.Routines().Start(routine());
    // The second request starts only after the first is answered, and a waiting routine receives
    // its entity later than the frame that shows it, so a single frame would not be enough.
    Frames(4);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->CachedTransform()->Name(), "Plain");
    EXPECT_EQ(failed, nullptr);
}

// A stopped wait used to leave its entity shown with nobody holding it.
TEST_F(EntitySystemTest, AGivenUpShowEntityAsyncHidesItsEntity) {
    // With 0 the stop arrives before any frame has run; with 1 it arrives after the frame that
    // shows the entity. Either way the routine never gets past its co_await, so got stays null and
    // both manager counts must return to zero.
    for (int framesBeforeStop : {0, 1}) {
        EntityLogic* got = nullptr;
        auto routine = [&]() -> engine::Task<> {
            got = co_await EntityUtility::ShowEntityAsync(kPlain, EntityGroupName::Fx);
        };
        const int id = engine.Routines().Start(routine());
        Frames(framesBeforeStop);  // still loading, or shown but not yet handed over
        engine.Routines().Stop(id);
        Frames(3);
        EXPECT_EQ(got, nullptr) << framesBeforeStop;
        EXPECT_EQ(entities.LoadedEntityCount(), 0) << framesBeforeStop;
        EXPECT_EQ(entities.LoadingEntityCount(), 0) << framesBeforeStop;
    }
}

TEST_F(EntitySystemTest, WithoutTheSystemNothingIsShown) {
    SystemEntry::RemoveSystem(SystemID::EntitySystem);
    // A frame passes between the removal and the calls, so this test says nothing about calls made
    // in the very frame of the removal.
    Frame();
    EXPECT_EQ(EntityUtility::ShowEntity(kPlain, EntityGroupName::Fx, [](EntityLogic*) {}), -1);
    EntityLogic* got = reinterpret_cast<EntityLogic*>(this);
    auto routine = [&]() -> engine::Task<> { got = co_await EntityUtility::ShowEntityAsync(kPlain, "Fx"); };
    engine.Routines().Start(routine());
    // No frame is stepped after Start, so the null must arrive during Start itself: without the
    // system there is nothing to wait for.
    EXPECT_EQ(got, nullptr);
}

TEST_F(EntitySystemTest, AttachesAndDetachesEntities) {
    EntityLogic *parent = nullptr, *child = nullptr;
    EntityUtility::ShowEntity(kPlain, EntityGroupName::Car, [&](EntityLogic* e) { parent = e; });
    EntityUtility::ShowEntity(kPlain, EntityGroupName::Fx, [&](EntityLogic* e) { child = e; });
    Frame();
    // Both entities were requested before the one frame, which must show them both; stopping here
    // on null protects the dereferences below.
    ASSERT_TRUE(parent && child);
    EXPECT_TRUE(system->AttachEntity(child, parent, "Body"));
    // The third argument of AttachEntity names a node below the parent entity, and the child hangs
    // from that node, not from the parent's root.
    EXPECT_EQ(child->CachedTransform()->Parent(), parent->CachedTransform()->Find("Body"));
    system->DetachEntity(child);
    // Detaching returns the child to the parent it had before attaching instead of leaving it
    // without one.
    EXPECT_EQ(child->CachedTransform()->Parent(), child->OriginalParent());
}

}  // namespace
