/*
 * Plays the guidance that points the player at a control and waits until it is used. Each guide is
 * a coroutine on its own node: it shows its text, then checks a flag once a frame until a click or
 * event handler sets it. A local Scope object removes listeners, drops lifted controls and hides
 * the node however the coroutine ends, even if it is destroyed while suspended. The garage guides
 * place text and hand from the screen position of the real control. The form finds the guides in
 * OnInit, which must run before a guide is shown, and reads their running flags to tell which is
 * active.
 */
#include "game/guide/GuideForm.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/JsonValues.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineHost.h"
#include "engine/events/EventBus.h"
#include "engine/scene/PrefabComponents.h"
#include "engine/tween/EasingFunction.h"
#include "engine/tween/NodeTween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITween.h"
#include "game/data/save/GameDataSystem.h"
#include "game/garage/purchase/QuickBuyButton.h"
#include "game/garage/screen/CarMergeMainForm.h"
#include "game/garage/slots/CarMergeSlot.h"
#include "game/garage/slots/MergeController.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/events/EventArgsAs.h"
#include "game/runtime/events/GameEventID.h"
#include "game/runtime/events/GarageEvents.h"
#include "game/runtime/events/RaceEvents.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIPrefabRegistry.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {
namespace {

// Overshoots the target a little before settling, which gives texts and hands their pop.
constexpr auto kOutBack = engine::EasingFunction::Ease::EaseOutBack;

// The second argument only names the place in the error message, so a broken prefab can be traced.
engine::RectTransform& RectOf(engine::Node& node, const char* what) {
    auto* rect = engine::RectTransform::Of(node);
    if (!rect) throw GameLogicException(std::string("GuideForm: no rectangle on ") + what);
    return *rect;
}

// The path is relative to the given root, so the same "Top/Text" serves several guides.
engine::RectTransform& Require(engine::Node& root, const char* path) {
    engine::Node* node = root.Find(path);
    if (!node) throw GameLogicException(std::string("GuideForm: missing ") + path);
    return RectOf(*node, path);
}

// The centre of a control in a container's anchored coordinates.
glm::vec2 PlaceIn(engine::RectTransform& container, engine::RectTransform& control) {
    // Refreshed first because the centre is read from this rectangle right after. Going through
    // screen space lets the control and the container sit under different parents and canvases.
    control.Refresh();
    return UIUtility::ScreenPositionToCanvasAnchoredPosition(control.ScreenRect().Center(), container);
}

// Only x and y shrink; z stays 1 even when the element is hidden at scale 0.
void SetScale(engine::RectTransform& rect, float s) { rect.GetNode().SetLocalScale(glm::vec3(s, s, 1)); }

// The text and the hand a pointing guide shows, under its "Top".
void BindTextAndHand(engine::Node& node, const std::string& owner, engine::RectTransform*& textRect,
                     engine::Text*& text, engine::RectTransform*& hand) {
    // A prefab without one of these parts fails here, while the guide is initialised, and not
    // halfway through a guidance.
    textRect = &Require(node, "Top/Text");
    text = textRect->GetNode().Get<engine::Text>();
    if (!text) throw GameLogicException("GuideForm: " + owner + "/Top/Text has no text");
    hand = &Require(node, "Top/Hand");
}

// The zero scales matter as well as the inactive node: once the node is switched on again, text
// and hand stay invisible until their scale-in starts.
void HideTextAndHand(engine::Node& node, engine::RectTransform& textRect, engine::RectTransform& hand) {
    node.SetActive(false);
    SetScale(textRect, 0);
    SetScale(hand, 0);
}

// Starts from zero whatever the current scale is. The handle is returned so the caller can await
// the tween, poll it or kill it. With unscaled set it runs in real time, which the steering hint
// needs because the game's time scale is held while it shows.
engine::TweenHandle ScaleIn(engine::RectTransform& rect, float duration, bool unscaled) {
    SetScale(rect, 0);
    auto tween = engine::NodeTween::Scale(rect.GetNode(), glm::vec3(1, 1, 1), duration);
    tween.SetEase(kOutBack);
    if (unscaled) tween.SetIgnoreTimeScale();
    return tween;
}

// The handle is emptied too, so the owner does not keep pointing at a tween that has ended.
void Kill(engine::TweenHandle& tween) {
    tween.Kill();
    tween = {};
}

// The guide's sorting: lifted controls one above the overlay's form canvas; the hand and the
// message sit on a nested canvas two above it.
int LiftOrder(const StaticUIElement& element) {
    // With the form at order 100 a lifted control gets 101, and the merge guide puts the dragged
    // car two higher, at 103. An element without a form falls back to 1.
    return element.Form() ? element.Form()->SortingOrder() + 1 : 1;
}

}  // namespace

