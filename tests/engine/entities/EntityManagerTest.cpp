/*
 * Tests the life of entities against a real engine, resource manager and scene manager that read
 * fixture assets. ShowEntity only makes a request; the next Frame loads the prefab, builds or
 * reuses an instance, reports the outcome as an event and then updates the shown entities.
 * HideEntity puts the instance in its group's pool, which destroys it later. The fixture turns the
 * events into text in reports, and TestCounter writes its callbacks to a journal, so that order
 * can be checked by comparing lists of strings.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/entities/Entity.h"
#include "engine/entities/EntityEvents.h"
#include "engine/entities/EntityGroup.h"
#include "engine/entities/EntityManager.h"
#include "engine/events/EventBus.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/PrefabFields.h"
#include "engine/scene/SceneManager.h"
#include "fixtures/FixtureAssets.h"

using namespace engine;

namespace {

constexpr const char* kCounter = "Assets/Game/Entity/Test/Counter.json";
constexpr const char* kPlain = "Assets/Game/Entity/Test/Plain.json";

// Global because the registry creates the entities, which leaves the tests no chance to hand them
// a journal. While it is null, notes are dropped.
std::vector<std::string>* gJournal = nullptr;
int gAlive = 0;

// Entity logic that journals its callbacks under the entity's id and counts live instances in
// gAlive. Its counters are not reset on hide or show, so they add up over reuse: an instance shown
// twice has inits 1 and shows 2.
class TestCounter : public Entity {
public:
    TestCounter() { ++gAlive; }
    ~TestCounter() override { --gAlive; }
    void BindFields(const PrefabFields& f) override {
        // The base binds first; step is then read from the prefab, which gives 2 in the counter
        // fixture instead of the default 1.
        Entity::BindFields(f);
        f.Bind("step", step);
    }
    void OnInit() override { ++inits; }
    void OnShow() override {
        ++shows;
        Note("show");
    }
    void OnHide(bool isShutdown) override { Note(isShutdown ? "hide at shutdown" : "hide"); }
    void OnUpdate(float, float) override {
        // Adds step and not 1, so with the fixture's step of 2 one frame gives 2 and two frames
        // give 4.
        updates += step;
        Note("update");
        // Thrown last, so a failing update has still been counted and noted.
        if (throwOnUpdate) throw std::runtime_error("boom");
    }
    void OnLateUpdate(float, float) override { Note("late"); }
    void OnAttachTo(Entity& parent, Node& node) override {
        Note("attach to " + std::to_string(parent.Id()) + " at " + node.Name());
    }
    void OnDetachFrom(Entity& parent) override { Note("detach from " + std::to_string(parent.Id())); }

    void Note(const std::string& what) {
        if (gJournal) gJournal->push_back(std::to_string(Id()) + " " + what);
    }
    int step = 1;
    int inits = 0;
    int shows = 0;
    int updates = 0;
    bool throwOnUpdate = false;
};

// Prefab logic that is not an Entity, used to provoke the "is not an entity logic" failure.
class TestPlainLogic : public PrefabLogic {};

class EntityFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Prefabs name their logic class by string, so both names must be known before the first
        // prefab is built.
        PrefabLogicRegistry::Register<TestCounter>("TestCounter");
        PrefabLogicRegistry::Register<TestPlainLogic>("TestPlainLogic");
        // Swallows log output, since several tests provoke errors; TearDown puts the default back.
        Log::SetSink([](LogLevel, std::string_view) {});
        gJournal = &journal;
        // The numbers 1 and 2 in the keys tell apart two handlers that belong to the same object.
        engine.Events().Subscribe(
            ShowEntitySuccessEventArgs::EventId, HandlerKey::Of(this, 1), [this](const GameEventArgs& e) {
                auto* entity = static_cast<const ShowEntitySuccessEventArgs&>(e).entity;
                reports.push_back("shown " + std::to_string(entity->Id()) + " in frame " +
                                  std::to_string(engine.GetTime().FrameCount()));
            });
        engine.Events().Subscribe(
            ShowEntityFailureEventArgs::EventId, HandlerKey::Of(this, 2), [this](const GameEventArgs& e) {
                auto& f = static_cast<const ShowEntityFailureEventArgs&>(e);
                reports.push_back("failed " + std::to_string(f.entityId) + ": " + f.errorMessage);
            });
        // Car releases every 1 s, keeps 2 free instances and expires them after 3 s. The pooling
        // test depends on these numbers.
        entities.AddEntityGroup("Car", 1, 2, 3, 0);
        entities.AddEntityGroup("Fx", 1, 20, 60, 0);
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so journal goes before engine. A callback from
        // an entity torn down after that would write to a dead vector if this pointer were still
        // set.
        gJournal = nullptr;
        Log::SetSink({});
    }
    void Frame() { engine.Frame(1.0f / 60); }
    // Null when the entity's logic is not a TestCounter, so tests that dereference the result need
    // an entity shown from kCounter.
    TestCounter* Counter(int id) { return dynamic_cast<TestCounter*>(entities.GetEntity(id)); }

    // The declaration order matters: each module is built from the ones above it, and the entity
    // manager needs the scene manager's world root.
    Engine engine;
    ResourceManager& resources = engine.AddModule<ResourceManager>(FramePhase::Resources, FixtureAssetRoot());
    SceneManager& scenes =
        engine.AddModule<SceneManager>(FramePhase::Resources, resources, engine.Events(), engine.Pool());
    EntityManager& entities = engine.AddModule<EntityManager>(
        FramePhase::Entities, resources, engine.Events(), engine.Pool(), &scenes.WorldRoot());
    std::vector<std::string> journal;
    std::vector<std::string> reports;
};

TEST_F(EntityFixture, ShowsOnALaterFrameAndReportsInTheFrameTheLoadCompletes) {
    // The fixture has already added Car; a second group of that name is refused.
    EXPECT_FALSE(entities.AddEntityGroup("Car", 1, 1, 1, 0));
    entities.ShowEntity(1, kCounter, "Car");
    EXPECT_TRUE(entities.IsLoadingEntity(1));
    EXPECT_FALSE(entities.HasEntity(1));
    EXPECT_TRUE(reports.empty());
    Frame();
    EXPECT_EQ(reports, std::vector<std::string>{"shown 1 in frame 1"});
    TestCounter* c = Counter(1);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(entities.IsLoadingEntity(1));
    EXPECT_EQ(c->step, 2);  // bound from the prefab
    EXPECT_EQ(c->inits, 1);
    EXPECT_EQ(c->EntityAssetName(), kCounter);
    EXPECT_EQ(c->GroupName(), "Car");
    EXPECT_EQ(c->CachedTransform()->Parent(), &entities.GetEntityGroup("Car")->Root());
    EXPECT_TRUE(c->CachedTransform()->ActiveInHierarchy());
    EXPECT_EQ(c->updates, 2);  // the entity pass runs after resources in the same frame
}

TEST_F(EntityFixture, PrefabWithoutLogicGetsTheDefaultLogic) {
    entities.ShowEntity(1, kPlain, "Fx");
    Frame();
    Entity* e = entities.GetEntity(1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->CachedTransform()->Find("Body")->Parent(), e->CachedTransform());
}

TEST_F(EntityFixture, UpdatesEveryEntityThenRunsEveryLatePass) {
    entities.ShowEntity(1, kCounter, "Car");
    entities.ShowEntity(2, kCounter, "Car");
    Frame();
    // The first frame has already noted the shows and one update pass.
    journal.clear();
    Frame();
    // The late passes start only after the last update, so a late pass can rely on every entity
    // having been updated.
    EXPECT_EQ(journal, (std::vector<std::string>{"1 update", "2 update", "1 late", "2 late"}));
}

TEST_F(EntityFixture, AThrowingEntityDoesNotStopTheOthers) {
    entities.ShowEntity(1, kCounter, "Car");
    entities.ShowEntity(2, kCounter, "Car");
    Frame();
    Counter(1)->throwOnUpdate = true;
    const int before = Log::ExceptionCount();
    Frame();
    EXPECT_EQ(Log::ExceptionCount(), before + 1);
    // Two frames at step 2. Entity 1 updates first and throws, yet entity 2 still gets its second
    // update.
    EXPECT_EQ(Counter(2)->updates, 4);
}

TEST_F(EntityFixture, HiddenInstancesAreReusedForTheSameAsset) {
    entities.ShowEntity(1, kCounter, "Car");
    Frame();
    TestCounter* first = Counter(1);
    entities.HideEntity(1);
    EXPECT_FALSE(entities.HasEntity(1));
    // The pointer is still good after hiding, because the instance is only deactivated and pooled.
    EXPECT_FALSE(first->CachedTransform()->ActiveSelf());
    EXPECT_EQ(entities.GetEntityGroup("Car")->FreeInstanceCount(kCounter), 1);
    // One free instance for two requests: entity 2 takes it and entity 3 gets a new one.
    entities.ShowEntity(2, kCounter, "Car");
    entities.ShowEntity(3, kCounter, "Car");
    Frame();
    EXPECT_EQ(Counter(2), first);
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(first->shows, 2);
    EXPECT_EQ(first->Id(), 2);
    EXPECT_NE(Counter(3), first);
    EXPECT_EQ(entities.GetEntityGroup("Car")->FreeInstanceCount(), 0);
}

TEST_F(EntityFixture, PoolsDropExpiredInstancesAndKeepAtMostTheirCapacity) {
    for (int id = 1; id <= 3; ++id) entities.ShowEntity(id, kCounter, "Car");
    Frame();
    // The count is shared by all tests, so 3 also depends on earlier fixtures having destroyed
    // their instances.
    EXPECT_EQ(gAlive, 3);
    for (int id = 1; id <= 3; ++id) entities.HideEntity(id);
    EntityGroup& car = *entities.GetEntityGroup("Car");  // release every 1 s: capacity 2, expiry 3 s
    // Going over the capacity is allowed until the next release: 3 free now, and 2 after the pass
    // at 1 s. At 2.5 s the rest are still within their 3 s expiry, and by 4 s they are gone.
    EXPECT_EQ(car.FreeInstanceCount(), 3);
    engine.RunFor(1.0f);
    EXPECT_EQ(car.FreeInstanceCount(), 2);
    EXPECT_EQ(gAlive, 2);
    engine.RunFor(1.5f);
    EXPECT_EQ(car.FreeInstanceCount(), 2);
    engine.RunFor(1.5f);
    EXPECT_EQ(car.FreeInstanceCount(), 0);
    EXPECT_EQ(gAlive, 0);
    EXPECT_EQ(car.Root().ChildCount(), 0);
}

TEST_F(EntityFixture, HidingWhileLoadingDropsTheEntityWithoutAReport) {
    entities.ShowEntity(1, kCounter, "Car");
    entities.HideEntity(1);
    EXPECT_FALSE(entities.IsLoadingEntity(1));
    // Two frames, so that a load still under way has time to complete and show itself.
    Frame();
    Frame();
    EXPECT_FALSE(entities.HasEntity(1));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(gAlive, 0);
}

TEST_F(EntityFixture, RefusedAndFailedShowsAreReportedNeverInsideTheCall) {
    entities.ShowEntity(1, kCounter, "Car");
    // Id 1 is still loading here, which already counts as in use.
    entities.ShowEntity(1, kCounter, "Car");
    entities.ShowEntity(2, kCounter, "NoGroup");
    EXPECT_TRUE(reports.empty());
    entities.ShowEntity(3, "Assets/Game/Entity/Test/Missing.json", "Car");
    entities.ShowEntity(4, "Assets/Game/Entity/Test/Broken.json", "Car");
    entities.ShowEntity(5, "Assets/Game/Entity/Test/NotAnEntity.json", "Car");
    entities.ShowEntity(6, "Assets/Game/Entity/Test/UnknownComponent.json", "Car");
    Frame();
    // Load results come first, in the order of the requests. The two refusals were decided inside
    // the calls but arrive after them.
    const std::vector<std::string> expected = {
        "shown 1 in frame 1",
        "failed 3: asset not found",
        "failed 4: broken JSON",
        "failed 5: prefab Assets/Game/Entity/Test/NotAnEntity.json: logic class \"TestPlainLogic\" is not an "
        "entity "
        "logic",
        "failed 6: prefab Assets/Game/Entity/Test/UnknownComponent.json: node Thing/Body: unknown component "
        "type "
        "\"NoSuchComponent\"",
        "failed 1: entity id 1 is already in use",
        "failed 2: no entity group \"NoGroup\"",
    };
    // Must stop the test on a mismatch, because reports[2] is indexed next.
    ASSERT_EQ(reports.size(), expected.size());
    // The text after this prefix comes from the JSON parser, so only the fixed part is compared.
    reports[2] =
        reports[2].substr(0, std::string("failed 4: broken JSON").size());  // then the parser's words
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(entities.GetEntityGroup("Car")->Root().ChildCount(), 1);  // nothing half-built stays
}

TEST_F(EntityFixture, AttachedChildrenFollowTheirParentAndAreHiddenWithIt) {
    for (int id = 1; id <= 3; ++id) entities.ShowEntity(id, kCounter, "Car");
    Frame();
    journal.clear();
    TestCounter* parent = Counter(1);
    TestCounter* child = Counter(2);
    EXPECT_TRUE(entities.AttachEntity(2, 1, "Mount"));
    EXPECT_EQ(child->CachedTransform()->Parent(), parent->CachedTransform()->Find("Mount"));
    EXPECT_EQ(child->ParentEntity(), parent);
    EXPECT_EQ(parent->ChildEntities(), std::vector<Entity*>{child});
    EXPECT_FALSE(entities.AttachEntity(1, 2));  // the parent inside its own child
    EXPECT_FALSE(entities.AttachEntity(1, 1));
    EXPECT_FALSE(entities.AttachEntity(3, 1, "Nowhere"));
    EXPECT_FALSE(entities.AttachEntity(3, 99));

    // With no node named, the child hangs on the parent's root, which the journal shows as
    // "Counter".
    EXPECT_TRUE(entities.AttachEntity(3, 1));
    entities.DetachEntity(3);
    EXPECT_EQ(Counter(3)->CachedTransform()->Parent(), Counter(3)->OriginalParent());

    entities.HideEntity(1);
    EXPECT_FALSE(entities.HasEntity(2));
    // The child can still be read: it is in the pool, and no frame has run that could release it.
    EXPECT_EQ(child->CachedTransform()->Parent(), child->OriginalParent());
    EXPECT_EQ(child->ParentEntity(), nullptr);
    // Hiding the parent first detaches the child, then hides it, and hides the parent last.
    const std::vector<std::string> expected = {"2 attach to 1 at Mount",
                                               "3 attach to 1 at Counter",
                                               "3 detach from 1",
                                               "2 detach from 1",
                                               "2 hide",
                                               "1 hide"};
    EXPECT_EQ(journal, expected);
}

TEST_F(EntityFixture, NodesOfOtherEntitiesLeftInsideAHiddenTreeAreRescued) {
    entities.ShowEntity(1, kCounter, "Car");
    entities.ShowEntity(2, kPlain, "Fx");
    Frame();
    Entity* model = entities.GetEntity(2);
    // Moved by SetParent and not AttachEntity, so no parent and child link is recorded between the
    // entities. Hiding the car has to find the model through the node tree.
    model->CachedTransform()->SetParent(Counter(1)->CachedTransform()->Find("Mount"));
    entities.HideEntity(1);
    entities.ReleaseAllUnused();  // destroys the car's tree
    ASSERT_TRUE(entities.HasEntity(2));
    EXPECT_EQ(model->CachedTransform()->Parent(), model->OriginalParent());
}

TEST_F(EntityFixture, EntitiesHungOnASceneSurviveItsUnload) {
    scenes.LoadScene("Assets/Game/Scenes/Test/Level.json");
    entities.ShowEntity(1, kCounter, "Car");
    // One frame completes both the scene and the entity.
    Frame();
    Entity* car = entities.GetEntity(1);
    car->CachedTransform()->SetParent(scenes.SceneRoot("Assets/Game/Scenes/Test/Level.json")->Find("Ground"));
    scenes.UnloadScene("Assets/Game/Scenes/Test/Level.json");
    ASSERT_TRUE(entities.HasEntity(1));
    EXPECT_EQ(car->CachedTransform()->Parent(), car->OriginalParent());
    Frame();
    // The first frame left updates at 2, so a higher value shows that the car is still being
    // updated after the unload.
    EXPECT_GT(Counter(1)->updates, 2);
}

TEST_F(EntityFixture, ShutdownTellsShownEntities) {
    entities.ShowEntity(1, kCounter, "Car");
    Frame();
    journal.clear();
    // Called by hand while gJournal is still set; after TearDown the note would be lost.
    engine.Shutdown();
    EXPECT_EQ(journal, std::vector<std::string>{"1 hide at shutdown"});
}

}  // namespace
