/*
 * Replays a burst on the child images of one effect node. Each spark's rest position is remembered
 * on its own node, so Play can be called again at any moment, even while the last burst is still
 * flying.
 */
#include "game/garage/common/UISparkle.h"

#include <glm/vec2.hpp>

#include "engine/scene/Node.h"
#include "engine/tween/EasingFunction.h"
#include "engine/tween/NodeTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITween.h"

namespace game {
namespace {

// The rest position of each spark, kept on the node the first time it plays.
struct SparkHome final : engine::Node::Attachment {
    explicit SparkHome(glm::vec2 p) : position(p) {}
    glm::vec2 position;
};

}  // namespace

void UISparkle::Play(engine::Node& fx, float duration) {
    fx.SetActive(true);
    for (const auto& child : fx.Children()) {
        auto* rect = engine::RectTransform::Of(*child);
        auto* image = child->Get<engine::UIImage>();
        if (!rect || !image) continue;
        auto* home = child->Get<SparkHome>();
        // Must be read before the spark is moved to the centre below. On a replay the current
        // position may be halfway along the flight, so the stored one is used.
        if (!home) home = &child->Attach<SparkHome>(rect->AnchoredPosition());
        if (auto* tweens = engine::TweenManager::Find()) tweens->KillByTarget(child.get());
        child->SetActive(true);
        rect->SetAnchoredPosition({0, 0});
        child->SetLocalScale(glm::vec3(0.3f, 0.3f, 1));
        image->SetAlpha(1);
        engine::UITween::AnchorPos(*rect, home->position, duration)
            .SetEase(engine::EasingFunction::Ease::EaseOutCubic)
            .SetIgnoreTimeScale();
        engine::NodeTween::Scale(*child, glm::vec3(1.2f, 1.2f, 1), duration).SetIgnoreTimeScale();
        engine::Node* node = child.get();
        // The fade waits 0.4 of the duration and takes the other 0.6, so it ends with the flight:
        // at 0.6 seconds it starts at 0.24 and lasts 0.36.
        engine::UITween::Fade(*image, 0, duration * 0.6f)
            .SetDelay(duration * 0.4f)
            .SetIgnoreTimeScale()
            .OnComplete([node] { node->SetActive(false); });
    }
}

}  // namespace game
