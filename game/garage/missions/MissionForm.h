/*
 * Declares the window onto the board held by MissionSystem. It keeps one Row of widget pointers
 * per board place, so a row index here is the same i that MissionSystem's methods take. The
 * pointers start null and the accessors dereference them unchecked, so these may be called only
 * once the widgets are bound.
 */
#pragma once

#include <array>

#include "game/garage/missions/MissionSystem.h"
#include "game/runtime/ui/UIFormBase.h"

namespace engine {
class Button;
class Text;
class UIImage;
}  // namespace engine

namespace game {

// The missions board: three goals with their progress bars and rewards; a complete one is
// claimed with its button and replaced by the next.
class MissionForm final : public UIFormBase {
public:
    explicit MissionForm(engine::Node& owner) : UIFormBase(owner) {}

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // The index is not range-checked here or in GoalText: only 0 to kBoardSize - 1 (0 to 2) is
    // valid.
    engine::Button& ClaimButton(int i) const { return *rows[static_cast<size_t>(i)].claim; }
    engine::Button& CloseButton() const { return *closeButton; }
    const engine::Text& GoalText(int i) const { return *rows[static_cast<size_t>(i)].text; }
    float ProgressFill(int i) const;

private:
    struct Row {
        engine::Node* root = nullptr;
        engine::Text* text = nullptr;
        engine::Node* bar = nullptr;
        engine::Node* reward = nullptr;
        engine::UIImage* fill = nullptr;
        engine::Text* progress = nullptr;
        engine::Text* coins = nullptr;
        engine::Node* diamonds = nullptr;
        engine::Text* diamondText = nullptr;
        engine::Button* claim = nullptr;
        engine::Node* empty = nullptr;
    };
    void Refresh();
    void OnClaim(int i);

    engine::Button* closeButton = nullptr;
    std::array<Row, MissionSystem::kBoardSize> rows;
    float refreshTimer = 0;
};

}  // namespace game
