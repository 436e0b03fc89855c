/*
 * Counts pointer clicks by their unscaled times and fires when a series is long enough.
 */
#include "game/runtime/common/MultiClickInvoker.h"

#include "engine/core/Engine.h"

namespace game {

void MultiClickInvoker::Click(float unscaledTime) {
    // With the defaults, clicks at 1.00 and 1.08 fire; after 1.00 and 1.30 the count is 0, and a
    // click at 1.35 starts anew.
    if (clickCount > 0 && unscaledTime - lastClickTime <= validClickInterval) {
        ++clickCount;
        if (clickCount >= validClickTimes) {
            // Reset before the callback, so the callback sees a finished series.
            clickCount = 0;
            if (onClick) onClick();
        }
    } else if (clickCount == 0) {
        clickCount = 1;
    } else {
        clickCount = 0;
    }
    lastClickTime = unscaledTime;
}

void MultiClickInvoker::OnUiEvent(engine::UIEventKind kind, engine::PointerEventData&) {
    if (kind != engine::UIEventKind::PointerClick || !engine::Engine::Exists()) return;
    Click(static_cast<float>(engine::Engine::Current().GetTime().UnscaledTimeSinceStart()));
}

}  // namespace game
