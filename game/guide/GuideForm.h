#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Task.h"
#include "engine/events/Subscription.h"
#include "engine/tween/TweenHandle.h"
#include "game/runtime/ui/StaticUIElement.h"
#include "game/runtime/ui/UIFormBase.h"

namespace engine {
class Canvas;
class Node;
class RectTransform;
class Text;

}  // namespace engine

namespace game {

class OnCarMergedEventArgs;
class OnJoystickControlEventArgs;
class CarMergeSlot;
class CarMergeMainForm;

// A garage control drawn and hit above the guide overlay while it is pointed at: it gets a
// sorting canvas of its own, and loses it again (or gets its old one back) when dropped.
class LiftedControl {
public:
    LiftedControl() = default;
    LiftedControl(const LiftedControl&) = delete;
    LiftedControl& operator=(const LiftedControl&) = delete;
    ~LiftedControl() { Drop(); }
    void Lift(engine::Node& node, int sortingOrder);
    void Drop();
    bool Lifted() const { return node != nullptr; }

private:
    engine::Node* node = nullptr;
    engine::Canvas* canvas = nullptr;
    bool added = false;
    bool oldOverride = false;
    int oldOrder = 0;
};

// What the guide form is waiting for right now (the bot and the tests read it).
enum class GuidanceKind { None, Control, QuickPurchase, Merge, ToRace };

// Steering hint of the first race: ends on the first joystick input once the hand has been
// shown for a second, or after 30 s of real time.
class ControlGuide final : public StaticUIElement {
public:
    static constexpr float kMaxWaitSeconds = 30;
    explicit ControlGuide(engine::Node& owner) : StaticUIElement(owner) {}
    ~ControlGuide() override;
    void OnInit() override;
    void OnOpen() override;
    void OnClose() override;
    engine::Task<> ShowAsync();
    bool IsPlayerControlled() const { return isPlayerControlled; }
    bool Running() const { return running; }

private:
    void OnJoystickControl(const OnJoystickControlEventArgs&);
    void Listen(bool on);
    engine::RectTransform* textRectTrans = nullptr;
    engine::RectTransform* textBgRectTrans = nullptr;
    glm::vec2 textBgRectTransSizeDelta{0.0f};
    engine::Node* handRoot = nullptr;
    bool isPlayerControlled = false;
    engine::Subscription listener;
    bool running = false;
};

// Points a bobbing hand at the garage's quick-buy button; any tap on it ends the guidance.
class QuickPurchaseCarGuide final : public StaticUIElement {
public:
    explicit QuickPurchaseCarGuide(engine::Node& owner) : StaticUIElement(owner) {}
    void OnInit() override;
    void OnOpen() override;
    void OnClose() override;
    engine::Task<> ShowGuideAsync(std::string guideText);
    bool Running() const { return running; }
    float handUpDistance = 150;
    float textUpDistance = 330;

private:
    void StopAnimations();
    engine::RectTransform* textRectTrans = nullptr;
    engine::Text* text = nullptr;
    engine::RectTransform* handRectTransform = nullptr;
    engine::TweenHandle handTween, textTween;
    bool running = false;
};

// Lifts the first two slots holding cars of one level and swings a hand between them; any merge
// ends the guidance. Deleting and moving cars are forbidden meanwhile.
class MergeCarGuide final : public StaticUIElement {
public:
    explicit MergeCarGuide(engine::Node& owner) : StaticUIElement(owner) {}
    ~MergeCarGuide() override;
    void OnInit() override;
    void OnOpen() override;
    void OnClose() override;
    void OnDepthChanged(int sortingOrder) override { uiDepth = sortingOrder; }
    // Without a pair of that level the guidance ends at once (logged), leaving the garage as it was.
    engine::Task<> ShowMergeCarGuideAsync(int mergeFromCarLevel, std::string guideText);
    bool Running() const { return running; }
    // The guided pair while it runs (null otherwise).
    CarMergeSlot* From() const { return from; }
    CarMergeSlot* To() const { return to; }
    float handUpDistance = 60;
    float textUpDistance = 280;

private:
    void OnCarMerged(const OnCarMergedEventArgs&);
    void Listen(bool on);
    void StopAnimations();
    engine::RectTransform* textRectTrans = nullptr;
    engine::Text* text = nullptr;
    engine::RectTransform* handRectTransform = nullptr;
    engine::TweenHandle handSequence, handScale, textTween;
    CarMergeSlot* from = nullptr;
    CarMergeSlot* to = nullptr;
    int uiDepth = 0;
    bool merged = false;
    engine::Subscription listener;
    bool running = false;
};

// Lifts the garage's race button; a tap on it (which starts the race) ends the guidance.
class ToRaceGuide final : public StaticUIElement {
public:
    explicit ToRaceGuide(engine::Node& owner) : StaticUIElement(owner) {}
    void OnInit() override;
    void OnOpen() override;
    engine::Task<> ShowAsync();
    bool Running() const { return running; }
    float textUpDistance = 300;

private:
    engine::RectTransform* textTrans = nullptr;
    engine::TweenHandle textTween;
    bool running = false;
};

// The overlay every guide step plays on; it stays open above the game until the guide is done.
class GuideForm final : public UIFormBase {
public:
    explicit GuideForm(engine::Node& owner) : UIFormBase(owner) {}
    void OnInit(const std::any& userData) override;

    engine::Task<> ShowControlGuidanceAsync();
    engine::Task<> ShowQuickPurchaseCarGuideAsync(std::string guideText);
    engine::Task<> ShowMergeCarGuideAsync(int mergeFromCarLevel, std::string guideText);
    // Picks the first level met twice among the garage's cars, in slot order; none: no guidance.
    engine::Task<> ShowMergeCarGuideAsync(std::string guideText);
    engine::Task<> ShowRaceToEarnCoinGuideAsync();
    void ShowRaceToEarnCoinGuide();

    // The level ShowMergeCarGuideAsync(text) would pick from these slot levels (0 = empty), or 0.
    static int PickMergeLevel(const std::vector<int>& slotLevels);

    GuidanceKind Active() const;
    ControlGuide& GetControlGuide() const { return *controlGuide; }
    QuickPurchaseCarGuide& GetQuickPurchaseGuide() const { return *quickPurchaseGuide; }
    MergeCarGuide& GetMergeCarGuide() const { return *mergeCarGuide; }
    ToRaceGuide& GetToRaceGuide() const { return *toRaceGuide; }

    static void RegisterPrefabTypes();

private:
    ControlGuide* controlGuide = nullptr;
    QuickPurchaseCarGuide* quickPurchaseGuide = nullptr;
    MergeCarGuide* mergeCarGuide = nullptr;
    ToRaceGuide* toRaceGuide = nullptr;
};

// The garage form while it is open, else null.
CarMergeMainForm* OpenGarageForm();

}  // namespace game
