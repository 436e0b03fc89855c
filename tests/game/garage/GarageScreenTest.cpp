#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fsm/ProcedureManager.h"
#include "engine/host/EngineModules.h"
#include "engine/platform/FocusEvents.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/economy/GameDataUtility.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/tables/LevelTable.h"
#include "game/data/tables/VehicleGoldPriceTable.h"
#include "game/data/tables/VehicleTable.h"
#include "game/garage/earnings/IdleCoinEarningSystem.h"
#include "game/garage/earnings/OfflineCoinEarningSystem.h"
#include "game/garage/earnings/OfflineEarningsForm.h"
#include "game/garage/purchase/QuickBuyButton.h"
#include "game/garage/screen/CarMergeMainForm.h"
#include "game/garage/screen/ProcedureMerge.h"
#include "game/garage/slots/MergeController.h"
#include "game/race_flow/procedures/ProcedureRace.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/launch/GameBootstrap.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

constexpr int64_t kNow = 1'800'000'000;

// The real game on the built assets, entered into the garage with the given save.
class GarageScreenTest : public ::testing::Test {
protected:
    void Launch(nlohmann::json save) {
        dataDir = fs::temp_directory_path() /
                  ("gearyard-garage-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        save["raceLevel"] = 2;
        if (!save.contains("gameLaunchTimes")) save["gameLaunchTimes"] = 3;
        if (!save.contains("lastLeaveGameUTCTime")) save["lastLeaveGameUTCTime"] = kNow;
        std::ofstream(dataDir / "save.config") << save.dump();
        CommonUtility::SetUtcClock([this] { return now; });
        // Other suites leave their own tables behind; the save is checked against the game's.
        for (const char* table : {"Vehicle", "Level", "VehicleGoldPrice"}) {
            std::ifstream in(fs::path(GEARYARD_ASSET_ROOT) / "Assets/Game/Table" / (std::string(table) + ".bytes"),
                             std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (std::string(table) == "Vehicle")
                VehicleTable::Parse(bytes);
            else if (std::string(table) == "Level")
                LevelTable::Parse(bytes);
            else
                VehicleGoldPriceTable::Parse(bytes);
        }
        GameOptions options;
        options.headless = true;
        options.assetsDir = GEARYARD_ASSET_ROOT;
        options.dataDir = dataDir.string();
        options.developerSave = true;
        engine = std::make_unique<engine::Engine>(7);
        engine::InstallModules(*engine, {options.assetsDir, nullptr, /*sound=*/false});
        bootstrap = std::make_unique<GameBootstrap>(*engine, options);
        engine::Log::ResetCounters();
        engine::Log::SetSink([this](engine::LogLevel, std::string_view m) { log.emplace_back(m); });
        bootstrap->Start();
        engine->RunFor(3.0f);
        ASSERT_NE(Garage(), nullptr) << "the garage did not open";
    }
    void TearDown() override {
        bootstrap.reset();
        engine.reset();
        engine::Log::SetSink({});
        CommonUtility::SetUtcClock({});
        fs::remove_all(dataDir);
        EXPECT_EQ(engine::Log::ExceptionCount(), 0);
    }
    CarMergeMainForm* Garage() { return UIUtility::GetForm<CarMergeMainForm>(FormType::CarMergeMainForm); }
    MergeController& Grid() { return Garage()->GetMergeController(); }
    GameDataSystem& Data() { return *GameDataSystem::Get(); }
    static glm::vec2 Centre(engine::Node& node) {
        auto* rect = engine::RectTransform::Of(node);
        rect->Refresh();
        return rect->ScreenRect().Center();
    }
    glm::vec2 SlotCentre(int i) { return Centre(Grid().AllSlots()[static_cast<size_t>(i)]->ValidateRectTrans().GetNode()); }
    void DragSlot(int from, glm::vec2 to) {
        engine::PointerInput::Current()->Drag(SlotCentre(from), to, 8);
        engine->Frame(1.0f / 60);
    }
    void Tap(engine::Node& node) {
        engine::PointerInput::Current()->Click(Centre(node));
        engine->Frame(1.0f / 60);
    }
    // What the save file holds now, as a kill would leave it after the last write.
    nlohmann::json SavedFile() {
        std::ifstream in(dataDir / "save.config");
        return nlohmann::json::parse(in);
    }
    int LogCount(const std::string& text) const {
        int n = 0;
        for (const auto& line : log)
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    int64_t now = kNow;
    fs::path dataDir;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<GameBootstrap> bootstrap;
    std::vector<std::string> log;
};

nlohmann::json Slots(std::array<int, 12> levels) { return {{"slotCarLevels", levels}}; }

}  // namespace

TEST_F(GarageScreenTest, DropsMoveMergeSwapOrDoNothingByWhatLiesUnderTheFinger) {
    auto save = Slots({3, 3, 5, 40, 40, 0, 0, 0, 0, 0, 0, 0});
    save["playerLevel"] = 6;
    save["maxUnlockCarLevel"] = 40;
    Launch(save);
    ASSERT_EQ(Grid().AllSlots().size(), 9u);
    DragSlot(0, SlotCentre(5));  // onto an empty slot: a move
    EXPECT_EQ(Data().CarLevelsOnSlot()[0], 0);
    EXPECT_EQ(Data().CarLevelsOnSlot()[5], 3);
    DragSlot(2, SlotCentre(5));  // onto another level: a swap
    EXPECT_EQ(Data().CarLevelsOnSlot()[2], 3);
    EXPECT_EQ(Data().CarLevelsOnSlot()[5], 5);
    DragSlot(3, SlotCentre(4));  // two cars of the top level: a swap that changes nothing
    EXPECT_EQ(Data().CarLevelsOnSlot()[3], 40);
    EXPECT_EQ(Data().CarLevelsOnSlot()[4], 40);
    DragSlot(2, SlotCentre(2));  // onto itself
    EXPECT_EQ(Data().CarLevelsOnSlot()[2], 3);
    EXPECT_EQ(engine::Log::ExceptionCount(), 0);
}

TEST_F(GarageScreenTest, AMergeIsStoredAtTheDropSoAKillDuringItsAnimationLosesNothing) {
    Launch(Slots({2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const auto expBefore = Data().Exp();
    DragSlot(0, SlotCentre(1));
    EXPECT_EQ(Grid().AllSlots()[1]->Status(), CarMergeSlotStatus::Merging);
    // Focus loss saves at once, mid-animation.
    engine->Require<engine::FocusEvents>().Report(false);
    const auto saved = SavedFile();
    EXPECT_EQ(saved["slotCarLevels"][0], 0);
    EXPECT_EQ(saved["slotCarLevels"][1], 3);
    EXPECT_EQ(saved["maxUnlockCarLevel"], 3);
    EXPECT_TRUE(Data().Exp() != expBefore || Data().PlayerLevel() > 1);
    engine->Require<engine::FocusEvents>().Report(true);
    engine->RunFor(1.0f);
    EXPECT_EQ(Grid().AllSlots()[1]->Status(), CarMergeSlotStatus::Car);
    EXPECT_EQ(Grid().AllSlots()[1]->LevelText().GetText(), "3");
}

TEST_F(GarageScreenTest, TheTrashCanSellsForHalfThePriceAndADropOnNothingKeepsTheCar) {
    Launch(Slots({4, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const BigInteger coins = Data().CoinCount();
    const BigInteger half = NumberUtility::Multiply(GameDataUtility::CalculateCarPrice(4), 0.5f);
    DragSlot(0, Centre(Grid().TrashCanRootRectTrans().GetNode()));
    EXPECT_EQ(Data().CarLevelsOnSlot()[0], 0);
    EXPECT_EQ(Data().CoinCount(), coins + half);
    DragSlot(1, {5, 5});  // the screen's corner: no slot, no trash can
    EXPECT_EQ(Data().CarLevelsOnSlot()[1], 1);
}

TEST_F(GarageScreenTest, ATapOpensAGiftBox) {
    auto save = Slots({2, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    save["giftBoxOnSlotIndexList"] = {1};
    save["maxUnlockCarLevel"] = 5;
    Launch(save);
    CarMergeSlot& box = *Grid().AllSlots()[1];
    ASSERT_EQ(box.Status(), CarMergeSlotStatus::GiftBox);
    DragSlot(0, SlotCentre(1));  // a drop on a box does nothing
    EXPECT_EQ(Data().CarLevelsOnSlot()[0], 2);
    Tap(box.ValidateRectTrans().GetNode());
    EXPECT_EQ(box.Status(), CarMergeSlotStatus::Car);
    EXPECT_TRUE(Data().Data().giftBoxOnSlotIndexList.empty());
}

TEST_F(GarageScreenTest, QuickBuyChargesThePriceAtTheTapAndRefusesAFullGarage) {
    auto save = Slots({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    save["coinCount"] = "100000";
    Launch(save);
    QuickBuyButton& quick = Garage()->GetQuickBuyButton();
    const BigInteger shown = quick.CurrentCarPrice();
    // Another purchase of that level raises the price before the label refreshes.
    ASSERT_EQ(GameDataUtility::TryPurchaseNewCarByCoin(1, shown, CarSource::Unknown), PurchaseResult::Success);
    const BigInteger coins = Data().CoinCount();
    const BigInteger priceNow = GameDataUtility::CalculateCarPrice(1);
    ASSERT_GT(priceNow, shown);
    Tap(quick.Button().GetNode());
    EXPECT_EQ(Data().CoinCount(), coins - priceNow);
    Tap(quick.Button().GetNode());  // fills the fourth slot
    const BigInteger full = Data().CoinCount();
    Tap(quick.Button().GetNode());
    EXPECT_EQ(Data().CoinCount(), full);
    EXPECT_GE(LogCount(GameDataUtility::kGarageFullTip), 1);
}

TEST_F(GarageScreenTest, TheRaceButtonChangesProcedureOnceHoweverOftenItIsPressed) {
    Launch(Slots({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    engine::Node& race = Garage()->RaceButton().GetNode();
    Tap(race);
    Tap(race);
    Tap(race);
    engine->RunFor(1.0f);
    EXPECT_TRUE(engine->Procedures().IsCurrent<ProcedureRace>());
    EXPECT_EQ(LogCount("garage: to the race"), 1);
    EXPECT_EQ(LogCount("procedure: ProcedureRace"), 1);
}

TEST_F(GarageScreenTest, IdleEarningsPayEveryIntervalAndTheCoinRainMultipliesThem) {
    Launch(Slots({1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    auto* idle = IdleCoinEarningSystem::Get();
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->CurrentCoinEarningAmount(), BigInteger(4 + 9));
    BigInteger before = Data().CoinCount();
    engine->RunFor(3.05f);
    EXPECT_EQ(Data().CoinCount() - before, BigInteger(13));
    idle->ActiveMultipleEarning();
    engine->RunFor(0.1f);
    EXPECT_TRUE(Garage()->IsCoinRainShown());
    before = Data().CoinCount();
    engine->RunFor(3.0f);
    EXPECT_EQ(Data().CoinCount() - before, BigInteger(39));
}

TEST_F(GarageScreenTest, OfflineEarningsNeedTheMinimumAbsenceAndStopAtTheCap) {
    struct Case {
        int64_t away;
        bool offered;
        int64_t paidSeconds;
    };
    // Car level 1 caps at 7200 s; the minimum absence is 60 s.
    for (const Case& c : {Case{59, false, 0}, Case{600, true, 600}, Case{100000, true, 7200}}) {
        SCOPED_TRACE(c.away);
        auto save = Slots({1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        save["lastLeaveGameUTCTime"] = kNow - c.away;
        now = kNow;
        Launch(save);
        engine->RunFor(1.0f);
        auto* form = UIUtility::GetForm<OfflineEarningsForm>(FormType::OfflineEarningsForm);
        ASSERT_EQ(form != nullptr, c.offered);
        if (!form) {
            TearDown();
            continue;
        }
        EXPECT_EQ(form->Earning(), BigInteger(12 / 3) * c.paidSeconds);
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
    Data().SetClock([this] { return static_cast<double>(now); });
    engine->Require<engine::FocusEvents>().Report(false);  // saves the leave time: kNow
    now = kNow + 300;
    // Back in a race: the check waits for the garage, the absence ends here.
    engine->Procedures().ChangeProcedure<ProcedureRace>();
    engine->RunFor(0.5f);
    engine->Require<engine::FocusEvents>().Report(true);
    EXPECT_EQ(offline->ReturnedUtcSeconds(), kNow + 300);
    now = kNow + 5000;
    engine->Procedures().ChangeProcedure<ProcedureMerge>();
    engine->RunFor(2.0f);
    auto* form = UIUtility::GetForm<OfflineEarningsForm>(FormType::OfflineEarningsForm);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Earning(), BigInteger(4 / 3) * 300);
}

TEST(LayoutConfigTest, EveryGarageSizeMustFitItsLayout) {
    struct Case {
        std::vector<LayoutConfig> configs;
        const char* problem;  // empty: accepted
    };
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
