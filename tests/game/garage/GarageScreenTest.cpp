/*
 * Checks the garage screen itself: what a drop on a slot or the trash can does, gift boxes, quick
 * buy, the race button, idle and offline earnings, the grid layouts and the player's name. Most
 * tests launch the game with a chosen save, act through the pointer, and compare slot levels and
 * coins in the game data, which change at the drop or the tap while the animation is still to
 * come. The two layout tests need no running game and call the layout code directly.
 */
#include "GarageFixture.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/scene/NodeTemplate.h"
#include "engine/ui/Text.h"

using namespace game;
using namespace garage_test;

namespace {

class GarageScreenTest : public GarageFixture {};

}  // namespace

TEST_F(GarageScreenTest, DropsMoveMergeSwapOrDoNothingByWhatLiesUnderTheFinger) {
    // Needed before Launch, because the save is built from the top level in the table.
    VehicleTable::Parse(TableBytes("Vehicle"));
    const int top = VehicleTable::MaximumVehicleLevel();
    auto save = Slots({3, 3, 5, top, top, 0, 0, 0, 0, 0, 0, 0});
    save["playerLevel"] = 6;
    save["maxUnlockCarLevel"] = top;
    Launch(save);
    // The player level set in the save opens nine slots. The first drop needs slot 5 to be one of
    // them.
    ASSERT_EQ(Grid().AllSlots().size(), 9u);
    DragSlot(0, SlotCentre(5));  // onto an empty slot: a move
    EXPECT_EQ(Data().CarLevelsOnSlot()[0], 0);
    EXPECT_EQ(Data().CarLevelsOnSlot()[5], 3);
    // Slot 5 holds the level-3 car that was just moved there and slot 2 a level-5 car, so the two
    // must trade places.
    DragSlot(2, SlotCentre(5));  // onto another level: a swap
    EXPECT_EQ(Data().CarLevelsOnSlot()[2], 3);
    EXPECT_EQ(Data().CarLevelsOnSlot()[5], 5);
    // Equal levels would normally merge, but there is no level above the top one.
    DragSlot(3, SlotCentre(4));  // two cars of the top level: a swap that changes nothing
    EXPECT_EQ(Data().CarLevelsOnSlot()[3], top);
    EXPECT_EQ(Data().CarLevelsOnSlot()[4], top);
    // Dropped where it was picked up: the car must neither merge with itself nor disappear.
    DragSlot(2, SlotCentre(2));  // onto itself
    EXPECT_EQ(Data().CarLevelsOnSlot()[2], 3);
    EXPECT_EQ(engine::Log::ExceptionCount(), 0);
}

