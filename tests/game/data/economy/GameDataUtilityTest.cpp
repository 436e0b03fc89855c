/*
 * Tests the economy rules: car prices, purchases with coins or diamonds, merging, and the texts
 * and ratings shown to the player. The static GameDataUtility calls work on the save data system
 * that SetUp registers, and the tests read the outcome back from three places: the save data
 * itself, the events recorded by the base fixture, and the tips, shakes and unlock reports caught
 * by the hooks. Events are compared after a frame has run. One test removes the save data system
 * to see what the same calls do without it.
 */
#include <gtest/gtest.h>

#include "game/data/economy/GameDataUtility.h"
#include "game/data/save/GameDataFixture.h"
#include "game/data/tables/UnitTable.h"
#include "game/runtime/systems/GameLogicException.h"

using namespace game;
using game::testing::TableBytes;

namespace {

// Runs the call and hands back the text of the std::exception it threw, so that a test can compare
// the exact message. An exception of another type is not caught here and goes on to the test
// framework.
std::string ErrorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// The save data of a fresh player with the test tables; pop-up tips and grid shakes recorded.
class EconomyFixture : public game::testing::GameDataFixture {
protected:
    void SetUp() override {
        GameDataFixture::SetUp();
        // The hooks write into members of this fixture, which is why TearDown replaces them with
        // empty ones before the fixture is destroyed.
        GameDataUtility::SetHooks({[this](const std::string& tip) { tips.push_back(tip); },
                                   [this] { ++shakes; },
                                   [this](int level) { unlockReports.push_back(level); }});
        // Needs the base SetUp to have run, as Add uses the data folder it creates and the
        // registry it hooks into the engine.
        data = Add();
    }
    void TearDown() override {
        GameDataUtility::SetHooks({});
        GameDataFixture::TearDown();
    }

    // Owned by the system registry, not by the fixture: the pointer must not be used once the
    // system has been removed.
    GameDataSystem* data = nullptr;
    std::vector<std::string> tips;
    int shakes = 0;
    std::vector<int> unlockReports;
};

}  // namespace

TEST_F(EconomyFixture, PricesFollowTheListThenRiseByTheStep) {
    // The test tables price every level at [100, 200, 400] with a step of 300.
    std::vector<std::string> prices;
    // Only the purchase count changes in this loop, no coins are spent and no car is placed.
    // Counts 0 to 2 read the list, and from there each purchase adds the step to the last entry:
    // count 3 gives 400 + 300 = 700 and count 5 gives 400 + 3 x 300 = 1300.
    for (int purchase = 0; purchase < 6; ++purchase) {
        prices.push_back(GameDataUtility::CalculateCarPrice(2).str());
        data->RecordCarLevelPurchaseOnce(2);
    }
    EXPECT_EQ(prices, (std::vector<std::string>{"100", "200", "400", "700", "1000", "1300"}));
    EXPECT_EQ(GameDataUtility::CalculateCarPrice(3), 100);  // counted per level
    // The test tables hold cars 1 to 10, so 11 is the first level above them without a price row.
    EXPECT_EQ(ErrorOf([] { GameDataUtility::CalculateCarPrice(11); }),
              "VehicleGoldPriceTable 表中 没有id 11");
}

TEST_F(EconomyFixture, ACoinPurchasePlacesPaysCountsAndTells) {
    data->IncreaseCoin(100);
    // Lets the event of the added coins arrive before the list is cleared, so that only the events
    // of the purchase are compared below.
    Frame();
    events.clear();
    EXPECT_EQ(GameDataUtility::TryPurchaseNewCarByCoin(1, 100, CarSource::QuickPurchase),
              PurchaseResult::Success);
    EXPECT_EQ(data->CoinCount(), 0);
    // The index is the slot and the value the car level: the first bought car of a fresh player
    // lands on slot 1.
    EXPECT_EQ(data->GetCarLevels()[1], 1);
    EXPECT_EQ(data->GetCarLevelPurchaseCount(1), 1);
    EXPECT_TRUE(data->Data().giftBoxOnSlotIndexList.empty());  // a quick buy shows the car at once
    Frame();
    // The 2 after "source" is the numeric value of CarSource::QuickPurchase, so renumbering that
    // enum breaks this line.
    EXPECT_EQ(events, (std::vector<std::string>{"coins 0", "new car 1 on 1 source 2"}));
    EXPECT_TRUE(tips.empty());
}

