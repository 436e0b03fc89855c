#include "game/runtime/ui/UIPrefabRegistry.h"

#include <nlohmann/json.hpp>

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
        if (j.contains("raycastTarget")) b.SetRaycastTarget(j["raycastTarget"].get<bool>());
    });
    engine::PrefabComponents::Register("RecttransformRotate", [](engine::Node& n, const json& j) {
        auto& r = n.Attach<RecttransformRotate>(n);
        r.rotateSpeed = j.value("rotateSpeed", r.rotateSpeed);
        r.randomInitialRotation = j.value("randomInitialRotation", r.randomInitialRotation);
    });
    engine::PrefabComponents::Register("ToggleButton", [](engine::Node& n, const json& j) {
        auto& t = n.Attach<ToggleButton>(n);
        t.activeSprite = j.value("activeSprite", std::string());
        t.deActiveSprite = j.value("deActiveSprite", std::string());
    });
    engine::PrefabComponents::Register("MultiClickInvoker", [](engine::Node& n, const json& j) {
        auto& m = n.Attach<MultiClickInvoker>(n);
        m.validClickTimes = j.value("validClickTimes", m.validClickTimes);
        m.validClickInterval = j.value("validClickInterval", m.validClickInterval);
    });
    engine::PrefabComponents::Register("PropagateEventTrigger", [](engine::Node& n, const json& j) {
        auto& t = n.Attach<PropagateEventTrigger>(n);
        t.isStopAllEventPropagate = j.value("isStopAllEventPropagate", false);
    });
}

}  // namespace

void UIPrefabRegistry::RegisterAll() {
    static const bool registered = [] {
        RegisterComponents();
        return true;
    }();
    (void)registered;
}

}  // namespace game
