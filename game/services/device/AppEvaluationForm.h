#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "game/runtime/ui/UIFormBase.h"

namespace engine {
class Node;
class UIImage;
}  // namespace engine

namespace game {

// Asks for a store rating once the sixth car level is unlocked: five stars, submit and cancel.
class AppEvaluationForm final : public UIFormBase {
public:
    static constexpr int kStarCount = 5;

    explicit AppEvaluationForm(engine::Node& owner) : UIFormBase(owner) {}

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    void ShowStars(int count);
    int CurrentActiveStarCount() const { return currentActiveStarCount; }
    // Opens the store page when the player gave four or five stars, then closes.
    void Submit();
    int StorePageOpenCount() const { return storePageOpened; }

    glm::vec4 deActiveStarColor{0.35f, 0.38f, 0.48f, 1};
    glm::vec4 activeStarColor{1.0f, 0.78f, 0.24f, 1};

private:
    engine::Node* windowRoot = nullptr;
    std::vector<engine::UIImage*> starImages;
    int currentActiveStarCount = 0;
    int storePageOpened = 0;
};

}  // namespace game
