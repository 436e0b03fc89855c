#pragma once

#include "engine/tween/TweenHandle.h"

namespace engine {

// A tween made of tweens placed on one timeline. Add tweens right after building them, before
// the next frame plays them: a tween in a sequence is driven by it and no longer plays alone
// (Kill and Complete act on the whole sequence). Callbacks fire when the play head passes them
// going forward, once per round; yo-yo rounds played backwards fire none.
class TweenSequence : public TweenHandle {
public:
    TweenSequence() = default;
    explicit TweenSequence(uint32_t id) : TweenHandle(id) {}

    // At the end of the timeline.
    TweenSequence& Append(const TweenHandle& tween);
    // At the start of the last appended item, playing beside it.
    TweenSequence& Join(const TweenHandle& tween);
    // At a time from the sequence start.
    TweenSequence& Insert(float time, const TweenHandle& tween);
    TweenSequence& AppendInterval(float seconds);
    // Pushes everything later by that many seconds.
    TweenSequence& PrependInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> callback);
    TweenSequence& InsertCallback(float time, std::function<void()> callback);
};

}  // namespace engine
