/*
 * Lets tests run a whole race frame by frame and look at its cars, road and match systems. The
 * constructor installs the engine and fills the static tables and settings; StartRace adds the
 * match systems, waits for the LoadMatch coroutine and only then gives the player car its driving
 * components. From there Frame, called directly or through RunFor and RunUntil, drives everything.
 * Tests of a single road piece or entity can do without StartRace and use ShowRoad, Show and
 * PlaceOnRoad, but the pointers to match systems and the player stay null until StartRace has set
 * them.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/entities/EntityManager.h"
#include "engine/events/EventBus.h"
#include "engine/host/EngineModules.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/AiSetting.h"
#include "game/data/settings/CarSetting.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/RoadEntityNameSet.h"
#include "game/data/settings/RoadSetting.h"
#include "game/data/settings/SettingParser.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/AINamesTable.h"
#include "game/data/tables/TableTestData.h"
#include "game/data/tables/VehicleTable.h"
#include "game/race/car/CarBoosterDetector.h"
#include "game/race/car/CarBrakeAtFinish.h"
#include "game/race/car/CarCollideDetector.h"
#include "game/race/car/CarEntity.h"
#include "game/race/car/CarFinishLineDetector.h"
#include "game/race/car/CarInput.h"
#include "game/race/car/CarLogicMove.h"
#include "game/race/car/CarModelLoader.h"
#include "game/race/car/CarMovementProperty.h"
#include "game/race/car/CarPace.h"
#include "game/race/car/CarRaceCompleteFlag.h"
#include "game/race/car/CarViewDriftMovement.h"
#include "game/race/car/CarWheelControl.h"
#include "game/race/coins/RaceMatchCoinHandleSystem.h"
#include "game/race/match/CarCollideSystem.h"
#include "game/race/match/DynamicDifficultySystem.h"
#include "game/race/match/LocalPlayerCarLoadSystem.h"
#include "game/race/match/MatchPlaceSystem.h"
#include "game/race/match/NormalMatchLoadSystem.h"
#include "game/race/road/RoadDetector.h"
#include "game/race/road/RoadEntity.h"
#include "game/race/road/RoadType.h"
#include "game/race/road/RoadUtility.h"
#include "game/runtime/assets/EntityGroupName.h"
#include "game/runtime/assets/EntitySystem.h"
#include "game/runtime/assets/EntityUtility.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/RaceEvents.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemFrameModule.h"
#include "game/runtime/systems/SystemID.h"

namespace game::test {

// Reads a setting asset of the built asset root into a record.
template <class T>
std::shared_ptr<T> BuiltSetting(const std::string& name) {
    // The name "NormalRoadSetting" leads to Assets/Game/Setting/NormalRoadSetting.asset under the
    // built root. Each call parses the file again into a record of its own, so changing one record
    // leaves the others as they were.
    const std::vector<uint8_t> bytes =
        ReadFileBytes(std::string(GEARYARD_ASSET_ROOT) + "/Assets/Game/Setting/" + name + ".asset");
    auto record = std::make_shared<T>();
    SettingParser::Parse(name + ".asset", std::string(bytes.begin(), bytes.end()), *record);
    return record;
}

// A road piece as the road name set lists it: "<style>/<piece>", its kind and its angle.
struct ListedRoadPiece {
    std::string name;
    RoadType kind = RoadType::Straight;
    // The set's roadCurveAngle for curves, 0 for straights and finish lines.
    float angle = 0;
};

// Every piece every style of the assets' road name set lists (finish lines as straights).
inline std::vector<ListedRoadPiece> ListedRoadPieces() {
    std::vector<ListedRoadPiece> listed;
    const auto names = BuiltSetting<RoadEntityNameSet>("RoadEntityNameSet");
    for (const auto& style : names->allRoadStyleSetList) {
        // The style name serves as the folder: style "A" with piece "B" is listed as "A/B", the
        // form ShowRoad expects.
        const std::string folder = style.styleName + "/";
        for (const auto& name : style.straightRoadNameList)
            listed.push_back({folder + name, RoadType::Straight, 0});
        for (const auto& name : style.finishLineRoadNameList)
            listed.push_back({folder + name, RoadType::Straight, 0});
        for (const auto& info : style.horizontalCurveRoadInfoList)
            listed.push_back({folder + info.roadEntityName, RoadType::HorizontalCurve, info.roadCurveAngle});
        for (const auto& info : style.verticalCurveRoadInfoList)
            listed.push_back({folder + info.roadEntityName, RoadType::VerticalCurve, info.roadCurveAngle});
    }
    return listed;
}

// How a test race is set up.
struct RaceOptions {
    // Seeds the engine's random generator, so a race is set up from the same random sequence on
    // each run.
    uint64_t seed = 7;
    // Not used when firstRace is set; that race is run at level 1.
    int raceLevel = 2;
    // Also the level of the car the player drives, since StartRace passes it on to LoadMatch.
    int maxUnlockCarLevel = 5;
    bool firstRace = false;
    std::shared_ptr<RoadSetting> road;  // null: the normal road setting of the assets
    std::shared_ptr<AiSetting> ai;      // null: the normal (or first race's) computer setting
};

// A headless game over the built asset root with the modules and systems a race uses, stepped
// at a fixed 1/60 s. StartRace builds a match the way the race procedure does and starts it;
// Frame() runs one frame and lets the steering script and the watchers look at it.
class RaceFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60;

    using Options = RaceOptions;

    RaceFixture() {
        // Set before the modules are installed, so warnings from their setup are recorded too. The
        // sink holds this fixture's address, which is why the destructor has to replace it.
        engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
            if (level >= engine::LogLevel::Warning) logged.emplace_back(text);
        });
        engine::ModuleSetup setup;
        setup.assetRoot = GEARYARD_ASSET_ROOT;
        engine::InstallModules(engine, std::move(setup));
        // Current() is asked only after InstallModules has put the modules in place.
        entities = engine::EntityManager::Current();
        engine.AddModule<SystemFrameModule>(engine::FramePhase::Game, systems);
        LoadData();
        // The entity system is added before the entity groups are created.
        SystemEntry::AddSystem(std::make_unique<EntitySystem>());
        EntityUtility::CreateEntityGroups();
    }

    // The systems go down first, while the engine they work with still stands. The settings are
    // cleared after both, and the log sink is removed last, so messages written during shutdown
    // still have a living list to go to.
    ~RaceFixture() override {
        systems.Shutdown();
        engine.Shutdown();
        SettingUtility::Clear();
        engine::Log::SetSink({});
    }

    // Needs no fixture object, because the tables and settings are reached through static calls.
    // The constructor runs it before it adds the first system, so systems find their data ready.
    static void LoadData() {
        VehicleTable::Parse(BuiltTable("Vehicle"));
        AINamesTable::Parse(BuiltTable("AINames"));
        SettingUtility::SetGameSetting(BuiltSetting<GameSetting>("GameSetting"));
        SettingUtility::SetFirstLevelAiSetting(BuiltSetting<AiSetting>("FirstLevelAiSetting"));
        SettingUtility::SetNormalLevelAiSetting(BuiltSetting<AiSetting>("NormalLevelAiSetting"));
        SettingUtility::SetRoadEntityNameSet(BuiltSetting<RoadEntityNameSet>("RoadEntityNameSet"));
        SettingUtility::SetFirstLevelRoadSetting(BuiltSetting<RoadSetting>("FirstLevelRoadSetting"));
        SettingUtility::SetNormalRoadSetting(BuiltSetting<RoadSetting>("NormalRoadSetting"));
        SettingUtility::SetAiCarSetting(BuiltSetting<CarSetting>("AiCarSetting"));
    }

    void Frame() {
        engine.Frame(kStep);
        ++frames;
        // Steering is sent after the engine's frame, so its effect on the car's movement shows
        // from the next frame on. The watchers come last and see the finished frame. A watcher
        // must not add to or remove from the list while this loop walks it.
        if (steering) Steer(steering());
        for (auto& watcher : watchers) watcher();
    }
    void RunFor(float seconds) {
        // Adding a half rounds to the nearest frame, so a quotient just below a whole number does
        // not lose one: 0.11 s is 6.6 steps and runs 7 frames.
        const int n = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames until the condition holds; false when it did not within the time.
    bool RunUntil(const std::function<bool()>& condition, float maxSeconds) {
        // Rounded down, unlike RunFor: 0.11 s allows 6 frames.
        const int n = static_cast<int>(maxSeconds / kStep);
        for (int i = 0; i < n; ++i) {
            // Checked ahead of each frame, so a condition that already holds costs no frame. The
            // check after the loop covers the last frame run.
            if (condition()) return true;
            Frame();
        }
        return condition();
    }

    // Shows an entity and waits for it; null when it did not arrive or is of another kind.
    template <class T>
    T* Show(const std::string& path, const char* group) {
        EntityLogic* shown = nullptr;
        // Kept apart from the pointer, so a callback that delivers null ends the wait as well.
        bool done = false;
        EntityUtility::ShowEntity(path, group, [&](EntityLogic* e) {
            shown = e;
            done = true;
        });
        RunUntil([&] { return done; }, 2);
        return dynamic_cast<T*>(shown);
    }
    RoadEntity* ShowRoad(const std::string& piece) {
        // A name from ListedRoadPieces can be passed unchanged: "A/B" is shown as "Road/A/B".
        return Show<RoadEntity>("Road/" + piece, EntityGroupName::Road);
    }

    // A road of straight pieces only, without boosters.
    static std::shared_ptr<RoadSetting> StraightRoad(int pieces = 30) {
        auto road = std::make_shared<RoadSetting>();
        road->roadUnitCount = pieces;
        road->striaghtRoadUnitAtStartLine = 10;
        // With both curve limits at zero, no curved piece may be chosen.
        road->horizontalCurveRoadUnitMaxCount = 0;
        road->verticalCurveRoadUnitMaxCount = 0;
        // The start index lies above the end index, which leaves an empty range and so no piece
        // for a booster.
        road->planeBoosterSpawnStartRoadUnitIndex = 1;
        road->planeBoosterSpawnEndRoadUnitIndex = 0;
        return road;
    }
    // Puts a car on the road at a fraction of a piece, `side` metres right of the centre.
    void PlaceOnRoad(CarEntity* car, RoadEntity* piece, float fraction, float side) {
        const glm::vec3 center = piece->GetRoadCenterPositionAlongRoadPercent(fraction);
        glm::vec3 c, f, u, r;
        piece->CalculateRoadInfosAtPoint(center, c, f, u, r);
        // A negative side goes to the left: -2 puts the car two metres left of the centre.
        const glm::vec3 at = center + r * side;
        car->CachedTransform()->SetPosition(at);
        // The detector has a transform of its own, so moving the car is not enough. It is moved to
        // the same point and made to detect again, or it would keep the road piece found before
        // the move. The car must therefore already carry a RoadDetector.
        RoadDetector* detector = DetectorOf(car);
        detector->DetectorTransform()->SetPosition(at);
        detector->DetectRoad();
    }
    int ShownCount(const std::function<bool(engine::Entity*)>& kind) const {
        int n = 0;
        for (engine::Entity* e : entities->GetAllLoadedEntities())
            if (kind(e)) ++n;
        return n;
    }

    // The steering pad as the player moves it: fires at once, as the pad does.
    void Steer(float x) {
        // Only the horizontal part steers; the vertical part is always 0.
        engine.Events().FireNow(nullptr, OnJoystickControlEventArgs::Create(glm::vec2(x, 0)));
    }

    // Runs as a coroutine across many frames, so the settings and the flag behind its pointers
    // must outlive it until it sets done. It finds its systems through static lookups, so
    // StartRace has to add them first. The order matters: the road is loaded before the car, and
    // the computer cars are spawned with the player's car as an argument.
    static engine::Task<> LoadMatch(const RoadSetting* road, const AiSetting* ai, int carLevel, bool* done) {
        auto* match = NormalMatchLoadSystem::Get();
        auto* local = SystemEntry::Get<LocalPlayerCarLoadSystem>(SystemID::LocalPlayerCarLoadSystem);
        co_await match->LoadCompleteRaceRoadAsync(*road);
        CarEntity* car = co_await local->LoadLocalPlayerCarAsync();
        car->CachedTransform()->SetPosition(glm::vec3(0));
        // glm's quaternion constructor takes w first, so this is the identity: the car stands
        // unrotated at the origin.
        car->CachedTransform()->SetRotation(glm::quat(1, 0, 0, 0));
        CarPace::ShapePlayerCar(*car, carLevel);
        // Only what describes the car, its model, wheels and road position is added here. The
        // components that move it wait until StartRace knows that everything has loaded.
        car->AddComponent<CarMovementProperty>();
        car->AddComponent<CarModelLoader>(car->ModelRoot(), carLevel);
        car->AddComponent<RoadDetector>(std::string("local player road detector"));
        car->AddComponent<CarWheelControl>();
        co_await match->SpawnAiAtStartAsync(car, *ai);
        *done = true;
    }

    // Builds the match and waits for it to stand, models included, then starts it.
    void StartRace(const Options& options = {}) {
        // Seeded before anything is loaded, so random choices made while building the match depend
        // on the seed as well.
        engine.GetRandom().SetSeed(options.seed);
        data = SystemEntry::AddSystem(std::make_unique<GameDataSystem>());
        // The loop below can only raise the level. A save that starts at 1 is raised once for
        // level 2, and a request at or below the starting level changes nothing.
        const int raceLevel = options.firstRace ? 1 : options.raceLevel;
        while (data->RaceLevel() < raceLevel) data->IncreaseRaceLevel();
        data->UpdateMaxUnlockCarLevel(options.maxUnlockCarLevel);
        difficulty = SystemEntry::AddSystem(std::make_unique<DynamicDifficultySystem>());
        // A setting given by the test is shared with it, while the default is copied, so changes
        // made through roadSetting do not reach the one in SettingUtility. Holding it in a member
        // also keeps it alive for the pointer LoadMatch receives. The computer setting below
        // follows the same pattern.
        roadSetting =
            options.road
                ? options.road
                : std::make_shared<RoadSetting>(options.firstRace ? SettingUtility::FirstLevelRoadSetting()
                                                                  : SettingUtility::NormalRoadSetting());
        aiSetting = options.ai ? options.ai
                               : std::make_shared<AiSetting>(options.firstRace
                                                                 ? SettingUtility::FirstLevelAiSetting()
                                                                 : SettingUtility::NormalLevelAiSetting());
        match = SystemEntry::AddSystem(std::make_unique<NormalMatchLoadSystem>());
        local = SystemEntry::AddSystem(std::make_unique<LocalPlayerCarLoadSystem>());
        bool loaded = false;
        CommonUtility::StartRoutine(
            LoadMatch(roadSetting.get(), aiSetting.get(), options.maxUnlockCarLevel, &loaded));
        // A failed fatal assertion leaves only StartRace, not the test that called it. A test that
        // must not go on without a race has to check HasFatalFailure itself.
        ASSERT_TRUE(RunUntil([&] { return loaded; }, 30)) << "the match did not load";
        player = local->LocalPlayerCar();
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(RunUntil(
            [&] {
                // Models arrive separately from their cars, so a finished LoadMatch does not yet
                // mean they are there. The player and each computer car are checked.
                if (!player->LoadedModel()) return false;
                for (CarEntity* ai : match->AllAiList())
                    if (!ai->LoadedModel()) return false;
                return true;
            },
            5))
            << "the car models did not arrive";
        collide = SystemEntry::AddSystem(std::make_unique<CarCollideSystem>());
        place = SystemEntry::AddSystem(std::make_unique<MatchPlaceSystem>());
        coins = SystemEntry::AddSystem(std::make_unique<RaceMatchCoinHandleSystem>());
        // Subscribed before any car is given movement, so no finish can be missed.
        engine.Events().Subscribe(GameEventID::OnCarReachFinishLine, engine::HandlerKey::Of(this, 1),
                                  [this](const engine::GameEventArgs& e) { OnFinish(e); });
        // One frame passes with the new systems in place before the cars are allowed to move.
        Frame();
        // The driving components come after the movement property and road detector that LoadMatch
        // added. The computer cars are released last, once the player's car is complete.
        player->AddComponent<CarLogicMove>();
        player->AddComponent<CarViewDriftMovement>();
        player->AddComponent<CarInput>();
        player->AddComponent<CarBoosterDetector>(player->CachedTransform(), player->GetCarSetting());
        player->AddComponent<CarCollideDetector>();
        player->AddComponent<CarFinishLineDetector>();
        match->EnableAiMovement(*aiSetting);
        // Drops the messages from setup and loading, so what a test finds here afterwards comes
        // from the race itself.
        logged.clear();
    }

    // What the race procedure does when a car reaches the finish line.
    void OnFinish(const engine::GameEventArgs& e) {
        const auto* reach = EventArgsAs<OnCarReachFinishLineEventArgs>(e);
        // An event of another type or without a car is ignored.
        if (!reach || !reach->reachCar) return;
        reach->reachCar->AddComponent<CarRaceCompleteFlag>();
        // Computer cars get only the completion flag; the player's car also gets the finish brake
        // and sets playerFinished, which a test can wait for with RunUntil.
        if (reach->reachCar == player) {
            player->AddComponent<CarBrakeAtFinish>();
            playerFinished = true;
        }
    }

    RoadDetector* DetectorOf(const CarEntity* car) const {
        return car->GetComponent<RoadDetector>(EntityComponentID::RoadDetector);
    }
    CarMovementProperty* MovementOf(const CarEntity* car) const {
        return car->GetComponent<CarMovementProperty>(EntityComponentID::CarMovementProperty);
    }
    float DistanceOf(const CarEntity* car) const {
        // Starts at 0, so a calculation that leaves it untouched reads as the start line. Needs
        // match, and so a started race.
        float d = 0;
        RoadUtility::TryCalculateDistanceBetweenCarAndStart(car, match->RaceRoadsEntities(), d);
        return d;
    }
    // Judged by the presence of a component, as Finished is with the flag OnFinish adds.
    bool Broken(const CarEntity* car) const { return car->ContainComponent(EntityComponentID::CarBreaker); }
    bool Finished(const CarEntity* car) const {
        return car->ContainComponent(EntityComponentID::CarRaceCompleteFlag);
    }

    engine::Engine engine;
    engine::EntityManager* entities = nullptr;
    SystemEntry systems;
    // Borrowed pointers: the systems are handed over to SystemEntry as they are added, so these
    // must not be deleted or used after its shutdown.
    GameDataSystem* data = nullptr;
    DynamicDifficultySystem* difficulty = nullptr;
    NormalMatchLoadSystem* match = nullptr;
    LocalPlayerCarLoadSystem* local = nullptr;
    CarCollideSystem* collide = nullptr;
    MatchPlaceSystem* place = nullptr;
    RaceMatchCoinHandleSystem* coins = nullptr;
    CarEntity* player = nullptr;
    std::shared_ptr<RoadSetting> roadSetting;
    std::shared_ptr<AiSetting> aiSetting;
    bool playerFinished = false;
    // Counts each call of Frame, including those spent waiting for the match to load.
    long frames = 0;
    // Returns the horizontal pad value for each frame; while it is empty, no steering events are
    // sent.
    std::function<float()> steering;
    std::vector<std::function<void()>> watchers;
    // Texts of warnings and anything more severe, in the order they were logged.
    std::vector<std::string> logged;
};

}  // namespace game::test
