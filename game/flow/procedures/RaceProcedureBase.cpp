/*
 * Holds the life of a race from entry to the return to the garage. OnEnter resets the state,
 * starts the derived class's load under a guard and subscribes to the race events; the load steps
 * here are called by that derived sequence and throw to abort it. When the player's car reaches
 * the finish, the result is recorded and the derived RaceEvaluation runs, and the results screen
 * later calls back to count the race and leave. A failed load and a completed race share the same
 * exit, a fade followed by a change to the garage procedure. OnLeave then stops the coroutines and
 * clears the pointers to the car, its model loader and the camera.
 */
#include "game/flow/procedures/RaceProcedureBase.h"

#include <cstdio>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineHost.h"
#include "engine/events/EventBus.h"
#include "engine/fsm/ProcedureManager.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSequence.h"
#include "game/cars/CarModelEntity.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/AiSetting.h"
#include "game/data/settings/RoadSetting.h"
#include "game/flow/procedures/ProcedureMerge.h"
#include "game/race/car/CarBoosterDetector.h"
#include "game/race/car/CarBrakeAtFinish.h"
#include "game/race/car/CarCollideDetector.h"
#include "game/race/car/CarEntity.h"
#include "game/race/car/CarFinishLineDetector.h"
#include "game/race/car/CarInput.h"
#include "game/race/car/CarLogicMove.h"
#include "game/race/car/CarModelLoader.h"
#include "game/race/car/CarMoveLengthMeter.h"
#include "game/race/car/CarMovementProperty.h"
#include "game/race/car/CarPace.h"
#include "game/race/car/CarRaceCompleteFlag.h"
#include "game/race/car/CarViewDriftMovement.h"
#include "game/race/car/CarWheelControl.h"
#include "game/race/coins/RaceCoinEntity.h"
#include "game/race/coins/RaceMatchCoinHandleSystem.h"
#include "game/race/match/CarCollideSystem.h"
#include "game/race/match/LocalPlayerCarLoadSystem.h"
#include "game/race/match/MatchPlaceSystem.h"
#include "game/race/match/NormalMatchLoadSystem.h"
#include "game/race/road/RoadDetector.h"
#include "game/race_flow/camera/CameraCollideShake.h"
#include "game/race_flow/camera/CameraMovementInCarCollide.h"
#include "game/race_flow/camera/CameraMovementInRaceBegin.h"
#include "game/race_flow/camera/CameraPostProcessHandler.h"
#include "game/race_flow/camera/RaceCameraEntity.h"
#include "game/race_flow/camera/RaceCameraLoadSystem.h"
#include "game/race_flow/car_presentation/CarAudioPlayer.h"
#include "game/race_flow/car_presentation/CarFirstPlaceBillboardLoader.h"
#include "game/race_flow/car_presentation/CarFxHandler.h"
#include "game/race_flow/results/MatchEvaluationForm.h"
#include "game/runtime/assets/SceneUtility.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/common/RaceRandom.h"
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/RaceEvents.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemID.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"
#include "game/services/analytics/ReportEventSystem.h"
#include "game/services/audio/SoundUtility.h"

