/*
 * Ties the component names used in prefab JSON to the code that attaches those components to
 * nodes. RegisterAll triggers RegisterComponents, which registers the engine's UI components
 * first, then the forms and adapters through the registry's template, and last the components with
 * JSON settings of their own. Those use lambdas that attach the component and then copy its
 * settings from the JSON object.
 */
#include "game/runtime/ui/UIPrefabRegistry.h"

#include <climits>

#include <nlohmann/json.hpp>

#include "engine/core/JsonValues.h"
#include "engine/ui/UIPrefabComponents.h"
#include "game/runtime/common/BackGroundColor.h"
#include "game/runtime/common/CameraAdapter.h"
#include "game/runtime/common/EmptyButton.h"
#include "game/runtime/common/MultiClickInvoker.h"
#include "game/runtime/common/PropagateEventTrigger.h"
#include "game/runtime/common/RectTransformNotchAdapter.h"
#include "game/runtime/common/RecttransformRotate.h"
#include "game/runtime/common/ToggleButton.h"
#include "game/runtime/ui/BlackForm.h"
#include "game/runtime/ui/CanvasAdapter.h"
#include "game/runtime/ui/LoadingForm.h"
#include "game/runtime/ui/TipForm.h"

namespace game {
namespace {

using json = nlohmann::json;

void RegisterComponents() {
    engine::UIPrefabComponents::RegisterAll();
    UIPrefabRegistry::Register<BlackForm>("BlackForm");
    UIPrefabRegistry::Register<LoadingForm>("LoadingForm");
    UIPrefabRegistry::Register<TipForm>("TipForm");
    UIPrefabRegistry::Register<RectTransformNotchAdapter>("RectTransformNotchAdapter");
    UIPrefabRegistry::Register<CanvasAdapter>("CanvasAdapter");
    UIPrefabRegistry::Register<CameraAdapter>("CameraAdapter");
    UIPrefabRegistry::Register<BackGroundColor>("BackGroundColor");
    engine::PrefabComponents::Register("EmptyButton", [](engine::Node& n, const json& j) {
        auto& b = n.Attach<EmptyButton>(n);
        // The setter is called only when the key is present, so a prefab without it keeps the
        // state the component was constructed with.
        if (j.contains("raycastTarget"))
            b.SetRaycastTarget(engine::JsonValues::Flag(j, "raycastTarget", true));
    });
    engine::PrefabComponents::Register("RecttransformRotate", [](engine::Node& n, const json& j) {
        auto& r = n.Attach<RecttransformRotate>(n);
        // Passes the member's current value as the fallback, so the default lives in the component
        // class and is not repeated here.
        r.rotateSpeed = engine::JsonValues::Number(j, "rotateSpeed", r.rotateSpeed);
        r.randomInitialRotation =
            engine::JsonValues::Flag(j, "randomInitialRotation", r.randomInitialRotation);
    });
    engine::PrefabComponents::Register("ToggleButton", [](engine::Node& n, const json& j) {
        auto& t = n.Attach<ToggleButton>(n);
        t.activeSprite = engine::JsonValues::Text(j, "activeSprite", "");
        t.deActiveSprite = engine::JsonValues::Text(j, "deActiveSprite", "");
    });
    engine::PrefabComponents::Register("MultiClickInvoker", [](engine::Node& n, const json& j) {
        auto& m = n.Attach<MultiClickInvoker>(n);
        // The last two arguments bound the click count, with 1 as the lowest.
        m.validClickTimes = engine::JsonValues::Integer(j, "validClickTimes", m.validClickTimes, 1, INT_MAX);
        m.validClickInterval = engine::JsonValues::NonNegative(j, "validClickInterval", m.validClickInterval);
    });
    engine::PrefabComponents::Register("PropagateEventTrigger", [](engine::Node& n, const json& j) {
        auto& t = n.Attach<PropagateEventTrigger>(n);
        t.isStopAllEventPropagate = engine::JsonValues::Flag(j, "isStopAllEventPropagate", false);
    });
}

}  // namespace

void UIPrefabRegistry::RegisterAll() {
    // A function-local static is initialised on the first call only, so repeated calls do not
    // register the names again. The bool exists just to carry that initialiser.
    static const bool registered = [] {
        RegisterComponents();
        return true;
    }();
    (void)registered;
}

}  // namespace game
