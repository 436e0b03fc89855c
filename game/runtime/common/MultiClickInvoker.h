#pragma once

#include <functional>

namespace game {

// Fires onClick after validClickTimes clicks each within validClickInterval of the last, timed
// in unscaled seconds (a hidden double-tap, for instance). A click that comes too late only
// ends the series; the next one starts a new series.
class MultiClickInvoker {
public:
    void Click(float unscaledTime) {
        if (clickCount > 0 && unscaledTime - lastClickTime <= validClickInterval) {
            ++clickCount;
            if (clickCount >= validClickTimes) {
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

    int validClickTimes = 2;
    float validClickInterval = 0.1f;
    int clickCount = 0;
    float lastClickTime = 0;
    std::function<void()> onClick;
};

}  // namespace game