namespace game {

void RaceProcedureBase::OnEnter(engine::ProcedureManager& procedureOwner) {
    owner = &procedureOwner;
    // Everything from the previous race is cleared, since the handlers below decide by these flags
    // and pointers. The race saver is left alone, so one set earlier also serves later races.
    racing = evaluating = completed = false;
    finishPlace = finishCarCount = 0;
    finishSeconds = 0;
    localPlayerCar = nullptr;
    modelLoader = nullptr;
    raceCamera = nullptr;
    // The race draws from its own generator from its first step: however the garage got here,
    // and whatever its windows still draw, the same seed builds the same race.
    RaceRandom::Begin();
    loadRoutine = CommonUtility::StartRoutine(GuardedLoad());
    auto& events = engine::Engine::Current().Events();
    subscriptions.push_back(events.Listen(this, &RaceProcedureBase::OnCarReachFinishLine));
    // This handler is virtual, so the member pointer reaches the derived class's override. The
    // subscriptions are kept in a vector that OnLeave clears.
    subscriptions.push_back(events.Listen(this, &RaceProcedureBase::OnLocalPlayerPlaceChanged));
    subscriptions.push_back(events.Listen(this, &RaceProcedureBase::OnCarCollide));
    subscriptions.push_back(events.Listen(this, &RaceProcedureBase::OnCollideComboUpdated));
}

// Remembers the last crash for OnCollideComboUpdated, which takes the car to film from here and
// not from its own event.
void RaceProcedureBase::OnCarCollide(const OnCarCollideEventArgs& args) {
    lastCollideCauser = args.causerCar;
    lastCollideCar = args.collideCar;
}

void RaceProcedureBase::OnCollideComboUpdated(const OnCollideComboUpdatedEventArgs& args) {
    RaceCameraEntity* camera = CommonUtility::CurrentRaceCamera();
    if (!args.isSpecialCombo || !camera || !localPlayerCar || !lastCollideCar) return;
    // If a close-up is already running, it is pointed at the new car instead of adding a second
    // component to the camera. Without a remembered crash the check above has already returned.
    if (auto* closeUp =
            camera->GetComponent<CameraMovementInCarCollide>(EntityComponentID::CameraMovementInCarCollide))
        closeUp->RefreshTarget(localPlayerCar, lastCollideCar);
    else
        camera->AddComponent<CameraMovementInCarCollide>(localPlayerCar, lastCollideCar);
}

engine::Task<> RaceProcedureBase::GuardedLoad() {
    std::string failure;
    try {
        co_await LoadMatchAsync();
    } catch (const LoadFailure& f) {
        failure = f.what;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // Cleared on success and on failure alike, so OnLeave does not stop a coroutine that has
    // already ended.
    loadRoutine = 0;
    if (failure.empty()) co_return;
    // Never leave the player in front of a loading screen that will not move.
    engine::Log::Error(std::string(Name()) + ": the race could not load: " + failure);
    UIUtility::ShowPopUpTip(kLoadFailedTip);
    exitRoutine = CommonUtility::StartRoutine(ExitToGarage());
}

engine::Task<> RaceProcedureBase::LoadRaceScene() {
    const bool loaded = co_await SceneUtility::LoadSceneAsync(kRaceSceneName);
    if (!loaded) Fail("the race scene did not load");
}

// Starts the loads without waiting, so the caller chooses the order in which to await them. The
// car and the camera arrive as pointers that can be null, which PrepareLocalPlayerCar and
// PrepareRaceCamera turn into a load failure.
RaceProcedureBase::MatchLoads RaceProcedureBase::StartLoadSystems(const RoadSetting& roadSetting) {
    MatchLoads loads;
    auto* match = SystemEntry::AddSystem(std::make_unique<NormalMatchLoadSystem>());
    loads.road = match->LoadCompleteRaceRoadAsync(roadSetting);
    auto* cars = SystemEntry::AddSystem(std::make_unique<LocalPlayerCarLoadSystem>());
    loads.car = cars->LoadLocalPlayerCarAsync();
    auto* cameras = SystemEntry::AddSystem(std::make_unique<RaceCameraLoadSystem>());
    loads.camera = cameras->LoadRaceCameraAsync();
    return loads;
}

void RaceProcedureBase::PrepareLocalPlayerCar(CarEntity* car) {
    if (!car) Fail("the player's car did not load");
    localPlayerCar = car;
    car->CachedTransform()->SetPosition(glm::vec3(0.0f));
    // The quaternion's first argument is w, so 1, 0, 0, 0 means no rotation.
    car->CachedTransform()->SetRotation(glm::quat(1, 0, 0, 0));
    const int level = GameDataSystem::Get() ? GameDataSystem::Get()->CurrentSelectedCarLeve() : 1;
    CarPace::ShapePlayerCar(*car, level);
    car->AddComponent<CarMovementProperty>();
    // Kept so that WaitForCarModel can poll it. It is only an observer of the car's component, and
    // OnLeave sets it back to null.
    modelLoader = car->AddComponent<CarModelLoader>(car->ModelRoot(), level).get();
    car->AddComponent<RoadDetector>(std::string(kLocalPlayerRoadDetectorName));
    car->AddComponent<CarFxHandler>();
    car->AddComponent<CarWheelControl>();
}

void RaceProcedureBase::PrepareRaceCamera(RaceCameraEntity* camera, bool withBeginMovement) {
    if (!camera) Fail("the race camera did not load");
    raceCamera = camera;
    // Optional, so that a loading sequence can pass false and call AddBeginMovement itself at a
    // later moment.
    if (withBeginMovement) AddBeginMovement();
    camera->AddComponent<RoadDetector>(camera->CachedTransform());
    camera->AddComponent<CameraCollideShake>();
    camera->AddComponent<CameraPostProcessHandler>();
}

void RaceProcedureBase::AddBeginMovement() {
    if (raceCamera && localPlayerCar) raceCamera->AddComponent<CameraMovementInRaceBegin>(localPlayerCar);
}

engine::Task<> RaceProcedureBase::WaitForCarModel() {
    float waited = 0;
    // Polls once per frame. Unscaled time is added up, so a changed time scale does not stretch
    // the limit: at 60 frames per second each pass adds about 0.017 s, and the 10 s run out after
    // roughly 600 frames. The model is checked before the time, so one that arrives on the last
    // frame still counts.
    while (!modelLoader || !modelLoader->LoadedModelEntity()) {
        if (waited > kModelLoadTimeout) Fail("the player's car model did not load");
        co_await engine::NextFrame{};
        waited += engine::Engine::Current().GetTime().UnscaledDeltaTime();
    }
    if (raceCamera)
        raceCamera->SetOverrideMatchCameraSetting(modelLoader->LoadedModelEntity()->SpecificCameraSetting());
}

engine::Task<> RaceProcedureBase::SpawnAis(const AiSetting& aiSetting) {
    // Looked up again because the load has been suspended several times since the system was
    // added, and it may have been removed meanwhile.
    auto* match = NormalMatchLoadSystem::Get();
    if (!match) Fail("the match went away while loading");
    co_await match->SpawnAiAtStartAsync(localPlayerCar, aiSetting);
}

// Adding and removing the marker both pick the last entry of the AI list, so the same car must
// stay last between the two calls.
void RaceProcedureBase::AddFirstPlaceMarker() {
    auto* match = NormalMatchLoadSystem::Get();
    if (match && !match->AllAiList().empty())
        match->AllAiList().back()->AddComponent<CarFirstPlaceBillboardLoader>();
}

void RaceProcedureBase::RemoveFirstPlaceMarker() {
    auto* match = NormalMatchLoadSystem::Get();
    if (match && !match->AllAiList().empty())
        match->AllAiList().back()->RemoveComponent(EntityComponentID::CarFirstPlaceBillboardLoader);
}

// Kept apart from PrepareLocalPlayerCar so that the car can stand ready without moving. CarInput
// has a second role: OnCarReachFinishLine recognizes the player's car by it, so no other car may
// carry it.
void RaceProcedureBase::AddDrivingComponents() {
    CarEntity* car = localPlayerCar;
    if (!car) return;
    car->AddComponent<CarLogicMove>();
    car->AddComponent<CarViewDriftMovement>();
    car->AddComponent<CarInput>();
    car->AddComponent<CarBoosterDetector>(car->CachedTransform(), car->GetCarSetting());
    car->AddComponent<CarMoveLengthMeter>();
    car->AddComponent<CarCollideDetector>();
    car->AddComponent<CarFinishLineDetector>();
    car->AddComponent<CarAudioPlayer>();
}

void RaceProcedureBase::AddRaceSystems() {
    SystemEntry::AddSystem(std::make_unique<CarCollideSystem>());
    SystemEntry::AddSystem(std::make_unique<MatchPlaceSystem>());
    SystemEntry::AddSystem(std::make_unique<RaceMatchCoinHandleSystem>());
}

void RaceProcedureBase::OnCarReachFinishLine(const OnCarReachFinishLineEventArgs& args) {
    if (!args.reachCar) return;
    CarEntity* car = args.reachCar;
    // Runs for each car that crosses the line, and the check keeps a repeated event from adding
    // the flag twice.
    if (!car->ContainComponent(EntityComponentID::CarRaceCompleteFlag))
        car->AddComponent<CarRaceCompleteFlag>();
    // AI cars stop here because they have no CarInput. A second finish event for the player stops
    // here too, since evaluating is already set.
    if (!car->ContainComponent(EntityComponentID::CarInput) || evaluating) return;
    car->AddComponent<CarBrakeAtFinish>();
    // The result is copied at the moment of crossing, because the log line that uses it is written
    // only after the results screen is done. Without the place system the values stay 0 from
    // OnEnter.
    if (const MatchPlaceSystem* places = SystemEntry::Get<MatchPlaceSystem>(SystemID::MatchPlaceSystem)) {
        finishPlace = places->LocalPlayerPlace();
        finishCarCount = places->TotalPlayerCount();
        finishSeconds = places->RaceSeconds();
    }
    // Set before RaceEvaluation, so that a finish event raised from within it cannot open the
    // results twice.
    evaluating = true;
    racing = false;
    RaceEvaluation();
}

void RaceProcedureBase::OpenResults(bool showAdButton) {
    // Read before OnEvaluationComplete raises the saved level. If the race was level 7, the
    // report, the completion event and the log line all say 7, although the save has moved on by
    // then. Without save data the level counts as 1.
    currentLevel = GameDataSystem::Get() ? GameDataSystem::Get()->RaceLevel() : 1;
    MatchEvaluationForm::OpenParameter parameter;
    parameter.showAdButton = showAdButton;
    parameter.onEvaluationComplete = [this](const BigInteger& reward, bool watched) {
        OnEvaluationComplete(reward, watched);
    };
    parameter.saveRace = raceSaver;
    // The finish line is crossed inside the finish event: the coin system credits the finish
    // reward in the same call, whichever handler runs first. The screen opens after the call,
    // so it always reads the full race coins.
    CommonUtility::StartRoutine(OpenResultsNextFrame(std::move(parameter)));
}

// The parameter is taken by value so that it lives in the coroutine's own frame; a reference would
// dangle after the wait, when OpenResults has long returned.
engine::Task<> RaceProcedureBase::OpenResultsNextFrame(MatchEvaluationForm::OpenParameter parameter) {
    co_await engine::NextFrame{};
    UIUtility::OpenForm(FormType::MatchEvaluationForm, std::move(parameter));
}

void RaceProcedureBase::OnEvaluationComplete(const BigInteger& reward, bool) {
    // The results screen may report completion more than once; only the first call reports the
    // race, raises the level and starts the exit.
    if (completed) return;
    completed = true;
    if (auto* report = ReportEventSystem::Get()) {
        const CarCollideSystem* collide = CarCollideSystem::Get();
        report->ReportRaceComplete(currentLevel, NumberUtility::ToUnitString(reward),
                                   collide ? collide->Combo() : 0);
    }
    if (auto* data = GameDataSystem::Get()) data->IncreaseRaceLevel();
    engine::Engine::Current().Events().FireNow(this, OnRaceCompletedEventArgs::Create(currentLevel));
    char seconds[32];
    // One decimal is kept, so 83.46 seconds are logged as 83.5.
    std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(finishSeconds));
    engine::Log::Info("race: level " + std::to_string(currentLevel) + " done, place " +
                      std::to_string(finishPlace) + "/" + std::to_string(finishCarCount) + ", " + seconds +
                      " s, reward " + NumberUtility::ToUnitString(reward));
    exitRoutine = CommonUtility::StartRoutine(ExitToGarage());
}

engine::Task<> RaceProcedureBase::ExitToGarage() {
    UIUtility::ShowBlackMask(kBlackMaskDuration);
    // The mask above is started without being awaited, so this waits out the same 0.3 s. Real
    // seconds are used because a crash's slow motion may still be in force and would stretch a
    // scaled wait.
    co_await engine::WaitRealSeconds(kBlackMaskDuration);
    // Cleared before the change of procedure, so that OnLeave does not stop the very coroutine
    // that is causing it. The check below keeps a late exit from replacing a procedure that has
    // already taken over.
    exitRoutine = 0;
    if (owner && owner->Current() == this) owner->ChangeProcedure<ProcedureMerge>();
}

void RaceProcedureBase::OnLeave(engine::ProcedureManager&, bool isShutdown) {
    // The race can be left in the middle of a load, so the load has to stop before the systems and
    // the scene it works on are released.
    CommonUtility::StopRoutine(loadRoutine);
    CommonUtility::StopRoutine(exitRoutine);
    loadRoutine = exitRoutine = 0;
    if (!isShutdown) ReleaseResources();
    subscriptions.clear();
    lastCollideCauser = lastCollideCar = nullptr;
    // Ends the race's own random generator, as the counterpart of Begin in OnEnter; it also
    // happens at shutdown, when the resources are not released.
    RaceRandom::End();
    SoundUtility::StopMatchSound(10);
    racing = evaluating = false;
    localPlayerCar = nullptr;
    modelLoader = nullptr;
    raceCamera = nullptr;
}

// Also runs after a load that broke off halfway, so it asks for forms and systems to be removed
// that may never have been added. If the road fails, for example, neither the race display nor the
// collision system exists yet.
void RaceProcedureBase::ReleaseResources() {
    UIUtility::CloseForm(FormType::MatchEvaluationForm);
    UIUtility::CloseForm(FormType::ControlForm);
    UIUtility::CloseForm(FormType::RaceMatchForm);
    SystemEntry::RemoveSystem(SystemID::MatchPlaceSystem);
    SystemEntry::RemoveSystem(SystemID::CarCollideSystem);
    SystemEntry::RemoveSystem(SystemID::NormalMatchLoadSystem);
    SystemEntry::RemoveSystem(SystemID::LocalPlayerCarLoadSystem);
    SystemEntry::RemoveSystem(SystemID::RaceCameraLoadSystem);
    SystemEntry::RemoveSystem(SystemID::RaceCoinHandleSystem);
    SystemEntry::RemoveSystem(SystemID::DevicePerformanceDetectSystem);
    RaceCoinEntity::HideAll();
    SceneUtility::UnloadScene(kRaceSceneName);
    // A crash's slow motion must not follow the player into the garage.
    if (engine::Engine::Exists()) engine::Engine::Current().GetTime().SetTimeScale(1);
}

}  // namespace game
