/*
 * Drives one garage through a purchase, a merge, a rewarded advertisement and wheel spins,
 * checking after each step which counter moved and which stayed. The steps form a single ordered
 * story: later ones rely on the balances, the slots and the loaded advertisement that earlier ones
 * leave behind. Steps that spend a balance advance by one frame before the check, while the others
 * run on long enough for forms and animations to settle.
 */
#include "app/figures/RunCounters.h"

#include "game/garage/common/GarageAds.h"
#include "game/garage/lucky_wheel/LuckyWheelForm.h"
#include "game/garage/purchase/BuyCarEntry.h"
#include "game/garage/purchase/BuyCarForm.h"
#include "tests/game/garage/GarageFixture.h"

using namespace game;
using namespace garage_test;

namespace {

class RunCountersTest : public GarageFixture {};

}  // namespace

// The counts the bots and the soak checks read follow what the player does in the real garage;
// a purchase and a paid spin count in the frame that spent the balance, as the soak's balance
// check compares them frame by frame.
TEST_F(RunCountersTest, CountPurchasesMergesPaidSpinsAndRewardedAdsAsThePlayerMakesThem) {
    auto save = Slots({5, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    save["maxUnlockCarLevel"] = 5;
    save["coinCount"] = "100000";
    save["diamondCount"] = 50;
    Launch(save);
    const app::RunCounters counters;
    engine->RunFor(3.0f);  // the stand-in advertisement loads

    const BigInteger coins = Data().CoinCount();
    engine::PointerInput::Current()->Click(Centre(Garage()->GetQuickBuyButton().Button().GetNode()));
    engine->Frame(1.0f / 60);
    ASSERT_LT(Data().CoinCount(), coins);
    EXPECT_EQ(counters.Purchases(), 1);

    // Slots 1 and 2, counted from zero, were both saved as 2, so dropping one on the other merges
    // them; slot 0 holds 5 and would not match.
    DragSlot(1, SlotCentre(2));
    engine->RunFor(1.0f);
    EXPECT_EQ(counters.Merges(), 1);

    ASSERT_TRUE(GarageAds::CanShowReward());
    Tap(Garage()->BuyCarButton().GetNode());
    engine->RunFor(1.0f);
    auto* shop = UIUtility::GetForm<BuyCarForm>(FormType::BuyCarForm);
    ASSERT_TRUE(shop && shop->IsBuilt());
    BuyCarEntry* adRow = nullptr;
    // Stays null when the shop has no advertisement row, and the assert below then stops the test
    // before the pointer is used.
    for (const auto& row : shop->AllBuyCarEntries())
        if (row->GetMode() == BuyCarEntry::Mode::Ad) adRow = row.get();
    ASSERT_NE(adRow, nullptr);
    Tap(adRow->WatchAdButton().GetNode());
    engine->RunFor(2.0f);
    EXPECT_EQ(counters.RewardsTaken(), 1);
    EXPECT_EQ(counters.Purchases(), 1) << "the advertisement's car spends nothing";
    Tap(shop->CloseButton().GetNode());
    engine->RunFor(1.0f);

    UIUtility::OpenForm(FormType::LuckyWheelForm);
    engine->RunFor(1.0f);
    auto* wheel = UIUtility::GetForm<LuckyWheelForm>(FormType::LuckyWheelForm);
    ASSERT_NE(wheel, nullptr);
    auto finishSpin = [this, wheel] {
        // At most 900 frames, 15 seconds of game time, so a wheel that never settles cannot hang
        // the test.
        for (int i = 0; i < 60 * 15 && !wheel->IsDrawItemAnimationComplete(); ++i) engine->Frame(1.0f / 60);
    };
    // A free spin on offer is used up first, so that the paid button is the active one asserted
    // below.
    if (wheel->FreeButton().GetNode().ActiveInHierarchy()) {
        Tap(wheel->FreeButton().GetNode());
        finishSpin();
        EXPECT_EQ(counters.WheelSpins(), 0) << "a free spin spends nothing";
    }
    ASSERT_TRUE(wheel->DiamondButton().GetNode().ActiveInHierarchy());
    const int diamonds = Data().DiamondCount();
    engine::PointerInput::Current()->Click(Centre(wheel->DiamondButton().GetNode()));
    engine->Frame(1.0f / 60);
    ASSERT_LT(Data().DiamondCount(), diamonds);
    EXPECT_EQ(counters.WheelSpins(), 1);
    finishSpin();
    EXPECT_EQ(counters.Races(), 0);
}
