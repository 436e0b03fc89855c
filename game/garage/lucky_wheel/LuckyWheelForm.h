#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Task.h"
#include "engine/tween/TweenHandle.h"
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
// for diamonds or, with too few diamonds, for a rewarded ad with better odds (a few a day). The prize is paid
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
    float PointerAngle() const { return pointerAngle; }
    bool IsPointerSticking() const { return floatingIndicatorStickingWithSector; }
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
    float floatingIndicatorMaxFollowAngle = 45;
    float floatingIndicatorBounceBackTime = 0.2f;
    float floatingIndicatorStickingWithSectorDuration = 1;
    float rewardItemShowDuration = 0.3f;
    int burstCoinIconCount = 12;
    int burstDiamondIconCount = 10;
    float burstRandomStartRange = 50;
    float burstRandomStartControlPointRange = 300;
    float burstRandomEndRange = 20;
    float burstRandomEndControlPointRange = 300;
    float burstGiftBoxRandomEndRange = 100;
    float eachBurstAnimationTime = 1;
    float burstInterval = 0.04f;

private:
    engine::Task<> DrawProcess(int rewardItemIndex);
    engine::Task<> WheelRotateAnim(int rewardItemIndex);
    engine::Task<> RewardItemShow(int rewardItemIndex);
    // Icons of the prize fly from the reveal to where the prize goes (a counter, the grid).
    engine::Task<> BurstIcons(int picture, int count);
    void ClearBurst();
    void SetWheelAngle(float angle);
    void SetPointerAngle(float degrees);
    // The pointer lets go of its peg and swings back upright.
    void BounceBackPointer(bool resetRotateAngle);
    void Pay(int rewardItemIndex);
    // The advertisement spins left today, after a new day has given them back.
    int RefreshAdSpins();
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
    std::array<engine::RectTransform*, 3> burstTargets{};
    engine::RectTransform* burstLayer = nullptr;
    std::vector<engine::Node*> burstIcons;
    engine::Text* giftBoxCountText = nullptr;
    std::vector<engine::Text*> diamondCountTexts;
    std::vector<engine::Text*> coinCountTexts;
    engine::Text* diamondCostText = nullptr;
    engine::Text* watchAdCountText = nullptr;
    engine::Node* noSpinLeftText = nullptr;
    std::array<BigInteger, 3> coinRewardCounts{};
    float currentWheelAngle = 0;
    bool floatingIndicatorStickingWithSector = false;
    float floatingIndicatorStickingWithSectorTimer = 0;
    float floatingIndicatorRotateAngle = 0;
    float pointerAngle = 0;
    engine::TweenHandle pointerTween;
    engine::TweenHandle rotateAngleTween;
    int lastRewardIndex = -1;
    int drawProcess = 0;  // the running spin's routine, 0 when idle
    bool spinning = false;
};

}  // namespace game
