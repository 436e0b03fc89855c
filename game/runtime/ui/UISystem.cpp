/*
 * Opens, closes and depth-sorts the interface's forms, keyed by type number. A request puts its
 * type in openingFormTypeSet, travels through the form module as user data and comes back in a
 * success or failure report, which moves the type to openedUiFormDic or drops it. Queued pop-ups
 * take the same path: the front of waitingOpenFormInfoQueue is the one being shown, and it leaves
 * when CloseForm runs for its type or when it fails to open. The constructor subscribes to the
 * reports; OnRemove ends that and stops the routines that still point at this object.
 */
#include "game/runtime/ui/UISystem.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineHost.h"
#include "engine/events/EventBus.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIForm.h"
#include "engine/ui/UIFormEvents.h"
#include "engine/ui/UIFormLogic.h"
#include "engine/ui/UIFormModule.h"
#include "game/data/economy/GameDataUtility.h"
#include "game/runtime/events/FormEvents.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/OpenFormRequest.h"
#include "game/runtime/ui/UIConfig.h"
#include "game/runtime/ui/UIPrefabRegistry.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {
namespace {

// The request of a report when it is one of ours.
std::shared_ptr<OpenFormRequest> RequestOf(const std::any& userData) {
    // The pointer form of any_cast answers null for another type instead of throwing, so reports
    // of forms opened by other code are simply ignored.
    const auto* request = std::any_cast<std::shared_ptr<OpenFormRequest>>(&userData);
    return request ? *request : nullptr;
}

}  // namespace

UISystem::UISystem() {
    UIPrefabRegistry::RegisterAll();
    auto& events = engine::Engine::Current().Events();
    subscriptions.push_back(events.Listen(this, &UISystem::OnOpenUIFormSuccess));
    subscriptions.push_back(events.Listen(this, &UISystem::OnOpenUIFormFailure));
    subscribed = true;
    // The economy's tips reach the tip form while the interface runs.
    GameDataUtility::SetTipForm(&UIUtility::ShowPopUpTip);
}

UISystem::~UISystem() {
    // After OnRemove the id list is empty and subscribed is false, so nothing is undone twice and
    // a tip function installed since then stays in place.
    if (engine::Engine::Exists())
        for (int id : reopenRoutines) engine::Engine::Current().Routines().Stop(id);
    if (subscribed) GameDataUtility::SetTipForm({});
}

void UISystem::OnRemove() {
    subscriptions.clear();
    if (subscribed && engine::Engine::Exists())
        for (int id : reopenRoutines) engine::Engine::Current().Routines().Stop(id);
    if (subscribed) GameDataUtility::SetTipForm({});
    subscribed = false;
    reopenRoutines.clear();
    SystemBase::OnRemove();
}

engine::UIFormLogic* UISystem::GetForm(int formType) const {
    auto it = openedUiFormDic.find(formType);
    return it == openedUiFormDic.end() ? nullptr : it->second;
}

void UISystem::OpenForm(int formType, OpenCallback onOpenComplete, std::any userData,
                        std::function<void()> onFailure) {
    // A repeated request ends here without running either callback, so a caller that waits for an
    // answer must check the state itself, as UIUtility::OpenFormAsync does.
    if (IsFormOpenedOrOpening(formType)) return;
    std::string assetName;
    int depth = 0;
    if (!UIConfig::GetUiAssetNameAndDepth(formType, assetName, depth)) {
        engine::Log::Error("form type " + std::to_string(formType) + " is unknown");
        if (onFailure) onFailure();
        return;
    }
    auto* module = engine::UIFormModule::Current();
    if (!module) {
        engine::Log::Error("form " + assetName + ": there is no form module");
        if (onFailure) onFailure();
        return;
    }
    // Marked before the module is asked, so that a report raised during the call already finds the
    // type here to erase.
    openingFormTypeSet.insert(formType);
    auto request = std::make_shared<OpenFormRequest>();
    request->formType = formType;
    request->openUserData = std::move(userData);
    request->onComplete = std::move(onOpenComplete);
    request->onFailure = std::move(onFailure);
    module->OpenUIForm(UIConfig::GetFormAssetPath(assetName), std::to_string(depth), 2, std::any(request));
}

void UISystem::OnOpenUIFormSuccess(const engine::OpenUIFormSuccessEventArgs& args) {
    if (!args.form) return;
    const std::shared_ptr<OpenFormRequest> request = RequestOf(args.userData);
    if (!request) return;
    const int formType = request->formType;
    engine::UIFormLogic* logic = &args.form->Logic();
    openingFormTypeSet.erase(formType);
    // The type counts as open before the callback and the event run, so both can already find the
    // form through GetForm.
    openedUiFormDic[formType] = logic;
    SortDepth();
    if (request->onComplete) request->onComplete(logic);
    engine::Engine::Current().Events().Fire(this, OnFormOpenedEventArgs::Create(logic, formType));
}

void UISystem::OnOpenUIFormFailure(const engine::OpenUIFormFailureEventArgs& args) {
    const std::shared_ptr<OpenFormRequest> request = RequestOf(args.userData);
    if (!request) return;
    // Erased before onFailure, which for a queued form advances the queue and may ask for the next
    // one.
    openingFormTypeSet.erase(request->formType);
    if (request->onFailure) request->onFailure();
}

