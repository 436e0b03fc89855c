#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/NodeTemplate.h"
#include "game/data/economy/PurchaseResult.h"
#include "game/runtime/ui/UIFormBase.h"

namespace engine {
class Button;
class RectTransform;
class UIImage;
class VerticalLayoutGroup;
}  // namespace engine

namespace game {

class BuyCarEntry;

// The car shop: one row per car level, each offered for coins, for diamonds, for a rewarded
// advertisement or locked, by the highest level the player has unlocked. Shop cars arrive as
// gift boxes. The advertisement car comes back only after a cool-down, shown on its row.
class BuyCarForm final : public UIFormBase {
public:
    explicit BuyCarForm(engine::Node& owner);
    ~BuyCarForm() override;

    // The row template node, from the prefab.
    void SetEntryTemplate(engine::NodeTemplate entry) { entryTemplate = std::move(entry); }

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void CloseAnim();
    void RefreshCarPurchaseEntries();
    void EntriesActiveUpdate();
    PurchaseResult OnClickCoinBuyButton(BuyCarEntry& row);
    PurchaseResult OnClickDiamondBuyButton(BuyCarEntry& row);
    void OnClickAdBuyButton(BuyCarEntry& row);
    void PlayPurchaseSuccessAnim(BuyCarEntry& row);

    // Seconds until the shop gives a car for an advertisement again; 0 when it does now.
    static int AdCarCooldownSeconds();

    const std::vector<std::unique_ptr<BuyCarEntry>>& AllBuyCarEntries() const { return allBuyCarEntries; }
    bool IsBuilt() const { return built; }
    engine::Button& CloseButton() const { return *closeButton; }
    engine::RectTransform& Content() const { return *carPurchaseEntriesParent; }

    float giftBoxLiftUpDistance = 100;
    float giftBoxLiftUpAnimTime = 0.5f;
    float giftBoxLiftUpScaleUp = 1.2f;

private:
    void ApplyMode(BuyCarEntry& row, int maxUnlock, int coinMax, int diamondMax, bool adReady, int cooldown);
    bool ComputeOffers(int& maxUnlock, int& coinMax, int& diamondMax) const;

    engine::NodeTemplate entryTemplate;
    engine::RectTransform* buyCarsPanelRoot = nullptr;
    engine::Button* closeButton = nullptr;
    engine::RectTransform* carPurchaseEntriesParent = nullptr;
    engine::RectTransform* carPurchaseEntriesViewRectTrans = nullptr;
    engine::VerticalLayoutGroup* entriesVerticalLayoutGroup = nullptr;
    engine::UIImage* giftBoxImage = nullptr;
    std::vector<std::unique_ptr<BuyCarEntry>> allBuyCarEntries;
    float windowRootOriginY = 0;
    float entryHeight = 200;
    int buildRoutine = 0;
    bool built = false;
    bool closing = false;
    float cooldownTimer = 0;
};

}  // namespace game
