/*
 * Launches pooled copies of a template icon one after another and tweens each along a random
 * Bezier curve to an end point. PlayAnimation ends any earlier burst, then starts a routine that
 * spawns the icons, waits for the last flight and runs the completion callback. Icons in the air
 * are listed in `flying`; they leave the list when they land or when Complete cuts the burst
 * short. Routine waits and tweens both use real time, so a changed time scale does not pull them
 * apart.
 */
#include "game/garage/screen/BurstItemAnimator.h"

#include <algorithm>

#include <glm/gtc/constants.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Engine.h"
#include "engine/core/RoutineHost.h"
#include "engine/scene/Node.h"
#include "engine/tween/EasingFunction.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/runtime/common/CommonUtility.h"

namespace game {

BurstItemAnimator::BurstItemAnimator(engine::RectTransform& templateRect) : itemTemplate(templateRect) {
    itemTemplate.GetNode().SetActive(false);
    // The pool's callbacks are, in order: make, on spawn, on release, on destroy. Release kills
    // the icon's tween before hiding it, or a recycled icon would still be pulled along its old
    // path.
    itemPool = std::make_unique<SimpleObjectPool<engine::Node*>>(
        [this] { return MakeItem(); }, [](engine::Node*& n) { n->SetActive(true); },
        [](engine::Node*& n) {
            if (auto* tweens = engine::TweenManager::Find()) tweens->KillByTarget(n);
            n->SetActive(false);
        },
        // The copies live in the form's tree and go with it.
        [](engine::Node*& n) {
            if (auto* tweens = engine::TweenManager::Find()) tweens->KillByTarget(n);
        });
}

BurstItemAnimator::~BurstItemAnimator() { Dispose(); }

engine::Node* BurstItemAnimator::MakeItem() {
    engine::Node& source = itemTemplate.GetNode();
    engine::Node& parent = source.Parent() ? *source.Parent() : source;
    engine::Node& node = parent.CreateChild(source.Name() + " Item");
    auto& rect = node.Attach<engine::RectTransform>(node);
    // Anchors, pivot and size match the template and the parent is the same, so an anchored
    // position means the same point for every copy.
    rect.SetAnchors(itemTemplate.AnchorMin(), itemTemplate.AnchorMax());
    rect.SetPivot(itemTemplate.Pivot());
    rect.SetSizeDelta(itemTemplate.SizeDelta());
    auto& image = node.Attach<engine::UIImage>(node);
    if (const auto* look = source.Get<engine::UIImage>()) {
        image.SetSprite(look->Sprite());
        image.SetColor(look->Color());
        image.SetPreserveAspect(look->PreserveAspect());
    }
    // Icons fly over the buttons and must not catch their taps.
    image.SetRaycastTarget(false);
    return &node;
}

void BurstItemAnimator::PlayAnimation(int spawnCount, glm::vec2 startPosition, float randomStartRange,
                                      float startControlPointRange, glm::vec2 endPosition,
                                      float randomEndRange, float endControlPointRange,
                                      float eachBurstAnimTime, float burstInterval, Callback onComplete,
                                      Callback onEachItemMoveComplete) {
    // Drops the earlier burst without running its completion. A caller that needs that callback
    // has to call Complete(true) first.
    Complete(false);
    isAnimationComplete = false;
    onAnimationComplete = std::move(onComplete);
    // The lambda captures nothing and takes all it needs as parameters, because a coroutine keeps
    // its parameters in its own frame, while captures would be gone with the lambda when
    // PlayAnimation returns.
    auto routine = [](BurstItemAnimator* self, int count, glm::vec2 start, float startRange,
                      float startControl, glm::vec2 end, float endRange, float endControl, float flight,
                      float interval, Callback eachDone) -> engine::Task<> {
        auto& random = engine::Engine::Current().GetRandom();
        for (int i = 0; i < count; ++i) {
            const glm::vec2 s = start + random.InsideUnitCircle() * startRange;
            const float a1 = random.Range(0.0f, glm::two_pi<float>());
            // The control point lies at a random angle, at a fixed distance from the start: with s
            // at (100, 0), a distance of 50 and an angle of 0 it is (100, 50). This makes each
            // icon leave in its own direction.
            const glm::vec2 c1 = s + glm::vec2(-std::sin(a1), std::cos(a1)) * startControl;
            const glm::vec2 e = end + random.InsideUnitCircle() * endRange;
            const float a2 = random.Range(0.0f, glm::two_pi<float>());
            const glm::vec2 c2 = e + glm::vec2(-std::sin(a2), std::cos(a2)) * endControl;
            engine::Node* item = self->itemPool->Spawn();
            self->flying.push_back(item);
            auto* rect = engine::RectTransform::Of(*item);
            rect->SetAnchoredPosition(s);
            engine::TweenManager::Current()
                .CubicBezier([rect] { return glm::vec3(rect->AnchoredPosition(), 0); },
                             [rect](glm::vec3 p) {
                                 rect->SetAnchoredPosition({p.x, p.y});
                             },
                             {glm::vec3(c1, 0), glm::vec3(c2, 0), glm::vec3(e, 0)}, flight)
                .SetEase(engine::EasingFunction::Ease::EaseInOutCubic)
                .SetIgnoreTimeScale()
                .SetTarget(item)
                .OnComplete([self, item, eachDone] {
                    auto it = std::find(self->flying.begin(), self->flying.end(), item);
                    // An icon no longer listed was already released by Complete; releasing it
                    // again would put it in the pool twice.
                    if (it == self->flying.end()) return;
                    self->flying.erase(it);
                    engine::Node* n = item;
                    self->itemPool->Release(n);
                    if (eachDone) eachDone();
                });
            if (i + 1 < count) co_await engine::WaitRealSeconds(interval);
        }
        // The last icon has only just left, so one more flight time is due. Ten icons at 0.05 s
        // intervals with a 0.6 s flight take 0.45 + 0.6 = 1.05 s. A count of zero still waits one
        // flight and then completes.
        co_await engine::WaitRealSeconds(flight);
        // State is cleared before the callback runs, so a callback that starts a new burst does
        // not stop the routine it is called from or have its own callback wiped.
        self->cor = 0;
        self->isAnimationComplete = true;
        Callback done = std::move(self->onAnimationComplete);
        self->onAnimationComplete = nullptr;
        if (done) done();
    };
    cor = CommonUtility::StartRoutine(routine(this, spawnCount, startPosition, randomStartRange,
                                              startControlPointRange, endPosition, randomEndRange,
                                              endControlPointRange, eachBurstAnimTime, burstInterval,
                                              std::move(onEachItemMoveComplete)));
}

void BurstItemAnimator::Complete(bool callCompleteCallback) {
    isAnimationComplete = true;
    if (cor) CommonUtility::StopRoutine(cor);
    cor = 0;
    for (engine::Node* item : flying) {
        engine::Node* n = item;
        itemPool->Release(n);
    }
    flying.clear();
    // Taken out of the member before the call, so the completion runs at most once even if it
    // calls back into this object.
    Callback done = std::move(onAnimationComplete);
    onAnimationComplete = nullptr;
    if (callCompleteCallback && done) done();
}

void BurstItemAnimator::Dispose() {
    // The destructor calls this as well, so a second call must do nothing. PlayAnimation cannot be
    // used afterwards, as the pool is gone.
    if (!itemPool) return;
    if (engine::Engine::Exists()) Complete(false);
    itemPool.reset();
}

}  // namespace game
