/*
 * Supplies the steps of an ordinary race to the shared base class. The base runs LoadMatchAsync
 * inside its guarded load, so a Fail thrown here ends in a tip and a return to the garage. The
 * load assembles the match behind a loading form, swaps that form for the track under a black
 * mask, and only then gives the player's car its driving components. From there events drive the
 * code: a place change may remove the leader's marker, and the finish leads to RaceEvaluation,
 * which clears the driving screen and opens the results.
 */
#include "game/flow/procedures/ProcedureRace.h"

#include <glm/vec4.hpp>

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/SettingUtility.h"
#include "game/flow/procedures/RaceProcedureSteps.h"
#include "game/race/match/NormalMatchLoadSystem.h"
#include "game/race_flow/camera/RaceCameraEntity.h"
#include "game/race_flow/hud/RaceMatchForm.h"
#include "game/runtime/common/BackGroundColor.h"
#include "game/runtime/components/EntityComponentID.h"
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/RaceEvents.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/LoadingForm.h"
#include "game/runtime/ui/UIUtility.h"
#include "game/services/analytics/ReportEventSystem.h"
#include "game/services/audio/SoundUtility.h"

namespace game {

void ProcedureRace::OnEnter(engine::ProcedureManager& procedureOwner) {
    firstPlaceMarkerRemoved = false;
    // The garage faded to black already.
    UIUtility::ShowBlackMask(kBlackMaskDuration);
    // The base call starts the load, whose first steps open the loading form and lift the mask, so
    // the mask has to be requested before it.
    RaceProcedureBase::OnEnter(procedureOwner);
    engine::Engine::Current().Events().Fire(this, OnEnteringRaceEventArgs::Create());
    BackGroundColor::SetColor(glm::vec4(0, 0, 0, 1));
}

engine::Task<> ProcedureRace::LoadMatchAsync() {
    LoadingForm* loading = co_await UIUtility::OpenFormAsync<LoadingForm>(FormType::LoadingForm);
    // The loading form may be null if it did not open; the race then loads without showing
    // progress.
    auto progress = [loading](float p) {
        if (loading) loading->SetProgress(p);
    };
    progress(0);
    co_await UIUtility::HideBlackMaskAsync(kBlackMaskDuration);
    co_await LoadRaceScene();
    progress(0.1f);
    co_await SoundUtility::LoadMatchSoundResourcesAsync();
    SoundUtility::PlayMatchSound(10);
    progress(0.2f);
    engine::UIFormLogic* control = co_await UIUtility::OpenFormAsync(FormType::ControlForm);
    if (!control) Fail("the steering pad did not open");
    // Road, car and camera are started together, then awaited one after another, so the total wait
    // is close to the slowest of them and not their sum.
    MatchLoads loads = StartLoadSystems(SettingUtility::NormalRoadSetting());
    co_await loads.road;
    progress(0.4f);
    PrepareLocalPlayerCar(co_await loads.car);
    // The car has to be prepared first: the opening camera movement needs localPlayerCar and is
    // silently left out without it.
    PrepareRaceCamera(co_await loads.camera, /*withBeginMovement=*/true);
    progress(0.5f);
    // Comes after the camera step because the wait ends by handing the model's own camera setting
    // to raceCamera.
    co_await WaitForCarModel();
    co_await SpawnAis(SettingUtility::NormalLevelAiSetting());
    RaceProcedureSteps::PresentAis();
    progress(0.8f);
    // The marker goes on the last entry of the AI list, so the AI cars must have been spawned;
    // with an empty list nothing happens.
    AddFirstPlaceMarker();
    AddRaceSystems();
    engine::UIFormLogic* hud = co_await UIUtility::OpenFormAsync(FormType::RaceMatchForm);
    if (!hud) Fail("the race display did not open");
    if (auto* report = ReportEventSystem::Get(); report && GameDataSystem::Get())
        report->ReportRaceStart(GameDataSystem::Get()->RaceLevel());
    progress(1);
    co_await UIUtility::ShowBlackMaskAsync(kBlackMaskDuration);
    UIUtility::CloseForm(FormType::LoadingForm);
    // Held back until the loading form is gone, so the car cannot be driven during the load. The
    // player's car, the AI cars and the racing flag all start under the mask, so the race is
    // already running while the mask lifts for 0.3 s.
    AddDrivingComponents();
    SoundUtility::PlayMatchSound(11);
    if (auto* match = NormalMatchLoadSystem::Get())
        match->EnableAiMovement(SettingUtility::NormalLevelAiSetting());
    racing = true;
    co_await UIUtility::HideBlackMaskAsync(kBlackMaskDuration);
}

void ProcedureRace::OnLocalPlayerPlaceChanged(const OnLocalPlayerPlaceChangedEventArgs& args) {
    // Only the first time the player takes the lead counts. With places 4, 1, 2, 1 the marker is
    // removed at the first 1, and the second 1 returns here.
    if (args.place != 1 || firstPlaceMarkerRemoved || !NormalMatchLoadSystem::Get()) return;
    // The marker leaves the former leader for good.
    firstPlaceMarkerRemoved = true;
    RemoveFirstPlaceMarker();
}

void ProcedureRace::RaceEvaluation() {
    SoundUtility::PlayMatchSound(9);
    UIUtility::CloseForm(FormType::ControlForm);
    // Both components are taken off so that the camera stops its race movement and effects behind
    // the results. The pointer is null if no camera was prepared.
    if (raceCamera) {
        raceCamera->RemoveComponent(EntityComponentID::CameraMovementInRace);
        raceCamera->RemoveComponent(EntityComponentID::CameraPostProcessHandler);
    }
    RaceProcedureSteps::RemoveAiNameLabels();
    if (auto* hud = UIUtility::GetForm<RaceMatchForm>(FormType::RaceMatchForm)) hud->HideAndClose();
    OpenResults(/*showAdButton=*/true);
    engine::Engine::Current().Events().Fire(this, OnStartRaceEvaluationEventArgs::Create());
}

}  // namespace game
