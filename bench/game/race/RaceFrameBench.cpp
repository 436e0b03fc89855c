/*
 * Measures one simulated frame of a race for several field sizes, with no window. HeadlessRace
 * installs the engine modules, reads the settings from the asset folder, loads road and cars
 * through a coroutine, and then adds the remaining systems and components. The order of these
 * steps matters, as later ones use what earlier ones registered or loaded. After a warm-up, the
 * benchmark calls Frame, which feeds a stick input and ticks the engine once.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/events/EventBus.h"
#include "engine/host/EngineModules.h"
#include "engine/scene/Node.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/AiSetting.h"
#include "game/data/settings/CarSetting.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/RoadEntityNameSet.h"
#include "game/data/settings/RoadSetting.h"
#include "game/data/settings/SettingParser.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/VehicleTable.h"
#include "game/race/car/CarBoosterDetector.h"
#include "game/race/car/CarCollideDetector.h"
#include "game/race/car/CarEntity.h"
#include "game/race/car/CarFinishLineDetector.h"
#include "game/race/car/CarInput.h"
#include "game/race/car/CarLogicMove.h"
#include "game/race/car/CarModelLoader.h"
#include "game/race/car/CarMovementProperty.h"
#include "game/race/car/CarViewDriftMovement.h"
#include "game/race/car/CarWheelControl.h"
#include "game/race/coins/RaceMatchCoinHandleSystem.h"
#include "game/race/match/CarCollideSystem.h"
#include "game/race/match/DynamicDifficultySystem.h"
#include "game/race/match/LocalPlayerCarLoadSystem.h"
#include "game/race/match/MatchPlaceSystem.h"
#include "game/race/match/NormalMatchLoadSystem.h"
#include "game/race/road/RoadDetector.h"
#include "game/runtime/assets/EntitySystem.h"
#include "game/runtime/assets/EntityUtility.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/events/RaceEvents.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemFrameModule.h"
#include "game/runtime/systems/SystemID.h"

namespace {

using namespace game;
// A fixed step, so the simulated time per frame does not depend on how fast the machine is.
constexpr float kStep = 1.0f / 60;

// A file that cannot be opened gives an empty string, not an exception.
std::string ReadAsset(const std::string& path) {
    std::ifstream in(std::string(GEARYARD_ASSET_ROOT) + "/Assets/Game/" + path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The name picks the asset file and is also handed to the parser. Each call parses into a new
// record, so callers do not share one.
template <class T>
std::shared_ptr<T> Setting(const std::string& name) {
    auto record = std::make_shared<T>();
    SettingParser::Parse(name, ReadAsset("Setting/" + name + ".asset"), *record);
    return record;
}

// A normal race stood up headless as the race procedure does it, on a road long enough that
// nobody finishes while it is measured.
struct HeadlessRace {
    // Members are destroyed in reverse, so the engine declared first goes last. The road and AI
    // settings are members because Load holds pointers to them while it is suspended.
    engine::Engine engine;
    SystemEntry systems;
    RoadSetting road;
    AiSetting ai;
    CarEntity* player = nullptr;

    explicit HeadlessRace(int aiCount) {
        // Log lines are dropped, so writing them costs the measured frames nothing.
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        engine::ModuleSetup setup;
        setup.assetRoot = GEARYARD_ASSET_ROOT;
        engine::InstallModules(engine, std::move(setup));
        engine.AddModule<SystemFrameModule>(engine::FramePhase::Game, systems);
        const std::string vehicles = ReadAsset("Table/Vehicle.bytes");
        VehicleTable::Parse(std::vector<uint8_t>(vehicles.begin(), vehicles.end()));
        SettingUtility::SetGameSetting(Setting<GameSetting>("GameSetting"));
        SettingUtility::SetFirstLevelAiSetting(Setting<AiSetting>("FirstLevelAiSetting"));
        SettingUtility::SetNormalLevelAiSetting(Setting<AiSetting>("NormalLevelAiSetting"));
        SettingUtility::SetRoadEntityNameSet(Setting<RoadEntityNameSet>("RoadEntityNameSet"));
        SettingUtility::SetAiCarSetting(Setting<CarSetting>("AiCarSetting"));
        // Seeded before anything is loaded, so the engine's generator starts each race from the
        // same state.
        engine.GetRandom().SetSeed(3);
        SystemEntry::AddSystem(std::make_unique<EntitySystem>());
        EntityUtility::CreateEntityGroups();
        auto* data = SystemEntry::AddSystem(std::make_unique<GameDataSystem>());
        data->IncreaseRaceLevel();
        data->UpdateMaxUnlockCarLevel(8);
        SystemEntry::AddSystem(std::make_unique<DynamicDifficultySystem>());
        // A copy, so the longer road below changes only this race's settings.
        road = *Setting<RoadSetting>("NormalRoadSetting");
        road.roadUnitCount = 300;
        // Also a copy: the car count set next leaves the shared setting as it was.
        ai = SettingUtility::NormalLevelAiSetting();
        ai.aiCount = aiCount;
        SystemEntry::AddSystem(std::make_unique<NormalMatchLoadSystem>());
        SystemEntry::AddSystem(std::make_unique<LocalPlayerCarLoadSystem>());
        bool loaded = false;
        CommonUtility::StartRoutine(Load(&road, &ai, &loaded));
        // Load moves on as frames run. The loop ends as soon as it reports done, or after 3000
        // frames, which is 50 simulated seconds.
        for (int i = 0; i < 3000 && !loaded; ++i) engine.Frame(kStep);
        player =
            SystemEntry::Get<LocalPlayerCarLoadSystem>(SystemID::LocalPlayerCarLoadSystem)->LocalPlayerCar();
        for (int i = 0; i < 120; ++i) engine.Frame(kStep);  // the models arrive
        // These systems are added after the loading frames, and the single frame below ticks them
        // before the player gets its remaining components.
        SystemEntry::AddSystem(std::make_unique<CarCollideSystem>());
        SystemEntry::AddSystem(std::make_unique<MatchPlaceSystem>());
        SystemEntry::AddSystem(std::make_unique<RaceMatchCoinHandleSystem>());
        engine.Frame(kStep);
        // Slower than the field, so every computer car keeps all its components while measured.
        player->CarSettingRef().OverrideForwardSpeed(50);
        player->AddComponent<CarLogicMove>();
        player->AddComponent<CarViewDriftMovement>();
        player->AddComponent<CarInput>();
        player->AddComponent<CarBoosterDetector>(player->CachedTransform(), player->GetCarSetting());
        player->AddComponent<CarCollideDetector>();
        player->AddComponent<CarFinishLineDetector>();
        NormalMatchLoadSystem::Get()->EnableAiMovement(ai);
        // Three simulated seconds with the stick already weaving, so the start of the drive stays
        // out of the measurement.
        for (int i = 0; i < 180; ++i) Frame();
    }
    // The systems shut down while the engine they run on is still up. The settings and the log
    // sink are set through static calls and would outlast this object, so they are reset here for
    // the next race.
    ~HeadlessRace() {
        systems.Shutdown();
        engine.Shutdown();
        SettingUtility::Clear();
        engine::Log::SetSink({});
    }

    // Runs strictly in sequence: the road, then the player's car, then the computer cars, whose
    // spawning takes that car as an argument. The flag is set last, so it is true only when all
    // three are finished. The pointers must stay valid until then.
    static engine::Task<> Load(const RoadSetting* road, const AiSetting* ai, bool* done) {
        co_await NormalMatchLoadSystem::Get()->LoadCompleteRaceRoadAsync(*road);
        CarEntity* car =
            co_await SystemEntry::Get<LocalPlayerCarLoadSystem>(SystemID::LocalPlayerCarLoadSystem)
                ->LoadLocalPlayerCarAsync();
        // These components are on the car before the computer cars are spawned around it.
        car->AddComponent<CarMovementProperty>();
        car->AddComponent<CarModelLoader>(car->ModelRoot(), 8);
        car->AddComponent<RoadDetector>(std::string("local player road detector"));
        car->AddComponent<CarWheelControl>();
        co_await NormalMatchLoadSystem::Get()->SpawnAiAtStartAsync(car, *ai);
        *done = true;
    }

    void Frame() {
        // A player who weaves gently across the road.
        const long f = engine.GetTime().FrameCount();
        // The sign flips every 90 frames, so a full weave takes 180 frames or 3 s. Frame 100 gives
        // 100 / 90 = 1, odd, hence -0.6.
        const float stick = (f / 90) % 2 == 0 ? 0.6f : -0.6f;
        // Fired ahead of the tick, so the frame below already runs with this stick position.
        engine.Events().FireNow(nullptr, OnJoystickControlEventArgs::Create(glm::vec2(stick, 0)));
        engine.Frame(kStep);
    }
};

// One simulated frame of a race: the player, every computer car and their components, the
// systems and the physics step, with range(0) computer cars.
void BM_RaceFrame(benchmark::State& state) {
    // Built outside the timed loop, so loading and warm-up are not measured.
    HeadlessRace race(static_cast<int>(state.range(0)));
    for (auto _ : state) race.Frame();
    // One more than the computer cars, for the player: 15 gives 16.
    state.counters["cars"] = static_cast<double>(state.range(0) + 1);
}
// The fixed count makes every field size cover the same 50 simulated seconds, and bounds how far
// along the road the cars get.
BENCHMARK(BM_RaceFrame)->Arg(0)->Arg(7)->Arg(15)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
