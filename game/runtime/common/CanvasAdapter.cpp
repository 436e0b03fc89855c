/*
 * On screens wider than 9:16, sets the node's canvas scaler match to 1 and then tells the node's
 * form, if any; nodes without a scaler are left alone.
 */
#include "game/runtime/common/CanvasAdapter.h"

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiScreen.h"
#include "game/runtime/ui/UIFormBase.h"

namespace game {

bool CanvasAdapter::IsWidthLayout() {
    return engine::UiScreen::Width() / engine::UiScreen::Height() > 0.5625f;
}

void CanvasAdapter::Adapt() {
    if (!IsWidthLayout()) return;
    auto* scaler = GetNode().Get<engine::CanvasScaler>();
    if (!scaler) return;
    scaler->SetMatchWidthOrHeight(1);
    if (auto* form = GetNode().Get<UIFormBase>()) form->OnCanvasScalarMatchChanged();
}

}  // namespace game
