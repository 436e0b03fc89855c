#pragma once

#include "game/runtime/events/GameEventID.h"
#include "game/runtime/events/PooledEventArgs.h"

namespace engine {
class UIFormLogic;
}

namespace game {

// A form finished opening.
class OnFormOpenedEventArgs final : public GameEventArgsOf<OnFormOpenedEventArgs, GameEventID::OnFormOpened> {
public:
    static OnFormOpenedEventArgs* Create(engine::UIFormLogic* openedForm, int openedFormID) {
        auto* e = Acquire();
        e->openedForm = openedForm;
        e->openedFormID = openedFormID;
        return e;
    }

    engine::UIFormLogic* openedForm = nullptr;
    int openedFormID = 0;  // a FormType value
};

// A form was closed through the form system.
class OnFormClosedEventArgs final : public GameEventArgsOf<OnFormClosedEventArgs, GameEventID::OnFormClosed> {
public:
    static OnFormClosedEventArgs* Create(int closedFormId) {
        auto* e = Acquire();
        e->closedFormId = closedFormId;
        return e;
    }

    int closedFormId = 0;  // a FormType value
};

}  // namespace game
