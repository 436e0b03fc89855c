/*
 * Fades a full-screen black image in and out and switches a separate touch blocker. Showing or
 * hiding either applies at once or records a fade through StartFade, which OnUpdate then advances;
 * a fadeDuration above 0 marks a running fade.
 */
#include "game/runtime/ui/BlackForm.h"

#include <algorithm>

#include "engine/ui/UIImage.h"

namespace game {
namespace {
constexpr glm::vec4 kOpaqueBlack{0, 0, 0, 1};
}

void BlackForm::OnInit(const std::any& userData) {
    UIFormBase::OnInit(userData);
    blackImage = &Bind<engine::UIImage>("BlackImage");
    blocker = &BindNode("Blocker");
}

void BlackForm::OnOpen(const std::any& userData) {
    UIFormBase::OnOpen(userData);
    blocker->SetActive(false);
}

void BlackForm::ShowBlackMask(float duration) {
    blackImage->SetEnabled(true);
    blackImage->SetRaycastTarget(true);
    if (duration <= 0) {
        // Cancels a running fade, which would otherwise overwrite the black on the next update.
        fadeDuration = 0;
        blackImage->SetColor(kOpaqueBlack);
        return;
    }
    StartFade(kOpaqueBlack, duration, false);
}

void BlackForm::HideBlackMask(float duration) {
    if (duration <= 0) {
        fadeDuration = 0;
        blackImage->SetEnabled(false);
        return;
    }
    // Lifting, the mask lets taps through: what it uncovers answers from the first frame it shows.
    blackImage->SetRaycastTarget(false);
    // Keeps the current red, green and blue, so only the opacity changes during the fade.
    glm::vec4 transparent = blackImage->Color();
    transparent.a = 0;
    StartFade(transparent, duration, true);
}

void BlackForm::EnableBlock(bool isEnable) { blocker->SetActive(isEnable); }

void BlackForm::StartFade(const glm::vec4& to, float duration, bool disable) {
    // Starts from the colour on screen, so a fade that interrupts another continues without a
    // jump.
    fadeFrom = blackImage->Color();
    fadeTo = to;
    fadeDuration = duration;
    fadeElapsed = 0;
    disableAtEnd = disable;
}

void BlackForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
    UIFormBase::OnUpdate(elapseSeconds, realElapseSeconds);
    if (fadeDuration <= 0) return;
    fadeElapsed += realElapseSeconds;
    // Capped at 1 so a long frame cannot overshoot: 0.3 s into a 0.5 s fade gives 0.6, 0.7 s gives
    // 1.
    const float t = std::min(1.0f, fadeElapsed / fadeDuration);
    blackImage->SetColor(fadeFrom + (fadeTo - fadeFrom) * t);
    if (t < 1) return;
    fadeDuration = 0;
    if (disableAtEnd) blackImage->SetEnabled(false);
}

}  // namespace game
