/*
 * Declares the new-car window and the parameter it must be opened with. The level arrives in
 * OnOpen and is kept in formParameter for RefreshForm and CurrentCarLevel.
 */
#pragma once

#include "game/runtime/ui/UIFormBase.h"

namespace engine {
class Button;
class RectTransform;
class Text;
class UIImage;
}  // namespace engine

namespace game {

// A car level never owned before: its picture and its bars against the level below.
class CarUnlockedForm final : public UIFormBase {
public:
    // Travels inside a std::any, so callers must pass exactly this type; a bare int makes OnOpen
    // throw.
    struct FormParameter {
        int newCarLevel = 0;
        int NewCarLevel() const { return newCarLevel; }
    };

    explicit CarUnlockedForm(engine::Node& owner) : UIFormBase(owner) {}

    void OnInit(const std::any& userData) override;
    void OnOpen(const std::any& userData) override;

    // Returns 0 until the window has been opened with a valid parameter.
    int CurrentCarLevel() const { return formParameter.newCarLevel; }
    // Valid only after OnInit has bound the buttons; before that the pointers are null.
    engine::Button& CloseButton() const { return *closeButton; }
    engine::Button& SelectButton() const { return *selectButton; }

private:
    void RefreshForm();

    engine::RectTransform* windowRoot = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Button* selectButton = nullptr;
    engine::UIImage* carIconImage = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* nameText = nullptr;  // optional in the prefab
    engine::UIImage* carOldAccelerationValueImage = nullptr;
    engine::UIImage* carOldSpeedValueImage = nullptr;
    engine::UIImage* carNewAccelerationValueImage = nullptr;
    engine::UIImage* carNewSpeedValueImage = nullptr;
    FormParameter formParameter;
};

}  // namespace game
