#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Engine.h"
#include "engine/events/GameEventArgs.h"
#include "game/runtime/events/GameEventID.h"

namespace game {

class CarEntity;

// Steering input of the race control pad; the zero vector once the finger is lifted.
class OnJoystickControlEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnJoystickControl;
    int Id() const override { return EventId; }

    static OnJoystickControlEventArgs* Create(glm::vec2 normalizedControl) {
        auto* e = engine::Engine::Current().Pool().Acquire<OnJoystickControlEventArgs>();
        e->normalizedControl = normalizedControl;
        return e;
    }
    void Clear() override { normalizedControl = glm::vec2(0.0f); }

    glm::vec2 normalizedControl{0.0f};
};

// A car (the causer) knocked another car.
class OnCarCollideEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnCarCollide;
    int Id() const override { return EventId; }

    static OnCarCollideEventArgs* Create(CarEntity* causerCar, CarEntity* collideCar) {
        auto* e = engine::Engine::Current().Pool().Acquire<OnCarCollideEventArgs>();
        e->causerCar = causerCar;
        e->collideCar = collideCar;
        return e;
    }
    void Clear() override {
        causerCar = nullptr;
        collideCar = nullptr;
    }

    CarEntity* causerCar = nullptr;
    CarEntity* collideCar = nullptr;
};

// The race's collision combo after a counted collision; special counts destroy the AI outright.
class OnCollideComboUpdatedEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnCollideComboUpdated;
    int Id() const override { return EventId; }

    static OnCollideComboUpdatedEventArgs* Create(int combo, bool isSpecialCombo) {
        auto* e = engine::Engine::Current().Pool().Acquire<OnCollideComboUpdatedEventArgs>();
        e->combo = combo;
        e->isSpecialCombo = isSpecialCombo;
        return e;
    }
    void Clear() override {
        combo = 0;
        isSpecialCombo = false;
    }

    int combo = 0;
    bool isSpecialCombo = false;
};

// A car, the player's or an AI, crossed the finish line.
class OnCarReachFinishLineEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnCarReachFinishLine;
    int Id() const override { return EventId; }

    static OnCarReachFinishLineEventArgs* Create(CarEntity* reachCar) {
        auto* e = engine::Engine::Current().Pool().Acquire<OnCarReachFinishLineEventArgs>();
        e->reachCar = reachCar;
        return e;
    }
    void Clear() override { reachCar = nullptr; }

    CarEntity* reachCar = nullptr;
};

// The local player's race position changed (1 = first).
class OnLocalPlayerPlaceChangedEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnLocalPlayerPlaceChanged;
    int Id() const override { return EventId; }

    static OnLocalPlayerPlaceChangedEventArgs* Create(int place) {
        auto* e = engine::Engine::Current().Pool().Acquire<OnLocalPlayerPlaceChangedEventArgs>();
        e->place = place;
        return e;
    }
    void Clear() override { place = 0; }

    int place = 0;
};

// The race is over and its result screen begins.
class OnStartRaceEvaluationEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnStartRaceEvaluation;
    int Id() const override { return EventId; }

    static OnStartRaceEvaluationEventArgs* Create() {
        return engine::Engine::Current().Pool().Acquire<OnStartRaceEvaluationEventArgs>();
    }
};

// The race procedure was entered.
class OnEnteringRaceEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnEnteringRace;
    int Id() const override { return EventId; }

    static OnEnteringRaceEventArgs* Create() {
        return engine::Engine::Current().Pool().Acquire<OnEnteringRaceEventArgs>();
    }
};

// A car started a speed boost.
class OnCarStartBoostEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnCarStartBoost;
    int Id() const override { return EventId; }

    static OnCarStartBoostEventArgs* Create() {
        return engine::Engine::Current().Pool().Acquire<OnCarStartBoostEventArgs>();
    }
};

}  // namespace game
