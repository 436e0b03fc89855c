#pragma once

#include "game/runtime/ui/UIFormBase.h"

namespace engine {
class UIImage;
class Text;
}  // namespace engine

namespace game {

// The loading screen: a progress bar that glides to each new value over 0.3 s of real time.
class LoadingForm final : public UIFormBase {
public:
    static constexpr float kProgressAnimationSeconds = 0.3f;

    explicit LoadingForm(engine::Node& owner) : UIFormBase(owner) {}

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    // Clamped to [0, 1]; starts from wherever the bar is now.
    void SetProgress(float p);
    float TargetProgress() const { return target; }
    float ShownProgress() const;
    engine::UIImage* ProgressImage() const { return progressImage; }

private:
    void Show(float fill);

    engine::UIImage* progressImage = nullptr;
    engine::Text* percentText = nullptr;  // optional
    float from = 0;
    float target = 0;
    float elapsed = 0;
    bool animating = false;
};

}  // namespace game