CarMergeMainForm* OpenGarageForm() {
    if (!UIUtility::IsFormOpened(FormType::CarMergeMainForm)) return nullptr;
    return UIUtility::GetForm<CarMergeMainForm>(FormType::CarMergeMainForm);
}

// --- LiftedControl ---

void LiftedControl::Lift(engine::Node& target, int sortingOrder) {
    // A second Lift first puts the previous control back; otherwise its saved sorting would be
    // overwritten below and lost.
    Drop();
    node = &target;
    canvas = target.Get<engine::Canvas>();
    // Remembers whose canvas this is: Drop detaches one that was attached here, but only restores
    // the sorting of one the control already had.
    added = canvas == nullptr;
    if (added) canvas = &target.Attach<engine::Canvas>(target);
    oldOverride = canvas->OverrideSorting();
    oldOrder = canvas->SortingOrder();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(sortingOrder);
}

// A null node means nothing is lifted, so repeated calls do nothing. The scopes count on this:
// they drop explicitly, and the member's destructor then drops again.
void LiftedControl::Drop() {
    if (!node) return;
    if (added) {
        node->Detach(canvas);
    } else {
        canvas->SetOverrideSorting(oldOverride);
        canvas->SetSortingOrder(oldOrder);
    }
    node = nullptr;
    canvas = nullptr;
}

// --- ControlGuide ---

ControlGuide::~ControlGuide() { Listen(false); }

void ControlGuide::OnInit() {
    textRectTrans = &Require(GetNode(), "Text");
    textBgRectTrans = &Require(GetNode(), "TextBg");
    // The full size from the prefab is kept because OnOpen and ShowAsync set the width to 0, and
    // the opening tween needs the size to grow back to.
    textBgRectTransSizeDelta = textBgRectTrans->SizeDelta();
    handRoot = GetNode().Find("Hand");
    if (!handRoot) throw GameLogicException("GuideForm: missing ControlGuide/Hand");
}

void ControlGuide::OnOpen() {
    SetScale(*textRectTrans, 0);
    textBgRectTrans->SetSizeDelta({0, textBgRectTransSizeDelta.y});
    handRoot->SetActive(false);
    GetNode().SetActive(false);
}

void ControlGuide::OnClose() { Listen(false); }

// Calling it twice with the same value changes nothing: an active subscription is kept, so the
// handler is never registered twice.
void ControlGuide::Listen(bool on) {
    if (!on)
        listener.Reset();
    else if (!listener.Active())
        listener = engine::Engine::Current().Events().Listen(this, &ControlGuide::OnJoystickControl);
}

// Only raises the flag; the loop in ShowAsync sees it on a later frame and ends the guide there.
void ControlGuide::OnJoystickControl(const OnJoystickControlEventArgs&) { isPlayerControlled = true; }

