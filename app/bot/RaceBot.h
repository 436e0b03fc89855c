#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace game {
class CarEntity;
class ControlForm;
class MatchEvaluationForm;
}  // namespace game

namespace app {

// Races as a person would, through pointer events on the real forms: one finger on the steering
// pad, sliding towards the computer car ahead to break it, or towards the widest gap when none is
// in reach, with a reaction delay; on the results screen it watches the advertisement now and
// then, and collects otherwise (also after an advertisement that failed).
class RaceBot {
public:
    // Who drives: the bot steers and rams; idle keeps its hands off the pad (the car drives
    // straight on) and only collects on the results screen.
    enum class Driver { Bot, Idle };

    explicit RaceBot(engine::Engine& engine, Driver driver = Driver::Bot) : engine(engine), driver(driver) {}
    // "bot" or "idle"; false for anything else.
    static bool ParseDriver(const std::string& text, Driver& out);

    // Before each frame.
    void Update(float deltaTime);

    int Races() const { return races; }
    int AdsTaken() const { return adsTaken; }

    // Every how manyth race's results screen the bot watches the advertisement on.
    static constexpr int kWatchAdEveryRaces = 3;

private:
    void Steer(game::ControlForm& pad, game::CarEntity& car, float deltaTime);
    void Release();
    void Results(game::MatchEvaluationForm& form, float deltaTime);
    // The lane offset (metres from the road centre) the bot wants to be at.
    float ChooseLane(game::CarEntity& car) const;
    glm::vec2 PadPoint(float control) const;
    void Tap(engine::Node& node, const char* what);
    void Log(const std::string& line);

    engine::Engine& engine;
    Driver driver = Driver::Bot;
    bool fingerDown = false;
    glm::vec2 pressAt{0.0f};
    float thinkTimer = 0;
    float targetLane = 0;
    float resultsTimer = 0;
    bool resultsDecided = false;
    bool triedAd = false;
    int races = 0;
    int adsTaken = 0;
    const void* lastResultsOpening = nullptr;
};

}  // namespace app
