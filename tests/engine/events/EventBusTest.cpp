/*
 * Checks the path of an event from firing to handlers and back to the pool. A record is taken from
 * the engine's pool, then queued until the next frame's dispatch or delivered inside the call, and
 * afterwards returned cleared, whether or not anyone handled it. Handlers are told apart by object
 * and method, or by an explicit key, and are removed by hand or by a subscription handle that ends
 * with its owner. The fixture's listeners write to one shared log, so the order of delivery can be
 * compared as text.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/events/EventBus.h"
#include "engine/events/Subscription.h"

using namespace engine;

namespace {

// Clearing resets the value but adds to the clear count, so a reused record shows how many times
// it has been returned.
class NumberArgs final : public GameEventArgs {
public:
    static constexpr int kId = 7;
    // The tests pass kId by hand, while a Listen call given only the record class has to find the
    // id in the class itself.
    static constexpr int EventId = kId;
    int Id() const override { return kId; }
    void Clear() override {
        value = 0;
        ++clears;
    }
    // Needs a live engine, since the record comes from the current engine's pool. Firing it hands
    // it to the bus, which returns it to the pool after delivery, so a caller must not go on using
    // its contents.
    static NumberArgs* Create(int v) {
        auto* e = Engine::Current().Pool().Acquire<NumberArgs>();
        e->value = v;
        return e;
    }
    int value = 0;
    int clears = 0;
};

struct Listener {
    std::vector<std::string>& log;
    std::string name;
    void OnNumber(const GameEventArgs& e) {
        // The id is checked first because the static cast below checks nothing.
        if (e.Id() == NumberArgs::kId)
            log.push_back(name + " " + std::to_string(static_cast<const NumberArgs&>(e).value));
    }
    void Throw(const GameEventArgs&) { throw std::runtime_error("handler failed"); }
};

class EventBusTest : public ::testing::Test {
protected:
    // The order of these members matters: the bus is a reference into the engine, and both
    // listeners hold a reference to the log, so engine and log must be built first.
    Engine engine;
    EventBus& bus = engine.Events();
    std::vector<std::string> log;
    Listener a{log, "a"};
    Listener b{log, "b"};
};

}  // namespace

TEST_F(EventBusTest, QueuedEventsArriveAtTheDispatchInFiringOrder) {
    bus.Subscribe(NumberArgs::kId, &a, &Listener::OnNumber);
    bus.Fire(this, NumberArgs::Create(1));
    bus.Fire(this, NumberArgs::Create(2));
    EXPECT_TRUE(log.empty()) << "never inside the firing call";
    EXPECT_EQ(bus.QueuedCount(), 2);
    engine.Frame(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a 1", "a 2"}));
}

TEST_F(EventBusTest, ImmediateEventsArriveInsideTheCall) {
    bus.Subscribe(NumberArgs::kId, &a, &Listener::OnNumber);
    bus.Subscribe(NumberArgs::kId, &b, &Listener::OnNumber);
    bus.FireNow(this, NumberArgs::Create(5));
    // Handlers run in the order they subscribed.
    EXPECT_EQ(log, (std::vector<std::string>{"a 5", "b 5"}));
}

TEST_F(EventBusTest, UnsubscribedBeforeTheDispatchGetsNothing) {
    bus.Subscribe(NumberArgs::kId, &a, &Listener::OnNumber);
    bus.Subscribe(NumberArgs::kId, &b, &Listener::OnNumber);
    bus.Fire(this, NumberArgs::Create(1));
    // The event is already queued here, so the handlers are chosen at the dispatch and not when it
    // was fired.
    bus.Unsubscribe(NumberArgs::kId, &a, &Listener::OnNumber);
    EXPECT_FALSE(bus.Check(NumberArgs::kId, &a, &Listener::OnNumber));
    engine.Frame(0.1f);
    EXPECT_EQ(log, std::vector<std::string>{"b 1"});
    bus.Unsubscribe(NumberArgs::kId, &a, &Listener::OnNumber);  // not subscribed: ignored
}

TEST_F(EventBusTest, AHandlerMayUnsubscribeAnotherDuringDelivery) {
    struct Remover {
        EventBus& bus;
        Listener& victim;
        void On(const GameEventArgs&) { bus.Unsubscribe(NumberArgs::kId, &victim, &Listener::OnNumber); }
    } remover{bus, b};
    // The remover subscribes first and so runs before its victim. Delivery has to notice, in the
    // middle of the same event, that the second handler is gone.
    bus.Subscribe(NumberArgs::kId, &remover, &Remover::On);
    bus.Subscribe(NumberArgs::kId, &b, &Listener::OnNumber);
    bus.FireNow(this, NumberArgs::Create(1));
    EXPECT_TRUE(log.empty());
}

TEST_F(EventBusTest, AThrowingHandlerDoesNotStopTheOthers) {
    Log::ResetCounters();
    Log::SetLevel(LogLevel::None);
    bus.Subscribe(NumberArgs::kId, &a, &Listener::Throw);
    bus.Subscribe(NumberArgs::kId, &b, &Listener::OnNumber);
    bus.Fire(this, NumberArgs::Create(3));
    engine.Frame(0.1f);
    bus.FireNow(this, NumberArgs::Create(4));
    Log::SetLevel(LogLevel::Info);
    EXPECT_EQ(log, (std::vector<std::string>{"b 3", "b 4"}));
    // One exception from the queued event and one from the immediate one: both paths catch per
    // handler and carry on.
    EXPECT_EQ(Log::ExceptionCount(), 2);
}

// Queued or at once, every handler receives the sender with the record.
TEST_F(EventBusTest, HandlersReceiveTheSender) {
    struct SenderProbe {
        std::vector<const void*> seen;
        void OnNumber(const void* sender, const GameEventArgs&) { seen.push_back(sender); }
    } probe;
    std::vector<const void*> byKey;
    bus.Subscribe(NumberArgs::kId, &probe, &SenderProbe::OnNumber);
    // A lambda has no object and method to be recognised by, so the address of the vector serves
    // as its key.
    bus.Subscribe(
        NumberArgs::kId, HandlerKey::Of(&byKey),
        EventBus::Handler([&](const void* sender, const GameEventArgs&) { byKey.push_back(sender); }));
    // Only the addresses matter: two separate variables give two distinct senders, although their
    // values are equal.
    const int queuedSender = 0, immediateSender = 0;
    bus.Fire(&queuedSender, NumberArgs::Create(1));
    engine.Frame(0.1f);
    bus.FireNow(&immediateSender, NumberArgs::Create(2));
    bus.FireNow(nullptr, NumberArgs::Create(3));
    const std::vector<const void*> expected{&queuedSender, &immediateSender, nullptr};
    EXPECT_EQ(probe.seen, expected);
    EXPECT_EQ(byKey, expected);
    bus.Unsubscribe(NumberArgs::kId, &probe, &SenderProbe::OnNumber);
    EXPECT_FALSE(bus.Check(NumberArgs::kId, HandlerKey::Of(&probe, &SenderProbe::OnNumber)));
}

TEST_F(EventBusTest, RecordsGoBackToThePoolClearedAfterDelivery) {
    bus.Subscribe(NumberArgs::kId, &a, &Listener::OnNumber);
    NumberArgs* first = NumberArgs::Create(1);
    bus.Fire(this, first);
    engine.Frame(0.1f);
    EXPECT_EQ(engine.Pool().FreeCount(), 1);
    NumberArgs* again = NumberArgs::Create(2);
    // The same address comes back, so the record was reused. It was cleared once, on its return
    // after the first delivery.
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->clears, 1);
    bus.FireNow(this, again);
    EXPECT_EQ(engine.Pool().FreeCount(), 1);
    EXPECT_EQ(engine.Pool().CreatedCount(), 1);
}

TEST_F(EventBusTest, EventsWithoutHandlersAreDroppedSilently) {
    Log::ResetCounters();
    bus.Fire(this, NumberArgs::Create(1));
    bus.FireNow(this, NumberArgs::Create(2));
    // A null record is accepted and leaves nothing behind: the two free records counted below are
    // those of the two calls above.
    bus.Fire(this, nullptr);
    engine.Frame(0.1f);
    EXPECT_EQ(Log::ErrorCount(), 0);
    EXPECT_EQ(engine.Pool().FreeCount(), 2);
}

TEST_F(EventBusTest, EventsFiredDuringTheDispatchWaitForTheNextOne) {
    struct Echo {
        EventBus& bus;
        std::vector<std::string>& log;
        void On(const GameEventArgs& e) {
            const int v = static_cast<const NumberArgs&>(e).value;
            log.push_back("echo " + std::to_string(v));
            // Fires from inside a dispatch. Were this delivered in the same pass, one frame would
            // log all three echoes; instead each value waits a frame, and the chain ends at 3.
            if (v < 3) bus.Fire(this, NumberArgs::Create(v + 1));
        }
    } echo{bus, log};
    bus.Subscribe(NumberArgs::kId, &echo, &Echo::On);
    bus.Fire(this, NumberArgs::Create(1));
    engine.Frame(0.1f);
    EXPECT_EQ(log, std::vector<std::string>{"echo 1"});
    engine.Frame(0.1f);
    engine.Frame(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"echo 1", "echo 2", "echo 3"}));
}

TEST_F(EventBusTest, SameObjectDifferentMethodsAreDifferentHandlers) {
    bus.Subscribe(NumberArgs::kId, &a, &Listener::OnNumber);
    bus.Subscribe(NumberArgs::kId, &a, &Listener::Throw);
    // Removes only the throwing method. If handlers were matched by object alone, the other
    // subscription would go too.
    bus.Unsubscribe(NumberArgs::kId, &a, &Listener::Throw);
    EXPECT_EQ(bus.HandlerCount(NumberArgs::kId), 1);
    EXPECT_TRUE(bus.Check(NumberArgs::kId, &a, &Listener::OnNumber));
}

TEST_F(EventBusTest, ShutdownReturnsQueuedRecords) {
    bus.Fire(this, NumberArgs::Create(1));
    // No frame has run, so the record is still queued and shutdown has to hand it back. The engine
    // object itself lives on, which is why the bus and the pool can still be asked.
    engine.Shutdown();
    EXPECT_EQ(bus.QueuedCount(), 0);
    EXPECT_EQ(engine.Pool().FreeCount(), 1);
}

TEST_F(EventBusTest, HeldSubscriptionsGoTogetherOnClearOrDestruction) {
    {
        std::vector<Subscription> held;
        held.push_back(bus.Listen(NumberArgs::kId, &a, &Listener::OnNumber));
        held.push_back(bus.Listen(NumberArgs::kId, &b, &Listener::OnNumber));
        EXPECT_EQ(bus.HandlerCount(NumberArgs::kId), 2);
        held.clear();
        EXPECT_EQ(bus.HandlerCount(NumberArgs::kId), 0);
        // Filled again so that the end of the scope, and not a call to clear, has a subscription
        // to end.
        held.push_back(bus.Listen(NumberArgs::kId, &a, &Listener::OnNumber));
    }
    EXPECT_EQ(bus.HandlerCount(NumberArgs::kId), 0) << "undone when the holder goes";
}

namespace {

struct TypedListener {
    std::vector<int> seen;
    void OnNumber(const NumberArgs& e) { seen.push_back(e.value); }
};

// Shares its id with the other record class, so it reaches the same handlers. A bus that cast by
// id alone would hand them a record of the wrong type.
class OtherArgs final : public GameEventArgs {
public:
    int Id() const override { return NumberArgs::kId; }  // the id of another record class
    void Clear() override {}
};

}  // namespace

TEST_F(EventBusTest, ListenHandsTheRecordAsItsClassAndSkipsOtherClasses) {
    TypedListener typed;
    Subscription held = bus.Listen(NumberArgs::kId, &typed, &TypedListener::OnNumber);
    bus.FireNow(this, NumberArgs::Create(4));
    // Arrives under the right id but as another class, so the typed handler is skipped and only
    // the 4 is seen.
    bus.FireNow(this, engine.Pool().Acquire<OtherArgs>());
    EXPECT_EQ(typed.seen, std::vector<int>{4});

    std::vector<int> byLambda;
    Subscription lambda =
        bus.Listen<NumberArgs>([&byLambda](const NumberArgs& e) { byLambda.push_back(e.value); });
    Subscription again =
        bus.Listen<NumberArgs>([&byLambda](const NumberArgs& e) { byLambda.push_back(-e.value); });
    bus.FireNow(this, NumberArgs::Create(5));
    EXPECT_EQ(byLambda, (std::vector<int>{5, -5})) << "each lambda is a subscription of its own";
    // Ends only the negating lambda, so the next event adds 6 without a -6.
    again.Reset();
    bus.FireNow(this, NumberArgs::Create(6));
    EXPECT_EQ(byLambda, (std::vector<int>{5, -5, 6}));
}

TEST_F(EventBusTest, ASubscriptionEndsWithItsLastOwner) {
    TypedListener typed;
    Subscription moved;
    {
        Subscription first = bus.Listen(NumberArgs::kId, &typed, &TypedListener::OnNumber);
        EXPECT_TRUE(first.Active());
        // The move passes the subscription on. The emptied handle is destroyed at the end of this
        // scope, and must not unsubscribe what it gave away.
        moved = std::move(first);
        EXPECT_FALSE(first.Active());  // NOLINT(bugprone-use-after-move): a moved-from handle is empty
        EXPECT_TRUE(moved.Active());
    }
    bus.FireNow(this, NumberArgs::Create(1));
    EXPECT_EQ(typed.seen, std::vector<int>{1}) << "the moved-from handle took nothing back";

    Subscription other = bus.Listen(NumberArgs::kId, &a, &Listener::OnNumber);
    moved = std::move(other);  // assigning over a handle ends what it held
    bus.FireNow(this, NumberArgs::Create(2));
    EXPECT_EQ(typed.seen, std::vector<int>{1});
    EXPECT_EQ(log, std::vector<std::string>{"a 2"});
    EXPECT_EQ(bus.HandlerCount(NumberArgs::kId), 1);

    std::vector<Subscription> grown;
    // Growing the vector moves handles to new storage and destroys the old ones. The same handler
    // is counted once per subscription, so 16 here and the one still held make 17.
    for (int i = 0; i < 16; ++i) grown.push_back(bus.Listen(NumberArgs::kId, &b, &Listener::OnNumber));
    EXPECT_EQ(bus.HandlerCount(NumberArgs::kId), 17) << "moves while the vector grows undo nothing";
    grown.clear();
    EXPECT_EQ(bus.HandlerCount(NumberArgs::kId), 1);
}

TEST_F(EventBusTest, AHandlerMayEndItsOwnSubscription) {
    TypedListener typed;
    // Declared before it is assigned so that the lambda can capture it by reference.
    Subscription self;
    self = bus.Listen<NumberArgs>([&](const NumberArgs& e) {
        typed.seen.push_back(e.value);
        // Comes last in the lambda, so nothing captured is used once the subscription has been
        // ended from within its own call.
        self.Reset();
    });
    bus.FireNow(this, NumberArgs::Create(1));
    bus.FireNow(this, NumberArgs::Create(2));
    EXPECT_EQ(typed.seen, std::vector<int>{1});
}

TEST(SubscriptionTest, OutlivingTheBusIsHarmless) {
    TypedListener typed;
    Subscription stale;
    {
        Engine engine;
        stale = engine.Events().Listen(NumberArgs::kId, &typed, &TypedListener::OnNumber);
        EXPECT_TRUE(stale.Active());
    }
    EXPECT_FALSE(stale.Active()) << "the bus went first";

    // The next engine's bus may sit at the same address; the same handler on it stays.
    Engine next;
    Subscription fresh = next.Events().Listen(NumberArgs::kId, &typed, &TypedListener::OnNumber);
    // The stale handle names the same object, method and id as the fresh one. It must know that
    // its own bus is gone, or this would remove the new subscription.
    stale.Reset();
    EXPECT_TRUE(fresh.Active());
    EXPECT_EQ(next.Events().HandlerCount(NumberArgs::kId), 1);
}