TEST_F(EconomyFixture, ShopCarsAndAirDropsArriveInGiftBoxes) {
    data->IncreaseCoin(1000);
    EXPECT_EQ(GameDataUtility::TryPurchaseNewCarByCoin(2, 100, CarSource::PurchaseInShop),
              PurchaseResult::Success);
    EXPECT_EQ(GameDataUtility::TryPurchaseNewCarByCoin(2, 100, CarSource::AirDrop), PurchaseResult::Success);
    EXPECT_EQ(GameDataUtility::TryPurchaseNewCarByCoin(2, 100, CarSource::Unknown), PurchaseResult::Success);
    // Three cars were bought but two boxes are recorded: the car with the unknown source is placed
    // without one.
    EXPECT_EQ(data->Data().giftBoxOnSlotIndexList, (std::vector<int>{1, 2}));
}

TEST_F(EconomyFixture, RefusedPurchasesChangeNothing) {
    // One refused purchase with the result it must give; a null tip means that the player must be
    // told nothing.
    struct Case {
        const char* name;
        std::function<PurchaseResult()> buy;
        PurchaseResult result;
        const char* tip;
    };
    // The first two prices are one above the balances set below, 51 against 50 coins and 6 against
    // 5 diamonds. The two currencies answer differently: lacking coins has a result of its own,
    // while lacking diamonds gives the general failure and is told apart by its tip.
    const Case cases[] = {
        {"coins short",
         [] { return GameDataUtility::TryPurchaseNewCarByCoin(1, 51, CarSource::PurchaseInShop); },
         PurchaseResult::CoinNotEnough, "RACE TO EARN COINS"},
        {"diamonds short",
         [] { return GameDataUtility::TryPurchaseNewCarByDiamond(1, 6, CarSource::PurchaseInShop); },
         PurchaseResult::UnknownReasonFailed, "LEVEL UP TO EARN DIAMONDS"},
        {"negative price",
         [] { return GameDataUtility::TryPurchaseNewCarByCoin(1, -10, CarSource::QuickPurchase); },
         PurchaseResult::UnknownReasonFailed, nullptr},
        {"car level 0 by coins",
         [] { return GameDataUtility::TryPurchaseNewCarByCoin(0, 10, CarSource::PurchaseInShop); },
         PurchaseResult::UnknownReasonFailed, nullptr},
        {"car level beyond the table by coins",
         [] { return GameDataUtility::TryPurchaseNewCarByCoin(11, 10, CarSource::QuickPurchase); },
         PurchaseResult::UnknownReasonFailed, nullptr},
        {"car level beyond the table by diamonds",
         [] { return GameDataUtility::TryPurchaseNewCarByDiamond(11, 1, CarSource::PurchaseInShop); },
         PurchaseResult::UnknownReasonFailed, nullptr},
    };
    data->IncreaseCoin(50);
    data->IncreaseDiamond(5);
    Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        tips.clear();
        EXPECT_EQ(c.buy(), c.result);
        // A frame runs before the check so that an event still waiting to be delivered would be
        // seen too.
        Frame();
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(tips, c.tip ? std::vector<std::string>{c.tip} : std::vector<std::string>{});
        EXPECT_EQ(data->CoinCount(), 50);
        EXPECT_EQ(data->DiamondCount(), 5);
        EXPECT_EQ(data->GetCarLevels()[1], 0);
        // Level 1 is the car most cases try to buy; 0 and 11 are the levels outside the table,
        // which must not gain a count either.
        EXPECT_EQ(data->GetCarLevelPurchaseCount(1), 0);
        EXPECT_EQ(data->GetCarLevelPurchaseCount(0), 0);
        EXPECT_EQ(data->GetCarLevelPurchaseCount(11), 0);
        EXPECT_TRUE(data->Data().giftBoxOnSlotIndexList.empty());
    }
}

