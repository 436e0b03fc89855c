#pragma once

#include <functional>

namespace game {

// Keeps one kind of ad loaded: after each failure the next request waits twice as long as the
// one before, up to a ceiling, so a phone without network is not asked every few seconds.
class AdLoader {
public:
    static constexpr float kMaxRetryDelay = 64;

    AdLoader() = default;
    explicit AdLoader(std::function<void(int retryTimes)> loadFunction)
        : loadFunction(std::move(loadFunction)) {}

    // Schedules a request 2^(retries + 1) seconds from now (at most kMaxRetryDelay).
    void TryLoad();
    void Update(float deltaTime);
    void OnLoadSuccess();
    void OnLoadFailure() { ++retryTimes; }

    float NextLoadCountDown() const { return nextLoadCountDown; }
    int RetryTimes() const { return retryTimes; }
    bool NeedToLoad() const { return needToLoad; }
    static float RetryDelay(int retryTimes);

private:
    std::function<void(int)> loadFunction;
    float nextLoadCountDown = 0;
    int retryTimes = 0;
    bool needToLoad = false;
};

}  // namespace game
