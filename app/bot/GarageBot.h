#pragma once

#include <string>

#include <glm/vec2.hpp>

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace game {
class CarMergeMainForm;
}  // namespace game

namespace app {

// Plays the garage as a person would, through pointer events on the real widgets, at a
// person's pace: collects windows, opens gift boxes, merges equal cars, buys when there is room,
// sells the smallest car when the garage is full and stuck, catches parachutes, spins the wheel,
// starts the coin rain, takes the shop's advertisement car and buys diamond cars, takes the
// daily reward, claims missions, runs the auto-merge boost, looks at its best car in the
// collection, takes every rewarded advertisement on offer, shows its best car and races when the
// garage waits for coins (or is full and stuck). It decides from what the screen shows.
class GarageBot {
public:
    // A visit to the garage ends with a race after visitLength seconds.
    GarageBot(engine::Engine& engine, float totalSeconds, float visitLength = kVisitSeconds)
        : engine(engine), totalSeconds(totalSeconds), visitLength(visitLength) {}

    // Before each frame.
    void Update(float deltaTime);

    int Actions() const { return actions; }

private:
    bool Act();
    bool FollowGuide(game::CarMergeMainForm& garage);
    // Answers the first garage window that needs the finger; false while none does (or one is
    // busy animating).
    bool CollectWindow();
    enum class Answer { Acted, Waiting, Elsewhere };
    Answer AnswerWindow(int formType);
    bool UseShop();
    void Tap(engine::Node& node, const char* what);
    void DragTo(engine::Node& from, const glm::vec2& to);
    void Log(const std::string& line);

    engine::Engine& engine;
    float totalSeconds;
    float elapsed = 0;
    float cooldown = 1.0f;
    float waitForCoinsUntil = 0;
    int lastSeenTips = 0;
    int actions = 0;
    int shopStep = 0;  // 0 closed, 1 opened to buy, 2 bought
    float nextShopVisit = 20;
    float nextWheelVisit = 0;
    bool raced = false;
    float racedAt = 0;
    int lastShownBeforeNext = 0;
    float shopTappedAt = 0;
    float nextBoost = 30;
    float nextCollectionVisit = 600;
    int collectionLook = 0;
    float dailySeenAt = -1;
    // A visit to the garage ends with a race after this long, so a long run keeps racing.
    static constexpr float kVisitSeconds = 150;
    // How long the bot waits for the coins of the next car before it races for them.
    static constexpr float kWaitBeforeRace = 20;
    int wheelSpins = 0;
    static constexpr int kWheelSpinsPerVisit = 3;
    int dailyAdTaps = 0;
    int shopScrolls = 0;
    float visitSeconds = 0;
    float visitLength;
};

}  // namespace app
