#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "game/runtime/common/SimpleObjectPool.h"

namespace engine {
class Node;
class RectTransform;
}  // namespace engine

namespace game {

// Bursts copies of an icon (coins, diamonds) and flies them along curves to a counter. Points
// are anchored positions in the template's parent.
class BurstItemAnimator {
public:
    using Callback = std::function<void()>;

    explicit BurstItemAnimator(engine::RectTransform& itemTemplate);
    ~BurstItemAnimator();
    BurstItemAnimator(const BurstItemAnimator&) = delete;
    BurstItemAnimator& operator=(const BurstItemAnimator&) = delete;

    void PlayAnimation(int spawnCount, glm::vec2 startPosition, float randomStartRange,
                       float startControlPointRange, glm::vec2 endPosition, float randomEndRange,
                       float endControlPointRange, float eachBurstAnimTime, float burstInterval,
                       Callback onComplete, Callback onEachItemMoveComplete);
    // Ends the burst now: icons in flight vanish; the completion runs when asked.
    void Complete(bool callCompleteCallback);
    void Dispose();

    bool IsAnimationComplete() const { return isAnimationComplete; }
    int ItemsInFlight() const { return static_cast<int>(flying.size()); }

private:
    engine::Node* MakeItem();

    engine::RectTransform& itemTemplate;
    std::unique_ptr<SimpleObjectPool<engine::Node*>> itemPool;
    std::vector<engine::Node*> flying;
    int cor = 0;
    Callback onAnimationComplete;
    bool isAnimationComplete = true;
};

}  // namespace game
