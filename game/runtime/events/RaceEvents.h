#pragma once

#include <glm/vec2.hpp>

#include "game/runtime/events/GameEventID.h"
#include "game/runtime/events/PooledEventArgs.h"

namespace game {

class CarEntity;

// Steering input of the race control pad; the zero vector once the finger is lifted.
class OnJoystickControlEventArgs final
    : public GameEventArgsOf<OnJoystickControlEventArgs, GameEventID::OnJoystickControl> {
public:
    static OnJoystickControlEventArgs* Create(glm::vec2 normalizedControl) {
        auto* e = Acquire();
        e->normalizedControl = normalizedControl;
        return e;
    }

    glm::vec2 normalizedControl{0.0f};
};

// A car (the causer) knocked another car.
class OnCarCollideEventArgs final : public GameEventArgsOf<OnCarCollideEventArgs, GameEventID::OnCarCollide> {
public:
    static OnCarCollideEventArgs* Create(CarEntity* causerCar, CarEntity* collideCar) {
        auto* e = Acquire();
        e->causerCar = causerCar;
        e->collideCar = collideCar;
        return e;
    }

    CarEntity* causerCar = nullptr;
    CarEntity* collideCar = nullptr;
};

// The race's collision combo after a counted collision; special counts destroy the AI outright.
class OnCollideComboUpdatedEventArgs final
    : public GameEventArgsOf<OnCollideComboUpdatedEventArgs, GameEventID::OnCollideComboUpdated> {
public:
    static OnCollideComboUpdatedEventArgs* Create(int combo, bool isSpecialCombo) {
        auto* e = Acquire();
        e->combo = combo;
        e->isSpecialCombo = isSpecialCombo;
        return e;
    }

    int combo = 0;
    bool isSpecialCombo = false;
};

// A car, the player's or an AI, crossed the finish line.
class OnCarReachFinishLineEventArgs final
    : public GameEventArgsOf<OnCarReachFinishLineEventArgs, GameEventID::OnCarReachFinishLine> {
public:
    static OnCarReachFinishLineEventArgs* Create(CarEntity* reachCar) {
        auto* e = Acquire();
        e->reachCar = reachCar;
        return e;
    }

    CarEntity* reachCar = nullptr;
};

// The local player's race position changed (1 = first).
class OnLocalPlayerPlaceChangedEventArgs final
    : public GameEventArgsOf<OnLocalPlayerPlaceChangedEventArgs, GameEventID::OnLocalPlayerPlaceChanged> {
public:
    static OnLocalPlayerPlaceChangedEventArgs* Create(int place) {
        auto* e = Acquire();
        e->place = place;
        return e;
    }

    int place = 0;
};

// The race is over and its result screen begins.
class OnStartRaceEvaluationEventArgs final
    : public GameEventArgsOf<OnStartRaceEvaluationEventArgs, GameEventID::OnStartRaceEvaluation> {
public:
    static OnStartRaceEvaluationEventArgs* Create() { return Acquire(); }
};

// The race procedure was entered.
class OnEnteringRaceEventArgs final
    : public GameEventArgsOf<OnEnteringRaceEventArgs, GameEventID::OnEnteringRace> {
public:
    static OnEnteringRaceEventArgs* Create() { return Acquire(); }
};

// A car started a speed boost.
class OnCarStartBoostEventArgs final
    : public GameEventArgsOf<OnCarStartBoostEventArgs, GameEventID::OnCarStartBoost> {
public:
    static OnCarStartBoostEventArgs* Create() { return Acquire(); }
};

// The player collected the results of the race at raceLevel; the garage comes next.
class OnRaceCompletedEventArgs final
    : public GameEventArgsOf<OnRaceCompletedEventArgs, GameEventID::OnRaceCompleted> {
public:
    static OnRaceCompletedEventArgs* Create(int raceLevel) {
        auto* e = Acquire();
        e->raceLevel = raceLevel;
        return e;
    }

    int raceLevel = 0;
};

}  // namespace game
