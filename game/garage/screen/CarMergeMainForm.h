#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/events/Subscription.h"
#include "game/data/numbers/BigInteger.h"
#include "game/garage/common/GaragePurse.h"
#include "game/runtime/ui/UIFormBase.h"

namespace engine {
class Button;
class InputField;
class RectTransform;
class Text;
class UIImage;

}  // namespace engine

namespace game {

class OnDiamondCountChangedEventArgs;
class OnCoinCountChangedEventArgs;
class OnTotalIdleCoinEarningChangedEventArgs;
class OnPlayerExpChangeEventArgs;
class OnCoinRainMultipleEarningStatusChangedEventArgs;
class OnPlayerLevelUpEventArgs;
class BurstItemAnimator;
class CarInfo;
class MergeController;
class QuickBuyButton;

// The garage screen: level and experience, coins, diamonds and the idle rate, the selected car,
// the slot grid, the shop and quick-buy buttons and the race button.
class CarMergeMainForm final : public UIFormBase, public GaragePurse {
public:
    explicit CarMergeMainForm(engine::Node& owner);
    // Declared here and defined out of line because the unique_ptr members below hold
    // BurstItemAnimator, which is incomplete in this header. Deleting one needs the full type, so
    // a defaulted inline destructor would not compile.
    ~CarMergeMainForm() override;

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void RefreshLevelInfo();
    void RefreshCoinAndDiamondInfo();
    void EnableIdleCoinRainParticles(bool isEnable);
    void OnRaceButtonClicked();
    // What the race button starts; the garage procedure gives it when the screen opens.
    void SetRaceRequest(std::function<void()> request) { raceRequest = std::move(request); }
    // Rewards fly to their counter. They are the player's at once (a kill mid-flight keeps
    // them); the counter catches up when the icons land.
    void BurstAndGainCoinsAnimation(const BigInteger& coinCount) override;
    void BurstAndGainDiamondAnimation(int count) override;
    void BurstAndGainDiamondAnimation(int count, glm::vec2 burstOriginPoint);
    // Diamonds already credited fly from the point to the counter, which catches up when they land.
    void ShowDiamondsArriving(int count, glm::vec2 burstOriginPoint) override;
    // Coins already credited (a sale) fly as "+amount" from a screen point to the counter.
    void ShowCoinsPaid(const BigInteger& paid, glm::vec2 screenFrom);
    const engine::Text& PaidText() const { return *paidText; }

    engine::RectTransform& CoinCountTextRectTransform() const;
    engine::RectTransform& DiamondCountTextRectTransform() const;
    // These getters dereference pointers that start as null, so they may be called only once the
    // controls have been assigned.
    engine::Button& RaceButton() const { return *raceButton; }
    engine::Button& BuyCarButton() const { return *buyCarButton; }
    engine::Button& SettingButton() const { return *settingButton; }
    MergeController& GetMergeController() const { return *mergeController; }
    QuickBuyButton& GetQuickBuyButton() const { return *quickBuyButton; }
    CarInfo& GetCarInfo() const { return *carInfo; }
    const engine::Text& CoinCountText() const { return *coinCountText; }
    const engine::Text& DiamondCountText() const { return *diamondCountText; }
    const engine::Text& IdleCoinEarningText() const { return *idleCoinEarningText; }
    const engine::Text& LevelText() const { return *levelText; }
    engine::InputField& PlayerNameInputField() const { return *playerNameInputField; }
    float ExpFill() const;
    bool IsCoinRainShown() const;
    bool IsBursting() const;
    bool RaceRequested() const { return raceRequested; }

    int burstCount = 20;
    float burstStartRandomPositionRange = 60;
    float burstStartControlPointRange = 300;
    float burstEndRandomPositionRange = 20;
    float burstEndControlPointRange = 300;
    float burstAnimDuration = 1;
    float eachBurstInterval = 0.1f;

private:
    void Subscribe();
    void OnPlayerLevelUp(const OnPlayerLevelUpEventArgs& args);
    void OnPlayerExpChange(const OnPlayerExpChangeEventArgs& args);
    void OnCoinCountChanged(const OnCoinCountChangedEventArgs&);
    void OnDiamondCountChanged(const OnDiamondCountChangedEventArgs&);
    void OnTotalIdleCoinEarningChanged(const OnTotalIdleCoinEarningChangedEventArgs& args);
    void OnCoinRainStatusChanged(const OnCoinRainMultipleEarningStatusChangedEventArgs& args);
    void ShowCoins(bool bounce);
    void ShowDiamonds(bool bounce);
    glm::vec2 PositionInBurstSpace(engine::RectTransform& rect) const;

    engine::Button* settingButton = nullptr;
    engine::Text* levelText = nullptr;
    engine::UIImage* expProgressBarImage = nullptr;
    engine::Text* coinCountText = nullptr;
    engine::Text* diamondCountText = nullptr;
    engine::Text* idleCoinEarningText = nullptr;
    engine::InputField* playerNameInputField = nullptr;
    engine::Button* raceButton = nullptr;
    engine::Button* buyCarButton = nullptr;
    MergeController* mergeController = nullptr;
    QuickBuyButton* quickBuyButton = nullptr;
    CarInfo* carInfo = nullptr;
    engine::RectTransform* burstPoint = nullptr;
    // Where bursts land: the counters' icons, so the numbers stay readable under them.
    engine::RectTransform* coinIcon = nullptr;
    engine::RectTransform* diamondIcon = nullptr;
    engine::Text* paidText = nullptr;
    BigInteger paidInFlight;
    engine::RectTransform* burstSpace = nullptr;
    engine::Node* coinRainParticles = nullptr;
    std::unique_ptr<BurstItemAnimator> burstCoinAnimator;
    std::unique_ptr<BurstItemAnimator> burstDiamondAnimator;
    // Credited already, still in flight to the counter.
    BigInteger pendingCoins;
    int pendingDiamonds = 0;
    float coinRainSparkTimer = 0;
    std::vector<engine::Subscription> subscriptions;
    bool raceRequested = false;
    std::function<void()> raceRequest;
};

}  // namespace game
