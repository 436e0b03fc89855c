/*
 * Plays whole races in a headless game and checks what they leave behind: coins, race level,
 * ranking rows, live objects and the camera. Launch starts a game on a fresh folder, FinishRace
 * waits for the start, steers and hands back the results form, and Tap presses a button on it to
 * return to the garage. The tests move time forward with RunUntil, which gives up at its limit, so
 * its answer is asserted wherever a later step depends on it. Pointers to forms and cars belong to
 * the running game and must not be kept across another Launch or a TearDown.
 */
#include "../../HeadlessGame.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/entities/EntityManager.h"
#include "engine/fsm/ProcedureManager.h"
#include "engine/host/EngineModules.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/flow/launch/GameBootstrap.h"
#include "game/flow/procedures/ProcedureFirstRace.h"
#include "game/flow/procedures/ProcedureMerge.h"
#include "game/flow/procedures/ProcedureRace.h"
#include "game/race/car/CarBreaker.h"
#include "game/race/car/CarEntity.h"
#include "game/race/car/CarMovementProperty.h"
#include "game/race/coins/RaceCoinEntity.h"
#include "game/race/coins/RaceMatchCoinHandleSystem.h"
#include "game/race/match/CarCollideSystem.h"
#include "game/race/match/MatchPlaceSystem.h"
#include "game/race_flow/camera/CameraBackToNormalMovement.h"
#include "game/race_flow/camera/RaceCameraEntity.h"
#include "game/race_flow/common/CarNameAndRegion.h"
#include "game/race_flow/hud/ControlForm.h"
#include "game/race_flow/results/MatchEvaluationForm.h"
#include "game/race_flow/results/RankEntry.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/events/RaceEvents.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemID.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/TipForm.h"
#include "game/runtime/ui/UIUtility.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// The real game, headless, on the built assets: races are driven through the procedures and
// played through pointer events on the real forms, as a player would.
class RaceFlowTest : public gametest::HeadlessGame {
protected:
    // A new game on a fresh folder, with a save past the guide at that race level (1: a new player).
    void Launch(int savedRaceLevel, const std::string& ads = "normal",
                const std::string& assets = GEARYARD_ASSET_ROOT) {
        // The old game is stopped before its folder is wiped, so no running game loses its files
        // underneath it.
        Stop();
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        // At level 1 no file is written and the game meets an empty folder. For Launch(3) the save
        // says race level 3. The stream is a temporary, so the file is flushed and closed at the
        // end of this statement, before the game starts.
        if (savedRaceLevel > 1)
            std::ofstream(dataDir / "save.config")
                << R"({"raceLevel": )" << savedRaceLevel
                << R"(, "maxUnlockCarLevel": 3, "currentSelectedCarLevel": 3, "playerLevel": 2, "guideStep": 9,)"
                << R"( "dailyRewardLastClaimDate": "9999/12/31"})";
        // The fixed number 11 seeds the game, and the assets and the ad behaviour are set on the
        // options before it starts.
        HeadlessGame::Launch(11, [&](GameOptions& options) {
            options.assetsDir = assets;
            options.ads = ads;
        });
    }
    // Gives null whenever the current procedure is not a race, so it doubles as a test for being
    // in one. Callers that use the result unchecked must already know a race is under way.
    RaceProcedureBase* Race() { return dynamic_cast<RaceProcedureBase*>(engine->Procedures().Current()); }
    // A race procedure is already current while its race is not yet running, so the pointer alone
    // does not prove that the cars are being driven.
    bool Racing() {
        auto* race = Race();
        return race && race->IsRacing();
    }
    // Being the current procedure is not enough: there is a stretch in which the garage has taken
    // over but is not entered yet. The leak test below counts tweens in exactly that stretch, so
    // the two conditions must stay apart.
    bool InGarage() {
        auto* garage = engine->Procedures().Get<ProcedureMerge>();
        return engine->Procedures().IsCurrent<ProcedureMerge>() && garage && garage->IsEntered();
    }
    MatchEvaluationForm* Results() {
        return UIUtility::GetForm<MatchEvaluationForm>(FormType::MatchEvaluationForm);
    }
    engine::PointerInput& Pointer() { return *engine::PointerInput::Current(); }
    // The button is pressed by a click at its place on the screen and not by calling it, so the
    // rect is refreshed first to give a current position.
    void Tap(engine::Button& button) {
        auto* rect = engine::RectTransform::Of(button.GetNode());
        rect->Refresh();
        Pointer().Click(rect->ScreenPosition(), 3);
    }
    // Steers right with a finger on the pad and checks the car answers before the next frame.
    void SteerThroughThePad() {
        auto* pad = UIUtility::GetForm<ControlForm>(FormType::ControlForm);
        // A failed assertion leaves only this helper, and FinishRace carries on after it. The test
        // is still marked as failed.
        ASSERT_NE(pad, nullptr);
        CarEntity* car = Race()->LocalPlayerCar();
        ASSERT_NE(car, nullptr);
        auto* movement = car->GetComponent<CarMovementProperty>(EntityComponentID::CarMovementProperty);
        ASSERT_NE(movement, nullptr);
        // The finger lands at x 360 and moves to 420, 60 to the right, so the target speed must
        // turn positive. Moving on to 300 puts it 60 to the left of the start and the sign must
        // flip. No frame runs between a move and its check, so the value has to be set while the
        // pointer event is handled.
        Pointer().PointerDown(1, {360, 1000});
        Pointer().PointerMove(1, {420, 1000});
        EXPECT_GT(movement->sideTargetSpeed, 0) << "the steering answers in the same frame as the touch";
        for (int i = 0; i < 20; ++i) Frame();
        Pointer().PointerMove(1, {300, 1000});
        EXPECT_LT(movement->sideTargetSpeed, 0);
        // Lifting the finger must bring the target back to exactly zero, since no more steering is
        // sent and the car covers the rest of the race on its own.
        Pointer().PointerUp(1, {300, 1000});
        EXPECT_EQ(movement->sideTargetSpeed, 0);
    }
    // Races to the finish and waits for the results screen to be ready for a button.
    MatchEvaluationForm* FinishRace() {
        // Fatal assertions need a function returning void, so this one uses EXPECT and then asks
        // HasFailure. That also stops on a failure from earlier in the test. The caller gets null
        // and has to assert on it.
        EXPECT_TRUE(RunUntil([this] { return Racing(); }, 60)) << "the race starts";
        if (HasFailure()) return nullptr;
        // Up to speed first: a car standing still cannot turn.
        for (int i = 0; i < 60; ++i) Frame();
        SteerThroughThePad();
        // Waits for the animation as well as the form, because the form exists before its buttons
        // are ready. On a timeout the form is returned as it is, possibly null.
        EXPECT_TRUE(RunUntil([this] { return Results() && Results()->EvaluationAnimDone(); }, 120))
            << "the finish opens the results: " << engine->Procedures().Current()->Name() << " racing "
            << Racing() << " evaluating " << (Race() && Race()->IsEvaluating()) << " results "
            << (Results() != nullptr);
        return Results();
    }
    // The player's row at its place; the computer rows take the cars from the end of the list one
    // after the other, none skipped for the player's row.
    void ExpectRankingShowsEveryCarInTurn(MatchEvaluationForm& results) {
        // Example with 5 rows, 7 computer cars and the player second: row 0 shows car 6, row 1 the
        // player, row 2 car 5, row 3 car 4 and row 4 car 3. The list must hold enough cars for all
        // the rows that are not the player's, as the index is not checked.
        const auto* ais = CommonUtility::GetCurrentMatchAis();
        ASSERT_NE(ais, nullptr);
        const int place = SystemEntry::Get<MatchPlaceSystem>(SystemID::MatchPlaceSystem)->LocalPlayerPlace();
        const auto& rows = results.AllRankEntries();
        ASSERT_EQ(static_cast<int>(rows.size()), results.rankingListEntryMaxCount);
        int next = static_cast<int>(ais->size()) - 1;
        for (size_t i = 0; i < rows.size(); ++i) {
            const std::string shown = rows[i]->NameText()->GetText();
            // Places count from 1 and rows from 0. A player placed below the visible list is
            // expected in its last row: place 8 with 5 rows gives row 5, index 4.
            if (static_cast<int>(i) + 1 == std::min(place, results.rankingListEntryMaxCount)) {
                EXPECT_EQ(shown, GameDataSystem::Get()->PlayerName()) << "row " << i;
                continue;
            }
            // The index moves down only here, after the player's row has been skipped by the
            // continue, so that row uses up no car.
            const auto* name = (*ais)[static_cast<size_t>(next--)]->GetComponent<CarNameAndRegion>(
                EntityComponentID::CarNameAndRegion);
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(shown, name->Name()) << "row " << i;
        }
    }
    int RaceLevel() { return GameDataSystem::Get()->RaceLevel(); }
    BigInteger Coins() { return GameDataSystem::Get()->CoinCount(); }
    // CountsNow fills this by position, so the order of the fields must match the order of the
    // values there.
    struct Counts {
        int entities, systems, tweens, routines;
    };
    Counts CountsNow() {
        return {engine->Get<engine::EntityManager>()->LoadedEntityCount(),
                SystemEntry::instance->ActiveCount(), engine::TweenManager::Current().ActiveCount(),
                engine->Routines().RunningCount()};
    }
};

}  // namespace

