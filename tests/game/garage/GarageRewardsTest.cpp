/*
 * Plays the garage's rewards and purchases through taps: the windows after a merge, advertisement
 * payouts, the shop, quick buy, the coin rain and the free diamonds. Each test writes a save that
 * puts the player in the state it needs, launches the game and compares balances before and after
 * a tap. Balances change at the tap, or when an advertisement has been watched, while counters on
 * screen may follow once the flying coins or diamonds land. Tests that need an advertisement first
 * run the engine until one can be shown.
 */
#include "GarageFixture.h"

#include "engine/ui/ScrollRect.h"
#include "game/garage/common/GarageAds.h"
#include "game/garage/earnings/MultipleEarningButton.h"
#include "game/garage/progression/CarUnlockedForm.h"
#include "game/garage/progression/LevelUpForm.h"
#include "game/garage/purchase/BuyCarEntry.h"
#include "game/garage/purchase/BuyCarForm.h"
#include "game/garage/screen/CarInfo.h"
#include "game/runtime/ui/TipForm.h"

using namespace game;
using namespace garage_test;

namespace {

class GarageRewardsTest : public GarageFixture {
protected:
    // The shop builds its rows over several frames, so a second passes before anyone asks for a
    // row. The caller gets a reference, so the window has to have opened.
    BuyCarForm& OpenShop() {
        Tap(Garage()->BuyCarButton().GetNode());
        engine->RunFor(1.0f);  // one row per frame, then the slide-in
        auto* shop = UIUtility::GetForm<BuyCarForm>(FormType::BuyCarForm);
        EXPECT_NE(shop, nullptr);
        // The pointer is tested again because the expectation above does not stop the function.
        EXPECT_TRUE(shop && shop->IsBuilt());
        return *shop;
    }
    // Levels count from 1 and entries from 0, so level 4 is entry 3. Level 0 is not a valid
    // argument.
    BuyCarEntry& Row(BuyCarForm& shop, int level) {
        return *shop.AllBuyCarEntries()[static_cast<size_t>(level - 1)];
    }
};

}  // namespace

