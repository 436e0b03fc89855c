#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/events/Subscription.h"
#include "engine/scene/NodeTemplate.h"
#include "engine/ui/UIEvents.h"
#include "game/data/numbers/BigInteger.h"
#include "game/garage/slots/CarMergeSlot.h"
#include "game/garage/slots/LayoutConfig.h"
#include "game/runtime/common/SimpleObjectPool.h"
#include "game/runtime/ui/StaticUIElement.h"

namespace engine {
class Graphic;
class RectTransform;
class UIImage;

}  // namespace engine

namespace engine {
class Text;

}

namespace game {

class OnPlayerLevelUpEventArgs;
class OnNewCarGetOnSlotEventArgs;
class OnCoinRainMultipleEarningStatusChangedEventArgs;
class EmptyButton;

// The garage grid: builds the slots from the save data, lays them out by slot count, and turns
// a press, drag and release into a move, a merge, a swap or a sale.
class MergeController final : public StaticUIElement {
public:
    explicit MergeController(engine::Node& owner) : StaticUIElement(owner) {}
    ~MergeController() override;

    // From the prefab: the layouts (checked: throws GameLogicException when one does not fit),
    // the spacing and the slot template node.
    void Configure(std::vector<LayoutConfig> layouts, float rowSpace, float columnSpace,
                   engine::NodeTemplate slotTemplate);

    void OnInit() override;
    void OnOpen() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnClose() override;
    void OnCanvasScalarMatchChangedComplete() override;

    void ShakeAllSlots();
    CarMergeSlot* GetSlotIconOnSlotIndex(int slotIndex) const;
    // Hands out the grid's own list, not a copy, so a reference or iterator into it must not be
    // kept across a change of the slots. The merge guide tests each entry for null before using
    // it.
    const std::vector<CarMergeSlot*>& AllSlots() const { return allSlots; }
    // Dereferences a pointer that starts as null, so it may be called only after the rectangle has
    // been bound. The same holds for the trash can rectangle below.
    engine::RectTransform& IconsParentRectTrans() const { return *iconsParentRectTrans; }
    engine::RectTransform& TrashCanRootRectTrans() const { return *trashCanRootRectTrans; }
    bool IsDragging() const { return currentDraggingSlotSource != nullptr; }
    bool IsTrashCanOpen() const;
    int RowCount() const { return rowCount; }
    int ColumnCount() const { return columnCount; }

    bool AllowDelete = true;
    bool AllowChangeCarSlot = true;
    // A sale paid this many coins at the trash can (screen point): the screen shows them flying
    // to the counter.
    std::function<void(const BigInteger& paid, glm::vec2 screenFrom)> onCarSold;
    // The garage's best car and cars above the quick-buy level are asked about once: the first
    // drop on the trash can keeps the car and says what a second drop pays.
    bool IsAskingToSell() const;
    static constexpr float kAskSeconds = 4;
    int AskedSlot() const { return askedSlot; }

    void RefreshRowAndColumnCountBySlotCount(int slotCount);
    std::vector<glm::vec2> CalculateLayoutAnchoredPositions() const;

private:
    void InitialSpawnSlots();
    void IncreaseSlotCount(int newCount);
    void SyncFromSaveData();
    CarMergeSlot* TakeSlot(int index, const glm::vec2& position);
    void OnPointerDownMergeSlot(CarMergeSlot& slot);
    void OnPointerUp(engine::PointerEventData& e);
    void HandleDraggingRelease(const engine::PointerEventData& e);
    bool CheckAnySlotContainPoint(const glm::vec2& screenPoint, CarMergeSlot*& slot) const;
    void SellCar(CarMergeSlot& source);
    bool WorthAsking(const CarMergeSlot& source) const;
    void Ask(CarMergeSlot& source);
    void StopAsking();
    void OpenTrashCan(bool isOpen);
    void OnNewCarPurchaseOnSlot(const OnNewCarGetOnSlotEventArgs& args);
    void OnPlayerUpgrade(const OnPlayerLevelUpEventArgs& args);
    void OnCoinRainStatusChanged(const OnCoinRainMultipleEarningStatusChangedEventArgs& args);

    std::vector<LayoutConfig> layoutConfigs;
    float iconRowSpace = 250;
    float iconColumnSpace = 250;
    engine::NodeTemplate slotTemplate;

    engine::RectTransform* iconsParentRectTrans = nullptr;
    EmptyButton* rootBlock = nullptr;
    engine::Node* trashCanOpenImage = nullptr;
    engine::Node* trashCanCloseImage = nullptr;
    engine::RectTransform* trashCanRootRectTrans = nullptr;
    engine::Node* deleteCarFx = nullptr;
    engine::Node* askRoot = nullptr;
    engine::Text* askText = nullptr;
    int askedSlot = -1, askedLevel = 0;
    float askTimeLeft = 0;
    engine::RectTransform* draggingIconContainerRectTrans = nullptr;
    engine::UIImage* draggingCarIconImage = nullptr;

    std::unique_ptr<SimpleObjectPool<CarMergeSlot*>> carSlotPool;
    std::vector<std::unique_ptr<CarMergeSlot>> ownedSlots;
    std::vector<CarMergeSlot*> allSlots;
    CarMergeSlot* currentDraggingSlotSource = nullptr;
    glm::vec2 pointerScreenPosition{0.0f};
    int rowCount = 0, columnCount = 0, totalSlotCount = 0;
    std::vector<engine::Subscription> subscriptions;
    bool opened = false;
};

}  // namespace game
