#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Task.h"
#include "engine/ui/UIEvents.h"
#include "game/runtime/ui/UISystem.h"

namespace engine {
class Asset;
class Graphic;
class Node;
class RectTransform;
class UICamera;
}  // namespace engine

namespace game {

// The static front of the form system used everywhere: each call forwards to UISystem when it
// is present, otherwise does nothing and answers null or false.
class UIUtility {
public:
    using OpenCallback = UISystem::OpenCallback;
    using EventCallback = std::function<void(engine::PointerEventData&)>;

    static void OpenForm(int formType, OpenCallback onComplete = {}, std::any userData = {});
    static void OpenFormInQueue(int formType, OpenCallback onComplete = {}, std::any userData = {});
    // The same with user data and no callback.
    template <class T>
    requires(!std::is_convertible_v<T, OpenCallback>) static void OpenForm(int formType, T&& userData) {
        OpenForm(formType, OpenCallback{}, std::any(std::forward<T>(userData)));
    }
    template <class T>
    requires(!std::is_convertible_v<T, OpenCallback>) static void OpenFormInQueue(int formType,
                                                                                  T&& userData) {
        OpenFormInQueue(formType, OpenCallback{}, std::any(std::forward<T>(userData)));
    }
    // The form once it is open; at once when it is open already; null when it cannot open
    // (unknown type, no form system, its asset failed).
    static engine::Task<engine::UIFormLogic*> OpenFormAsync(int formType, std::any userData = {});
    template <class T>
    static engine::Task<T*> OpenFormAsync(int formType, std::any userData = {}) {
        engine::UIFormLogic* form = co_await OpenFormAsync(formType, std::move(userData));
        co_return dynamic_cast<T*>(form);
    }

    static engine::UIFormLogic* GetForm(int formType);
    template <class T>
    static T* GetForm(int formType) {
        return dynamic_cast<T*>(GetForm(formType));
    }
    static void CloseForm(int formType);
    static bool IsFormOpened(int formType);
    static bool IsFormOpenedOrOpening(int formType);

    // Shows the text on the tip form when it is open.
    static void ShowPopUpTip(const std::string& tip);

    static void ShowBlackMask(float duration);
    static void HideBlackMask(float duration);
    // The same, then waits `duration` seconds of real time.
    static engine::Task<> ShowBlackMaskAsync(float duration);
    static engine::Task<> HideBlackMaskAsync(float duration);

    // Loads and keeps the grey interface material "Material/UIGray.mat".
    static engine::Task<> LoadGrayMaterialAsync();
    static bool IsGrayMaterialLoaded();
    // Grey (disabled) or normal look for a graphic.
    static void GrayUI(engine::Graphic* graphic, bool isGray);

    // The form module's camera, or null.
    static engine::UICamera* UICamera();
    // The rectangle of the full form canvas, or null.
    static engine::RectTransform* UIFormInstanceRect();
    // A screen point (pixels, origin top-left) in the full canvas's local coordinates, or in a
    // container's.
    static glm::vec2 ScreenPositionToCanvasAnchoredPosition(const glm::vec2& screen);
    static glm::vec2 ScreenPositionToCanvasAnchoredPosition(const glm::vec2& screen,
                                                            engine::RectTransform& container);
    // A 3D point, projected to the screen by the form camera (or the projection the host set),
    // in the full canvas's local coordinates.
    static glm::vec2 WorldPositionToCanvasAnchoredPosition(const glm::vec3& world);
    // The form camera looks straight at the canvases: its world x and y are screen pixels from
    // the bottom-left corner of its viewport, z the distance in front of it. Null behind it or
    // past its far plane.
    static std::optional<glm::vec2> FormCameraWorldToScreen(const glm::vec3& world);
    // Where a widget's pivot sits in the form camera's world.
    static glm::vec3 UIWorldPosition(engine::RectTransform& rect);

    // Adds a listener for that event kind to the node's event trigger (made when missing).
    static void AddEventListener(engine::Node* target, engine::UIEventKind kind, EventCallback callback);
    // The same on a PropagateEventTrigger: kinds it has no listener for go on to its ancestors.
    static void AddPropagateEventListener(engine::Node* target, engine::UIEventKind kind,
                                          EventCallback callback);
    static void RemoveAllEventListener(engine::Node* target);

    // Forgets the grey material (tests, shutdown).
    static void Reset();
};

}  // namespace game
