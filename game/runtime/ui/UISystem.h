#pragma once

#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/events/Subscription.h"
#include "game/runtime/common/CurrentRace.h"
#include "game/runtime/systems/SystemBase.h"
#include "game/runtime/systems/SystemID.h"

namespace engine {
class OpenUIFormFailureEventArgs;
class OpenUIFormSuccessEventArgs;
class UIFormLogic;

}  // namespace engine

namespace game {

struct OpenFormRequest;

// The only opener and closer of forms: keeps the forms being opened and the open ones,
// serialises pop-ups through a wait queue, orders open forms in depth and fires OnFormOpened /
// OnFormClosed.
class UISystem final : public SystemBase, public RaceResultsAnswer {
public:
    using OpenCallback = std::function<void(engine::UIFormLogic*)>;

    UISystem();
    ~UISystem() override;

    int ID() const override { return SystemID::UISystem; }
    void OnRemove() override;

    // Ignored when the type is open or opening, or unknown. onFailure runs when the form's asset
    // cannot be opened.
    void OpenForm(int formType, OpenCallback onOpenComplete = {}, std::any userData = {},
                  std::function<void()> onFailure = {});
    // Queued forms open one after another: each waits until the one before it is closed.
    void OpenFormInQueue(int formType, OpenCallback onOpenComplete = {}, std::any userData = {});
    // Does nothing while the form is still opening.
    void CloseForm(int formType);

    bool IsFormOpened(int formType) const { return openedUiFormDic.count(formType) != 0; }
    bool IsRaceResultsOpenedOrOpening() const override;
    bool IsFormOpenedOrOpening(int formType) const {
        return IsFormOpened(formType) || openingFormTypeSet.count(formType) != 0;
    }
    // A form is being loaded and opened (the bots wait for it).
    bool AnyFormOpening() const { return !openingFormTypeSet.empty(); }
    engine::UIFormLogic* GetForm(int formType) const;
    template <class T>
    T* GetForm(int formType) const {
        return dynamic_cast<T*>(GetForm(formType));
    }
    int WaitingQueueCount() const { return static_cast<int>(waitingOpenFormInfoQueue.size()); }

private:
    struct WaitingOpenFormInfo {
        int formType;
        OpenCallback onOpenCallback;
        std::any userData;
    };

    void OnOpenUIFormSuccess(const engine::OpenUIFormSuccessEventArgs& args);
    void OnOpenUIFormFailure(const engine::OpenUIFormFailureEventArgs& args);
    void SortDepth();
    void ReopenLater(int formType, OpenCallback onOpenComplete, std::any userData);
    // The queue step after a form of that type closed (or failed to open).
    void AdvanceQueue(int finishedType);
    void OpenQueueHead();

    std::set<int> openingFormTypeSet;
    std::map<int, engine::UIFormLogic*> openedUiFormDic;
    std::deque<WaitingOpenFormInfo> waitingOpenFormInfoQueue;
    std::vector<engine::UIFormLogic*> sortScratch;
    std::vector<int> reopenRoutines;
    std::vector<engine::Subscription> subscriptions;
    bool subscribed = false;
};

}  // namespace game
