/*
 * Plays the click sound and opens the car collection form when the node's own button is tapped;
 * OnInit requires that button on the node, so Button() is valid only afterwards.
 */
#include "game/garage/collection/CarCollectionButton.h"

#include "engine/ui/Button.h"
#include "game/garage/common/GarageFeedback.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/RequireComponent.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {

void CarCollectionButton::OnInit() {
    button = &RequireComponent<engine::Button>(GetNode(), "", "CarCollectionButton");
    button->AddClickListener([] {
        GarageFeedback::PlayButtonClick();
        UIUtility::OpenForm(FormType::CarCollectionForm);
    });
}

}  // namespace game