// The text pops in for 0.4 s, its background unrolls for 0.3 s, and the hand swipes for 1 s before
// input counts. With the 30 s limit the hint lasts about 31.7 s at most. Every wait uses real
// time, since GuideSystem holds the time scale during this guide.
engine::Task<> ControlGuide::ShowAsync() {
    // The swing loops forever, so it has to be killed here; no other code holds its handle.
    struct Scope {
        ControlGuide& self;
        engine::TweenHandle swing{};
        ~Scope() {
            swing.Kill();
            self.Listen(false);
            self.GetNode().SetActive(false);
            self.running = false;
        }
    } scope{*this};
    running = true;
    isPlayerControlled = false;
    GetNode().SetActive(true);
    handRoot->SetActive(false);
    // Zero width at full height makes the background unroll sideways only.
    textBgRectTrans->SetSizeDelta({0, textBgRectTransSizeDelta.y});
    co_await ScaleIn(*textRectTrans, 0.4f, true);
    co_await engine::UITween::SizeDelta(*textBgRectTrans, textBgRectTransSizeDelta, 0.3f)
        .SetIgnoreTimeScale();
    handRoot->SetActive(true);
    // The hand swipes left and right, as steering does.
    if (engine::Node* image = handRoot->Find("Image"))
        if (auto* rect = engine::RectTransform::Of(*image)) {
            // Starting at -150 and going to 150 in 0.8 s, then back, one full swipe takes 1.6 s
            // and is centred on the anchor.
            rect->SetAnchoredPosition({-150, 0});
            scope.swing = engine::UITween::AnchorPosX(*rect, 150, 0.8f)
                              .SetEase(engine::EasingFunction::Ease::EaseInOutCubic)
                              .SetLoops(-1, engine::LoopType::Yoyo)
                              .SetIgnoreTimeScale();
        }
    co_await engine::WaitRealSeconds(1.0f);
    // Subscribing this late means that joystick events sent while the text was still appearing do
    // not end the hint before it can be read.
    Listen(true);
    float timer = 0;
    while (!isPlayerControlled && timer <= kMaxWaitSeconds) {
        co_await engine::NextFrame{};
        // Unscaled time keeps the limit at 30 real seconds however slow the game runs.
        timer += engine::Engine::Current().GetTime().UnscaledDeltaTime();
    }
}

// --- QuickPurchaseCarGuide ---

void QuickPurchaseCarGuide::OnInit() {
    BindTextAndHand(GetNode(), "QuickPurchaseCarGuide", textRectTrans, text, handRectTransform);
}

void QuickPurchaseCarGuide::OnOpen() { HideTextAndHand(GetNode(), *textRectTrans, *handRectTransform); }

void QuickPurchaseCarGuide::StopAnimations() {
    Kill(handTween);
    Kill(textTween);
}

void QuickPurchaseCarGuide::OnClose() { StopAnimations(); }

// Returns without a trace when the garage is not open. The text is taken by value so that the
// coroutine owns it across its suspensions.
engine::Task<> QuickPurchaseCarGuide::ShowGuideAsync(std::string guideText) {
    CarMergeMainForm* garage = OpenGarageForm();
    if (!garage) co_return;
    engine::Button& button = garage->GetQuickBuyButton().Button();
    // A listener id of 0 means none was added. The listener has to go first, because its callback
    // points into this very object.
    struct Scope {
        QuickPurchaseCarGuide& self;
        engine::Button& button;
        LiftedControl lifted;
        int listener = 0;
        bool clicked = false;
        ~Scope() {
            if (listener) button.RemoveClickListener(listener);
            lifted.Drop();
            self.StopAnimations();
            self.GetNode().SetActive(false);
            self.running = false;
        }
    } scope{*this, button, {}, 0, false};
    running = true;
    GetNode().SetActive(true);
    text->SetText(std::move(guideText));
    // Ends tweens a previous run may have left, so that they do not fight over the same
    // rectangles.
    StopAnimations();
    SetScale(*handRectTransform, 0);
    // Without the lift the overlay would cover the button that the player is asked to tap.
    scope.lifted.Lift(button.GetNode(), LiftOrder(*this));
    // The callback keeps a plain pointer. That holds because the scope lives in the coroutine
    // frame, does not move, and removes the listener in its destructor.
    Scope* s = &scope;
    scope.listener = button.AddClickListener([s] { s->clicked = true; });

    // Anchored positions count relative to the parent, so the button's place is worked out in the
    // hand's parent, or in the guide's own node if there is none.
    auto& container =
        RectOf(handRectTransform->GetNode().Parent() ? *handRectTransform->GetNode().Parent() : GetNode(),
               "QuickPurchaseCarGuide/Top");
    const glm::vec2 at = PlaceIn(container, RectOf(button.GetNode(), "quick-buy button"));
    textTween = ScaleIn(*textRectTrans, 0.4f, false);
    // With the default distances, a button at (200, -500) puts the hand at (200, -350) and the
    // text at (200, -170).
    textRectTrans->SetAnchoredPosition(at + glm::vec2(0, textUpDistance));
    handRectTransform->SetAnchoredPosition(at + glm::vec2(0, handUpDistance));
    handTween = ScaleIn(*handRectTransform, 0.4f, false);
    while (!scope.clicked && handTween.IsActive()) co_await engine::NextFrame{};
    // The bobbing starts only after the scale-in, and not at all if the button was tapped
    // meanwhile. The hand then moves between its place and 100 units higher, 0.4 s each way, until
    // the tap.
    if (!scope.clicked) {
        SetScale(*handRectTransform, 1);
        handTween = engine::UITween::AnchorPosY(*handRectTransform, at.y + handUpDistance + 100, 0.4f)
                        .SetLoops(-1, engine::LoopType::Yoyo);
    }
    while (!scope.clicked) co_await engine::NextFrame{};
}

