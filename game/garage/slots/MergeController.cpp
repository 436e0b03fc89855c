/*
 * Runs the grid of garage slots: it builds the slots from the save data and turns a drag from one
 * of them into a move, swap, merge or sale. Configure has to come before OnInit, which needs the
 * layouts and the slot template to fill the grid. A press sets currentDraggingSlotSource, OnUpdate
 * keeps the dragged icon under the pointer, and the release goes through HandleDraggingRelease,
 * which picks the outcome. allSlots is kept in slot index order, so an index from an event leads
 * straight to its slot. Events are heard only between OnOpen and OnClose; a later OnOpen catches
 * up from the save data.
 */
#include "game/garage/slots/MergeController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/events/EventBus.h"
#include "engine/scene/NodeTemplate.h"
#include "engine/tween/NodeTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITween.h"
#include "game/data/economy/GameDataUtility.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/tables/VehicleTable.h"
#include "game/garage/common/GarageFeedback.h"
#include "game/garage/common/UISparkle.h"
#include "game/garage/earnings/IdleCoinEarningSystem.h"
#include "game/runtime/common/EmptyButton.h"
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/GarageEvents.h"
#include "game/runtime/events/PlayerEvents.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/ui/RequireComponent.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {

std::string CheckLayoutConfigs(const std::vector<LayoutConfig>& configs) {
    // For every size this repeats the search of RefreshRowAndColumnCountBySlotCount, so the check
    // and the real choice agree. With entries for 4 slots (2 x 2) and 6 slots (2 x 3), size 5
    // still picks the first entry, and 4 places for 5 slots is refused.
    for (int count = 4; count <= 12; ++count) {
        const LayoutConfig* chosen = nullptr;
        // Searching from the back finds the largest fitting entry only if the list is sorted by
        // ascending maxSlotCount.
        for (auto it = configs.rbegin(); it != configs.rend(); ++it)
            if (it->maxSlotCount <= count) {
                chosen = &*it;
                break;
            }
        if (!chosen) return "garage layouts: none for " + std::to_string(count) + " slots";
        if (chosen->rowCount <= 0 || chosen->columnCount <= 0 ||
            chosen->rowCount * chosen->columnCount < count)
            return "garage layouts: " + std::to_string(count) + " slots do not fit " +
                   std::to_string(chosen->rowCount) + " rows x " + std::to_string(chosen->columnCount) +
                   " columns (layout from " + std::to_string(chosen->maxSlotCount) + " slots)";
    }
    return {};
}

namespace {

const char* const kOwner = "MergeController";  // names this part in a missing-node error

engine::EventBus& Events() { return engine::Engine::Current().Events(); }

}  // namespace

MergeController::~MergeController() {
    // OnClose still touches the slots of a running drag, so it has to come before allSlots is
    // emptied. Without subscriptions the controller is not open and there is nothing to close.
    if (!subscriptions.empty() && engine::Engine::Exists()) OnClose();
    allSlots.clear();
    carSlotPool.reset();
}

void MergeController::Configure(std::vector<LayoutConfig> layouts, float rowSpace, float columnSpace,
                                engine::NodeTemplate templ) {
    // Checked before anything is stored, so a refused list leaves the previous configuration as it
    // was.
    if (const std::string problem = CheckLayoutConfigs(layouts); !problem.empty())
        throw GameLogicException(problem);
    layoutConfigs = std::move(layouts);
    iconRowSpace = rowSpace;
    iconColumnSpace = columnSpace;
    slotTemplate = std::move(templ);
}

