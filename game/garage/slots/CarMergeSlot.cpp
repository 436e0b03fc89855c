/*
 * Runs one slot of the merge grid: its car, gift box, merge animation, highlight and earning text.
 * carLevel, isGiftBoxOnThis and merging make up its state, which Status ranks into a single value
 * for other code. Changes of level are written to the save under slotIndex as they happen, and the
 * animations only catch up with them. SpawnCar, MergeToUpgrade and Clear change the car, while
 * ShowCar just draws it. Touches go to the callbacks from SetCallbacks, except that releasing on a
 * gift box opens it here.
 */
#include "game/garage/slots/CarMergeSlot.h"

#include <cmath>
#include <string>

#include "engine/scene/Node.h"
#include "engine/tween/EasingFunction.h"
#include "engine/tween/NodeTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITween.h"
#include "game/data/economy/GameDataUtility.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/VehicleTable.h"
#include "game/garage/common/GarageFeedback.h"
#include "game/garage/common/UISparkle.h"
#include "game/garage/slots/CarIcons.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/ui/RequireComponent.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {
namespace {

using Ease = engine::EasingFunction::Ease;

const char* const kOwner = "garage slot template";  // names this part in a missing-node error

// For nodes the slot can't work without; the optional effect nodes use Find directly and may be
// null.
engine::Node& RequireNode(engine::Node& root, const std::string& path) {
    engine::Node* node = root.Find(path);
    if (!node) throw GameLogicException("garage slot template: no " + path);
    return *node;
}

void KillTweens(engine::Node& node) {
    if (auto* tweens = engine::TweenManager::Find()) tweens->KillByTarget(&node);
}

// Scales the node from `from` back to 1: the pop of a new or unwrapped car.
void Pop(engine::Node& node, float from, float duration, Ease ease) {
    KillTweens(node);
    node.SetLocalScale(glm::vec3(from, from, 1));
    engine::NodeTween::Scale(node, 1.0f, duration).SetEase(ease);
}

// Gives an empty string for a level the table lacks. An earning of 5 reads as +5, or as +10 in the
// coin rain if the multiple is 2.
std::string EarningText(int level, bool coinRain) {
    const VehicleTable::Row* row = VehicleTable::Find(level);
    if (!row) return {};
    BigInteger earning = NumberUtility::ToBigInteger(row->CoinEarning());
    if (coinRain) earning *= SettingUtility::GameSetting().idleCoinRainMultiple;
    std::string text = "+";
    text += NumberUtility::ToUnitString(earning);
    return text;
}

}  // namespace

CarMergeSlot::CarMergeSlot(engine::Node& root) : root(root) {
    rootRectTrans = root.Get<engine::RectTransform>();
    if (!rootRectTrans) throw GameLogicException("garage slot template: no rectangle on the root");
    rootCanvasGroup = root.Get<engine::CanvasGroup>();
    // A template without a canvas group gets one here, so EnableTransparency can rely on it.
    if (!rootCanvasGroup) rootCanvasGroup = &root.Attach<engine::CanvasGroup>(root);
    shakeRoot = &RequireComponent<engine::RectTransform>(root, "Shake", kOwner);
    validateRectTrans = &RequireComponent<engine::RectTransform>(root, "Touch", kOwner);
    highlightBaseImage = &RequireComponent<engine::UIImage>(root, "Shake/Highlight", kOwner);
    carIconImage = &RequireComponent<engine::UIImage>(root, "Shake/CarIcon", kOwner);
    anotherMergeImage = &RequireComponent<engine::UIImage>(root, "Shake/AnotherMerge", kOwner);
    goldGiftBoxRectTrans = &RequireComponent<engine::RectTransform>(root, "Shake/GiftBox", kOwner);
    levelRoot = &RequireNode(root, "Shake/Level");
    levelText = &RequireComponent<engine::Text>(root, "Shake/Level/Text", kOwner);
    idleCoinEarningText = &RequireComponent<engine::Text>(root, "Shake/Earning", kOwner);
    idleCoinEarningTextRect = &RequireComponent<engine::RectTransform>(root, "Shake/Earning", kOwner);
    mergeParticles = root.Find("Shake/MergeFx");
    openGiftBoxParticle = root.Find("Shake/GiftFx");

    anotherMergeImage->GetNode().SetActive(false);
    // The template's own position is the box's resting place. It has to be read before any drop
    // moves the box, since both the drop and SetAsGiftBox return to it.
    goldGiftBoxOriginAnchorPosY = goldGiftBoxRectTrans->AnchoredPosition().y;
    goldGiftBoxRectTrans->GetNode().SetActive(false);
    iconOriginAnchoredPos =
        RequireComponent<engine::RectTransform>(root, "Shake/CarIcon", kOwner).AnchoredPosition();
    carIconImage->GetNode().SetActive(false);
    levelRoot->SetActive(false);
    highlightBaseImage->GetNode().SetActive(false);
    // Hidden through its alpha and not by deactivating the node, so Update only has to raise the
    // alpha to show it.
    idleCoinEarningText->SetAlpha(0);

    // The listeners capture this slot's address, so the object must stay in place for as long as
    // the touch node can raise events.
    engine::Node* touch = &validateRectTrans->GetNode();
    UIUtility::AddEventListener(touch, engine::UIEventKind::PointerDown, [this](engine::PointerEventData&) {
        if (onPointerDown) onPointerDown(*this);
    });
    UIUtility::AddEventListener(touch, engine::UIEventKind::PointerUp, [this](engine::PointerEventData& e) {
        // The release that opens a box is not passed on, so the pointer-up callback never sees it,
        // although the press before it was reported.
        if (isGiftBoxOnThis) {
            OpenGiftBox();
            return;
        }
        if (onPointerUp) onPointerUp(e);
    });
}

