#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Task.h"
#include "engine/events/Subscription.h"
#include "engine/fsm/ProcedureBase.h"
#include "game/data/numbers/BigInteger.h"
#include "game/race_flow/results/MatchEvaluationForm.h"

namespace game {

class OnLocalPlayerPlaceChangedEventArgs;
class OnCollideComboUpdatedEventArgs;
class OnCarReachFinishLineEventArgs;
class OnCarCollideEventArgs;
class CarEntity;
class CarModelLoader;
class RaceCameraEntity;
class AiSetting;
struct RoadSetting;

// What the two race procedures share: the match assembly steps, the finish, the results screen,
// the way back to the garage and the tear-down. A loading step that fails shows a tip and goes
// back to the garage instead of leaving the loading screen up.
class RaceProcedureBase : public engine::ProcedureBase {
public:
    static constexpr const char* kRaceSceneName = "Game/Game";
    static constexpr const char* kLocalPlayerRoadDetectorName = "local player road detector";
    static constexpr const char* kLoadFailedTip = "THE RACE COULD NOT START";
    static constexpr float kBlackMaskDuration = 0.3f;
    // Longest wait for the player's car model before the load counts as failed.
    static constexpr float kModelLoadTimeout = 10;

    void OnEnter(engine::ProcedureManager& procedureOwner) override;
    void OnLeave(engine::ProcedureManager& procedureOwner, bool isShutdown) override;

    // The loading sequence has ended and the race runs.
    bool IsRacing() const { return racing; }
    bool IsEvaluating() const { return evaluating; }
    CarEntity* LocalPlayerCar() const { return localPlayerCar; }
    // How the results screen keeps this race's replay; whoever records races gives it.
    void SetRaceSaver(std::function<std::string(const std::string& stem, std::string& error)> saver) {
        raceSaver = std::move(saver);
    }

protected:
    virtual engine::Task<> LoadMatchAsync() = 0;
    virtual void OnLocalPlayerPlaceChanged(const OnLocalPlayerPlaceChangedEventArgs& args) = 0;
    virtual void RaceEvaluation() = 0;
    virtual bool IsFirstRace() const = 0;

    // Step pieces of the loading sequences.
    // Throws LoadFailure when the step cannot go on.
    struct LoadFailure {
        std::string what;
    };
    engine::Task<> LoadRaceScene();
    // Adds the three load systems and starts the road, the car and the camera loading at once.
    struct MatchLoads {
        engine::Task<> road;
        engine::Task<CarEntity*> car;
        engine::Task<RaceCameraEntity*> camera;
    };
    MatchLoads StartLoadSystems(const RoadSetting& roadSetting);
    // The car arrived: at the origin with its movement, model, road detector, effects and wheels.
    void PrepareLocalPlayerCar(CarEntity* car);
    void PrepareRaceCamera(RaceCameraEntity* camera, bool withBeginMovement);
    void AddBeginMovement();
    engine::Task<> WaitForCarModel();
    engine::Task<> SpawnAis(const AiSetting& aiSetting);
    void AddFirstPlaceMarker();
    void RemoveFirstPlaceMarker();
    void AddDrivingComponents();
    void AddRaceSystems();
    void OpenResults(bool showAdButton);
    void OnEvaluationComplete(const BigInteger& reward, bool rewardAdWatched);
    [[noreturn]] static void Fail(const std::string& what) { throw LoadFailure{what}; }

    engine::ProcedureManager* owner = nullptr;
    CarEntity* localPlayerCar = nullptr;
    CarModelLoader* modelLoader = nullptr;
    RaceCameraEntity* raceCamera = nullptr;
    bool racing = false;
    bool evaluating = false;
    int currentLevel = 1;

private:
    engine::Task<> GuardedLoad();
    static engine::Task<> OpenResultsNextFrame(MatchEvaluationForm::OpenParameter parameter);
    engine::Task<> ExitToGarage();
    void OnCarReachFinishLine(const OnCarReachFinishLineEventArgs& args);
    // A special combo films the crash close up.
    void OnCarCollide(const OnCarCollideEventArgs& args);
    void OnCollideComboUpdated(const OnCollideComboUpdatedEventArgs& args);
    void ReleaseResources();

    // The player's place among the cars and its driving time when it crossed the line.
    std::function<std::string(const std::string& stem, std::string& error)> raceSaver;
    int finishPlace = 0;
    int finishCarCount = 0;
    float finishSeconds = 0;
    CarEntity* lastCollideCauser = nullptr;
    CarEntity* lastCollideCar = nullptr;
    int loadRoutine = 0;
    int exitRoutine = 0;
    bool completed = false;
    std::vector<engine::Subscription> subscriptions;
};

}  // namespace game