void MergeController::OnInit() {
    engine::Node& root = GetNode();
    iconsParentRectTrans = &RequireComponent<engine::RectTransform>(root, "Slots", kOwner);
    rootBlock = &RequireComponent<EmptyButton>(root, "RootBlock", kOwner);
    trashCanRootRectTrans = &RequireComponent<engine::RectTransform>(root, "TrashCan", kOwner);
    trashCanOpenImage = &RequireComponent<engine::UIImage>(root, "TrashCan/Open", kOwner).GetNode();
    trashCanCloseImage = &RequireComponent<engine::UIImage>(root, "TrashCan/Closed", kOwner).GetNode();
    // The effect and the sell question are looked up with Find and may be absent; each use tests
    // for null. The nodes fetched through RequireComponent are used without such a test.
    deleteCarFx = root.Find("TrashCan/Fx");
    askRoot = root.Find("TrashCan/Ask");
    if (engine::Node* text = askRoot ? askRoot->Find("Text") : nullptr) askText = text->Get<engine::Text>();
    draggingIconContainerRectTrans = &RequireComponent<engine::RectTransform>(root, "", kOwner);
    draggingCarIconImage = &RequireComponent<engine::UIImage>(root, "DraggingIcon", kOwner);
    if (slotTemplate.Empty()) throw GameLogicException("MergeController: no slot template");
    // The pool hands out plain pointers, while ownedSlots keeps the objects themselves alive.
    // Taking a slot activates it and giving it back deactivates it. The callbacks capture this, so
    // they are valid only as long as the controller lives.
    carSlotPool = std::make_unique<SimpleObjectPool<CarMergeSlot*>>(
        [this]() -> CarMergeSlot* {
            engine::Node& node = slotTemplate.Instantiate(iconsParentRectTrans->GetNode());
            ownedSlots.push_back(std::make_unique<CarMergeSlot>(node));
            CarMergeSlot* slot = ownedSlots.back().get();
            slot->SetCallbacks([this](CarMergeSlot& s) { OnPointerDownMergeSlot(s); },
                               [this](engine::PointerEventData& e) { OnPointerUp(e); });
            // The dragged icon follows this pointer.
            engine::Node* touch = &slot->ValidateRectTrans().GetNode();
            auto track = [this](engine::PointerEventData& e) { pointerScreenPosition = e.position; };
            UIUtility::AddEventListener(touch, engine::UIEventKind::Drag, track);
            // The press is tracked as well as the drag, so a finger that has not moved yet still
            // gives the icon a position.
            UIUtility::AddEventListener(touch, engine::UIEventKind::PointerDown, track);
            return slot;
        },
        [](CarMergeSlot*& s) { s->SetActive(true); }, [](CarMergeSlot*& s) { s->SetActive(false); });
    InitialSpawnSlots();
}

// The slot comes back placed but with no content set: the caller has to spawn a car or clear it,
// then append it to allSlots at the position that matches index.
CarMergeSlot* MergeController::TakeSlot(int index, const glm::vec2& position) {
    CarMergeSlot* slot = carSlotPool->Spawn();
    slot->SetSlotIndex(index);
    slot->SetAnchoredPosition(position);
    return slot;
}

void MergeController::InitialSpawnSlots() {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) return;
    const int n = data->TotalMergeSlotCount();
    // The positions are computed from the counts set here, so this call has to come first.
    RefreshRowAndColumnCountBySlotCount(n);
    const auto positions = CalculateLayoutAnchoredPositions();
    for (int i = 0; i < n; ++i) {
        CarMergeSlot* slot = TakeSlot(i, positions[static_cast<size_t>(i)]);
        int level = 0;
        bool boxed = false;
        // A stored level of 0 or below counts as an empty slot, even if an entry was found.
        if (data->TryGetCarLevelOnSlot(i, level, boxed) && level > 0) {
            slot->SpawnCar(level, false);
            if (boxed) slot->SetAsGiftBox();
        } else {
            slot->Clear();
        }
        allSlots.push_back(slot);
    }
}

void MergeController::SyncFromSaveData() {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) return;
    // The grid grows before the loop, so that slots gained while the garage was closed are visited
    // too.
    if (data->TotalMergeSlotCount() > static_cast<int>(allSlots.size()))
        IncreaseSlotCount(data->TotalMergeSlotCount());
    // Cars that landed while the garage was closed show up; nothing stored shows empty.
    for (CarMergeSlot* slot : allSlots) {
        int level = 0;
        bool boxed = false;
        // The result is not needed: level starts at 0, and the test below treats 0 or less as
        // empty.
        data->TryGetCarLevelOnSlot(slot->SlotIndex(), level, boxed);
        if (level <= 0) {
            if (slot->CarLevel() != 0) slot->Clear();
            continue;
        }
        // Spawning only on a different level leaves slots that are already right undisturbed.
        if (slot->CarLevel() != level) slot->SpawnCar(level, false);
        if (boxed && slot->Status() != CarMergeSlotStatus::GiftBox) slot->SetAsGiftBox();
    }
}