TEST_F(RaceFlowTest, TheFirstRacePaysItsFixedRewardWithoutAnAdAndLeadsToTheGarage) {
    Launch(1);
    // A new player is taken to the first race without passing through the garage, so this test
    // never calls EnterRace.
    ASSERT_TRUE(RunUntil([this] { return engine->Procedures().IsCurrent<ProcedureFirstRace>(); }, 10));
    MatchEvaluationForm* results = FinishRace();
    ASSERT_NE(results, nullptr);
    EXPECT_FALSE(results->CollectByAdButton()->GetNode().ActiveSelf())
        << "no advertisement in the first race";
    ExpectRankingShowsEveryCarInTurn(*results);
    // Both amounts are read before the tap, because collecting pays the coins and then leads away
    // from the results.
    const BigInteger before = Coins();
    const BigInteger reward = results->RaceGetCoinCount();
    EXPECT_EQ(reward, BigInteger(2100));
    Tap(*results->CollectButton());
    ASSERT_TRUE(RunUntil([this] { return InGarage(); }, 20));
    // The garage's idle earnings may add a few coins meanwhile.
    EXPECT_GE(Coins(), before + reward);
    // With a reward of 2100 the gain must be at least 2100 and below 4200. That leaves room for
    // idle earnings but catches a reward paid twice.
    EXPECT_LT(Coins(), before + reward * 2);
    EXPECT_EQ(RaceLevel(), 2);
    EXPECT_EQ(engine::Log::ExceptionCount(), 0);
}

