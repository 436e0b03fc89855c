/*
 * Tests how an entity manages its components and the events they exchange. Adding attaches a
 * component at once, but it joins the sorted update list at the end of the late pass; removing
 * detaches at once, and the list is cleaned up in that same pass. Probe components write each
 * callback into a journal, so most tests compare exact sequences of calls. The event tests check
 * that subscribers are called during the fire and that the pooled argument record goes back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/runtime/components/EntityComponentBase.h"
#include "game/runtime/components/EntityComponentID.h"
#include "game/runtime/components/EntityComponentInnerEventId.h"
#include "game/runtime/components/EntityComponentPriority.h"
#include "game/runtime/components/EntityLogic.h"
#include "game/runtime/components/OnCollideInnerEventArgs.h"
#include "game/runtime/components/OnDetectedBoosterInnerEventArgs.h"
#include "game/runtime/components/OnJumpLandingInnerEventArgs.h"
#include "game/runtime/components/SpecificEntityComponentBase.h"

using namespace game;

namespace {

// A component that writes what happens to it into a shared journal and runs a hook in its update.
class Probe : public EntityComponentBase {
public:
    // The journal is held by reference and shared between probes, so it shows the order of calls
    // across components and must outlive them.
    Probe(std::vector<std::string>& journal, int id, int priority = EntityComponentPriority::Common)
        : journal(journal), id(id), priority(priority) {}
    int ID() const override { return id; }
    int Priority() const override { return priority; }
    void OnComponentAttach() override {
        EntityComponentBase::OnComponentAttach();
        Note("attach");
    }
    void OnComponentDetach() override {
        EntityComponentBase::OnComponentDetach();
        Note("detach");
    }
    void OnEntityUpdate(float, float) override {
        Note("update");
        // The hook runs after the note, so whatever it causes shows up behind "update" in the
        // journal.
        if (onUpdate) onUpdate(*this);
    }
    void OnEntityLateUpdate(float, float) override { Note("late"); }
    void Note(const std::string& what) { journal.push_back(std::to_string(id) + " " + what); }

    std::vector<std::string>& journal;
    int id;
    int priority;
    std::function<void(Probe&)> onUpdate;
};

// Opts out of components, which turns the component calls on the entity into no-ops.
class NoComponents : public EntityLogic {
public:
    bool NeedEntityComponent() const override { return false; }
};

class OtherEntity : public EntityLogic {};

// Expects its owner to be an OtherEntity; the tests put it on a matching and on a wrong entity.
class SpecificProbe : public SpecificEntityComponentBase<OtherEntity> {
public:
    int ID() const override { return EntityComponentID::CarBoosting; }
};

class EntityLogicFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Components are accepted just while the entity is shown, so both calls must come before
        // the first Add.
        entity.OnInit();
        entity.OnShow();
    }
    // Returns a shared pointer so that a test can still inspect the component after the entity has
    // let go of it.
    std::shared_ptr<Probe> Add(int id, int priority = EntityComponentPriority::Common) {
        auto p = std::make_shared<Probe>(journal, id, priority);
        entity.AddComponent(p);
        return p;
    }
    // One full frame. The late pass also merges waiting additions and removals, so a test calls
    // this once after Add before it expects updates.
    void Frame() {
        entity.OnUpdate(0.1f, 0.1f);
        entity.OnLateUpdate(0.1f, 0.1f);
    }
    // Lists merged components alone; one that is still waiting does not appear, although
    // GetComponent finds it.
    std::vector<int> Order() const {
        std::vector<int> ids;
        for (auto* c : entity.SortedComponents()) ids.push_back(c->ID());
        return ids;
    }

    engine::Engine engine;
    EntityLogic entity;
    std::vector<std::string> journal;
};

// Lookup covers the waiting components as well, so code that adds one can use it immediately.
TEST_F(EntityLogicFixture, AnAddedComponentIsFoundAtOnceButUpdatedFromTheNextFrame) {
    auto a = Add(EntityComponentID::CarInput);
    EXPECT_TRUE(a->Available());
    EXPECT_EQ(a->OwnerEntity(), &entity);
    EXPECT_EQ(entity.GetComponent(EntityComponentID::CarInput), a.get());
    EXPECT_TRUE(entity.ContainComponent(EntityComponentID::CarInput));
    EXPECT_EQ(entity.GetComponent<Probe>(EntityComponentID::CarInput), a.get());
    Frame();  // merged in this late pass, not updated yet
    EXPECT_EQ(journal, std::vector<std::string>{"9 attach"});
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"9 attach", "9 update", "9 late"}));
}

TEST_F(EntityLogicFixture, AComponentAddedDuringAnUpdateWaitsForTheNextFrame) {
    auto a = Add(EntityComponentID::CarInput);
    Frame();
    std::shared_ptr<Probe> added;
    a->onUpdate = [&](Probe&) {
        // The hook runs in each update, and a second Add of the same kind would fail.
        if (added) return;
        added = Add(EntityComponentID::CarBoosting);
        EXPECT_EQ(entity.GetComponent(EntityComponentID::CarBoosting), added.get());
    };
    journal.clear();
    Frame();
    // Component 11 is attached in the middle of the update pass but gets neither an update nor a
    // late update, because the list is not changed during a pass.
    EXPECT_EQ(journal, (std::vector<std::string>{"9 update", "11 attach", "9 late"}));
    journal.clear();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"9 update", "11 update", "9 late", "11 late"}));
}

TEST_F(EntityLogicFixture, AComponentRemovingItselfGetsNoLateUpdateAndLeavesTheList) {
    auto a = Add(EntityComponentID::CarInput);
    auto b = Add(EntityComponentID::CarBoosting);
    Frame();
    // Removing during the pass detaches at once but leaves the list alone until the late pass.
    // That is why 11 still gets its update right after 9 is detached, and 9 is skipped in the late
    // pass.
    a->onUpdate = [](Probe& self) { self.RemoveSelf(); };
    journal.clear();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"9 update", "9 detach", "11 update", "11 late"}));
    EXPECT_EQ(Order(), std::vector<int>{EntityComponentID::CarBoosting});
    EXPECT_EQ(a->OwnerEntity(), nullptr);
    EXPECT_FALSE(entity.ContainComponent(EntityComponentID::CarInput));
}

// A component that is still waiting is not in the sorted list, so removal takes it straight out of
// the waiting ones and nothing is queued for the late pass.
TEST_F(EntityLogicFixture, RemovingAComponentAddedThisFrameLeavesNothingToMerge) {
    auto a = Add(EntityComponentID::CarInput);
    entity.RemoveComponent(EntityComponentID::CarInput);
    EXPECT_EQ(journal, (std::vector<std::string>{"9 attach", "9 detach"}));
    EXPECT_EQ(a->OwnerEntity(), nullptr);
    EXPECT_FALSE(a->Available());
    EXPECT_EQ(entity.WaitingToAttachCount(), 0);
    EXPECT_EQ(entity.WaitingToRemoveCount(), 0);
    Frame();
    EXPECT_TRUE(Order().empty());
}

TEST_F(EntityLogicFixture, RemoveThenAddOfOneKindInAFrameReplacesIt) {
    auto old = Add(EntityComponentID::CarViewMove);
    Frame();
    entity.RemoveComponent(old.get());
    entity.RemoveComponent(EntityComponentID::CarViewMove);  // already waiting for removal: ignored
    auto fresh = Add(EntityComponentID::CarViewMove);
    // While both exist, lookup must return the new component and not the detached one that is
    // still in the list.
    EXPECT_EQ(entity.GetComponent(EntityComponentID::CarViewMove), fresh.get());
    Frame();
    // The merge takes removals out before it checks additions for duplicates; in the other order
    // the replacement would be refused.
    EXPECT_EQ(entity.SortedComponents(), std::vector<EntityComponentBase*>{fresh.get()});
    // Both components have id 7, so a count of 1 shows that the repeated removal did not detach
    // the old one again and that the new one is still attached.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "7 detach"), 1);
}

TEST_F(EntityLogicFixture, DuplicateKindsAreErrors) {
    Add(EntityComponentID::CarInput);
    EXPECT_THROW(Add(EntityComponentID::CarInput), std::logic_error);  // both waiting
    Frame();
    // Add lets this pass because the attached component could still be removed before the merge,
    // which is how a replacement works.
    auto refused = Add(EntityComponentID::CarInput);  // attached one not removed: the merge rejects it
    auto other = Add(EntityComponentID::CarBoosting);
    // The error is raised by the pass, yet component 11 has to be merged all the same, as the
    // checks below show.
    EXPECT_THROW(entity.OnLateUpdate(0.1f, 0.1f), std::logic_error);
    EXPECT_FALSE(refused->Available()) << "the refused one is detached, not dropped while attached";
    EXPECT_EQ(refused->OwnerEntity(), nullptr);
    auto order = Order();
    std::sort(order.begin(), order.end());  // equal priorities keep no order
    EXPECT_EQ(order, (std::vector<int>{EntityComponentID::CarInput, EntityComponentID::CarBoosting}))
        << "the others still merge";
    EXPECT_NE(entity.GetComponent(EntityComponentID::CarInput), refused.get());
}

// The priorities are 101, 100, 80 and 95, all different, so just one order is right: ids 1, 6, 9,
// 14.
TEST_F(EntityLogicFixture, UpdatesRunInAscendingPriorityWhateverTheAddOrder) {
    const std::vector<std::pair<int, int>> components = {
        {EntityComponentID::CarCollideDetector, EntityComponentPriority::Common + 1},
        {EntityComponentID::CarInput, EntityComponentPriority::Common},
        {EntityComponentID::RoadDetector, EntityComponentPriority::RoadDetector},
        {EntityComponentID::CarLogicMove, EntityComponentPriority::CarLogicMove},
    };
    // Must start sorted: next_permutation then visits all 24 orders and returns false after the
    // last one.
    std::vector<size_t> order = {0, 1, 2, 3};
    do {
        EntityLogic e;
        e.OnInit();
        e.OnShow();
        std::vector<std::string> seen;
        for (size_t i : order)
            e.AddComponent(std::make_shared<Probe>(seen, components[i].first, components[i].second));
        // The first frame merges the components, and clearing the journal drops the attach notes,
        // so the second update shows the order alone.
        e.OnUpdate(0, 0);
        e.OnLateUpdate(0, 0);
        seen.clear();
        e.OnUpdate(0, 0);
        EXPECT_EQ(seen, (std::vector<std::string>{"1 update", "6 update", "9 update", "14 update"}));
    } while (std::next_permutation(order.begin(), order.end()));
}

// Hiding meets a component in each possible state: 9 is in the list, 7 is detached but not yet
// taken out, and 11 is still waiting.
TEST_F(EntityLogicFixture, HidingDetachesEveryComponentExactlyOnce) {
    auto attached = Add(EntityComponentID::CarInput);
    auto removed = Add(EntityComponentID::CarViewMove);
    Frame();
    entity.RemoveComponent(EntityComponentID::CarViewMove);
    auto waiting = Add(EntityComponentID::CarBoosting);
    // Drops the detach of 7 caused by RemoveComponent; if hiding detached it again, it would show
    // up below.
    journal.clear();
    entity.OnHide(false);
    // The order of detaching is not part of this check. As text, "11" sorts before "9".
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal, (std::vector<std::string>{"11 detach", "9 detach"}));
    for (auto* c : {attached.get(), removed.get(), waiting.get()}) {
        EXPECT_FALSE(c->Available());
        EXPECT_EQ(c->OwnerEntity(), nullptr);
    }
    EXPECT_FALSE(entity.Available());
    EXPECT_TRUE(entity.SortedComponents().empty());
    EXPECT_EQ(entity.WaitingToAttachCount() + entity.WaitingToRemoveCount(), 0);
}

// The lower priority lets component 1 run first and hide the entity. Hiding empties the list that
// is being walked, so the pass has to stop there: 9 is detached without an update, and no late
// update follows.
TEST_F(EntityLogicFixture, AComponentThatHidesItsEntityMidUpdateEndsThePass) {
    auto a = Add(EntityComponentID::RoadDetector, EntityComponentPriority::RoadDetector);
    auto b = Add(EntityComponentID::CarInput);
    Frame();
    a->onUpdate = [this](Probe&) { entity.OnHide(false); };
    journal.clear();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"1 update", "1 detach", "9 detach"}));
}

TEST_F(EntityLogicFixture, ChangesWhileHiddenAreIgnoredAndAShownAgainEntityStartsEmpty) {
    Add(EntityComponentID::CarInput);
    entity.OnHide(false);
    // Adding to a hidden entity does not throw; the component just stays without an owner.
    auto late = Add(EntityComponentID::CarBoosting);
    EXPECT_FALSE(late->Available());
    EXPECT_EQ(late->OwnerEntity(), nullptr);
    entity.RemoveComponent(EntityComponentID::CarInput);
    EXPECT_FALSE(entity.ContainComponent(EntityComponentID::CarBoosting));
    // Showing starts from nothing: neither the component from before the hide nor the one offered
    // meanwhile comes back.
    entity.OnShow();
    EXPECT_TRUE(entity.SortedComponents().empty());
    EXPECT_EQ(entity.GetComponent(EntityComponentID::CarInput), nullptr);
}

// No call may throw here, and the empty journal shows that the component was not even attached.
TEST_F(EntityLogicFixture, EntitiesWithoutComponentsIgnoreEveryOperation) {
    NoComponents plain;
    plain.OnInit();
    plain.OnShow();
    auto p = std::make_shared<Probe>(journal, EntityComponentID::CarInput);
    plain.AddComponent(p);
    plain.OnUpdate(0, 0);
    plain.OnLateUpdate(0, 0);
    EXPECT_FALSE(plain.ContainComponent(EntityComponentID::CarInput));
    EXPECT_EQ(plain.GetComponent(EntityComponentID::CarInput), nullptr);
    plain.RemoveComponent(EntityComponentID::CarInput);
    plain.OnHide(false);
    EXPECT_TRUE(journal.empty());
}

TEST_F(EntityLogicFixture, RemoveSelfWithoutAnOwnerFails) {
    // It was not added to an entity, so there is no owner to ask for the removal.
    Probe orphan(journal, EntityComponentID::CarInput);
    EXPECT_THROW(orphan.RemoveSelf(), std::logic_error);
}

TEST_F(EntityLogicFixture, SpecificComponentsSeeTheirOwnerAsItsClass) {
    OtherEntity other;
    other.OnInit();
    other.OnShow();
    auto s = std::make_shared<SpecificProbe>();
    // No owner gives null, while an owner of the wrong class throws. Callers can tell the two
    // cases apart.
    EXPECT_EQ(s->SpecificEntity(), nullptr);
    other.AddComponent(s);
    EXPECT_EQ(s->SpecificEntity(), &other);
    other.RemoveComponent(s.get());
    EXPECT_EQ(s->SpecificEntity(), nullptr);

    auto wrong = std::make_shared<SpecificProbe>();
    entity.AddComponent(wrong);
    // Adding to the wrong class of entity succeeds; the mismatch comes out when the typed owner is
    // asked for.
    EXPECT_THROW(wrong->SpecificEntity(), std::bad_cast);
}

// Records what it hears, with the event id in the text, so that a test can check both order and
// kind.
class Listener {
public:
    void OnCollide(EntityComponentBase* sender, const ComponentInnerEventArgs& e) {
        seen.push_back("collide " + std::to_string(e.Id()) + (sender ? " from sender" : ""));
        // The cast is not checked at run time, so this handler may be subscribed to the collide
        // event alone.
        causer = static_cast<const OnCollideInnerEventArgs&>(e).causerCar;
    }
    void OnLanding(EntityComponentBase*, const ComponentInnerEventArgs& e) {
        seen.push_back("landing " + std::to_string(e.Id()));
    }
    void Throw(EntityComponentBase*, const ComponentInnerEventArgs&) {
        throw std::runtime_error("handler failed");
    }
    std::vector<std::string> seen;
    CarEntity* causer = nullptr;
};

TEST_F(EntityLogicFixture, InnerEventsReachTheirSubscribersAtOnceAndTheRecordGoesBack) {
    Listener first, second;
    entity.SubscribeComponentInnerEvent(EntityComponentInnerEventId::OnCollide, &first, &Listener::OnCollide);
    entity.SubscribeComponentInnerEvent(EntityComponentInnerEventId::OnJumpLanding, &first,
                                        &Listener::OnLanding);
    entity.SubscribeComponentInnerEvent(EntityComponentInnerEventId::OnCollide, &second,
                                        &Listener::OnCollide);
    auto sender = Add(EntityComponentID::CarCollideDetector);
    auto* fakeCar = reinterpret_cast<CarEntity*>(&first);  // only compared, never used
    const int freeBefore = engine.Pool().FreeCount();
    // Create takes a record from the engine's pool and the fire gives it back, so the caller must
    // not use it afterwards.
    entity.FireComponentInnerEvent(sender.get(), OnCollideInnerEventArgs::Create(fakeCar, nullptr));
    entity.FireComponentInnerEvent(nullptr, OnJumpLandingInnerEventArgs::Create());
    EXPECT_EQ(first.seen, (std::vector<std::string>{"collide 1 from sender", "landing 3"}));
    EXPECT_EQ(second.seen, std::vector<std::string>{"collide 1 from sender"});
    EXPECT_EQ(first.causer, fakeCar);
    // Both records were newly made for this test and have gone back, which raises the free count
    // by one for each.
    EXPECT_EQ(engine.Pool().FreeCount(), freeBefore + 2);

    // Nobody listens to boosters: not an error, and the record still goes back.
    entity.FireComponentInnerEvent(nullptr, OnDetectedBoosterInnerEventArgs::Create(nullptr));
    EXPECT_EQ(engine.Pool().FreeCount(), freeBefore + 3);
    // A reused record comes back cleared.
    auto* again = OnCollideInnerEventArgs::Create(nullptr, nullptr);
    EXPECT_EQ(again->causerCar, nullptr);
    // This record was not fired, so it has to be returned by hand.
    engine.Pool().Release(again);
}

// The same rule as the event bus: a throwing handler is logged and the next one still hears it.
TEST_F(EntityLogicFixture, AThrowingInnerHandlerDoesNotStopTheOthers) {
    // The throwing listener is subscribed first; the other way round, the second would have been
    // reached even if the throw ended the delivery.
    Listener broken, after;
    entity.SubscribeComponentInnerEvent(EntityComponentInnerEventId::OnCollide, &broken, &Listener::Throw);
    entity.SubscribeComponentInnerEvent(EntityComponentInnerEventId::OnCollide, &after, &Listener::OnCollide);
    engine::Log::ResetCounters();
    // Silences the expected message. Exceptions are still counted at this level, and the counters
    // were reset just before so that the 1 below belongs to this test.
    engine::Log::SetLevel(engine::LogLevel::None);
    const int freeBefore = engine.Pool().FreeCount();
    entity.FireComponentInnerEvent(nullptr, OnCollideInnerEventArgs::Create(nullptr, nullptr));
    engine::Log::SetLevel(engine::LogLevel::Info);
    EXPECT_EQ(after.seen, std::vector<std::string>{"collide 1"});
    EXPECT_EQ(engine::Log::ExceptionCount(), 1);
    // The record goes back to the pool even when a handler has thrown.
    EXPECT_EQ(engine.Pool().FreeCount(), freeBefore + 1);
}

TEST_F(EntityLogicFixture, InnerEventSubscriptionMistakesAreErrors) {
    Listener l;
    // A subscription is identified by event id, object and method together. Repeating all three is
    // an error, and so is removing a combination that is not there.
    entity.SubscribeComponentInnerEvent(EntityComponentInnerEventId::OnCollide, &l, &Listener::OnCollide);
    EXPECT_THROW(
        entity.SubscribeComponentInnerEvent(EntityComponentInnerEventId::OnCollide, &l, &Listener::OnCollide),
        std::logic_error);
    // Another method of the same object is another handler.
    entity.SubscribeComponentInnerEvent(EntityComponentInnerEventId::OnCollide, &l, &Listener::OnLanding);
    entity.UnSubscribeComponentInnerEvent(EntityComponentInnerEventId::OnCollide, &l, &Listener::OnCollide);
    EXPECT_THROW(entity.UnSubscribeComponentInnerEvent(EntityComponentInnerEventId::OnCollide, &l,
                                                       &Listener::OnCollide),
                 std::logic_error);
    // OnCollide is gone and OnLanding remains, so the failed calls changed nothing.
    EXPECT_EQ(entity.InnerEvents().HandlerCount(EntityComponentInnerEventId::OnCollide), 1);
}

// Pins the numbers themselves. The journals above spell ids out as text, such as "9 update", and
// lower priorities run first, so 80, 90, 95 and 100 fix the order of the update pass.
TEST(EntityComponentTablesTest, IdsAndPrioritiesMatchTheirTables) {
    EXPECT_EQ(EntityComponentID::RoadDetector, 1);
    EXPECT_EQ(EntityComponentID::CarInput, 9);
    EXPECT_EQ(EntityComponentID::CarDriftingFlag, 27);
    EXPECT_EQ(EntityComponentID::CameraPostProcessHandler, 34);
    EXPECT_EQ(EntityComponentPriority::RoadDetector, 80);
    EXPECT_EQ(EntityComponentPriority::BindLifeTimeToRoad, 90);
    EXPECT_EQ(EntityComponentPriority::CarLogicMove, 95);
    EXPECT_EQ(EntityComponentPriority::Common, 100);
    EXPECT_EQ(EntityComponentInnerEventId::OnCollide, 1);
    EXPECT_EQ(EntityComponentInnerEventId::OnDetectedBooster, 2);
    EXPECT_EQ(EntityComponentInnerEventId::OnJumpLanding, 3);
}

}  // namespace