// Sets the three counts that CalculateLayoutAnchoredPositions reads. Configure has verified sizes
// 4 to 12; a count below the smallest entry throws, and one above the largest entry uses that
// entry.
void MergeController::RefreshRowAndColumnCountBySlotCount(int slotCount) {
    totalSlotCount = slotCount;
    for (auto it = layoutConfigs.rbegin(); it != layoutConfigs.rend(); ++it) {
        if (it->maxSlotCount <= slotCount) {
            rowCount = it->rowCount;
            columnCount = it->columnCount;
            return;
        }
    }
    throw GameLogicException("无法查到 " + std::to_string(slotCount) + " 所对应的布局");
}

// Each row is centred on its own, so a last row that is not full sits in the middle. For 5 slots
// in 2 rows x 3 columns with row space 200 and column space 100, the first row has y 100 and x
// -100, 0, 100; the second has y -100 and x -50, 50.
std::vector<glm::vec2> MergeController::CalculateLayoutAnchoredPositions() const {
    std::vector<glm::vec2> positions(static_cast<size_t>(std::max(0, totalSlotCount)), glm::vec2(0.0f));
    const glm::vec2 size = iconsParentRectTrans->SizeDelta();
    // Positions are relative to the parent's centre (slots anchor there), y up.
    (void)size;
    const glm::vec2 start = glm::vec2(0, iconRowSpace * static_cast<float>(rowCount - 1) * 0.5f);
    for (int r = 0; r < rowCount; ++r) {
        // Number of slots really in this row: min(3, 5 - 3) = 2 for the second row of the example.
        // It can fall to 0 or below for a spare row, and then the inner loop does not run.
        const int c = std::min(columnCount, totalSlotCount - columnCount * r);
        const glm::vec2 rowStart = start - glm::vec2(0, iconRowSpace * static_cast<float>(r)) -
                                   glm::vec2(iconColumnSpace * static_cast<float>(c - 1) * 0.5f, 0);
        for (int k = 0; k < columnCount && r * columnCount + k < totalSlotCount; ++k)
            positions[static_cast<size_t>(r * columnCount + k)] =
                rowStart + glm::vec2(iconColumnSpace * static_cast<float>(k), 0);
    }
    return positions;
}

// A new count can bring a new layout, so the existing slots are moved as well and keep their cars.
// Only the indices beyond the old size get a new, empty slot.
void MergeController::IncreaseSlotCount(int newCount) {
    RefreshRowAndColumnCountBySlotCount(newCount);
    const auto positions = CalculateLayoutAnchoredPositions();
    for (int i = 0; i < newCount; ++i) {
        if (i < static_cast<int>(allSlots.size())) {
            allSlots[static_cast<size_t>(i)]->SetAnchoredPosition(positions[static_cast<size_t>(i)]);
            continue;
        }
        CarMergeSlot* slot = TakeSlot(i, positions[static_cast<size_t>(i)]);
        slot->Clear();
        allSlots.push_back(slot);
    }
}

void MergeController::OnOpen() {
    draggingCarIconImage->GetNode().SetActive(false);
    rootBlock->SetRaycastTarget(false);
    AllowDelete = AllowChangeCarSlot = true;
    OpenTrashCan(false);
    StopAsking();
    // The first opening skips this because OnInit has already filled the slots from the save data.
    if (opened) SyncFromSaveData();
    opened = true;
    // Prevents a second set of listeners if OnOpen runs again without OnClose; each event would
    // then be handled twice.
    if (subscriptions.empty()) {
        subscriptions.push_back(Events().Listen(this, &MergeController::OnNewCarPurchaseOnSlot));
        subscriptions.push_back(Events().Listen(this, &MergeController::OnPlayerUpgrade));
        subscriptions.push_back(Events().Listen(this, &MergeController::OnCoinRainStatusChanged));
    }
    // The rain may have started or ended while nothing was listening, so its state is asked for
    // here. Without an earning system it counts as off.
    const auto* idle = IdleCoinEarningSystem::Get();
    const bool rain = idle && idle->IsMultipleEarningCoinRainActivating();
    for (CarMergeSlot* slot : allSlots) slot->RefreshEarningText(rain);
}