// Some tween callbacks hold this slot and others raw pointers to its parts, so tweens on these
// nodes are stopped before the slot goes away.
CarMergeSlot::~CarMergeSlot() {
    KillTweens(carIconImage->GetNode());
    KillTweens(anotherMergeImage->GetNode());
    KillTweens(goldGiftBoxRectTrans->GetNode());
    KillTweens(shakeRoot->GetNode());
    KillTweens(highlightBaseImage->GetNode());
    KillTweens(idleCoinEarningText->GetNode());
}

void CarMergeSlot::SetCallbacks(PointerDown pointerDown, PointerUp pointerUp) {
    onPointerDown = std::move(pointerDown);
    onPointerUp = std::move(pointerUp);
}

// The order matters. A boxed slot already has its car level set, and a merging slot already holds
// the raised level, so testing carLevel first would report both as an ordinary car.
CarMergeSlotStatus CarMergeSlot::Status() const {
    if (isGiftBoxOnThis) return CarMergeSlotStatus::GiftBox;
    if (merging) return CarMergeSlotStatus::Merging;
    if (carLevel != 0) return CarMergeSlotStatus::Car;
    return CarMergeSlotStatus::Empty;
}

glm::vec2 CarMergeSlot::AnchoredPosition() const { return rootRectTrans->AnchoredPosition(); }
void CarMergeSlot::SetAnchoredPosition(const glm::vec2& position) {
    rootRectTrans->SetAnchoredPosition(position);
}
glm::vec2 CarMergeSlot::CarIconImageSize() const {
    return engine::RectTransform::Of(carIconImage->GetNode())->SizeDelta();
}
bool CarMergeSlot::IsHighlighted() const { return highlightBaseImage->GetNode().ActiveSelf(); }
bool CarMergeSlot::IsGiftBoxShown() const { return goldGiftBoxRectTrans->GetNode().ActiveSelf(); }

void CarMergeSlot::SetActive(bool active) {
    root.SetActive(active);
    // A slot coming back into use drops any earning text or highlight left from before.
    if (active) {
        idleCoinEarningText->SetAlpha(0);
        EnableBaseHighlight(false);
    }
}

