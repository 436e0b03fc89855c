#include "game/services/ads/AdLoader.h"

#include <algorithm>
#include <cmath>

namespace game {

float AdLoader::RetryDelay(int retryTimes) {
    // The exponent is bounded so a long failing run never overflows; the ceiling applies anyway.
    const int exponent = std::clamp(retryTimes + 1, 1, 16);
    return std::min(kMaxRetryDelay, std::ldexp(1.0f, exponent));
}

void AdLoader::TryLoad() {
    nextLoadCountDown = RetryDelay(retryTimes);
    needToLoad = true;
}

void AdLoader::Update(float deltaTime) {
    if (nextLoadCountDown > 0) {
        nextLoadCountDown -= deltaTime;
        return;
    }
    if (!needToLoad) return;
    nextLoadCountDown = 0;
    needToLoad = false;
    if (loadFunction) loadFunction(retryTimes);
}

void AdLoader::OnLoadSuccess() {
    nextLoadCountDown = 0;
    retryTimes = 0;
}

}  // namespace game
