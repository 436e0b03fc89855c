/*
 * Gives the rest of the game static access to forms, the black mask, greying, coordinate
 * conversion and event listeners. Each form call looks UISystem up afresh, so no pointer outlives
 * the system between calls. OpenFormAsync turns the system's callbacks into a result that can be
 * awaited. The conversions go from camera world to screen pixels to canvas coordinates, with
 * UIWorldPosition leading back from a widget to the world. The only state kept here is the grey
 * material, which LoadGrayMaterialAsync fills, GrayUI reads and Reset drops.
 */
#include "game/runtime/ui/UIUtility.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonValues.h"
#include "engine/core/RoutineHost.h"
#include "engine/resources/JsonAsset.h"
#include "engine/resources/ResourceManager.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIFormModule.h"
#include "engine/ui/UIScreen.h"
#include "game/runtime/common/PropagateEventTrigger.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemID.h"
#include "game/runtime/ui/BlackForm.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/TipForm.h"

namespace game {
namespace {

// Returned by reference, so that loading and Reset can replace the one shared pointer.
std::shared_ptr<engine::Asset>& GrayMaterial() {
    static std::shared_ptr<engine::Asset> material;
    return material;
}

}  // namespace

// No failure callback is passed on, so onComplete simply does not run when the form cannot open or
// is already open. Callers that need an answer in those cases use OpenFormAsync.
void UIUtility::OpenForm(int formType, OpenCallback onComplete, std::any userData) {
    if (auto* ui = SystemEntry::Get<UISystem>(SystemID::UISystem))
        ui->OpenForm(formType, std::move(onComplete), std::move(userData));
}

void UIUtility::OpenFormInQueue(int formType, OpenCallback onComplete, std::any userData) {
    if (auto* ui = SystemEntry::Get<UISystem>(SystemID::UISystem))
        ui->OpenFormInQueue(formType, std::move(onComplete), std::move(userData));
}

// An open form is returned at once, a form that someone else is opening is waited for, and
// anything else is requested here. The second case needs its own wait because UISystem::OpenForm
// ignores a repeated request and would never call back.
engine::Task<engine::UIFormLogic*> UIUtility::OpenFormAsync(int formType, std::any userData) {
    UISystem* ui = SystemEntry::Get<UISystem>(SystemID::UISystem);
    if (!ui) co_return nullptr;
    if (ui->IsFormOpened(formType)) co_return ui->GetForm(formType);
    if (ui->IsFormOpenedOrOpening(formType)) {
        // Another caller's request is under way: its outcome is ours.
        auto settled = [formType] {
            // Looked up on every check, since the system may be removed during the wait; that ends
            // the wait as well.
            const UISystem* s = SystemEntry::Get<UISystem>(SystemID::UISystem);
            return !s || !s->IsFormOpenedOrOpening(formType) || s->IsFormOpened(formType);
        };
        co_await engine::WaitUntil(settled);
        // If the other request failed, the type is neither opening nor open, and this answers
        // null.
        co_return GetForm(formType);
    }
    struct State {
        bool done = false;
        engine::UIFormLogic* form = nullptr;
    };
    // Shared with both callbacks, so the state stays valid for whichever side lives longer, the
    // request or this coroutine.
    auto state = std::make_shared<State>();
    ui->OpenForm(
        formType,
        [state](engine::UIFormLogic* form) {
            state->done = true;
            state->form = form;
        },
        std::move(userData), [state] { state->done = true; });
    // OpenForm can answer before it returns: an unknown type runs the failure callback, leaving
    // done true and form null. If nothing has answered and the type is not opening either, no
    // callback will come, and waiting would not end.
    if (!state->done && !ui->IsFormOpenedOrOpening(formType)) co_return nullptr;
    // The second condition frees the caller when the system goes away before it reports.
    auto answered = [state] { return state->done || !SystemEntry::Get<UISystem>(SystemID::UISystem); };
    co_await engine::WaitUntil(answered);
    co_return state->form;
}

engine::UIFormLogic* UIUtility::GetForm(int formType) {
    auto* ui = SystemEntry::Get<UISystem>(SystemID::UISystem);
    return ui ? ui->GetForm(formType) : nullptr;
}

void UIUtility::CloseForm(int formType) {
    if (auto* ui = SystemEntry::Get<UISystem>(SystemID::UISystem)) ui->CloseForm(formType);
}

bool UIUtility::IsFormOpened(int formType) {
    auto* ui = SystemEntry::Get<UISystem>(SystemID::UISystem);
    return ui && ui->IsFormOpened(formType);
}

bool UIUtility::IsFormOpenedOrOpening(int formType) {
    auto* ui = SystemEntry::Get<UISystem>(SystemID::UISystem);
    return ui && ui->IsFormOpenedOrOpening(formType);
}

// UISystem installs this as the economy's tip function. A tip that arrives while TipForm is not
// open is dropped, not kept for later.
void UIUtility::ShowPopUpTip(const std::string& tip) {
    if (auto* form = GetForm<TipForm>(FormType::TipForm)) form->ShowTip(tip);
}

void UIUtility::ShowBlackMask(float duration) {
    if (auto* form = GetForm<BlackForm>(FormType::BlackForm)) form->ShowBlackMask(duration);
}

void UIUtility::HideBlackMask(float duration) {
    if (auto* form = GetForm<BlackForm>(FormType::BlackForm)) form->HideBlackMask(duration);
}

// The wait runs even when BlackForm is not open, so a sequence built on it keeps its timing.
engine::Task<> UIUtility::ShowBlackMaskAsync(float duration) {
    ShowBlackMask(duration);
    co_await engine::WaitRealSeconds(duration);
}

engine::Task<> UIUtility::HideBlackMaskAsync(float duration) {
    HideBlackMask(duration);
    co_await engine::WaitRealSeconds(duration);
}

engine::Task<> UIUtility::LoadGrayMaterialAsync() {
    auto* resources = engine::ResourceManager::Current();
    if (!resources) co_return;
    // A missing material is logged by the loader; graphics then grey through the flag alone.
    GrayMaterial() =
        co_await resources->LoadAssetAsync("Assets/Game/Material/UIGray.mat", engine::AssetType::Json);
}

bool UIUtility::IsGrayMaterialLoaded() { return GrayMaterial() != nullptr; }

void UIUtility::GrayUI(engine::Graphic* graphic, bool isGray) {
    if (!graphic) return;
    // The grey material says how grey: its saturation and brightness.
    if (const auto* material = dynamic_cast<const engine::JsonAsset*>(GrayMaterial().get())) {
        const auto& j = material->Json();
        // A material without these keys gives saturation 0 and brightness 0.85.
        graphic->SetGrayLook(engine::JsonValues::Number(j, "saturation", 0.0f),
                             engine::JsonValues::Number(j, "brightness", 0.85f));
    }
    graphic->SetGray(isGray);
}

engine::UICamera* UIUtility::UICamera() {
    auto* module = engine::UIFormModule::Current();
    return module ? &module->Camera() : nullptr;
}

engine::RectTransform* UIUtility::UIFormInstanceRect() {
    auto* module = engine::UIFormModule::Current();
    return module ? &module->InstanceRect() : nullptr;
}

glm::vec2 UIUtility::ScreenPositionToCanvasAnchoredPosition(const glm::vec2& screen) {
    engine::RectTransform* rect = UIFormInstanceRect();
    // Without a form module there is no canvas to convert into, so the point comes back unchanged.
    return rect ? ScreenPositionToCanvasAnchoredPosition(screen, *rect) : screen;
}

glm::vec2 UIUtility::ScreenPositionToCanvasAnchoredPosition(const glm::vec2& screen,
                                                            engine::RectTransform& container) {
    container.Refresh();
    return container.ScreenToLocalPoint(screen);
}

glm::vec2 UIUtility::WorldPositionToCanvasAnchoredPosition(const glm::vec3& world) {
    // A projection set by the host takes precedence over the form camera. On both paths a point
    // that cannot be projected answers (0, 0).
    if (engine::UIScreen::HasWorldToScreen()) {
        const auto projected = engine::UIScreen::WorldToScreen(world);
        if (!projected) return {0, 0};
        return ScreenPositionToCanvasAnchoredPosition({projected->x, projected->y});
    }
    const auto screen = FormCameraWorldToScreen(world);
    return screen ? ScreenPositionToCanvasAnchoredPosition(*screen) : glm::vec2(0, 0);
}

// The z value only decides visibility and does not scale x or y. On a 1920 by 1080 screen with a
// viewport starting at (0.1, 0), world (100, 200, 50) becomes x = 192 + 100 = 292 and y = 1080 -
// 200 = 880.
std::optional<glm::vec2> UIUtility::FormCameraWorldToScreen(const glm::vec3& world) {
    const engine::UICamera* camera = UICamera();
    const glm::vec4 viewport = camera ? camera->Viewport() : glm::vec4(0, 0, 1, 1);
    const float farPlane = camera ? camera->FarClipPlane() : 1000.0f;
    // Both ends count as visible: z of exactly 0 or exactly the far plane passes.
    if (world.z < 0 || world.z > farPlane) return std::nullopt;
    const float w = engine::UIScreen::Width(), h = engine::UIScreen::Height();
    // Screen pixels have their origin top-left, y down.
    return glm::vec2(viewport.x * w + world.x, h - (viewport.y * h + world.y));
}

// The inverse of FormCameraWorldToScreen for x and y: with the viewport at (0.1, 0) on a 1920 by
// 1080 screen, pixel (292, 880) gives back world x 100 and y 200. Both must change together.
glm::vec3 UIUtility::UIWorldPosition(engine::RectTransform& rect) {
    rect.Refresh();
    const glm::vec2 screen = rect.ScreenPosition();
    const engine::UICamera* camera = UICamera();
    const glm::vec4 viewport = camera ? camera->Viewport() : glm::vec4(0, 0, 1, 1);
    const float w = engine::UIScreen::Width(), h = engine::UIScreen::Height();
    // On the canvas plane, halfway between the camera's clip planes.
    const float depth = camera ? (camera->NearClipPlane() + camera->FarClipPlane()) * 0.5f : 100.0f;
    return {screen.x - viewport.x * w, h - screen.y - viewport.y * h, depth};
}

void UIUtility::AddEventListener(engine::Node* target, engine::UIEventKind kind, EventCallback callback) {
    if (!target) return;
    auto* trigger = target->Get<engine::EventTrigger>();
    // An existing trigger is reused, so repeated calls add listeners to one component instead of
    // stacking triggers on the node.
    if (!trigger) trigger = &target->Attach<engine::EventTrigger>(*target);
    trigger->AddListener(kind, std::move(callback));
}

void UIUtility::AddPropagateEventListener(engine::Node* target, engine::UIEventKind kind,
                                          EventCallback callback) {
    if (!target) return;
    auto* trigger = target->Get<PropagateEventTrigger>();
    if (!trigger) trigger = &target->Attach<PropagateEventTrigger>(*target);
    trigger->AddListener(kind, std::move(callback));
}

void UIUtility::RemoveAllEventListener(engine::Node* target) {
    if (!target) return;
    if (auto* trigger = target->Get<engine::EventTrigger>()) trigger->RemoveAllListeners();
}

// Until the next load, IsGrayMaterialLoaded answers false and GrayUI sets the flag alone.
void UIUtility::Reset() { GrayMaterial().reset(); }

}  // namespace game
