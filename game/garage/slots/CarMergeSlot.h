#pragma once

#include <functional>

#include <glm/vec2.hpp>

#include "engine/tween/TweenHandle.h"
#include "engine/ui/UIEvents.h"
#include "game/garage/slots/CarMergeSlotStatus.h"

namespace engine {
class CanvasGroup;
class Node;
class RectTransform;
class Text;
class UIImage;
}  // namespace engine

namespace game {

// One garage slot of the grid: an empty place, a car of a level, a car under an unopened gift
// box, or a car that is playing its merge. The save data holds the truth; the slot writes its
// level there on every change and only shows it.
class CarMergeSlot {
public:
    using PointerDown = std::function<void(CarMergeSlot&)>;
    using PointerUp = std::function<void(engine::PointerEventData&)>;

    static constexpr float kMergeAnimDuration = 0.5f;
    static constexpr float kMergeIconAnimMoveDistance = 100;
    static constexpr float kGiftDropAnimTime = 0.5f;
    static constexpr float kHighlightBaseLightingTime = 0.7f;

    // Binds to an instance of the slot template (see the garage form prefab).
    explicit CarMergeSlot(engine::Node& root);
    ~CarMergeSlot();
    CarMergeSlot(const CarMergeSlot&) = delete;
    CarMergeSlot& operator=(const CarMergeSlot&) = delete;

    void SetCallbacks(PointerDown pointerDown, PointerUp pointerUp);
    void SpawnCar(int carLevel, bool bounceIcon);
    void Clear();
    // Turns the car into the next level. The new level, its experience and its unlock are
    // stored at once; the animation that follows only shows them.
    void MergeToUpgrade();
    void SpawnGiftBoxOnSlot(int carLevel);
    void SetAsGiftBox();
    void OpenGiftBox();
    void EnableBaseHighlight(bool isEnable);
    void EnableTransparency(bool isEnable);
    void DoShake();
    bool IsContainPoint(const glm::vec2& screenPoint) const;
    void SetActive(bool active);
    // Every frame: the rising earning text.
    void Update(float deltaTime, bool coinRain);
    // The coin rain started or ended.
    void RefreshEarningText(bool coinRain);

    engine::Node& Root() const { return root; }
    engine::RectTransform& RootRectTrans() const { return *rootRectTrans; }
    engine::RectTransform& ValidateRectTrans() const { return *validateRectTrans; }
    int SlotIndex() const { return slotIndex; }
    void SetSlotIndex(int index) { slotIndex = index; }
    CarMergeSlotStatus Status() const;
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(const glm::vec2& position);
    glm::vec2 CarIconImageSize() const;
    engine::UIImage& CarIconImage() const { return *carIconImage; }
    const engine::Text& LevelText() const { return *levelText; }
    const engine::Text& IdleCoinEarningText() const { return *idleCoinEarningText; }
    bool IsHighlighted() const;
    bool IsGiftBoxShown() const;
    int CarLevel() const { return carLevel; }

private:
    void ShowCar(int level, bool bounceIcon);
    void CompleteMergeAnimation(int newLevel);
    void PlayFx(engine::Node* fx);

    engine::Node& root;
    engine::RectTransform* rootRectTrans = nullptr;
    engine::RectTransform* validateRectTrans = nullptr;
    engine::RectTransform* shakeRoot = nullptr;
    engine::CanvasGroup* rootCanvasGroup = nullptr;
    engine::UIImage* highlightBaseImage = nullptr;
    engine::UIImage* carIconImage = nullptr;
    engine::Node* levelRoot = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* idleCoinEarningText = nullptr;
    engine::RectTransform* idleCoinEarningTextRect = nullptr;
    engine::UIImage* anotherMergeImage = nullptr;
    engine::RectTransform* goldGiftBoxRectTrans = nullptr;
    engine::Node* mergeParticles = nullptr;
    engine::Node* openGiftBoxParticle = nullptr;
    engine::TweenHandle highlightBaseAnimSequence;
    engine::TweenHandle mergeAnimationSequence;
    float goldGiftBoxOriginAnchorPosY = 0;
    float giftStartUpDistance = 260;
    glm::vec2 iconOriginAnchoredPos{0.0f};
    float idleCoinEarningTextLiftUpDistance = 70;
    float idleCoinEarningTextLiftUpTime = 0.6f;
    float idleCoinEarningTextShowTime = 0.4f;

    int slotIndex = 0;
    PointerDown onPointerDown;
    PointerUp onPointerUp;
    int carLevel = 0;
    bool merging = false;
    bool isGiftBoxOnThis = false;
    float idleCoinEarningTimer = 0;
};

}  // namespace game
