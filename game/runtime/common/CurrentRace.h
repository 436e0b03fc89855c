#pragma once

#include <vector>

namespace game {

class CarEntity;
class RaceCameraEntity;
class RoadEntity;

// What the race under way answers, given by the race's load systems, so the shared helpers can
// ask while knowing nothing of the race's code.
class RaceMatchAnswers {
public:
    virtual const std::vector<RoadEntity*>& AllRoadEntities() const = 0;
    virtual const std::vector<RoadEntity*>& RaceRoadsEntities() const = 0;
    virtual const std::vector<CarEntity*>& AllAiList() const = 0;

protected:
    ~RaceMatchAnswers() = default;
};

class RacePlayerCarAnswer {
public:
    virtual CarEntity* LocalPlayerCar() const = 0;

protected:
    ~RacePlayerCarAnswer() = default;
};

// The form system's answer: the results screen is open or opening.
class RaceResultsAnswer {
public:
    virtual bool IsRaceResultsOpenedOrOpening() const = 0;

protected:
    ~RaceResultsAnswer() = default;
};

class RaceCameraAnswer {
public:
    virtual RaceCameraEntity* CameraEntity() const = 0;

protected:
    ~RaceCameraAnswer() = default;
};

}  // namespace game