// --- MergeCarGuide ---

MergeCarGuide::~MergeCarGuide() { Listen(false); }

void MergeCarGuide::OnInit() {
    BindTextAndHand(GetNode(), "MergeCarGuide", textRectTrans, text, handRectTransform);
}

void MergeCarGuide::OnOpen() { HideTextAndHand(GetNode(), *textRectTrans, *handRectTransform); }

void MergeCarGuide::StopAnimations() {
    Kill(handSequence);
    Kill(handScale);
    Kill(textTween);
}

void MergeCarGuide::OnClose() {
    Listen(false);
    StopAnimations();
}

// Same contract as in ControlGuide: at most one subscription, and switching off twice is harmless.
void MergeCarGuide::Listen(bool on) {
    if (!on)
        listener.Reset();
    else if (!listener.Active())
        listener = engine::Engine::Current().Events().Listen(this, &MergeCarGuide::OnCarMerged);
}

// The event's content is ignored, so merging any two cars ends the guide, not only the pair
// pointed at.
void MergeCarGuide::OnCarMerged(const OnCarMergedEventArgs&) { merged = true; }

// Waits for running merges, picks two cars of the level, locks the grid, then swings the hand
// between the two slots until a merge is reported. Nothing is changed before the pair is found, so
// the early returns have nothing to undo.
engine::Task<> MergeCarGuide::ShowMergeCarGuideAsync(int mergeFromCarLevel, std::string guideText) {
    CarMergeMainForm* garage = OpenGarageForm();
    if (!garage) co_return;
    MergeController& grid = garage->GetMergeController();
    // A merge just made is still playing: its car counts once it has landed.
    auto merging = [&grid] {
        for (CarMergeSlot* slot : grid.AllSlots())
            if (slot && slot->Status() == CarMergeSlotStatus::Merging) return true;
        return false;
    };
    while (merging()) co_await engine::NextFrame{};
    // The wait can span frames in which the garage closes, so the guide goes on only if the same
    // form is still open.
    if (OpenGarageForm() != garage) co_return;
    CarMergeSlot* first = nullptr;
    CarMergeSlot* second = nullptr;
    for (CarMergeSlot* slot : grid.AllSlots()) {
        // Empty slots and slots in any other state are skipped. For cars of levels 2, 1, 3, 1 and
        // a wanted level of 1, the second and the fourth slot are picked, in grid order.
        if (!slot || slot->Status() != CarMergeSlotStatus::Car || slot->CarLevel() != mergeFromCarLevel)
            continue;
        (first ? second : first) = slot;
        if (second) break;
    }
    if (!second) {
        engine::Log::Warning("guide: no two cars of level " + std::to_string(mergeFromCarLevel) +
                             " to merge, no merge guidance");
        co_return;
    }
    // Gives the garage back: the slots return to their own sorting, and both permissions are set
    // to true whatever they were before the guide. The pair pointers are cleared so that From and
    // To are null outside a run.
    struct Scope {
        MergeCarGuide& self;
        MergeController& grid;
        LiftedControl liftedFrom, liftedTo, liftedDrag;
        ~Scope() {
            self.Listen(false);
            liftedFrom.Drop();
            liftedTo.Drop();
            liftedDrag.Drop();
            grid.AllowDelete = grid.AllowChangeCarSlot = true;
            Kill(self.handScale);
            Kill(self.textTween);
            self.GetNode().SetActive(false);
            self.from = self.to = nullptr;
            self.running = false;
        }
    } scope{*this, grid, {}, {}, {}};
    running = true;
    from = first;
    to = second;
    // Cleared before listening starts, so a merge reported in an earlier run does not end this one
    // at once.
    merged = false;
    GetNode().SetActive(true);
    text->SetText(std::move(guideText));
    Kill(textTween);
    Kill(handScale);
    SetScale(*textRectTrans, 0);
    // Selling or moving a car now could break up the pair while the hand still points at its old
    // place.
    grid.AllowDelete = grid.AllowChangeCarSlot = false;

    uiDepth = LiftOrder(*this);
    scope.liftedFrom.Lift(first->Root(), uiDepth);
    scope.liftedTo.Lift(second->Root(), uiDepth);
    // The dragged car shows above everything.
    if (engine::Node* drag = grid.GetNode().Find("DraggingIcon")) scope.liftedDrag.Lift(*drag, uiDepth + 2);
    Listen(true);

    auto& container = RectOf(*handRectTransform->GetNode().Parent(), "MergeCarGuide/Top");
    // Despite their names, left is the point above the first slot found and right the one above
    // the second, wherever they lie on the grid.
    const glm::vec2 left = PlaceIn(container, first->RootRectTrans()) + glm::vec2(0, handUpDistance);
    const glm::vec2 right = PlaceIn(container, second->RootRectTrans()) + glm::vec2(0, handUpDistance);
    // The hand's distance is taken off again, so the text hangs above the first slot itself. With
    // the defaults and a slot at y -100, left.y is -40 and the text lands at -40 - 60 + 280 = 180.
    // Its x stays as the prefab has it.
    textRectTrans->SetAnchoredPosition(
        {textRectTrans->AnchoredPosition().x, left.y - handUpDistance + textUpDistance});
    textTween = ScaleIn(*textRectTrans, 0.4f, false);
    Kill(handSequence);
    handRectTransform->SetAnchoredPosition(right);
    handScale = ScaleIn(*handRectTransform, 0.4f, false);
    while (!merged && handScale.IsActive()) co_await engine::NextFrame{};
    SetScale(*handRectTransform, 1);
    // The hand starts above the second car and travels to the first in 1 s and back, showing the
    // drag that merges them.
    handSequence = engine::UITween::AnchorPos(*handRectTransform, left, 1.0f)
                       .SetEase(engine::EasingFunction::Ease::EaseInOutCubic)
                       .SetLoops(-1, engine::LoopType::Yoyo);
    while (!merged) co_await engine::NextFrame{};
}

