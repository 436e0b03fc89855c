#pragma once

#include <glm/vec4.hpp>

#include "game/runtime/ui/UIFormBase.h"

namespace engine {
class UIImage;
}

namespace game {

// The full-screen black mask used for scene changes, with a touch blocker. Opened at launch and
// kept open; fades run on real time.
class BlackForm final : public UIFormBase {
public:
    explicit BlackForm(engine::Node& owner) : UIFormBase(owner) {}

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    void ShowBlackMask(float duration);
    void HideBlackMask(float duration);
    void EnableBlock(bool isEnable);

    engine::UIImage* BlackImage() const { return blackImage; }
    engine::Node* Blocker() const { return blocker; }
    bool IsFading() const { return fadeDuration > 0; }

private:
    void StartFade(const glm::vec4& to, float duration, bool disableAtEnd);

    engine::UIImage* blackImage = nullptr;
    engine::Node* blocker = nullptr;
    glm::vec4 fadeFrom{0.0f};
    glm::vec4 fadeTo{0.0f};
    float fadeDuration = 0;
    float fadeElapsed = 0;
    bool disableAtEnd = false;
};

}  // namespace game