void MergeController::OnClose() {
    // Breaks off a running drag without moving anything: the car stays in its source slot. The
    // dragged icon, the block and the trash can are put back by the next OnOpen.
    if (currentDraggingSlotSource) {
        currentDraggingSlotSource->EnableTransparency(false);
        currentDraggingSlotSource = nullptr;
        for (CarMergeSlot* slot : allSlots) slot->EnableBaseHighlight(false);
    }
    subscriptions.clear();
}

void MergeController::OnUpdate(float elapseSeconds, float) {
    if (currentDraggingSlotSource) {
        auto* rect = engine::RectTransform::Of(draggingCarIconImage->GetNode());
        rect->SetAnchoredPosition(UIUtility::ScreenPositionToCanvasAnchoredPosition(
            pointerScreenPosition, *draggingIconContainerRectTrans));
    }
    const auto* idle = IdleCoinEarningSystem::Get();
    const bool rain = idle && idle->IsMultipleEarningCoinRainActivating();
    for (CarMergeSlot* slot : allSlots) slot->Update(elapseSeconds, rain);
    // The time runs down only while a question is open, because the subtraction is skipped when
    // askedSlot is -1.
    if (askedSlot >= 0 && (askTimeLeft -= elapseSeconds) <= 0) StopAsking();
}

bool MergeController::IsAskingToSell() const { return askedSlot >= 0; }

// Decides whether a sale needs a second drop. With a quick buy level of 3, a level 5 car always
// asks. A level 2 car sells at once if another slot holds a car of level 2 or more, and asks
// otherwise. Cars in gift boxes or in a merge don't count as a replacement.
bool MergeController::WorthAsking(const CarMergeSlot& source) const {
    const int level = source.CarLevel();
    if (level > GameDataUtility::QuickBuyCarLevel()) return true;
    for (const CarMergeSlot* slot : allSlots)
        if (slot != &source && slot->Status() == CarMergeSlotStatus::Car && slot->CarLevel() >= level)
            return false;
    return true;  // no car in the garage is as good
}

void MergeController::Ask(CarMergeSlot& source) {
    // Slot and level are remembered together, so the second drop confirms only if the same slot
    // still holds a car of the same level. A question about another car replaces this one.
    askedSlot = source.SlotIndex();
    askedLevel = source.CarLevel();
    askTimeLeft = kAskSeconds;
    // The same formula as in SellCar, so the amount shown is the amount paid; change both
    // together.
    const BigInteger paid = NumberUtility::Multiply(GameDataUtility::CalculateCarPrice(askedLevel), 0.5f);
    if (askText)
        askText->SetText("Sell Lv." + std::to_string(askedLevel) + "?\nDrop again: +" +
                         NumberUtility::ToUnitString(paid));
    if (askRoot) {
        askRoot->SetActive(true);
        engine::UITween::PopIn(*askRoot, 0.25f);
    }
    source.DoShake();
    GarageFeedback::PlayMainSound(2);
}

void MergeController::StopAsking() {
    // No slot has index -1, so a later drop can't match, and IsAskingToSell reads it as no open
    // question.
    askedSlot = -1;
    askedLevel = 0;
    askTimeLeft = 0;
    if (askRoot) askRoot->SetActive(false);
}

// Places the slots again with the current row and column counts; the cars in them are not touched.
void MergeController::OnCanvasScalarMatchChangedComplete() {
    const auto positions = CalculateLayoutAnchoredPositions();
    for (size_t i = 0; i < allSlots.size() && i < positions.size(); ++i)
        allSlots[i]->SetAnchoredPosition(positions[i]);
}

void MergeController::ShakeAllSlots() {
    for (CarMergeSlot* slot : allSlots) slot->DoShake();
}

