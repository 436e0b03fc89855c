/*
 * Runs the rating window: it collects the star images, recolours them as the player taps, and acts
 * on the chosen count at submit. The count set by ShowStars is the only state Submit looks at, and
 * each opening puts it back to zero. OnInit must come first, because the other methods use the
 * window node and the star list it fills.
 */
#include "game/services/device/AppEvaluationForm.h"

#include "engine/core/Log.h"
#include "engine/tween/EasingFunction.h"
#include "engine/tween/NodeTween.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"
#include "game/services/audio/SoundUtility.h"

namespace game {

void AppEvaluationForm::OnInit(const std::any& userData) {
    UIFormBase::OnInit(userData);
    windowRoot = &BindNode("Window");
    // Without the clear, a second OnInit would append the same stars again and fail the count
    // check below.
    starImages.clear();
    engine::Node& stars = BindNode("Window/Stars");
    for (const auto& child : stars.Children())
        if (auto* image = child->Get<engine::UIImage>()) starImages.push_back(image);
    if (static_cast<int>(starImages.size()) != kStarCount)
        throw GameLogicException("评价窗口的星星数量不正确： " + std::to_string(starImages.size()));
    for (int i = 0; i < kStarCount; ++i) {
        auto* button = starImages[static_cast<size_t>(i)]->GetNode().Get<engine::Button>();
        if (!button) continue;
        // Captured by value, so each listener keeps its own number: the star at index 2 always
        // asks for 3 stars.
        const int count = i + 1;
        button->AddClickListener([this, count] {
            SoundUtility::PlayButtonClickAudio();
            ShowStars(count);
        });
    }
    Bind<engine::Button>("Window/Submit").AddClickListener([this] {
        SoundUtility::PlayButtonClickAudio();
        Submit();
    });
    Bind<engine::Button>("Window/Cancel").AddClickListener([] {
        SoundUtility::PlayButtonClickAudio();
        UIUtility::CloseForm(FormType::AppEvaluationForm);
    });
}

void AppEvaluationForm::OnOpen(const std::any& userData) {
    UIFormBase::OnOpen(userData);
    ShowStars(0);
    windowRoot->SetLocalScale(glm::vec3(0));
    engine::NodeTween::Scale(*windowRoot, 1.0f, 0.3f)
        .SetEase(engine::EasingFunction::Ease::EaseOutBack)
        .SetIgnoreTimeScale();
}

void AppEvaluationForm::ShowStars(int count) {
    // Indexes below the count get the active colour: a count of 3 lights 0, 1 and 2 and dims 3 and
    // 4.
    for (int i = 0; i < kStarCount; ++i)
        starImages[static_cast<size_t>(i)]->SetColor(i < count ? activeStarColor : deActiveStarColor);
    currentActiveStarCount = count;
}

void AppEvaluationForm::Submit() {
    // Three stars or fewer only close the window.
    if (currentActiveStarCount > 3) {
        // Desktop builds have no store; phones open the store's review page here.
        ++storePageOpened;
        engine::Log::Info("store: rating page requested");
    }
    UIUtility::CloseForm(FormType::AppEvaluationForm);
}

}  // namespace game