TEST_F(EconomyFixture, AFullGarageRefusesEvenWithUnusableSlotsFree) {
    for (int slot = 0; slot < 4; ++slot) data->SetSlotCarLevel(slot, 1);  // 4 usable at level 1
    data->IncreaseCoin(500);
    data->IncreaseDiamond(50);
    EXPECT_EQ(GameDataUtility::TryPurchaseNewCarByCoin(1, 100, CarSource::QuickPurchase),
              PurchaseResult::GarageIsFull);
    EXPECT_EQ(GameDataUtility::TryPurchaseNewCarByDiamond(1, 5, CarSource::PurchaseInShop),
              PurchaseResult::GarageIsFull);
    EXPECT_EQ(tips, (std::vector<std::string>{"GARAGE IS FULL", "GARAGE IS FULL"}));
    EXPECT_EQ(shakes, 2);
    EXPECT_EQ(data->CoinCount(), 500);
    EXPECT_EQ(data->DiamondCount(), 50);
    // Funds are checked first: a player short of coins never hears that the garage is full.
    tips.clear();
    // The garage is still full here, and the price is one coin above the 500 held, so both
    // refusals apply and the tip shows which one wins.
    EXPECT_EQ(GameDataUtility::TryPurchaseNewCarByCoin(1, 501, CarSource::QuickPurchase),
              PurchaseResult::CoinNotEnough);
    EXPECT_EQ(tips, std::vector<std::string>{"RACE TO EARN COINS"});
}

TEST_F(EconomyFixture, ADiamondPurchaseWithTheExactBalanceLeavesZero) {
    data->IncreaseDiamond(15);
    EXPECT_EQ(GameDataUtility::TryPurchaseNewCarByDiamond(3, 15, CarSource::PurchaseInShop),
              PurchaseResult::Success);
    EXPECT_EQ(data->DiamondCount(), 0);
    EXPECT_EQ(data->GetCarLevelPurchaseCount(3), 1);
    // With one purchase counted, the price is the second entry of the list, 200 instead of 100.
    EXPECT_EQ(GameDataUtility::CalculateCarPrice(3), 200);  // diamond purchases count towards the price
}

TEST_F(EconomyFixture, MergingRaisesTheUnlockOnceAndGivesExperience) {
    // The first argument is the level of the merged car, the second its slot. Level 2 is above the
    // highest unlocked, so the unlock event comes first, then the experience, then the merge. The
    // second merge brings the experience to 20 + 20 = 40 without another unlock.
    GameDataUtility::OnMergeCarComplete(2, 1);  // merge experience of level 2 is 20
    GameDataUtility::OnMergeCarComplete(2, 0);  // equal to the highest: experience only
    Frame();
    EXPECT_EQ(events,
              (std::vector<std::string>{"unlocked 2", "exp 20", "merged 2 on 1", "exp 40", "merged 2 on 0"}));
    EXPECT_EQ(unlockReports, std::vector<int>{2});
    EXPECT_EQ(data->MaxUnlockCarLevel(), 2);
    EXPECT_EQ(ErrorOf([] { GameDataUtility::OnMergeCarComplete(11, 0); }), "VehicleTable 表中没有 11 等级");
}