// Gives null for an index outside the grid, so callers have to test the result.
CarMergeSlot* MergeController::GetSlotIconOnSlotIndex(int slotIndex) const {
    if (slotIndex < 0 || slotIndex >= static_cast<int>(allSlots.size())) return nullptr;
    return allSlots[static_cast<size_t>(slotIndex)];
}

bool MergeController::IsTrashCanOpen() const { return trashCanOpenImage->ActiveSelf(); }

void MergeController::OpenTrashCan(bool isOpen) {
    trashCanOpenImage->SetActive(isOpen);
    trashCanCloseImage->SetActive(!isOpen);
}

void MergeController::OnPointerDownMergeSlot(CarMergeSlot& slot) {
    // One drag at a time: a second finger is ignored until the first is released. Empty slots,
    // gift boxes and merging cars can't be picked up.
    if (currentDraggingSlotSource || slot.Status() != CarMergeSlotStatus::Car) return;
    rootBlock->SetRaycastTarget(true);
    OpenTrashCan(true);
    currentDraggingSlotSource = &slot;
    slot.EnableTransparency(true);
    auto* dragRect = engine::RectTransform::Of(draggingCarIconImage->GetNode());
    dragRect->SetSizeDelta(slot.CarIconImageSize());
    draggingCarIconImage->SetSprite(slot.CarIconImage().Sprite());
    draggingCarIconImage->SetColor(slot.CarIconImage().Color());
    draggingCarIconImage->SetAlpha(1);
    draggingCarIconImage->GetNode().SetActive(true);
    // Placed at once, as otherwise the icon would stay where the last drag left it until the next
    // OnUpdate.
    dragRect->SetAnchoredPosition(UIUtility::ScreenPositionToCanvasAnchoredPosition(
        pointerScreenPosition, *draggingIconContainerRectTrans));
    // Lights up the other cars of the same level as partners for a merge. HandleDraggingRelease
    // turns them all off again.
    for (CarMergeSlot* other : allSlots)
        if (other != &slot && other->Status() == CarMergeSlotStatus::Car &&
            other->CarLevel() == slot.CarLevel())
            other->EnableBaseHighlight(true);
}

void MergeController::OnPointerUp(engine::PointerEventData& e) {
    if (!currentDraggingSlotSource) return;
    OpenTrashCan(false);
    // Needs currentDraggingSlotSource, so the pointer is reset only afterwards.
    HandleDraggingRelease(e);
    rootBlock->SetRaycastTarget(false);
    // Tested again because a sale runs onCarSold and fires an event, and an OnClose reached from
    // there would already have reset the pointer.
    if (currentDraggingSlotSource) currentDraggingSlotSource->EnableTransparency(false);
    currentDraggingSlotSource = nullptr;
    draggingCarIconImage->GetNode().SetActive(false);
}

// The first hit in index order wins. On a miss, slot keeps the value the caller gave it.
bool MergeController::CheckAnySlotContainPoint(const glm::vec2& screenPoint, CarMergeSlot*& slot) const {
    for (CarMergeSlot* s : allSlots)
        if (s->IsContainPoint(screenPoint)) {
            slot = s;
            return true;
        }
    return false;
}

