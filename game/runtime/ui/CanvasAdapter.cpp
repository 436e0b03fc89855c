/*
 * Makes the canvas scaler match height on wide layouts and then notifies the form; other layouts
 * and nodes without a scaler stay unchanged.
 */
#include "game/runtime/ui/CanvasAdapter.h"

#include "engine/ui/CanvasScaler.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/ui/UIFormBase.h"

namespace game {

void CanvasAdapter::Adapt() {
    if (!CommonUtility::IsWidthLayout()) return;
    auto* scaler = GetNode().Get<engine::CanvasScaler>();
    if (!scaler) return;
    scaler->SetMatchWidthOrHeight(1);
    if (auto* form = GetNode().Get<UIFormBase>()) form->OnCanvasScalarMatchChanged();
}

}  // namespace game
