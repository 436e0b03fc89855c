/*
 * Shows short messages that move, hold and fade, each on a label of its own. ShowTip takes a label
 * from Spawn, resets it and appends it to the shown list; OnUpdate derives position and alpha from
 * the label's elapsed time and passes finished ones to Release. Labels are pooled rather than
 * destroyed, so their number grows only to the largest count shown at once.
 */
#include "game/runtime/ui/TipForm.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

// Eases out, quick at first and slowing to the end: at half the time the tip has covered 0.75 of
// the way.
float OutQuad(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

}  // namespace

void TipForm::OnInit(const std::any& userData) {
    UIFormBase::OnInit(userData);
    tipStartPoint = &Bind<engine::RectTransform>("TipStartPoint");
    tipEndPoint = &Bind<engine::RectTransform>("TipEndPoint");
    tipTextTemplate = &Bind<engine::Text>("TipTextTemplate");
    // The template only supplies the style for new labels, so it stays hidden itself.
    tipTextTemplate->GetNode().SetActive(false);
}

TipForm::Label TipForm::Spawn() {
    if (!freeLabels.empty()) {
        Label label = freeLabels.back();
        freeLabels.pop_back();
        label.node->SetActive(true);
        return label;
    }
    // A copy of the template beside it.
    engine::Node& source = tipTextTemplate->GetNode();
    engine::Node& parent = source.Parent() ? *source.Parent() : CachedNode();
    engine::Node& node = parent.CreateChild("Tip");
    auto& rect = node.Attach<engine::RectTransform>(node);
    if (const auto* sourceRect = engine::RectTransform::Of(source)) {
        rect.SetAnchors(sourceRect->AnchorMin(), sourceRect->AnchorMax());
        rect.SetPivot(sourceRect->Pivot());
        rect.SetSizeDelta(sourceRect->SizeDelta());
    }
    auto& text = node.Attach<engine::Text>(node);
    text.SetFont(tipTextTemplate->Font());
    text.SetFontSize(tipTextTemplate->FontSize());
    text.SetAlignment(tipTextTemplate->GetAlignment());
    text.SetOutlineColor(tipTextTemplate->OutlineColor());
    text.SetOutlineWidth(tipTextTemplate->OutlineWidth());
    return {&node, &text, &rect, 0};
}

void TipForm::Release(const Label& label) {
    label.node->SetActive(false);
    freeLabels.push_back(label);
}

void TipForm::ShowTip(const std::string& tip) {
    Label label = Spawn();
    // A pooled label still carries the elapsed time, text and zero alpha of its last tip, so all
    // of them are reset here.
    label.elapsed = 0;
    label.text->SetText(tip);
    label.text->SetColor({1, 1, 1, 1});
    label.rect->SetAnchors(tipStartPoint->AnchorMin(), tipStartPoint->AnchorMax());
    label.rect->SetAnchoredPosition(tipStartPoint->AnchoredPosition());
    shown.push_back(label);
}

void TipForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    UIFormBase::OnUpdate(elapseSeconds, realElapseSeconds);
    for (size_t i = 0; i < shown.size();) {
        Label& label = shown[i];
        label.elapsed += realElapseSeconds;
        const float move = std::min(1.0f, label.elapsed / kMoveSeconds);
        const glm::vec2 start = tipStartPoint->AnchoredPosition();
        label.rect->SetAnchoredPosition(start + (tipEndPoint->AnchoredPosition() - start) * OutQuad(move));
        // Fading begins at 2 s and the tip ends at 2.3 s; at 2.15 s fade is 0.5, and so is the
        // alpha.
        const float fadeStart = kMoveSeconds + kStaySeconds;
        const float fade = std::clamp((label.elapsed - fadeStart) / kFadeSeconds, 0.0f, 1.0f);
        label.text->SetAlpha(1.0f - fade);
        if (label.elapsed >= fadeStart + kFadeSeconds) {
            // Release copies the label into the pool, so it has to come before the erase that
            // invalidates this reference. The index then stays put, because the next tip has moved
            // into its slot.
            Release(label);
            shown.erase(shown.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

void TipForm::OnClose(bool isShutdown, const std::any& userData) {
    for (const Label& label : shown) Release(label);
    shown.clear();
    UIFormBase::OnClose(isShutdown, userData);
}

}  // namespace game