TEST_F(RaceFlowTest, TheRewardedAdMultipliesTheCoinsAndAFailedOneLeavesCollectUsable) {
    struct Case {
        const char* ads;
        bool adPays;
    };
    // Each case gets its own launch, since the ad behaviour is an option given at the start and
    // the coins and race level must begin afresh.
    for (const Case& c : {Case{"normal", true}, Case{"fail", false}}) {
        Launch(3, c.ads);
        ASSERT_TRUE(RunUntil([this] { return InGarage(); }, 20)) << c.ads;
        ProcedureMerge::EnterRace();
        MatchEvaluationForm* results = FinishRace();
        ASSERT_NE(results, nullptr) << c.ads;
        // The finish reward is in the results whatever order the finish handlers ran in.
        EXPECT_EQ(results->RaceGetCoinCount(),
                  SystemEntry::Get<RaceMatchCoinHandleSystem>(SystemID::RaceCoinHandleSystem)
                      ->AccumulateCoinInRace())
            << c.ads;
        // Without this the equality above could hold with zero on both sides and prove nothing.
        EXPECT_GT(results->RaceGetCoinCount(), BigInteger(0)) << c.ads;
        // The ad button may still be locked when the results animation ends, and a tap on it then
        // would be lost.
        ASSERT_TRUE(RunUntil([results] { return results->CollectByAdButton()->IsInteractable(); }, 5))
            << c.ads;
        const BigInteger before = Coins();
        const BigInteger reward = results->RaceGetCoinCount();
        Tap(*results->CollectByAdButton());
        if (c.adPays) {
            ASSERT_TRUE(RunUntil([this] { return InGarage(); }, 20)) << c.ads;
            // With a multiple of 3 and a reward of 500 the gain must lie from 1500 up to but not
            // including 2000. A multiple of 1 could not be told from a plain collect, so it is
            // ruled out first.
            const int multiple = SettingUtility::GameSetting().raceCompleteWatchAdCoinMultiple;
            ASSERT_GT(multiple, 1);
            EXPECT_GE(Coins(), before + reward * multiple) << c.ads;
            EXPECT_LT(Coins(), before + reward * (multiple + 1)) << c.ads;
        } else {
            // The condition is never true, so this simply lets the time pass in which the failed
            // ad reports back. The result is ignored on purpose.
            RunUntil([] { return false; }, 1);
            EXPECT_TRUE(results->CollectButton()->IsInteractable()) << "collect comes back after a failed ad";
            // The failed ad must have paid nothing. Only the tap on collect that follows may add
            // the reward, and only once.
            EXPECT_LT(Coins(), before + reward) << c.ads;
            Tap(*results->CollectButton());
            ASSERT_TRUE(RunUntil([this] { return InGarage(); }, 20)) << c.ads;
            EXPECT_GE(Coins(), before + reward) << c.ads;
            EXPECT_LT(Coins(), before + reward * 2) << c.ads;
        }
        // Whichever button was used, one race raises the level by one, from 3 to 4.
        EXPECT_EQ(RaceLevel(), 4) << c.ads;
        EXPECT_EQ(engine::Log::ExceptionCount(), 0) << c.ads;
        // Ends this case's game before the next launch. The test framework calls TearDown again
        // after the body, so it has to cope with a game that is already gone.
        TearDown();
    }
}

