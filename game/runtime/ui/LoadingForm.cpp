/*
 * Moves a progress bar and its optional percent label towards a requested value. SetProgress
 * records the start and target, OnUpdate interpolates between them on real time, and Show writes
 * the result to both widgets.
 */
#include "game/runtime/ui/LoadingForm.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace game {

void LoadingForm::OnInit(const std::any& userData) {
    UIFormBase::OnInit(userData);
    progressImage = &Bind<engine::UIImage>("SafeArea/ProgressBar/Fill");
    if (engine::Node* n = CachedNode().Find("SafeArea/ProgressBar/Percent"))
        percentText = n->Get<engine::Text>();
}

void LoadingForm::OnOpen(const std::any& userData) {
    UIFormBase::OnOpen(userData);
    // Drops a glide left over from an earlier opening, so the form starts with an empty bar.
    animating = false;
    from = target = 0;
    Show(0);
    engine::Log::Info("loading screen opened");  // start-up benchmarks: shown from this frame on
}

void LoadingForm::OnClose(bool isShutdown, const std::any& userData) {
    // Start-up benchmarks take this line as the moment the game answers the player.
    if (!isShutdown) engine::Log::Info("loading screen closed");
    UIFormBase::OnClose(isShutdown, userData);
}

float LoadingForm::ShownProgress() const { return progressImage ? progressImage->FillAmount() : 0.0f; }

void LoadingForm::SetProgress(float p) {
    // Reads the bar itself, so a call in mid-glide continues from the fill on screen and gets a
    // full new animation time.
    from = ShownProgress();
    target = std::clamp(p, 0.0f, 1.0f);
    elapsed = 0;
    animating = true;
}

void LoadingForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    UIFormBase::OnUpdate(elapseSeconds, realElapseSeconds);
    if (!animating) return;
    elapsed += realElapseSeconds;
    const float t = std::min(1.0f, elapsed / kProgressAnimationSeconds);
    // Gliding from 0.2 to 0.8, the bar is at 0.5 after 0.15 s, when t is 0.5.
    Show(from + (target - from) * t);
    if (t >= 1) animating = false;
}

void LoadingForm::Show(float fill) {
    progressImage->SetFillAmount(fill);
    // Rounds to the nearest percent, so 0.666 reads 67%, where a bare cast would give 66%.
    if (percentText) percentText->SetText(std::to_string(static_cast<int>(std::round(fill * 100))) + "%");
}

}  // namespace game
