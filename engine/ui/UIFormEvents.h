#pragma once

#include <any>
#include <string>

#include "engine/events/GameEventArgs.h"

namespace engine {

class UIForm;

// Ids of the form module's reports on the event bus; far above the game's own event ids.
struct UIFormEventID {
    static constexpr int OpenUIFormSuccess = 100001;
    static constexpr int OpenUIFormFailure = 100002;
};

// A form finished opening. Delivered queued (at the next dispatch).
class OpenUIFormSuccessEventArgs final : public PooledRecord<OpenUIFormSuccessEventArgs, GameEventArgs> {
public:
    static constexpr int EventId = UIFormEventID::OpenUIFormSuccess;
    int Id() const override { return EventId; }

    UIForm* form = nullptr;
    std::any userData;   // as given to OpenUIForm
    float duration = 0;  // real seconds from the request to the open
};

// A form could not be opened (asset missing or broken, no logic, unknown group, an error in its
// initialisation). Delivered queued.
class OpenUIFormFailureEventArgs final : public PooledRecord<OpenUIFormFailureEventArgs, GameEventArgs> {
public:
    static constexpr int EventId = UIFormEventID::OpenUIFormFailure;
    int Id() const override { return EventId; }

    int serialId = 0;
    std::string assetName;
    std::string groupName;
    std::string errorMessage;
    std::any userData;
};

}  // namespace engine