TEST_F(RaceFlowTest, ThreeRacesLeaveNothingOfTheRaceBehind) {
    Launch(2);
    ASSERT_TRUE(RunUntil([this] { return InGarage(); }, 20));
    // The garage settles for the same time here as after each race below, so the counts are taken
    // under like conditions.
    RunUntil([] { return false; }, 2);
    const Counts garage = CountsNow();
    // The garage animates its own buttons now and then (an affordable car, a possible merge), so
    // tweens are counted the moment the garage takes over, before its screen plays anything:
    // the same count after every race, none left over from the one before.
    int tweensAtHandOver = -1;
    for (int race = 0; race < 3; ++race) {
        ProcedureMerge::EnterRace();
        MatchEvaluationForm* results = FinishRace();
        ASSERT_NE(results, nullptr) << race;
        Tap(*results->CollectButton());
        // Waits only until the garage is current, not until it is entered, because the tween count
        // has to be taken before its screen starts any animation.
        ASSERT_TRUE(RunUntil([this] { return engine->Procedures().IsCurrent<ProcedureMerge>(); }, 20))
            << race;
        const int tweens = CountsNow().tweens;
        // The first race has no earlier count to meet and sets the reference itself, with -1
        // meaning not set yet. The real comparison is made by the second and third races.
        if (tweensAtHandOver < 0) tweensAtHandOver = tweens;
        EXPECT_EQ(tweens, tweensAtHandOver) << race;
        ASSERT_TRUE(RunUntil([this] { return InGarage(); }, 20)) << race;
        RunUntil([] { return false; }, 2);
        const Counts now = CountsNow();
        EXPECT_EQ(now.entities, garage.entities) << race;
        EXPECT_EQ(now.systems, garage.systems) << race;
        EXPECT_EQ(now.routines, garage.routines) << race;
    }
    // Three races from level 2 make 5.
    EXPECT_EQ(RaceLevel(), 5);
    EXPECT_EQ(engine::Log::ExceptionCount(), 0);
}