void UISystem::CloseForm(int formType) {
    if (openingFormTypeSet.count(formType)) return;  // a form cannot be closed while it opens
    if (auto it = openedUiFormDic.find(formType); it != openedUiFormDic.end()) {
        engine::UIFormLogic* logic = it->second;
        // Taken out of the map first, so that the depth sort and the listeners of the closed event
        // no longer see the form.
        openedUiFormDic.erase(it);
        if (auto* module = engine::UIFormModule::Current()) module->CloseUIForm(logic->Form());
        SortDepth();
        engine::Engine::Current().Events().Fire(this, OnFormClosedEventArgs::Create(formType));
    }
    AdvanceQueue(formType);
}

// With types 5, 5, 7 waiting, closing 5 removes the first entry and finds 5 again, so that one
// goes through ReopenLater; closing it too opens 7 directly. Closing an unrelated type 9 removes
// nothing and requests the head again, which OpenForm ignores while that form is open or opening.
void UISystem::AdvanceQueue(int finishedType) {
    if (!waitingOpenFormInfoQueue.empty() && waitingOpenFormInfoQueue.front().formType == finishedType)
        waitingOpenFormInfoQueue.pop_front();
    if (waitingOpenFormInfoQueue.empty()) return;
    const WaitingOpenFormInfo& head = waitingOpenFormInfoQueue.front();
    if (head.formType == finishedType)
        ReopenLater(head.formType, head.onOpenCallback, head.userData);
    else
        OpenQueueHead();
}

void UISystem::OpenQueueHead() {
    const WaitingOpenFormInfo& head = waitingOpenFormInfoQueue.front();
    // A queued form that cannot open would hold back every pop-up behind it: it counts as
    // closed at once.
    const int type = head.formType;
    // The type is copied out and the callback and data are passed by value, because a failure
    // inside this call pops the entry that head refers to.
    OpenForm(type, head.onOpenCallback, head.userData, [this, type] { AdvanceQueue(type); });
}

void UISystem::OpenFormInQueue(int formType, OpenCallback onOpenComplete, std::any userData) {
    waitingOpenFormInfoQueue.push_back({formType, std::move(onOpenComplete), std::move(userData)});
    // Only the first entry starts the queue; later ones wait for AdvanceQueue.
    if (waitingOpenFormInfoQueue.size() == 1) OpenQueueHead();
}

void UISystem::ReopenLater(int formType, OpenCallback onOpenComplete, std::any userData) {
    // The lambda captures nothing and takes its state as parameters, which the coroutine frame
    // copies. Captures would live in the lambda object, which is gone once ReopenLater returns.
    auto routine = [](UISystem* self, int type, OpenCallback callback, std::any data) -> engine::Task<> {
        auto closed = [self, type] { return !self->IsFormOpenedOrOpening(type); };
        co_await engine::WaitUntil(closed);
        // After CloseForm the type is usually out of the map already, so this extra frame is what
        // separates closing a form from opening the same type again.
        co_await engine::NextFrame{};
        if (!self->Avaliable()) co_return;
        // The queue may have moved on meanwhile; the head is opened only while it is still ours.
        if (!self->waitingOpenFormInfoQueue.empty() &&
            self->waitingOpenFormInfoQueue.front().formType == type)
            self->OpenQueueHead();
        else
            self->OpenForm(type, std::move(callback), std::move(data));
    };
    auto& routines = engine::Engine::Current().Routines();
    // Forget routines that have finished.
    reopenRoutines.erase(std::remove_if(reopenRoutines.begin(), reopenRoutines.end(),
                                        [&](int id) { return !routines.IsRunning(id); }),
                         reopenRoutines.end());
    const int id = routines.Start(routine(this, formType, std::move(onOpenComplete), std::move(userData)),
                                  "reopen form");
    // Kept so that OnRemove and the destructor can stop the routine, which holds a raw pointer to
    // this system.
    if (id) reopenRoutines.push_back(id);
}

void UISystem::SortDepth() {
    sortScratch.clear();
    for (const auto& [type, logic] : openedUiFormDic) sortScratch.push_back(logic);
    // The map yields types in ascending order and the sort is stable, so forms with equal sorting
    // order keep the order of their type numbers.
    std::stable_sort(sortScratch.begin(), sortScratch.end(),
                     [](const engine::UIFormLogic* a, const engine::UIFormLogic* b) {
                         return a->SortingOrder() < b->SortingOrder();
                     });
    auto* module = engine::UIFormModule::Current();
    const float farClip = module ? module->Camera().FarClipPlane() : 1000.0f;
    const float b = farClip - 1.0f;
    const float n = static_cast<float>(sortScratch.size());
    // A lower sorting order lies farther from the camera. With a far plane of 1000 and three
    // forms, b is 999 and the distances are 999, 666 and 333, so none reaches 0 or the far plane.
    // With no form open the loop does not run, and the division by n never happens.
    for (size_t i = 0; i < sortScratch.size(); ++i)
        if (engine::Canvas* canvas = sortScratch[i]->CachedCanvas())
            canvas->SetPlaneDistance(b - b / n * static_cast<float>(i));
}

bool UISystem::IsRaceResultsOpenedOrOpening() const {
    return IsFormOpenedOrOpening(FormType::MatchEvaluationForm);
}

}  // namespace game
