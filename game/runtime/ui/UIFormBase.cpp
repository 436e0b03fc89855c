/*
 * Passes a form's life-cycle calls on to the StaticUIElement attachments under its root. OnInit
 * gathers them into one list, and the later calls walk that list, skipping elements that are
 * unavailable at that moment. The class also unwraps the opener's data from the request and delays
 * the canvas match notice by a frame.
 */
#include "game/runtime/ui/UIFormBase.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/RoutineHost.h"
#include "engine/ui/UIFormModule.h"
#include "game/runtime/ui/OpenFormRequest.h"
#include "game/runtime/ui/StaticUIElement.h"

namespace game {
namespace {

// Visits a node's own attachments before its children's, so a parent element hears each call
// before those below it. The list isn't refreshed after OnInit.
void CollectElements(engine::Node& n, std::vector<StaticUIElement*>& out) {
    for (const auto& a : n.Attachments())
        if (auto* e = dynamic_cast<StaticUIElement*>(a.get())) out.push_back(e);
    for (const auto& c : n.Children()) CollectElements(*c, out);
}

bool ModuleShuttingDown() {
    const auto* module = engine::UIFormModule::Current();
    return module && module->IsShutdown();
}

}  // namespace

UIFormBase::~UIFormBase() {
    // The waiting routine holds a raw pointer to this form, so it must not outlive it.
    if (canvasMatchRoutine && engine::Engine::Exists())
        engine::Engine::Current().Routines().Stop(canvasMatchRoutine);
}

void UIFormBase::OnInit(const std::any& userData) {
    engine::UIFormLogic::OnInit(userData);
    allStaticElements.clear();
    CollectElements(CachedNode(), allStaticElements);
    // A separate pass, so that every element knows its form before the first element's OnInit
    // runs.
    for (StaticUIElement* e : allStaticElements) e->SetForm(this);
    for (StaticUIElement* e : allStaticElements) e->OnInit();
}

void UIFormBase::OnOpen(const std::any& userData) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing; data that
    // didn't come in a request is then stored unchanged. It is stored before the elements open, so
    // they can already read it.
    const auto* request = std::any_cast<std::shared_ptr<OpenFormRequest>>(&userData);
    openUserData = request && *request ? (*request)->openUserData : userData;
    engine::UIFormLogic::OnOpen(userData);
    for (StaticUIElement* e : allStaticElements)
        if (e->Available()) e->OnOpen();
}

void UIFormBase::OnClose(bool isShutdown, const std::any& userData) {
    engine::UIFormLogic::OnClose(isShutdown, userData);
    // Elements aren't told of a close caused by shutdown. In a normal close they can still read
    // the user data, which is cleared after them.
    if (!isShutdown && !ModuleShuttingDown())
        for (StaticUIElement* e : allStaticElements)
            if (e->Available()) e->OnClose();
    openUserData.reset();
}

void UIFormBase::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    for (StaticUIElement* e : allStaticElements)
        if (e->Available()) e->OnUpdate(elapseSeconds, realElapseSeconds);
}

void UIFormBase::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
    engine::UIFormLogic::OnDepthChanged(uiGroupDepth, depthInUIGroup);
    const int sortingOrder = SortingOrder();
    for (StaticUIElement* e : allStaticElements)
        if (e->Available()) e->OnDepthChanged(sortingOrder);
}

void UIFormBase::OnCanvasScalarMatchChanged() {
    if (!engine::Engine::Exists()) return;
    auto& routines = engine::Engine::Current().Routines();
    // Stopping the earlier wait merges several changes within a frame into one notice.
    routines.Stop(canvasMatchRoutine);
    // The form is passed as a parameter because parameters are copied into the coroutine's frame,
    // while captures would be lost with the lambda object.
    auto wait = [](UIFormBase* self) -> engine::Task<> {
        // The scaler's new match takes effect in the next layout.
        co_await engine::NextFrame{};
        // Cleared before the notice, so a handler that causes another match change starts a new
        // wait and doesn't stop the routine it is running in.
        self->canvasMatchRoutine = 0;
        self->NotifyCanvasScalarMatchChanged();
    };
    canvasMatchRoutine = routines.Start(wait(this), "canvas match changed");
}

void UIFormBase::NotifyCanvasScalarMatchChanged() {
    OnCanvasScalarMatchChangedComplete();
    for (StaticUIElement* e : allStaticElements)
        if (e->Available()) e->OnCanvasScalarMatchChangedComplete();
}

}  // namespace game