// Once the results are up the race is over: a car still knocked behind them counts for nothing.
TEST_F(RaceFlowTest, AHitAfterTheResultsOpenedAddsNothingToTheComboOrTheCoins) {
    Launch(2);
    ASSERT_TRUE(RunUntil([this] { return InGarage(); }, 20));
    ProcedureMerge::EnterRace();
    MatchEvaluationForm* results = FinishRace();
    ASSERT_NE(results, nullptr);
    const auto* ais = CommonUtility::GetCurrentMatchAis();
    ASSERT_TRUE(ais && !ais->empty());
    // The combo, the running total and the amount on the form are noted separately, since a late
    // hit could change one without the others.
    const int combo = CarCollideSystem::Get()->Combo();
    const BigInteger coins =
        SystemEntry::Get<RaceMatchCoinHandleSystem>(SystemID::RaceCoinHandleSystem)->AccumulateCoinInRace();
    const BigInteger shown = results->RaceGetCoinCount();
    // The collision is reported by firing its event directly, so the test does not depend on two
    // cars really touching behind the results. The time that follows lets any delayed reaction
    // show itself.
    engine->Events().Fire(nullptr, OnCarCollideEventArgs::Create(Race()->LocalPlayerCar(), ais->back()));
    RunUntil([] { return false; }, 1);
    EXPECT_EQ(CarCollideSystem::Get()->Combo(), combo);
    EXPECT_EQ(
        SystemEntry::Get<RaceMatchCoinHandleSystem>(SystemID::RaceCoinHandleSystem)->AccumulateCoinInRace(),
        coins);
    EXPECT_EQ(results->RaceGetCoinCount(), shown);
    EXPECT_FLOAT_EQ(engine->GetTime().TimeScale(), 1.0f) << "no slow-down behind the results";
}

TEST_F(RaceFlowTest, CoinsOfACrashAtTheFinishDoNotFollowThePlayerIntoTheGarage) {
    Launch(2);
    ASSERT_TRUE(RunUntil([this] { return InGarage(); }, 20));
    ProcedureMerge::EnterRace();
    MatchEvaluationForm* results = FinishRace();
    ASSERT_NE(results, nullptr);
    // Counts the race coins among all loaded entities; the cast succeeds only for a coin, and each
    // success adds one.
    auto coinsInFlight = [this] {
        int coins = 0;
        for (engine::Entity* entity : engine->Get<engine::EntityManager>()->GetAllLoadedEntities())
            coins += dynamic_cast<RaceCoinEntity*>(entity) != nullptr;
        return coins;
    };
    // A computer car broken the moment the player collects: its coins fly for seconds more.
    const auto* ais = CommonUtility::GetCurrentMatchAis();
    ASSERT_TRUE(ais && !ais->empty());
    CarEntity* player = Race()->LocalPlayerCar();
    // The breaker is attached and set off by hand, so that the crash falls just before the tap on
    // collect and not wherever the race happens to cause one.
    auto breaker = ais->back()->AddComponent<CarBreaker>(player->GetCarSetting(), player);
    breaker->Break({0, 2, 10}, false);
    // Coins must really be in the air before collecting, or the zero at the end would be true
    // without any clearing up.
    ASSERT_TRUE(RunUntil([&] { return coinsInFlight() > 0; }, 1));
    Tap(*results->CollectButton());
    ASSERT_TRUE(RunUntil([this] { return engine->Procedures().IsCurrent<ProcedureMerge>(); }, 20));
    // Checked the moment the garage takes over. After a longer wait the coins could have run out
    // by themselves and hidden a missing clean-up.
    EXPECT_EQ(coinsInFlight(), 0);
}

