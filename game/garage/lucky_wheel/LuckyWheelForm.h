#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Task.h"
#include "game/data/numbers/BigInteger.h"
#include "game/runtime/ui/UIFormBase.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// The lucky wheel: six prize sectors, the first spin free (always the gift boxes), later spins
// for diamonds or, with too few diamonds, for a rewarded ad with better odds. The prize is paid
// into the save together with the spin's cost before the wheel starts turning; the spin and the
// reveal only show it, so a game killed mid-spin has lost nothing it paid for.
class LuckyWheelForm final : public UIFormBase {
public:
    static constexpr int wheelSectorCount = 6;

    explicit LuckyWheelForm(engine::Node& owner) : UIFormBase(owner) {}

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void RefreshButtonStatus();
    void RefreshWheelContent();
    // Starts a spin; ignored while one runs.
    void DrawOnce(bool useBetterProbability);
    int CalculateRewardItemIndex(bool useBetterProbability) const;
    bool IsDrawItemAnimationComplete() const { return !spinning; }

    float CurrentWheelAngle() const { return currentWheelAngle; }
    int LastRewardIndex() const { return lastRewardIndex; }
    engine::Button& CloseButton() const { return *closeButton; }
    engine::Button& FreeButton() const { return *freeButton; }
    engine::Button& DiamondButton() const { return *diamondButton; }
    engine::Button& WatchAdButton() const { return *watchAdButton; }

    float wheelRotateTime = 5;
    float wheelRotateAngleSpeed = 1080;
    float wheelDecelerationTime = 2;
    int wheelDecelerationToStopExtraCircleCount = 3;
    int giftBoxAmount = 3;
    std::vector<int> diamondRewardCounts{5, 20};
    int firstPlayRewardIndex = 1;
    float rewardItemShowDuration = 0.3f;

private:
    engine::Task<> DrawProcess(int rewardItemIndex);
    engine::Task<> WheelRotateAnim(int rewardItemIndex);
    engine::Task<> RewardItemShow(int rewardItemIndex);
    void SetWheelAngle(float angle);
    void Pay(int rewardItemIndex);
    void OnClickDiamond();
    void OnClickWatchAd();

    engine::Button* closeButton = nullptr;
    engine::Button* freeButton = nullptr;
    engine::Button* watchAdButton = nullptr;
    engine::Button* diamondButton = nullptr;
    engine::RectTransform* windowRoot = nullptr;
    engine::RectTransform* wheelRoot = nullptr;
    engine::CanvasGroup* wheelRootCanvasGroup = nullptr;
    engine::RectTransform* floatingIndicatorTrans = nullptr;
    engine::Node* rewardRoot = nullptr;
    engine::Text* rewardText = nullptr;
    std::array<engine::Node*, 3> rewardIcons{};  // coin, gift box, diamond
    engine::Text* giftBoxCountText = nullptr;
    std::vector<engine::Text*> diamondCountTexts;
    std::vector<engine::Text*> coinCountTexts;
    engine::Text* diamondCostText = nullptr;
    std::array<BigInteger, 3> coinRewardCounts{};
    float currentWheelAngle = 0;
    float tickAngle = 0;
    int lastRewardIndex = -1;
    int drawProcess = 0;  // the running spin's routine, 0 when idle
    bool spinning = false;
};

}  // namespace game