// --- ToRaceGuide ---

void ToRaceGuide::OnInit() { textTrans = &Require(GetNode(), "Top/Text"); }

void ToRaceGuide::OnOpen() { GetNode().SetActive(false); }

engine::Task<> ToRaceGuide::ShowAsync() {
    GetNode().SetActive(true);
    Kill(textTween);
    textTween = ScaleIn(*textTrans, 0.4f, false);
    CarMergeMainForm* garage = OpenGarageForm();
    if (!garage) co_return;
    engine::Button& button = garage->RaceButton();
    // Same pattern as in the quick-buy guide: the click callback points into this object, so it is
    // removed before the object goes away.
    struct Scope {
        ToRaceGuide& self;
        engine::Button& button;
        LiftedControl lifted;
        int listener = 0;
        bool clicked = false;
        ~Scope() {
            if (listener) button.RemoveClickListener(listener);
            lifted.Drop();
            self.GetNode().SetActive(false);
            self.running = false;
        }
    } scope{*this, button, {}, 0, false};
    running = true;
    scope.lifted.Lift(button.GetNode(), LiftOrder(*this));
    Scope* s = &scope;
    scope.listener = button.AddClickListener([s] { s->clicked = true; });
    auto& container = RectOf(*textTrans->GetNode().Parent(), "ToRaceGuide/Top");
    const glm::vec2 at = PlaceIn(container, RectOf(button.GetNode(), "race button"));
    // Only the height follows the button; x keeps its prefab value. A button at y -600 puts the
    // text at -300 with the default distance.
    textTrans->SetAnchoredPosition({textTrans->AnchoredPosition().x, at.y + textUpDistance});
    while (!scope.clicked) co_await engine::NextFrame{};
}

// --- GuideForm ---