// A slot under the pointer takes precedence over the trash can. A release over neither, or back on
// the source, changes nothing.
void MergeController::HandleDraggingRelease(const engine::PointerEventData& e) {
    for (CarMergeSlot* slot : allSlots) slot->EnableBaseHighlight(false);
    CarMergeSlot& source = *currentDraggingSlotSource;
    CarMergeSlot* target = nullptr;
    if (!CheckAnySlotContainPoint(e.position, target)) {
        if (!AllowDelete || !trashCanRootRectTrans->ContainsScreenPoint(e.position)) return;
        // True on the second drop of the car that was asked about, while the question is still
        // open.
        const bool asked = askedSlot == source.SlotIndex() && askedLevel == source.CarLevel();
        if (!asked && WorthAsking(source)) {
            Ask(source);
            return;
        }
        SellCar(source);
        return;
    }
    if (target == &source) return;
    switch (target->Status()) {
        case CarMergeSlotStatus::Merging:
        case CarMergeSlotStatus::GiftBox:
            return;
        case CarMergeSlotStatus::Empty:
            if (!AllowChangeCarSlot) return;
            // The target is filled first, because the level is read from the source and Clear
            // would lose it.
            target->SpawnCar(source.CarLevel(), false);
            source.Clear();
            return;
        case CarMergeSlotStatus::Car:
            break;
    }
    // Two level 3 cars leave one level 4 car in the target slot and an empty source. Equal cars at
    // the maximum level can't merge and fall through to the swap, which leaves both levels as they
    // were.
    if (target->CarLevel() == source.CarLevel() && source.CarLevel() < VehicleTable::MaximumVehicleLevel()) {
        source.Clear();
        target->MergeToUpgrade();
        return;
    }
    // Kept because the next line overwrites the source's level. With levels 2 and 5, the source
    // becomes 5 and the target gets the saved 2.
    const int a = source.CarLevel();
    source.SpawnCar(target->CarLevel(), false);
    target->SpawnCar(a, false);
}

void MergeController::SellCar(CarMergeSlot& source) {
    StopAsking();
    // Level and index are read before Clear, since the price and the event still need them.
    const int level = source.CarLevel();
    const int index = source.SlotIndex();
    const BigInteger paid = NumberUtility::Multiply(GameDataUtility::CalculateCarPrice(level), 0.5f);
    GameDataUtility::IncreaseCoinCount(paid);
    // The callback gets the amount and the can's centre in screen coordinates. The coins are
    // already credited by then, but the slot is not yet cleared.
    if (onCarSold) onCarSold(paid, trashCanRootRectTrans->ScreenRect().Center());
    source.Clear();
    // Fired after Clear, so listeners that look at the slot find it empty.
    Events().Fire(this, OnCarDeletedEventArgs::Create(level, index));
    if (deleteCarFx) UISparkle::Play(*deleteCarFx);
    GarageFeedback::PlayMainSound(3);
    engine::Node& can = trashCanRootRectTrans->GetNode();
    // Stops the shake of an earlier sale and sets the can upright; otherwise quick sales in a row
    // would start the new punch from a tilted angle.
    if (auto* tweens = engine::TweenManager::Find()) tweens->KillByTarget(&can);
    can.SetLocalEulerAngles(glm::vec3(0.0f));
    engine::NodeTween::PunchRotation(can, glm::vec3(0, 0, 30), 1.0f, 6, 1.0f);
}

void MergeController::OnNewCarPurchaseOnSlot(const OnNewCarGetOnSlotEventArgs& args) {
    CarMergeSlot* slot = GetSlotIconOnSlotIndex(args.slotIndex);
    if (!slot) return;
    // A quick purchase shows its car at once with a bounce, while a shop purchase arrives as a
    // gift box. Other sources change nothing here.
    if (args.source == CarSource::QuickPurchase)
        slot->SpawnCar(args.carLevel, true);
    else if (args.source == CarSource::PurchaseInShop)
        slot->SpawnGiftBoxOnSlot(args.carLevel);
}

void MergeController::OnPlayerUpgrade(const OnPlayerLevelUpEventArgs& args) {
    GameDataSystem* data = GameDataSystem::Get();
    if (!data) return;
    // The slot count comes from the save data, not from the event, whose level serves only the
    // error text. A level that brings no new slot does nothing.
    const int total = data->TotalMergeSlotCount();
    const int have = static_cast<int>(allSlots.size());
    if (total > have) {
        IncreaseSlotCount(total);
    } else if (total < have) {
        throw GameLogicException("不应该会出现车位减少的情况 player level:" + std::to_string(args.newLevel) +
                                 ", total slot count: " + std::to_string(total));
    }
}

void MergeController::OnCoinRainStatusChanged(const OnCoinRainMultipleEarningStatusChangedEventArgs& args) {
    // Uses the state carried by the event, so the texts change right away without asking the
    // earning system.
    for (CarMergeSlot* slot : allSlots) slot->RefreshEarningText(args.isEnable);
}

}  // namespace game