// Draws a level without touching carLevel or the save, so the merge can call it late, long after
// the new level was stored. While a gift box is on the slot the label and icon stay hidden.
void CarMergeSlot::ShowCar(int level, bool bounceIcon) {
    levelRoot->SetActive(!isGiftBoxOnThis);
    levelText->SetText(std::to_string(level));
    engine::Node& icon = carIconImage->GetNode();
    KillTweens(icon);
    icon.SetLocalScale(glm::vec3(1.0f));
    const bool known = VehicleTable::Find(level) != nullptr;
    icon.SetActive(known && !isGiftBoxOnThis);
    // A level missing from the table keeps its number label but gets no picture and no earning
    // text.
    if (!known) return;
    // A newly shown car waits a full interval before its first earning text.
    idleCoinEarningTimer = 0;
    idleCoinEarningText->SetText(EarningText(level, false));
    carIconImage->SetAlpha(1);
    CarIcons::Apply(*carIconImage, level);
    // The second image gets the same picture, because a merge shows the car as two copies flying
    // apart.
    CarIcons::Apply(*anotherMergeImage, level);
    if (bounceIcon) Pop(icon, 1.3f, 1.0f, Ease::EaseOutElastic);
}

void CarMergeSlot::SpawnCar(int level, bool bounceIcon) {
    // Zero does not empty the slot; Clear does that. The level already present is skipped, so it
    // is neither redrawn nor saved again.
    if (level <= 0 || level == carLevel) return;
    ShowCar(level, bounceIcon);
    carLevel = level;
    GameDataUtility::SetSlotCarLevel(slotIndex, carLevel);
}

void CarMergeSlot::Clear() {
    carLevel = 0;
    carIconImage->GetNode().SetActive(false);
    anotherMergeImage->GetNode().SetActive(false);
    highlightBaseImage->GetNode().SetActive(false);
    levelRoot->SetActive(false);
    GameDataUtility::SetSlotCarLevel(slotIndex, 0);
}

void CarMergeSlot::MergeToUpgrade() {
    // An empty slot and a car at the highest level are left unchanged, with no signal to the
    // caller.
    if (carLevel <= 0 || carLevel >= VehicleTable::MaximumVehicleLevel()) return;
    const int newLevel = carLevel + 1;
    // While this is set Status gives Merging, which keeps Update from showing earnings during the
    // animation.
    merging = true;
    // The result is the player's from this moment: a save during the animation (focus loss
    // saves at once) or a kill must not lose the car.
    carLevel = newLevel;
    GameDataUtility::SetSlotCarLevel(slotIndex, newLevel);
    GameDataUtility::OnMergeCarComplete(newLevel, slotIndex);

    // Drawn above its neighbours while the two halves fly apart and together.
    if (engine::Node* parent = root.Parent()) {
        // Putting the node back as the last child changes the order under the parent, so child
        // order can't be used to tell which slot this is; slotIndex can.
        auto owned = parent->DetachChild(&root);
        parent->AddChild(std::move(owned));
    }
    mergeAnimationSequence.Kill();
    auto* iconRect = engine::RectTransform::Of(carIconImage->GetNode());
    auto* copyRect = engine::RectTransform::Of(anotherMergeImage->GetNode());
    // Both copies start from the remembered position, because an interrupted merge may have left
    // them off to the side.
    iconRect->SetAnchoredPosition(iconOriginAnchoredPos);
    copyRect->SetAnchoredPosition(iconOriginAnchoredPos);
    anotherMergeImage->GetNode().SetActive(true);
    const float h = kMergeAnimDuration * 0.5f;
    const float x0 = iconOriginAnchoredPos.x;
    // The copy goes right and the icon left by the same distance, each leg taking half the
    // duration. With x0 at 0 and a distance of 80 they part to 80 and -80, then both return to 0.
    engine::UITween::AnchorPosX(*copyRect, x0 + kMergeIconAnimMoveDistance, h);
    mergeAnimationSequence = engine::UITween::AnchorPosX(*iconRect, x0 - kMergeIconAnimMoveDistance, h);
    // Only the icon's tween carries the callbacks; the copy runs for the same time and needs none.
    // The handle is reassigned for the way back, so it refers to the leg that is running.
    mergeAnimationSequence.OnComplete([this, iconRect, copyRect, x0, h, newLevel] {
        engine::UITween::AnchorPosX(*copyRect, x0, h).SetEase(Ease::EaseInQuart);
        mergeAnimationSequence = engine::UITween::AnchorPosX(*iconRect, x0, h).SetEase(Ease::EaseInQuart);
        mergeAnimationSequence.OnComplete([this, newLevel] { CompleteMergeAnimation(newLevel); });
    });
}

