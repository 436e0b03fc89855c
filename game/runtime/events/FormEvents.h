#pragma once

#include "engine/core/Engine.h"
#include "engine/events/GameEventArgs.h"
#include "game/runtime/events/GameEventID.h"

namespace engine {
class UIFormLogic;
}

namespace game {

// A form finished opening.
class OnFormOpenedEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnFormOpened;
    int Id() const override { return EventId; }

    static OnFormOpenedEventArgs* Create(engine::UIFormLogic* openedForm, int openedFormID) {
        auto* e = engine::Engine::Current().Pool().Acquire<OnFormOpenedEventArgs>();
        e->openedForm = openedForm;
        e->openedFormID = openedFormID;
        return e;
    }
    void Clear() override {
        openedForm = nullptr;
        openedFormID = 0;
    }

    engine::UIFormLogic* openedForm = nullptr;
    int openedFormID = 0;  // a FormType value
};

// A form was closed through the form system.
class OnFormClosedEventArgs final : public engine::GameEventArgs {
public:
    static constexpr int EventId = GameEventID::OnFormClosed;
    int Id() const override { return EventId; }

    static OnFormClosedEventArgs* Create(int closedFormId) {
        auto* e = engine::Engine::Current().Pool().Acquire<OnFormClosedEventArgs>();
        e->closedFormId = closedFormId;
        return e;
    }
    void Clear() override { closedFormId = 0; }

    int closedFormId = 0;  // a FormType value
};

}  // namespace game