TEST_F(GarageRewardsTest, AMergeThatUnlocksAndLevelsUpQueuesTheNewCarWindowThenTheLevelUpWindow) {
    // Two level-3 cars, with 3 as the best level so far: merging them gives a level-4 car, which
    // is new.
    auto save = Slots({3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    save["maxUnlockCarLevel"] = 3;
    save["exp"] = "25";  // 30 to the next level; the merge gives 36
    Launch(save);
    const int slotsBefore = static_cast<int>(Grid().AllSlots().size());
    DragSlot(0, SlotCentre(1));
    // Both results are in the game data one frame after the drop, before either window has opened.
    EXPECT_EQ(Data().MaxUnlockCarLevel(), 4);
    EXPECT_EQ(Data().PlayerLevel(), 2);
    engine->RunFor(0.8f);
    auto* unlocked = UIUtility::GetForm<CarUnlockedForm>(FormType::CarUnlockedForm);
    ASSERT_NE(unlocked, nullptr);
    EXPECT_EQ(unlocked->CurrentCarLevel(), 4);
    // The windows open one at a time: the level-up window waits until the new-car window has been
    // dealt with.
    EXPECT_FALSE(UIUtility::IsFormOpened(FormType::LevelUpForm));
    // The extra slot of the new player level is there already, while its window is still waiting.
    EXPECT_EQ(static_cast<int>(Grid().AllSlots().size()), slotsBefore + 1);
    // Choosing the car closes this window and lets the waiting one open.
    Tap(unlocked->SelectButton().GetNode());
    engine->RunFor(0.8f);
    auto* levelUp = UIUtility::GetForm<LevelUpForm>(FormType::LevelUpForm);
    ASSERT_NE(levelUp, nullptr);
    EXPECT_EQ(levelUp->Level(), 2);
    // The selected car follows the new one once both windows are closed.
    EXPECT_EQ(Garage()->GetCarInfo().CurrentCarLevel(), 3);
    // Read before the tap, because the tap itself pays the reward.
    const BigInteger coins = Data().CoinCount();
    const int diamonds = Data().DiamondCount();
    Tap(levelUp->CloseButton().GetNode());
    // Credited at the tap: the save holds it while the coins are still flying.
    EXPECT_TRUE(Garage()->IsBursting());
    // Losing focus makes the game save, as if the player had left in the middle of the animation.
    engine->Require<engine::FocusEvents>().Report(false);
    const auto saved = SavedFile();
    // Coins are stored as decimal text because they can outgrow the built-in integers; diamonds
    // are stored as a plain number.
    EXPECT_EQ(NumberUtility::ToBigInteger(saved["coinCount"].get<std::string>()),
              coins + levelUp->RewardCoinCount());
    EXPECT_EQ(saved["diamondCount"].get<int>(), diamonds + levelUp->RewardDiamondCount());
    engine->Require<engine::FocusEvents>().Report(true);
    // Long enough for the coins to land and for the garage to switch to the new car.
    engine->RunFor(6.0f);
    EXPECT_FALSE(Garage()->IsBursting());
    EXPECT_EQ(Garage()->GetCarInfo().CurrentCarLevel(), 4);
    EXPECT_EQ(Data().CurrentSelectedCarLeve(), 4);
}

// The level-up window's advertisement pays the level's coins and diamonds times the setting's
// multiple, both of them, once.
TEST_F(GarageRewardsTest, TheLevelUpAdvertisementPaysItsMultipleOfTheCoinsAndDiamonds) {
    auto save = Slots({3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    save["maxUnlockCarLevel"] = 3;
    save["exp"] = "25";  // the merge levels up
    Launch(save);
    engine->RunFor(3.0f);  // the stand-in advertisement loads
    // Without a ready advertisement the button tapped further down could not pay anything.
    ASSERT_TRUE(GarageAds::CanShowReward());
    DragSlot(0, SlotCentre(1));
    engine->RunFor(0.8f);
    auto* unlocked = UIUtility::GetForm<CarUnlockedForm>(FormType::CarUnlockedForm);
    ASSERT_NE(unlocked, nullptr);
    Tap(unlocked->SelectButton().GetNode());
    engine->RunFor(0.8f);
    auto* levelUp = UIUtility::GetForm<LevelUpForm>(FormType::LevelUpForm);
    ASSERT_NE(levelUp, nullptr);
    ASSERT_TRUE(levelUp->WatchAdButton().IsInteractable());
    const int multiple = SettingUtility::GameSetting().levelUpWatchAdMultiple;
    // With a multiple of 1 the advertisement's payment could not be told from the ordinary one.
    ASSERT_GT(multiple, 1);
    const BigInteger rewardCoins = levelUp->RewardCoinCount();
    const int rewardDiamonds = levelUp->RewardDiamondCount();
    // A reward of zero would satisfy the checks on the balance without showing anything.
    ASSERT_GT(rewardCoins, BigInteger(0));
    ASSERT_GT(rewardDiamonds, 0);
    const BigInteger coins = Data().CoinCount();
    const int diamonds = Data().DiamondCount();
    Tap(levelUp->WatchAdButton().GetNode());
    engine->RunFor(6.0f);  // the advertisement, then the bursts land
    // The parked car earns a little meanwhile, far less than one more reward.
    EXPECT_GE(Data().CoinCount(), coins + rewardCoins * multiple);
    // With a reward of 1000 and a multiple of 3, the balance may grow by 3000 up to just under
    // 3250. Paying the ordinary reward on top would make it 4000 and fail here.
    EXPECT_LT(Data().CoinCount(), coins + rewardCoins * multiple + rewardCoins / 4);
    // Exact, unlike the coins: a parked car earns coins, not diamonds.
    EXPECT_EQ(Data().DiamondCount(), diamonds + rewardDiamonds * multiple);
    EXPECT_FALSE(UIUtility::IsFormOpened(FormType::LevelUpForm));
}

// Level 1 is the car a new player buys for coins: it never becomes the shop's advertisement row,
// even when the coin rows end at level 1 and an advertisement is ready.
TEST_F(GarageRewardsTest, TheShopNeverMakesLevelOneItsAdvertisementRow) {
    Launch(Slots({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    engine->RunFor(3.0f);  // the stand-in advertisement loads
    ASSERT_TRUE(GarageAds::CanShowReward());
    // Makes sure the case under test exists: level 1 is the last row sold for coins, the place
    // where the advertisement row would otherwise be.
    ASSERT_EQ(GameDataUtility::ShopCoinMaxCarLevel(), 1);
    BuyCarForm& shop = OpenShop();
    EXPECT_EQ(Row(shop, 1).GetMode(), BuyCarEntry::Mode::Coin);
    EXPECT_EQ(Row(shop, 1).AdCooldown(), 0);
    // A refresh sets the rows again, so the rule has to hold there as well.
    shop.RefreshCarPurchaseEntries();  // and not on a refresh either
    EXPECT_EQ(Row(shop, 1).GetMode(), BuyCarEntry::Mode::Coin);
}

TEST_F(GarageRewardsTest, TheShopSellsForCoinsAndDiamondsAndRefusesFundsBeforeAFullGarage) {
    auto save = Slots({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    save["coinCount"] = "1000";
    // Launch parses the tables too, but the price is needed now to write the save.
    VehicleTable::Parse(TableBytes("Vehicle"));
    save["diamondCount"] = VehicleTable::Find(2)->DiamondPrice();  // one level-2 car
    Launch(save);
    BuyCarForm& shop = OpenShop();
    // New game: level 1 for coins, 2 and 3 for diamonds with dimmed icons, the rest locked.
    EXPECT_EQ(Row(shop, 1).GetMode(), BuyCarEntry::Mode::Coin);
    EXPECT_EQ(Row(shop, 2).GetMode(), BuyCarEntry::Mode::Diamond);
    EXPECT_TRUE(Row(shop, 2).IsDimmed());
    EXPECT_EQ(Row(shop, 3).GetMode(), BuyCarEntry::Mode::Diamond);
    EXPECT_EQ(Row(shop, 4).GetMode(), BuyCarEntry::Mode::Locked);

    // Read right before the tap, so coins earned while the shop opened do not disturb the
    // difference.
    BigInteger coins = Data().CoinCount();
    Tap(Row(shop, 1).CoinBuyButton().GetNode());
    EXPECT_EQ(Data().CoinCount(), coins - 450);
    EXPECT_EQ(Row(shop, 1).CarCoinPrice(), BigInteger(513));  // the next one costs more
    Tap(Row(shop, 2).DiamondBuyButton().GetNode());
    // The save held the price of exactly one level-2 car, so nothing is left. The refusal for lack
    // of diamonds further down depends on this.
    EXPECT_EQ(Data().DiamondCount(), 0);
    // One entry for the coin purchase and one for the diamond purchase.
    EXPECT_EQ(Data().Data().giftBoxOnSlotIndexList.size(), 2u);  // shop cars come wrapped
    engine->RunFor(0.2f);
    // Slot 0 holds the parked car and slot 1 the level-1 purchase, so the level-2 car is in slot
    // 2. The short run before this lets the box arrive.
    EXPECT_EQ(Grid().AllSlots()[2]->Status(), CarMergeSlotStatus::GiftBox);

    // One slot left: the next level-1 car fits, then there is neither money nor room. Money is
    // checked first.
    coins = Data().CoinCount();
    Tap(Row(shop, 1).CoinBuyButton().GetNode());
    // Of the first 1000 coins, 1000 - 450 - 513 = 37 are left, plus what the parked car earned:
    // too little for another car.
    ASSERT_EQ(Data().CoinCount(), coins - 513);
    // Counted beforehand, so only the tip caused by the next tap is measured.
    const auto tips = LogCount(GameDataUtility::kCoinNotEnoughTip);
    Tap(Row(shop, 1).CoinBuyButton().GetNode());
    EXPECT_EQ(LogCount(GameDataUtility::kCoinNotEnoughTip), tips + 1);
    // The garage is full by now as well, so the absence of this tip shows which check comes first.
    EXPECT_EQ(LogCount(GameDataUtility::kGarageFullTip), 0);
    Tap(Row(shop, 3).DiamondBuyButton().GetNode());
    EXPECT_EQ(LogCount(GameDataUtility::kDiamondNotEnoughTip), 1);
    // Takes away the lack of money, so the full garage is the only reason left to refuse.
    Data().IncreaseCoin(100000);
    coins = Data().CoinCount();
    Tap(Row(shop, 1).CoinBuyButton().GetNode());
    EXPECT_EQ(LogCount(GameDataUtility::kGarageFullTip), 1);
    // A refused purchase leaves the balance untouched.
    EXPECT_EQ(Data().CoinCount(), coins);
}

TEST_F(GarageRewardsTest, AnAdvertisementBuysTheTopCoinRowAndTheCarLandsAsAGiftBox) {
    auto save = Slots({5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    save["maxUnlockCarLevel"] = 5;
    Launch(save);
    engine->RunFor(3.0f);  // the stand-in advertisement loads
    ASSERT_TRUE(GarageAds::CanShowReward());
    BuyCarForm& shop = OpenShop();
    // Coins reach one level above the quick-buy level (up to the best car); that row is the ad's.
    const int coinMax =
        std::min(5, VehicleTable::Find(5)->QuickBuyCarLevel() +
                        SettingUtility::GameSetting().inShopCarLevelHigherThanQuickBuyCarLevel);
    BuyCarEntry& adRow = Row(shop, coinMax);
    // The row has to be in this mode before the tap, or there would be no advertisement to watch.
    ASSERT_EQ(adRow.GetMode(), BuyCarEntry::Mode::Ad);
    const BigInteger coins = Data().CoinCount();
    Tap(adRow.WatchAdButton().GetNode());
    // Time for the advertisement to play and for the car to reach its slot.
    engine->RunFor(2.0f);
    EXPECT_EQ(adRow.GetMode(), BuyCarEntry::Mode::Coin);
    EXPECT_EQ(Data().CoinCount(), coins);  // not paid for
    int landed = 0;
    // Adds 1 for each slot that holds a car of that level. The parked level-5 car would count too
    // if the coin rows reached level 5, so the expected single car relies on their ending below
    // it.
    for (int level : Data().CarLevelsOnSlot()) landed += level == coinMax;
    EXPECT_EQ(landed, 1);
}

TEST_F(GarageRewardsTest, TheShopsAdvertisementCarCoolsDownOnItsRowAndComesBackAfterIt) {
    auto save = Slots({5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    save["maxUnlockCarLevel"] = 5;
    Launch(save);
    // Ties the game data's clock to the fixture's time, so the cool-down moves only when the test
    // adds seconds.
    Data().SetClock([this] { return static_cast<double>(now); });
    engine->RunFor(3.0f);  // the stand-in advertisement loads
    const int coinMax = GameDataUtility::ShopCoinMaxCarLevel();
    BuyCarForm& shop = OpenShop();
    BuyCarEntry& adRow = Row(shop, coinMax);
    ASSERT_EQ(adRow.GetMode(), BuyCarEntry::Mode::Ad);
    Tap(adRow.WatchAdButton().GetNode());
    engine->RunFor(2.0f);
    // Taken: the row sells for coins and counts down to the next free car, also after a restart.
    const int cooldown = SettingUtility::GameSetting().shopAdCarCooldownSeconds;
    EXPECT_EQ(adRow.GetMode(), BuyCarEntry::Mode::Coin);
    // The full cool-down is still left after two seconds of frames, because the clock has not
    // moved.
    EXPECT_EQ(adRow.AdCooldown(), cooldown);
    EXPECT_TRUE(adRow.AdCooldownText().GetNode().ActiveInHierarchy());
    // A cool-down of 600 seconds would read "FREE CAR IN 10:00". The fixed ":00" needs a setting
    // of whole minutes.
    EXPECT_EQ(adRow.AdCooldownText().GetText(), "FREE CAR IN " + std::to_string(cooldown / 60) + ":00");
    // Saves now, so the file checked next holds the time at which the car was taken.
    Data().SaveDataImmediate();
    EXPECT_EQ(SavedFile()["lastShopAdCarUtcTime"].get<double>(), static_cast<double>(now));
    Tap(shop.CloseButton().GetNode());
    engine->RunFor(1.0f);
    // One minute on the clock: the reopened shop must continue the countdown, not restart it.
    now += 60;
    BuyCarForm& again = OpenShop();
    EXPECT_EQ(Row(again, coinMax).GetMode(), BuyCarEntry::Mode::Coin) << "not on every opening";
    EXPECT_EQ(Row(again, coinMax).AdCooldown(), cooldown - 60);
    // Once the cool-down is over the open window offers it again.
    now += cooldown;
    // The window stays open here. The run gives it time to notice by itself that the cool-down has
    // ended.
    engine->RunFor(1.5f);
    EXPECT_EQ(Row(again, coinMax).GetMode(), BuyCarEntry::Mode::Ad);
    EXPECT_FALSE(Row(again, coinMax).AdCooldownText().GetNode().ActiveInHierarchy());
}

TEST_F(GarageRewardsTest, QuickBuyShowsThePriceItChargesAfterAShopPurchaseOfItsLevel) {
    auto save = Slots({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // Plenty for both purchases, so neither can fail for lack of money.
    save["coinCount"] = "100000";
    Launch(save);
    QuickBuyButton& quick = Garage()->GetQuickBuyButton();
    // The level quick buy sells now; the shop purchase below has to be of this level to change its
    // price.
    const int level = quick.CurrentPurchaseCarLevel();
    const std::string before = quick.PriceText().GetText();
    BuyCarForm& shop = OpenShop();
    Tap(Row(shop, level).CoinBuyButton().GetNode());
    engine->RunFor(0.1f);
    // The label follows at once, and it is what a tap now charges.
    const BigInteger price = GameDataUtility::CalculateCarPrice(quick.CurrentPurchaseCarLevel());
    // Shows that the price text really changed. Otherwise a label left as it was could pass the
    // next check.
    EXPECT_NE(quick.PriceText().GetText(), before);
    EXPECT_EQ(quick.PriceText().GetText(), NumberUtility::ToUnitString(price));
    EXPECT_EQ(quick.CurrentCarPrice(), price);
    // Closed and given a second to leave, so the next tap reaches the garage's own button.
    Tap(shop.CloseButton().GetNode());
    engine->RunFor(1.0f);
    // Read after the wait, because the parked car may have earned coins in the meantime.
    const BigInteger coins = Data().CoinCount();
    Tap(quick.Button().GetNode());
    EXPECT_EQ(Data().CoinCount(), coins - price);
}

TEST_F(GarageRewardsTest, TheCoinRainButtonTakesAnAdvertisementAndCountsDown) {
    Launch(Slots({2, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    engine->RunFor(3.0f);
    ASSERT_TRUE(GarageAds::CanShowReward());
    // Searches the garage's static elements for the first one of this type. If there is none the
    // lambda returns null, the cast keeps it null and the check below stops the test.
    auto* button = dynamic_cast<MultipleEarningButton*>([&]() -> StaticUIElement* {
        for (StaticUIElement* e : Garage()->AllStaticElements())
            if (dynamic_cast<MultipleEarningButton*>(e)) return e;
        return nullptr;
    }());
    ASSERT_NE(button, nullptr);
    Tap(button->Button().GetNode());
    engine->RunFor(0.5f);
    ASSERT_TRUE(IdleCoinEarningSystem::Get()->IsMultipleEarningCoinRainActivating());
    EXPECT_TRUE(button->IsTimerShown());
    // One second below the rain's time: 2:59 for three minutes.
    const int shown = static_cast<int>(SettingUtility::GameSetting().idleCoinRainMultipleEarningDuration) - 1;
    char expected[16];
    // The seconds are padded to two digits: 179 gives "2:59", and 125 would give "2:05".
    std::snprintf(expected, sizeof expected, "%d:%02d", shown / 60, shown % 60);
    EXPECT_EQ(button->TimerText().GetText(), expected);
    EXPECT_TRUE(Garage()->IsCoinRainShown());
    // Slot 0 holds a level-2 car, so its label must show that one car's earning times the rain's
    // multiple, not the garage's total.
    EXPECT_EQ(Grid().AllSlots()[0]->IdleCoinEarningText().GetText(),
              "+" + NumberUtility::ToUnitString(
                        BigInteger(Earning(2) * SettingUtility::GameSetting().idleCoinRainMultiple)));
}

TEST_F(GarageRewardsTest, FreeDiamondsAreSavedAtTheTapAndTheCounterCatchesUpWhenTheyLand) {
    auto save = Slots({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // A known start, so the balance and the label can be compared with plain numbers.
    save["diamondCount"] = 7;
    save["lastGetFreeDiamondUtcTime"] = 1.0;  // long ago: the panel offers them
    Launch(save);
    engine::Node* panel = Garage()->CachedNode().Find("SafeArea/Showcase/FreeDiamonds");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->ActiveInHierarchy());
    EXPECT_FALSE(Garage()->CachedNode().Find("SafeArea/Showcase/FreeDiamondsCaption")->ActiveSelf())
        << "COLLECT says it all";
    Tap(*panel);
    const int reward = SettingUtility::GameSetting().freeDiamondRewardCount;
    // Credited within the frame of the tap, before anything has landed.
    EXPECT_EQ(Data().DiamondCount(), 7 + reward);
    EXPECT_EQ(SavedFile()["diamondCount"].get<int>(), 7 + reward);
    // The label keeps the old number while the balance is already higher, so the counter must not
    // be used to read the balance here.
    EXPECT_EQ(Garage()->DiamondCountText().GetText(), "7");  // still flying
    engine->RunFor(6.0f);
    EXPECT_EQ(Garage()->DiamondCountText().GetText(), NumberUtility::ToUnitString(7 + reward));
    // The landing updates the label only; adding the reward again there would show up here.
    EXPECT_EQ(Data().DiamondCount(), 7 + reward);  // credited once
    EXPECT_FALSE(Garage()->CachedNode().Find("SafeArea/Showcase/FreeDiamondsCaption")->ActiveSelf())
        << "the player has collected them once";
}

TEST_F(GarageRewardsTest, OnANewSaveTheFreeDiamondPanelSaysWhatItCountsDownTo) {
    auto save = Slots({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    save["lastGetFreeDiamondUtcTime"] = static_cast<double>(kNow);  // the first launch
    Launch(save);
    engine::Node* panel = Garage()->CachedNode().Find("SafeArea/Showcase/FreeDiamonds");
    ASSERT_NE(panel, nullptr);
    engine->RunFor(1.5f);
    // Compares the hours alone, so the seconds that pass during the launch do not matter.
    EXPECT_EQ(panel->Find("CountDown")->Get<engine::Text>()->GetText().substr(0, 3), "23:");
    ASSERT_TRUE(Garage()->CachedNode().Find("SafeArea/Showcase/FreeDiamondsCaption")->ActiveInHierarchy());
    EXPECT_EQ(
        Garage()->CachedNode().Find("SafeArea/Showcase/FreeDiamondsCaption")->Get<engine::Text>()->GetText(),
        "FREE DIAMONDS");
}

TEST_F(GarageRewardsTest, OnlyTheShopRowsInViewShowTheirContent) {
    Launch(Slots({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    BuyCarForm& shop = OpenShop();
    const int rows = static_cast<int>(shop.AllBuyCarEntries().size());
    // Enough rows that the last one lies outside the view when the shop opens, which the next
    // checks need.
    ASSERT_GT(rows, 10);
    EXPECT_TRUE(Row(shop, 1).IsVisible());
    EXPECT_FALSE(Row(shop, rows).IsVisible());
    // Swipe the list up by about five rows.
    engine::Node& viewport = *shop.CachedNode().Find("Panel/List/Viewport");
    // Screen y grows downwards, so the finger starts 200 below the centre of the list and ends 400
    // above it.
    const glm::vec2 from = Centre(viewport) + glm::vec2(0, 200);
    engine::PointerInput::Current()->Drag(from, from - glm::vec2(0, 600), 12);
    engine->RunFor(1.5f);
    // Confirms that the list really scrolled before the rows are judged.
    ASSERT_GT(shop.Content().AnchoredPosition().y, 300.0f);
    EXPECT_FALSE(Row(shop, 1).IsVisible());
    // Counts the visible rows. The lower bound catches a list that went blank, the upper one a
    // list that shows the rows out of view as well.
    int shown = 0;
    for (const auto& row : shop.AllBuyCarEntries()) shown += row->IsVisible();
    EXPECT_GT(shown, 3);
    EXPECT_LT(shown, rows / 2);
}
