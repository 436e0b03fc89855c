/*
 * Completes and closes the loading form on entry, then logs which procedure has no screen yet.
 */
#include "game/runtime/launch/PlaceholderProcedure.h"

#include <string>

#include "engine/core/Log.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/LoadingForm.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {

void PlaceholderProcedure::OnEnter(engine::ProcedureManager&) {
    // The lookup can give null; then there is no bar to fill.
    if (auto* loading = UIUtility::GetForm<LoadingForm>(FormType::LoadingForm)) loading->SetProgress(1.0f);
    UIUtility::CloseForm(FormType::LoadingForm);
    engine::Log::Info(std::string(Name()) + ": this screen is not built yet, showing a placeholder");
}

}  // namespace game