TEST_F(GarageScreenTest, AMergeIsStoredAtTheDropSoAKillDuringItsAnimationLosesNothing) {
    Launch(Slots({2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Kept to show below that the merge also gave experience.
    const auto expBefore = Data().Exp();
    DragSlot(0, SlotCentre(1));
    // The drop has been handled and the animation is still running, which is the moment the rest
    // of this test is about.
    EXPECT_EQ(Grid().AllSlots()[1]->Status(), CarMergeSlotStatus::Merging);
    // Focus loss saves at once, mid-animation.
    engine->Require<engine::FocusEvents>().Report(false);
    const auto saved = SavedFile();
    // The slot dragged from is empty and the target holds the level-3 car, even though the screen
    // does not show it yet.
    EXPECT_EQ(saved["slotCarLevels"][0], 0);
    EXPECT_EQ(saved["slotCarLevels"][1], 3);
    EXPECT_EQ(saved["maxUnlockCarLevel"], 3);
    // Experience may start again from a lower number at a new player level, so a raised level
    // counts as proof too.
    EXPECT_TRUE(Data().Exp() != expBefore || Data().PlayerLevel() > 1);
    engine->Require<engine::FocusEvents>().Report(true);
    // Lets the animation end: only then does the slot show a normal car with its new level.
    engine->RunFor(1.0f);
    EXPECT_EQ(Grid().AllSlots()[1]->Status(), CarMergeSlotStatus::Car);
    EXPECT_EQ(Grid().AllSlots()[1]->LevelText().GetText(), "3");
}

TEST_F(GarageScreenTest, TheTrashCanSellsForHalfThePriceAndADropOnNothingKeepsTheCar) {
    // The level-4 car is the best one here, so the small car in slot 1 can be sold without a
    // question.
    Launch(Slots({4, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const BigInteger coins = Data().CoinCount();
    // Worked out before the sale from the present price: a price of 450 would pay 225.
    const BigInteger half = NumberUtility::Multiply(GameDataUtility::CalculateCarPrice(1), 0.5f);
    DragSlot(1, Centre(Grid().TrashCanRootRectTrans().GetNode()));
    EXPECT_EQ(Data().CarLevelsOnSlot()[1], 0);
    // Paid within the frame of the drop, before the amount has flown to the counter.
    EXPECT_EQ(Data().CoinCount(), coins + half);
    EXPECT_FALSE(Grid().IsAskingToSell()) << "a small car goes at once";
    // The payment flies to the counter as "+amount"; the counter catches up when it lands.
    ASSERT_TRUE(Garage()->PaidText().GetNode().ActiveSelf());
    EXPECT_EQ(Garage()->PaidText().GetText(), "+" + NumberUtility::ToUnitString(half));
    engine->RunFor(1.5f);
    EXPECT_FALSE(Garage()->PaidText().GetNode().ActiveSelf());
    // Compared with the present balance, not with the sum above, since the other car may have
    // earned something in the meantime.
    EXPECT_EQ(Garage()->CoinCountText().GetText(), NumberUtility::ToUnitString(Data().CoinCount()));
    DragSlot(0, {5, 5});  // the screen's corner: no slot, no trash can
    EXPECT_EQ(Data().CarLevelsOnSlot()[0], 4);
}

// The garage's best car, or one above what quick buy sells, is asked about once: the first drop
// keeps it and says what a second drop pays; the question lapses after a few seconds.
TEST_F(GarageScreenTest, TheBestCarAndCarsAboveQuickBuyAskOnceBeforeTheyAreSold) {
    nlohmann::json save = Slots({1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    save["maxUnlockCarLevel"] = 12;
    Launch(save);
    const int quick = GameDataUtility::QuickBuyCarLevel();
    ASSERT_GE(quick, 1);
    // One slot for each of the four cars spawned below. With a quick-buy level of 3 they get
    // levels 5, 4, 3 and 2. With a quick-buy level of 1 the last would be level 0, and the lower
    // limit raises it to 1.
    ASSERT_EQ(Data().TotalMergeSlotCount(), 4);
    // The best car two above quick buy, one above it, one at it, and a small one.
    for (int i = 0; i < 4; ++i) Grid().GetSlotIconOnSlotIndex(i)->SpawnCar(std::max(1, quick + 2 - i), false);
    struct Case {
        const char* what;
        int slot;
        bool asks;
    };
    // The order matters. Slot 2 is sold last, when it is the only car left and therefore the best
    // one; while better cars are parked, its level alone would not raise the question. Slot 1 is
    // asked about although slot 0 holds a better car, because its level is above what quick buy
    // sells.
    for (const Case& c : {Case{"a small car", 3, false}, Case{"above the quick-buy level", 1, true},
                          Case{"the best car, above quick buy", 0, true},
                          Case{"the best car left, at the quick-buy level", 2, true}}) {
        const int level = Data().CarLevelsOnSlot()[c.slot];
        const BigInteger half = NumberUtility::Multiply(GameDataUtility::CalculateCarPrice(level), 0.5f);
        const glm::vec2 bin = Centre(Grid().TrashCanRootRectTrans().GetNode());
        // Not const, because it is read again after the waits below.
        BigInteger coins = Data().CoinCount();
        DragSlot(c.slot, bin);
        EXPECT_EQ(Grid().IsAskingToSell(), c.asks) << c.what;
        if (c.asks) {
            EXPECT_EQ(Data().CarLevelsOnSlot()[c.slot], level) << c.what << ": kept at the first drop";
            EXPECT_EQ(Data().CoinCount(), coins) << c.what;
            // Too late: the question lapses and the next drop asks again.
            engine->RunFor(MergeController::kAskSeconds + 0.5f);
            EXPECT_FALSE(Grid().IsAskingToSell()) << c.what;
            // The first question has lapsed, so this drop asks again and still keeps the car.
            DragSlot(c.slot, bin);
            EXPECT_EQ(Data().CarLevelsOnSlot()[c.slot], level) << c.what;
            // Shorter than the time the question stays open, so the next drop counts as the
            // answer.
            engine->RunFor(1.0f);
            // The parked cars earn during the waits, so the balance is taken again right before
            // the drop that sells.
            coins = Data().CoinCount();
            DragSlot(c.slot, bin);
        }
        EXPECT_EQ(Data().CarLevelsOnSlot()[c.slot], 0) << c.what;
        EXPECT_EQ(Data().CoinCount(), coins + half) << c.what;
        EXPECT_FALSE(Grid().IsAskingToSell()) << c.what;
        // Lets the payment reach the counter before the next car is dragged.
        engine->RunFor(1.5f);
    }
}

TEST_F(GarageScreenTest, ATapOpensAGiftBox) {
    auto save = Slots({2, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    save["giftBoxOnSlotIndexList"] = {1};
    save["maxUnlockCarLevel"] = 5;
    Launch(save);
    CarMergeSlot& box = *Grid().AllSlots()[1];
    ASSERT_EQ(box.Status(), CarMergeSlotStatus::GiftBox);
    // Box and car must both stay as they are; the level-2 car remains in slot 0.
    DragSlot(0, SlotCentre(1));  // a drop on a box does nothing
    EXPECT_EQ(Data().CarLevelsOnSlot()[0], 2);
    Tap(box.ValidateRectTrans().GetNode());
    EXPECT_EQ(box.Status(), CarMergeSlotStatus::Car);
    // The slot is also taken off the saved list, not just redrawn, so the car does not count as
    // wrapped any more.
    EXPECT_TRUE(Data().Data().giftBoxOnSlotIndexList.empty());
}

TEST_F(GarageScreenTest, QuickBuyChargesThePriceAtTheTapAndRefusesAFullGarage) {
    auto save = Slots({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    save["coinCount"] = "100000";
    Launch(save);
    QuickBuyButton& quick = Garage()->GetQuickBuyButton();
    // The price on the button before anything is bought, which is out of date after the purchase
    // below.
    const BigInteger shown = quick.CurrentCarPrice();
    // Another purchase of that level raises the price before the label refreshes.
    ASSERT_EQ(GameDataUtility::TryPurchaseNewCarByCoin(1, shown, CarSource::Unknown),
              PurchaseResult::Success);
    const BigInteger coins = Data().CoinCount();
    const BigInteger priceNow = GameDataUtility::CalculateCarPrice(1);
    // Without a higher price the next check could not tell the present price from the one shown
    // earlier.
    ASSERT_GT(priceNow, shown);
    Tap(quick.Button().GetNode());
    // Charged is the price at the moment of the tap, not the one read from the button at the
    // start.
    EXPECT_EQ(Data().CoinCount(), coins - priceNow);
    Tap(quick.Button().GetNode());  // fills the fourth slot
    const BigInteger full = Data().CoinCount();
    // Four slots are taken: the parked car, the direct purchase and two taps. This tap must cost
    // nothing.
    Tap(quick.Button().GetNode());
    EXPECT_EQ(Data().CoinCount(), full);
    EXPECT_GE(LogCount(GameDataUtility::kGarageFullTip), 1);
}

TEST_F(GarageScreenTest, TheRaceButtonChangesProcedureOnceHoweverOftenItIsPressed) {
    Launch(Slots({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Looked up once and kept, so the later taps do not ask for the garage form again while the
    // procedure is changing.
    engine::Node& race = Garage()->RaceButton().GetNode();
    Tap(race);
    Tap(race);
    Tap(race);
    engine->RunFor(1.0f);
    EXPECT_TRUE(engine->Procedures().IsCurrent<ProcedureRace>());
    // The log shows that the request and the change each happened a single time, which the final
    // procedure alone could not tell.
    EXPECT_EQ(LogCount("garage: to the race"), 1);
    EXPECT_EQ(LogCount("procedure: ProcedureRace"), 1);
}

TEST_F(GarageScreenTest, IdleEarningsPayEveryIntervalAndTheCoinRainMultipliesThem) {
    Launch(Slots({1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    auto* idle = IdleCoinEarningSystem::Get();
    ASSERT_NE(idle, nullptr);
    // What both parked cars bring together in one interval.
    const BigInteger base = Earning(1) + Earning(2);
    const int multiple = SettingUtility::GameSetting().idleCoinRainMultiple;
    EXPECT_EQ(idle->CurrentCoinEarningAmount(), base);
    BigInteger before = Data().CoinCount();
    engine->RunFor(3.05f);
    // Expects a single payment in 3.05 seconds, which fits an interval of about three seconds.
    EXPECT_EQ(Data().CoinCount() - before, base);
    // Started directly, without the button or an advertisement, so only the payment is tested.
    idle->ActiveMultipleEarning();
    engine->RunFor(0.1f);
    EXPECT_TRUE(Garage()->IsCoinRainShown());
    // Read again once the rain has started, so that payments made before it do not count.
    before = Data().CoinCount();
    engine->RunFor(3.0f);
    EXPECT_EQ(Data().CoinCount() - before, base * multiple);
}

// A hitch (a long frame, a debugger stop) counts as at most one second of parked time: the time
// away is the offline earnings' to pay, capped, not a burst of interval payments.
TEST_F(GarageScreenTest, OneLongFrameAddsAtMostASecondToTheIdlePaymentTimer) {
    Launch(Slots({1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    auto* idle = IdleCoinEarningSystem::Get();
    ASSERT_NE(idle, nullptr);
    const float interval = SettingUtility::GameSetting().idleCoinEarningIntervalTime;
    // The run below lasts the interval less 1.2 seconds, so a shorter interval would leave next to
    // nothing to test.
    ASSERT_GT(interval, 1.5f);
    // Start just after a payment, so the timer is near zero.
    BigInteger before = Data().CoinCount();
    // Steps frame by frame until the balance changes, which is the moment after a payment. The
    // limit of 600 frames, ten seconds, ends the loop if no payment comes.
    for (int i = 0; i < 60 * 10 && Data().CoinCount() == before; ++i) engine->Frame(1.0f / 60);
    ASSERT_GT(Data().CoinCount(), before);
    before = Data().CoinCount();
    idle->OnUpdate(600.0f);
    // With an interval of 3 seconds, the long frame adds 1 and this run 1.8, which makes 2.8: no
    // payment yet. The 0.4 seconds after it bring the timer to 3.2, and exactly one payment is
    // due.
    engine->RunFor(interval - 1.0f - 0.2f);
    EXPECT_EQ(Data().CoinCount(), before) << "the long frame counted as more than a second";
    engine->RunFor(0.4f);
    EXPECT_EQ(Data().CoinCount() - before, idle->CurrentPayment()) << "one payment, not a burst";
}

TEST_F(GarageScreenTest, OfflineEarningsNeedTheMinimumAbsenceAndStopAtTheCap) {
    struct Case {
        int64_t away;
        bool offered;
        int64_t paidSeconds;
    };
    // The cap of the best car (level 1 here) and the minimum absence, from the data.
    VehicleTable::Parse(TableBytes("Vehicle"));
    // Taken from the table before the launch, because the cases are built from it.
    const int64_t cap = VehicleTable::Find(1)->OfflineCoinEarningMaxSeconds();
    const int64_t least =
        ShippedGameSetting().at("offlineEarningCanGetWhenLeaveGameAtLeastSeconds").get<int64_t>();
    // One second too short, halfway between the minimum and the cap, and ten times the cap. With a
    // minimum of 60 and a cap of 7200, these would be 59, 3630 and 72000 seconds, of which 0, 3630
    // and 7200 are paid.
    for (const Case& c : {Case{least - 1, false, 0}, Case{(least + cap) / 2, true, (least + cap) / 2},
                          Case{cap * 10, true, cap}}) {
        SCOPED_TRACE(c.away);
        auto save = Slots({1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        // Moves the leave time back instead of the clock forward, so each case returns at the same
        // moment.
        save["lastLeaveGameUTCTime"] = kNow - c.away;
        now = kNow;
        Launch(save);
        engine->RunFor(1.0f);
        auto* form = UIUtility::GetForm<OfflineEarningsForm>(FormType::OfflineEarningsForm);
        ASSERT_EQ(form != nullptr, c.offered);
        if (!form) {
            // Ends this launch by hand, because the next case launches again in the same
            // directory. After the last case the framework calls it once more, with nothing left
            // to undo.
            TearDown();
            continue;
        }
        // Three level-1 cars earn three times Earning(1) in an interval of three seconds, which is
        // Earning(1) for each second paid.
        EXPECT_EQ(form->Earning(), BigInteger(Earning(1) * 3 / 3) * c.paidSeconds);
        const BigInteger coins = Data().CoinCount();
        Tap(form->CloseButton().GetNode());
        // Credited at the tap, before the coins land.
        EXPECT_EQ(Data().CoinCount(), coins + form->Earning());
        TearDown();
    }
}

TEST_F(GarageScreenTest, OfflineTimeEndsWhenFocusComesBackNotWhenTheGarageChecks) {
    Launch(Slots({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    auto* offline = OfflineCoinEarningSystem::Get();
    // The leave and return times now follow the fixture's clock.
    Data().SetClock([this] { return static_cast<double>(now); });
    engine->Require<engine::FocusEvents>().Report(false);  // saves the leave time: kNow
    now = kNow + 300;
    // Back in a race: the check waits for the garage, the absence ends here.
    engine->Procedures().ChangeProcedure<ProcedureRace>();
    engine->RunFor(0.5f);
    engine->Require<engine::FocusEvents>().Report(true);
    // The return is noted when focus comes back, although the garage is not open at that moment.
    EXPECT_EQ(offline->ReturnedUtcSeconds(), kNow + 300);
    // Time that passes while the player is back in the race; none of it may be paid as absence.
    now = kNow + 5000;
    engine->Procedures().ChangeProcedure<ProcedureMerge>();
    engine->RunFor(2.0f);
    auto* form = UIUtility::GetForm<OfflineEarningsForm>(FormType::OfflineEarningsForm);
    ASSERT_NE(form, nullptr);
    // Whole-number division makes 4 / 3 one coin a second, so the 300 seconds away pay 300.
    // Counting up to the garage check would have paid for 5000 seconds.
    EXPECT_EQ(form->Earning(), BigInteger(4 / 3) * 300);
}

TEST(LayoutConfigTest, EveryGarageSizeMustFitItsLayout) {
    struct Case {
        // Each entry reads slots, rows, columns, so {5, 2, 3} has room for 6 and holds 5.
        std::vector<LayoutConfig> configs;
        const char* problem;  // empty: accepted
    };
    // The second set fails because 2 x 3 is 6, less than 7. The third lacks a layout for 4 slots.
    // The fourth has no entry for 10, and its largest, 3 x 3, has room for 9 only.
    const Case cases[] = {
        {{{4, 2, 2}, {5, 2, 3}, {7, 3, 3}, {10, 3, 4}}, ""},
        {{{4, 2, 2}, {5, 2, 3}, {7, 2, 3}, {10, 3, 4}}, "7 slots do not fit 2 rows x 3 columns"},
        {{{5, 2, 3}, {10, 3, 4}}, "none for 4 slots"},
        {{{4, 2, 2}, {5, 2, 3}, {7, 3, 3}}, "10 slots do not fit"},
    };
    for (const Case& c : cases) {
        const std::string problem = CheckLayoutConfigs(c.configs);
        if (std::string(c.problem).empty())
            EXPECT_TRUE(problem.empty()) << problem;
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

TEST_F(GarageScreenTest, ThePlayerNameIsTypedIntoItsFieldAndAnEmptyNameIsNotTaken) {
    Launch(Slots({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    engine::InputField& field = Garage()->PlayerNameInputField();
    EXPECT_EQ(field.GetText(), "Player");
    Tap(field.GetNode());
    auto& input = *engine::PointerInput::Current();
    // "Player" has six letters, so six steps empty the field. "Speedy" is just as long, which lets
    // the second loop do the same.
    for (int i = 0; i < 6; ++i) input.Backspace();
    input.TypeText("Speedy");
    input.Submit();
    EXPECT_EQ(Data().PlayerName(), "Speedy");
    Tap(field.GetNode());
    for (int i = 0; i < 6; ++i) input.Backspace();
    // Submitting the empty field must leave the stored name alone.
    input.Submit();
    EXPECT_EQ(Data().PlayerName(), "Speedy");
}

TEST(LayoutConfigTest, TheGridRefusesALayoutThatDoesNotFitWhenItsPrefabLoads) {
    // A bare node stands for the prefab's; it is declared first because the grid is built on it
    // and must not outlive it.
    engine::Node node("Grid");
    MergeController grid(node);
    const engine::NodeTemplate slot(nlohmann::json::object(), "slot");
    try {
        grid.Configure({{4, 2, 2}, {5, 2, 3}, {7, 2, 3}, {10, 3, 4}}, 250, 250, slot);
        // Reached only if no exception was thrown, so a layout that is silently accepted fails the
        // test.
        FAIL() << "a 2 x 3 layout for 7 slots was taken";
    } catch (const GameLogicException& e) {
        EXPECT_NE(std::string(e.what()).find("7 slots do not fit 2 rows x 3 columns"), std::string::npos)
            << e.what();
    }
    // Uses the same grid again: a refused layout must not keep it from taking a good one. The only
    // change is 3 rows for 7 slots, which gives room for 9.
    EXPECT_NO_THROW(grid.Configure({{4, 2, 2}, {5, 2, 3}, {7, 3, 3}, {10, 3, 4}}, 250, 250, slot));
}