TEST_F(EconomyFixture, RatingBarsAreFractionsOfTheTopCar) {
    // Starting at -1, outside the range of a fraction, makes an output that was never written fail
    // the checks. The test cars improve in proportion to their level, so car 5 of 10 rates exactly
    // one half.
    float acceleration = -1, speed = -1;
    GameDataUtility::CalculateCarAccelerationAndSpeedPercent(5, acceleration, speed);
    EXPECT_FLOAT_EQ(speed, 0.5f);
    EXPECT_FLOAT_EQ(acceleration, 0.5f);
    GameDataUtility::CalculateCarAccelerationAndSpeedPercent(10, acceleration, speed);
    EXPECT_FLOAT_EQ(speed, 1);
    EXPECT_EQ(
        ErrorOf([&] { GameDataUtility::CalculateCarAccelerationAndSpeedPercent(0, acceleration, speed); }),
        "VehicleTable 表格 没有id: 0");
}

TEST_F(EconomyFixture, QuickBuyAndCoinTextFollowTheSaveData) {
    // The base fixture does not load the unit table, so this test brings its own: 1050 coins are
    // then 1.05 of unit K.
    UnitTable::Parse(TableBytes("Unit", {{"0", ""}, {"1", "K"}, {"2", "M"}}));
    data->IncreaseCoin(1050);
    EXPECT_EQ(GameDataUtility::GetCurrentCoinCountString(), "1.05K");
    data->UpdateMaxUnlockCarLevel(6);
    // The answer comes from the row of the highest unlocked car, which the test tables fill with
    // the level one below it: 6 gives 5.
    EXPECT_EQ(GameDataUtility::QuickBuyCarLevel(), 5);
    // ClearTables does not touch the unit table, so the test empties it here to keep its units
    // from the tests that follow.
    UnitTable::Parse(std::vector<uint8_t>{0, 0, 0, 0});
}

TEST_F(EconomyFixture, WithoutSaveDataTheRulesDoNothing) {
    SystemEntry::RemoveSystem(SystemID::GameDataSystem);
    Frame();
    // Stops the test at once if the system is still there, since the calls below would then run on
    // real save data.
    ASSERT_EQ(GameDataSystem::Get(), nullptr);
    EXPECT_EQ(GameDataUtility::CalculateCarPrice(1), 0);
    // The price is 0, so the refusal cannot come from a lack of funds.
    EXPECT_EQ(GameDataUtility::TryPurchaseNewCarByCoin(1, 0, CarSource::QuickPurchase),
              PurchaseResult::UnknownReasonFailed);
    EXPECT_EQ(GameDataUtility::TryPurchaseNewCarByDiamond(1, 0, CarSource::QuickPurchase),
              PurchaseResult::UnknownReasonFailed);
    EXPECT_EQ(GameDataUtility::QuickBuyCarLevel(), 0);
    // These calls have no result to check; they must return without throwing and, as checked
    // below, without firing an event.
    GameDataUtility::OnMergeCarComplete(2, 0);
    GameDataUtility::IncreaseCoinCount(5);
    GameDataUtility::IncreaseDiamondCount(5);
    GameDataUtility::SetSlotCarLevel(0, 3);
    GameDataUtility::OpenGiftBoxOnSlot(0);
    GameDataUtility::SaveGame();
    Frame();
    EXPECT_TRUE(events.empty());
    // The coin text is the exception among these calls: it throws instead of returning a neutral
    // value.
    EXPECT_EQ(ErrorOf([] { GameDataUtility::GetCurrentCoinCountString(); }), "GameDataSystem 没有初始化");
}

TEST_F(EconomyFixture, ForwardersReachTheSaveData) {
    // Puts a box on slot 0 directly in the save data, so that the empty list at the end proves the
    // forwarded opening arrived.
    data->RecordGiftBoxOnSlot(0);
    GameDataUtility::IncreaseCoinCount(5);
    GameDataUtility::IncreaseDiamondCount(2);
    GameDataUtility::SetSlotCarLevel(2, 4);
    GameDataUtility::OpenGiftBoxOnSlot(0);
    EXPECT_EQ(data->CoinCount(), 5);
    EXPECT_EQ(data->DiamondCount(), 2);
    EXPECT_EQ(data->GetCarLevels()[2], 4);
    EXPECT_TRUE(data->Data().giftBoxOnSlotIndexList.empty());
}
