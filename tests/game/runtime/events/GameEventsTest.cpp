/*
 * Checks the ids and fields of the game's event records and their way over the event bus of a
 * fresh engine. Each record made by Create is either handed to the bus or released to the engine's
 * pool by hand. Fire queues a record until engine.Frame dispatches it, and records sent with Fire
 * or FireNow end up back in the pool even when nobody listens.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/events/EventBus.h"
#include "game/runtime/events/GameEvents.h"

using namespace game;

namespace {

class GameEventsTest : public ::testing::Test {
protected:
    // Must stay above bus: members are initialised in declaration order, and the reference below
    // is taken from this engine.
    engine::Engine engine;
    engine::EventBus& bus = engine.Events();
};

// Keeps the balances in arrival order. A record of another kind makes EventArgsAs return null and
// adds nothing. The count is copied out because the record goes back to the pool and can be filled
// again.
struct CoinListener {
    std::vector<BigInteger> seen;
    void OnCoinCountChanged(const engine::GameEventArgs& e) {
        if (const auto* a = EventArgsAs<OnCoinCountChangedEventArgs>(e)) seen.push_back(a->count);
    }
};

}  // namespace

// The place in the list is the expectation: index 0 must report id 1, and OnRaceCompletedEventArgs
// at index 29 must report 30.
TEST_F(GameEventsTest, EveryRecordCarriesItsOwnIdAndIdsRunFromOneInDeclarationOrder) {
    std::vector<engine::GameEventArgs*> records = {
        OnFormOpenedEventArgs::Create(nullptr, 1),
        OnFormClosedEventArgs::Create(1),
        OnJoystickControlEventArgs::Create({1, 0}),
        OnCarCollideEventArgs::Create(nullptr, nullptr),
        OnCollideComboUpdatedEventArgs::Create(1, false),
        OnCarReachFinishLineEventArgs::Create(nullptr),
        OnLocalPlayerPlaceChangedEventArgs::Create(1),
        OnPlayerLevelUpEventArgs::Create(2, 0),
        OnPlayerExpChangeEventArgs::Create(5),
        OnCoinCountChangedEventArgs::Create(5),
        OnDiamondCountChangedEventArgs::Create(5),
        OnCarMergedEventArgs::Create(2, 0),
        OnNewCarGetOnSlotEventArgs::Create(1, 0, CarSource::QuickPurchase),
        OnCarDeletedEventArgs::Create(1, 0),
        OnGiftBoxOpenedEventArgs::Create(3),
        OnMaxUnlockVehicleLevelIncreasedEventArgs::Create(4),
        OnTotalIdleCoinEarningChangedEventArgs::Create(10, 2),
        OnCoinRainMultipleEarningStatusChangedEventArgs::Create(true, 20),
        OnRaceCoinCountChangedEventArgs::Create(7),
        OnStartRaceEvaluationEventArgs::Create(),
        OnSoundStatusChangedEventArgs::Create(true),
        OnVibrationStatusChangedEventArgs::Create(true),
        OnEnteringRaceEventArgs::Create(),
        OnLuckyWheelTodayWatchAdRemainedCountChangedEventArgs::Create(2),
        OnGraphicQualityChangedEventArgs::Create(GraphicQuality::Low),
        OnCarStartBoostEventArgs::Create(),
        OnCarPurchasedEventArgs::Create(1, 0, CarSource::PurchaseInShop),
        OnLuckyWheelDiamondSpinEventArgs::Create(10),
        OnRewardAdWatchedEventArgs::Create(),
        OnRaceCompletedEventArgs::Create(2),
    };
    // A new id needs a record at the matching place above; until then this stops the test before
    // the loop.
    ASSERT_EQ(static_cast<int>(records.size()), GameEventID::Count);
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i]->Id(), static_cast<int>(i) + 1) << "record " << i;
        engine.Pool().Release(records[i]);
    }
}

TEST_F(GameEventsTest, CreateFillsAndClearResetsReferenceAndIntFields) {
    auto* merged = OnNewCarGetOnSlotEventArgs::Create(4, 7, CarSource::AirDrop);
    EXPECT_EQ(merged->carLevel, 4);
    EXPECT_EQ(merged->slotIndex, 7);
    EXPECT_EQ(merged->source, CarSource::AirDrop);
    merged->Clear();
    EXPECT_EQ(merged->carLevel, 0);
    EXPECT_EQ(merged->slotIndex, 0);
    EXPECT_EQ(merged->source, CarSource::Unknown);
    engine.Pool().Release(merged);

    // The engine's address only serves as a pointer that is not null; nothing here follows it.
    auto* opened = OnFormOpenedEventArgs::Create(reinterpret_cast<engine::UIFormLogic*>(&engine), 9);
    engine.Pool().Release(opened);
    auto* again = OnFormOpenedEventArgs::Create(nullptr, 0);
    EXPECT_EQ(again, opened) << "a released record is reused";
    EXPECT_EQ(again->openedForm, nullptr);
    engine.Pool().Release(again);
}

TEST_F(GameEventsTest, CarSourceValues) {
    EXPECT_EQ(static_cast<int>(CarSource::Unknown), 0);
    EXPECT_EQ(static_cast<int>(CarSource::PurchaseInShop), 1);
    EXPECT_EQ(static_cast<int>(CarSource::QuickPurchase), 2);
    EXPECT_EQ(static_cast<int>(CarSource::AirDrop), 3);
}

TEST_F(GameEventsTest, HandlersIgnoreRecordsOfAnotherKind) {
    // These two live on the stack and touch neither bus nor pool. A matching kind gives back the
    // address of the same object, not a copy.
    OnDiamondCountChangedEventArgs diamonds;
    OnCoinCountChangedEventArgs coins;
    EXPECT_EQ(EventArgsAs<OnCoinCountChangedEventArgs>(diamonds), nullptr);
    EXPECT_EQ(EventArgsAs<OnCoinCountChangedEventArgs>(coins), &coins);
}

TEST_F(GameEventsTest, TwoCoinChangesInOneFrameArriveInOrderWithTheirOwnBalance) {
    CoinListener listener;
    bus.Subscribe(GameEventID::OnCoinCountChanged, &listener, &CoinListener::OnCoinCountChanged);
    bus.Fire(nullptr, OnCoinCountChangedEventArgs::Create(100));
    // Thirty digits do not fit into a 64-bit integer, so the balance has to travel as a BigInteger
    // all the way.
    bus.Fire(nullptr, OnCoinCountChangedEventArgs::Create(BigInteger("123456789012345678901234567890")));
    EXPECT_TRUE(listener.seen.empty()) << "queued events wait for the dispatch";
    engine.Frame(1.0f / 60);
    ASSERT_EQ(listener.seen.size(), 2u);
    EXPECT_EQ(listener.seen[0], 100);
    EXPECT_EQ(listener.seen[1], BigInteger("123456789012345678901234567890"));
    // The listener is a local and the bus belongs to the fixture, which outlives it, so the
    // subscription has to end here.
    bus.Unsubscribe(GameEventID::OnCoinCountChanged, &listener, &CoinListener::OnCoinCountChanged);
}

TEST_F(GameEventsTest, AnEventWithoutSubscribersIsDroppedAndItsRecordReturnsToThePool) {
    const int freeBefore = engine.Pool().FreeCount();
    bus.FireNow(nullptr, OnGiftBoxOpenedEventArgs::Create(2));
    bus.Fire(nullptr, OnCarMergedEventArgs::Create(2, 1));
    engine.Frame(1.0f / 60);
    // Both records were new to the pool, so their return raises the count by two. A record taken
    // from the free list would only have restored it.
    EXPECT_EQ(engine.Pool().FreeCount(), freeBefore + 2);
}