void GuideForm::OnInit(const std::any& userData) {
    UIFormBase::OnInit(userData);
    controlGuide = &Bind<ControlGuide>("ControlGuide");
    quickPurchaseGuide = &Bind<QuickPurchaseCarGuide>("QuickPurchaseCarGuide");
    mergeCarGuide = &Bind<MergeCarGuide>("MergeCarGuide");
    toRaceGuide = &Bind<ToRaceGuide>("ToRaceGuide");
}

// Asks the guides in a fixed order and returns the first one running. The null checks let it be
// called before OnInit has bound them.
GuidanceKind GuideForm::Active() const {
    if (controlGuide && controlGuide->Running()) return GuidanceKind::Control;
    if (quickPurchaseGuide && quickPurchaseGuide->Running()) return GuidanceKind::QuickPurchase;
    if (mergeCarGuide && mergeCarGuide->Running()) return GuidanceKind::Merge;
    if (toRaceGuide && toRaceGuide->Running()) return GuidanceKind::ToRace;
    return GuidanceKind::None;
}

engine::Task<> GuideForm::ShowControlGuidanceAsync() { return controlGuide->ShowAsync(); }

engine::Task<> GuideForm::ShowQuickPurchaseCarGuideAsync(std::string guideText) {
    return quickPurchaseGuide->ShowGuideAsync(std::move(guideText));
}

engine::Task<> GuideForm::ShowMergeCarGuideAsync(int mergeFromCarLevel, std::string guideText) {
    return mergeCarGuide->ShowMergeCarGuideAsync(mergeFromCarLevel, std::move(guideText));
}

// Returns the level whose second car comes first, not the level that appears first. Slots 0, 3, 1,
// 1, 3 give 1, because the second 1 is met before the second 3. Zero or negative entries count as
// empty.
int GuideForm::PickMergeLevel(const std::vector<int>& slotLevels) {
    std::vector<int> seen;
    for (int level : slotLevels) {
        if (level <= 0) continue;
        for (int s : seen)
            if (s == level) return level;
        seen.push_back(level);
    }
    return 0;
}

engine::Task<> GuideForm::ShowMergeCarGuideAsync(std::string guideText) {
    auto* data = GameDataSystem::Get();
    // The level comes from the save data, while the guide then looks for the two cars among the
    // live slots; no pair means no guidance.
    const int level = data ? PickMergeLevel(data->GetCarLevels()) : 0;
    if (level == 0) co_return;
    co_await mergeCarGuide->ShowMergeCarGuideAsync(level, std::move(guideText));
}

engine::Task<> GuideForm::ShowRaceToEarnCoinGuideAsync() { return toRaceGuide->ShowAsync(); }

// For callers that cannot await: the routine is started on its own and nobody is told when the tap
// comes.
void GuideForm::ShowRaceToEarnCoinGuide() { CommonUtility::StartRoutine(toRaceGuide->ShowAsync()); }

// The static initialiser runs the registration once, so later calls cost nothing and register
// nothing twice. It has to run before the overlay's prefab is loaded.
void GuideForm::RegisterPrefabTypes() {
    static const bool registered = [] {
        UIPrefabRegistry::Register<GuideForm>("GuideForm");
        UIPrefabRegistry::Register<ControlGuide>("ControlGuide");
        UIPrefabRegistry::Register<ToRaceGuide>("ToRaceGuide");
        engine::PrefabComponents::Register(
            "QuickPurchaseCarGuide", [](engine::Node& n, const nlohmann::json& j) {
                auto& guide = n.Attach<QuickPurchaseCarGuide>(n);
                // The member's own default is the fallback, so a prefab without the key keeps the
                // value from the class.
                guide.handUpDistance = engine::JsonValues::Number(j, "handUpDistance", guide.handUpDistance);
                guide.textUpDistance = engine::JsonValues::Number(j, "textUpDistance", guide.textUpDistance);
            });
        engine::PrefabComponents::Register("MergeCarGuide", [](engine::Node& n, const nlohmann::json& j) {
            auto& guide = n.Attach<MergeCarGuide>(n);
            guide.handUpDistance = engine::JsonValues::Number(j, "handUpDistance", guide.handUpDistance);
            guide.textUpDistance = engine::JsonValues::Number(j, "textUpDistance", guide.textUpDistance);
        });
        return true;
    }();
    (void)registered;
}

}  // namespace game
