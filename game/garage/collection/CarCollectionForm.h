#pragma once

#include <string>
#include <vector>

#include "engine/scene/NodeTemplate.h"
#include "game/runtime/ui/UIFormBase.h"

namespace engine {
class Button;
class Text;
class UIImage;
}  // namespace engine

namespace game {

// The car collection: every car level of the table, the ones not yet unlocked as dark
// silhouettes with their level. A tap on an unlocked car turns its model on the garage's stage
// (the garage screen steps aside while the window is open) with its name, ratings and income.
class CarCollectionForm final : public UIFormBase {
public:
    explicit CarCollectionForm(engine::Node& owner) : UIFormBase(owner) {}

    void SetCellTemplate(engine::NodeTemplate cell) { cellTemplate = std::move(cell); }

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    void Select(int carLevel);
    int SelectedLevel() const { return selectedLevel; }
    int CellCount() const { return static_cast<int>(cells.size()); }
    bool IsSilhouette(int carLevel) const;
    engine::Button& CellButton(int carLevel) const;
    engine::Button& CloseButton() const { return *closeButton; }
    const engine::Text& NameText() const { return *nameText; }
    const engine::Text& IncomeText() const { return *incomeText; }

private:
    struct Cell {
        engine::Button* button = nullptr;
        engine::UIImage* icon = nullptr;
        engine::Text* level = nullptr;
        engine::Node* selected = nullptr;
        engine::Node* lock = nullptr;
    };
    void BuildCells();
    void ShowGarage(bool visible);

    engine::NodeTemplate cellTemplate;
    engine::Node* grid = nullptr;
    engine::Text* countText = nullptr;
    engine::Text* nameText = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* incomeText = nullptr;
    engine::Node* ratings = nullptr;
    engine::Node* lockedNote = nullptr;
    engine::UIImage* accelerationBar = nullptr;
    engine::UIImage* speedBar = nullptr;
    engine::Button* closeButton = nullptr;
    std::vector<Cell> cells;
    int selectedLevel = 0;
    int unlockedLevel = 0;
};

}  // namespace game