void CarMergeSlot::CompleteMergeAnimation(int newLevel) {
    PlayFx(mergeParticles);
    merging = false;
    anotherMergeImage->GetNode().SetActive(false);
    // The picture changes only now, so the old car is seen while the halves fly. ShowCar resets
    // the icon's scale and kills its tweens, so the pop has to come after it.
    ShowCar(newLevel, false);
    Pop(carIconImage->GetNode(), 0.0f, 0.5f, Ease::EaseOutBack);
    GarageFeedback::PlayMainSound(4);
}

void CarMergeSlot::SpawnGiftBoxOnSlot(int level) {
    // Set before SpawnCar, so that ShowCar keeps the new car hidden from the first frame.
    isGiftBoxOnThis = true;
    SpawnCar(level, false);
    // SpawnCar returns early for a level the slot already holds and then hides nothing, so the
    // label and icon are hidden here as well.
    levelRoot->SetActive(false);
    carIconImage->GetNode().SetActive(false);
    engine::Node& box = goldGiftBoxRectTrans->GetNode();
    KillTweens(box);
    box.SetActive(true);
    box.SetLocalScale(glm::vec3(1.0f));
    // Only the height is changed: the box is placed at giftStartUpDistance and falls to its
    // resting height, then is punched vertically as it lands.
    goldGiftBoxRectTrans->SetAnchoredPosition(
        {goldGiftBoxRectTrans->AnchoredPosition().x, giftStartUpDistance});
    engine::UITween::AnchorPosY(*goldGiftBoxRectTrans, goldGiftBoxOriginAnchorPosY, kGiftDropAnimTime)
        .SetEase(Ease::EaseInQuad)
        .OnComplete([this] {
            engine::NodeTween::PunchScale(goldGiftBoxRectTrans->GetNode(), glm::vec3(0, 0.2f, 0), 0.3f, 5,
                                          0.5f);
        });
}

// Shows a box at rest with no drop. Neither carLevel nor the save is changed, so the level of the
// car inside has to be set separately.
void CarMergeSlot::SetAsGiftBox() {
    isGiftBoxOnThis = true;
    levelRoot->SetActive(false);
    carIconImage->GetNode().SetActive(false);
    engine::Node& box = goldGiftBoxRectTrans->GetNode();
    KillTweens(box);
    box.SetActive(true);
    box.SetLocalScale(glm::vec3(1.0f));
    goldGiftBoxRectTrans->SetAnchoredPosition(
        {goldGiftBoxRectTrans->AnchoredPosition().x, goldGiftBoxOriginAnchorPosY});
}

void CarMergeSlot::OpenGiftBox() {
    if (!isGiftBoxOnThis) return;
    // The car has been in carLevel since it was spawned; clearing the flag makes Status report it
    // as a car, and the steps below only reveal it.
    isGiftBoxOnThis = false;
    KillTweens(goldGiftBoxRectTrans->GetNode());
    goldGiftBoxRectTrans->GetNode().SetActive(false);
    if (VehicleTable::Find(carLevel)) {
        carIconImage->GetNode().SetActive(true);
        Pop(carIconImage->GetNode(), 1.3f, 1.0f, Ease::EaseOutElastic);
    }
    PlayFx(openGiftBoxParticle);
    levelRoot->SetActive(true);
    GameDataUtility::OpenGiftBoxOnSlot(slotIndex);
    GarageFeedback::PlayMainSound(0);
}

