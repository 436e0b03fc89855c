#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/TweenHandle.h"

namespace engine {

class CanvasGroup;
class Graphic;
class UIImage;
class Node;
class RectTransform;

// Tween builders for widgets. Each names the widget's node as its target
// (TweenManager::KillByTarget(&node)); a widget that goes away stops its tweens. Interface
// animations that must not slow down with the game add SetIgnoreTimeScale().
class UITween {
public:
    static TweenHandle AnchorPos(RectTransform& rect, glm::vec2 end, float duration);
    static TweenHandle AnchorPosX(RectTransform& rect, float end, float duration);
    static TweenHandle AnchorPosY(RectTransform& rect, float end, float duration);
    static TweenHandle SizeDelta(RectTransform& rect, glm::vec2 end, float duration);
    static TweenHandle Color(Graphic& graphic, glm::vec4 end, float duration);
    static TweenHandle Fade(Graphic& graphic, float alpha, float duration);
    static TweenHandle Fade(CanvasGroup& group, float alpha, float duration);
    static TweenHandle FillAmount(UIImage& image, float end, float duration);
    // A window opening: its root scales from 0 to 1 with an out-back ease.
    static TweenHandle PopIn(Node& root, float duration = 0.3f);
};

}  // namespace engine
