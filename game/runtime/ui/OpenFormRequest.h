#pragma once

#include <any>
#include <functional>

namespace engine {
class UIFormLogic;
}

namespace game {

// Travels with a form's open request through the form module and back with its report.
struct OpenFormRequest {
    int formType = 0;
    std::any openUserData;  // handed to the form when it opens
    std::function<void(engine::UIFormLogic*)> onComplete;
    std::function<void()> onFailure;
};

}  // namespace game