void CarMergeSlot::EnableBaseHighlight(bool isEnable) {
    // Stopped in both cases, so enabling twice does not leave two blinks running, and disabling
    // leaves nothing that still writes the alpha.
    highlightBaseAnimSequence.Kill();
    engine::Node& node = highlightBaseImage->GetNode();
    if (!isEnable) {
        node.SetActive(false);
        return;
    }
    node.SetActive(true);
    // Starts transparent, so the image does not flash at full strength before the first tween
    // step.
    highlightBaseImage->SetColor({1, 1, 1, 0});
    // Fade in, hold, fade out, again: one blink per lighting time plus the hold.
    const float half = kHighlightBaseLightingTime * 0.5f;
    engine::UIImage* image = highlightBaseImage;
    float t = 0;
    // Runs linearly from 0 to one period, so the value passed to the setter is simply the elapsed
    // seconds; another ease would distort the blink.
    highlightBaseAnimSequence = engine::TweenManager::Current()
                                    .To([t]() mutable { return t; },
                                        [image, half](float v) {
                                            // With a lighting time of 1, half is 0.5 and the
                                            // period 1.3: alpha rises until 0.5, holds at 1 until
                                            // 0.8 and falls to 0 at 1.3. At 1.05 it is 1 - 0.25 /
                                            // 0.5, or 0.5. The remainder brings the end of the
                                            // period back to 0, which matches the start of the
                                            // next loop.
                                            const float period = 2 * half + 0.3f;
                                            const float at = std::fmod(v, period);
                                            float a = 1;
                                            if (at < half)
                                                a = at / half;
                                            else if (at > half + 0.3f)
                                                a = 1 - (at - half - 0.3f) / half;
                                            image->SetAlpha(a);
                                        },
                                        2 * half + 0.3f, 2 * half + 0.3f)
                                    .SetEase(Ease::Linear)
                                    .SetLoops(-1)
                                    .SetTarget(&node);
}

void CarMergeSlot::EnableTransparency(bool isEnable) { rootCanvasGroup->SetAlpha(isEnable ? 0.6f : 1.0f); }

void CarMergeSlot::DoShake() {
    engine::Node& node = shakeRoot->GetNode();
    KillTweens(node);
    // Back to the centre first, so shakes that interrupt each other do not push the slot away step
    // by step.
    shakeRoot->SetAnchoredPosition({0, 0});
    engine::RectTransform* rect = shakeRoot;
    engine::TweenManager::Current()
        .Shake([rect] { return glm::vec3(rect->AnchoredPosition(), 0); },
               [rect](glm::vec3 p) {
                   rect->SetAnchoredPosition({p.x, p.y});
               },
               0.5f, glm::vec3(10, 10, 0), 20, 90, true)
        .SetTarget(&node);
}

bool CarMergeSlot::IsContainPoint(const glm::vec2& screenPoint) const {
    // Tests the touch area and not the root rectangle; a slot hidden by itself or by a parent
    // contains no point.
    return root.ActiveInHierarchy() && validateRectTrans->ContainsScreenPoint(screenPoint);
}

// Only displays the earning; no coins are credited here. Empty, boxed and merging slots return
// before the timer moves, so it stands still for them.
void CarMergeSlot::Update(float deltaTime, bool coinRain) {
    (void)coinRain;
    if (Status() != CarMergeSlotStatus::Car) return;
    idleCoinEarningTimer += deltaTime;
    if (idleCoinEarningTimer < SettingUtility::GameSetting().idleCoinEarningIntervalTime) return;
    idleCoinEarningTimer = 0;
    engine::Node& node = idleCoinEarningText->GetNode();
    // Stops the previous rise or fade, which could otherwise dim the text just as it is shown
    // again.
    KillTweens(node);
    idleCoinEarningTextRect->SetAnchoredPosition({0, 0});
    idleCoinEarningText->SetAlpha(1);
    // The callback captures the text and the time by value, so it does not depend on this slot.
    engine::Text* text = idleCoinEarningText;
    const float showTime = idleCoinEarningTextShowTime;
    engine::UITween::AnchorPosY(*idleCoinEarningTextRect, idleCoinEarningTextLiftUpDistance,
                                idleCoinEarningTextLiftUpTime)
        .SetEase(Ease::EaseOutCubic)
        .OnComplete([text, showTime] { engine::UITween::Fade(*text, 0, 0.3f).SetDelay(showTime); });
}

// ShowCar writes the plain amount, so this is the call that applies the coin-rain multiple or
// takes it off again. Slots not showing a car are skipped, and a car level missing from the table
// throws.
void CarMergeSlot::RefreshEarningText(bool coinRain) {
    if (Status() != CarMergeSlotStatus::Car) return;
    if (!VehicleTable::Find(carLevel))
        throw GameLogicException("VehicleTable 没有id " + std::to_string(carLevel));
    idleCoinEarningText->SetText(EarningText(carLevel, coinRain));
}

void CarMergeSlot::PlayFx(engine::Node* fx) {
    // The effect nodes are optional in the template, so a missing one is skipped.
    if (fx) UISparkle::Play(*fx);
}

}  // namespace game