TEST_F(RaceFlowTest, ARaceThatCannotLoadShowsATipAndGoesBackToTheGarage) {
    // The built assets without the race scene.
    const fs::path assets =
        fs::temp_directory_path() / ("gearyard-raceflow-assets-" + std::to_string(getpid()));
    // The process id keeps parallel runs apart, but an id can come round again, so anything left
    // under that name is removed first.
    fs::remove_all(assets);
    fs::create_directories(assets);
    // The assets are copied because one file is deleted next, and the other tests still need the
    // built ones whole.
    fs::copy(fs::path(GEARYARD_ASSET_ROOT) / "Assets", assets / "Assets", fs::copy_options::recursive);
    fs::remove(assets / "Assets/Game/Scenes/Game/Game.json");
    Launch(3, "normal", assets.string());
    ASSERT_TRUE(RunUntil([this] { return InGarage(); }, 20));
    auto* tips = UIUtility::GetForm<TipForm>(FormType::TipForm);
    ASSERT_NE(tips, nullptr);
    // Tips may have been shown since the launch, so the check below compares with this count and
    // not with zero.
    const int tipsBefore = tips->ShownTipCount();
    ProcedureMerge::EnterRace();
    // The race procedure has to be seen first. Otherwise the wait for the garage could succeed at
    // once, before the failed load was even tried.
    ASSERT_TRUE(RunUntil([this] { return Race() != nullptr; }, 5));
    EXPECT_TRUE(RunUntil([this] { return InGarage(); }, 20)) << "not stuck behind the loading screen";
    EXPECT_FALSE(UIUtility::IsFormOpenedOrOpening(FormType::LoadingForm));
    EXPECT_GT(tips->ShownTipCount(), tipsBefore) << "the player is told";
    EXPECT_EQ(RaceLevel(), 3) << "no race was run";
    // The system that loads the match must be gone too, not only the loading screen.
    EXPECT_EQ(SystemEntry::GetSystem(SystemID::NormalMatchLoadSystem), nullptr);
    // The game is stopped before its assets are deleted, as it may still be reading them.
    TearDown();
    fs::remove_all(assets);
}

TEST_F(RaceFlowTest, TheReturnFromTheCloseUpWaitsWhileThereIsNoRoadToFollow) {
    Launch(3);
    ASSERT_TRUE(RunUntil([this] { return InGarage(); }, 20));
    ProcedureMerge::EnterRace();
    // The race must be running but not finished, so FinishRace is not used here.
    ASSERT_TRUE(RunUntil([this] { return Racing(); }, 60));
    RaceCameraEntity* camera = CommonUtility::CurrentRaceCamera();
    CarEntity* car = Race()->LocalPlayerCar();
    ASSERT_NE(camera, nullptr);
    // Both of the camera's race movements are taken off, so that a change of position could only
    // come from the movement under test.
    camera->RemoveComponent(EntityComponentID::CameraMovementInRaceBegin);
    camera->RemoveComponent(EntityComponentID::CameraMovementInRace);
    // The car parked off the road: no driving, no road of its own.
    for (int id : {EntityComponentID::CarLogicMove, EntityComponentID::CarViewDriftMovement,
                   EntityComponentID::CarViewMove, EntityComponentID::CarFinishLineDetector,
                   EntityComponentID::CarBoosterDetector, EntityComponentID::CarCollideDetector,
                   EntityComponentID::RoadDetector})
        car->RemoveComponent(id);
    // High above the road the camera's own detector finds nothing either.
    camera->CachedTransform()->SetPosition(glm::vec3(0, 5000, 0));
    // One frame passes with the camera at its new height, so that what it detected on the way
    // there is out of date before the return movement is added.
    Frame();
    camera->AddComponent<CameraBackToNormalMovement>(car, 1.0f);
    for (int i = 0; i < 30; ++i) Frame();
    // Three things together show the waiting: nothing was thrown, the movement is still attached,
    // and the height is still 5000.
    EXPECT_EQ(engine::Log::ExceptionCount(), 0);
    EXPECT_TRUE(camera->ContainComponent(EntityComponentID::CameraBackToNormalMovement))
        << "it skips the frames";
    EXPECT_FLOAT_EQ(camera->CachedTransform()->Position().y, 5000) << "and leaves the camera where it is";
}
