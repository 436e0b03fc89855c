/*
 * Builds one cell per row of VehicleTable and previews the chosen level on the garage's own stage.
 * OnInit binds the nodes and creates the cells; each OnOpen rereads the unlocked level, recolours
 * the cells, hides the garage's SafeArea and selects a car; OnClose gives the stage back. Cell
 * taps and OnOpen both go through Select, which reads unlockedLevel, so that field must be set
 * first. The garage form is looked up at each use and may be null; the texts and bars then still
 * update, without a model.
 */
#include "game/garage/collection/CarCollectionForm.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/scene/NodeTemplate.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITween.h"
#include "game/data/economy/GameDataUtility.h"
#include "game/data/numbers/NumberUtility.h"
#include "game/data/save/GameDataSystem.h"
#include "game/data/settings/GameSetting.h"
#include "game/data/settings/SettingUtility.h"
#include "game/data/tables/VehicleNameTable.h"
#include "game/data/tables/VehicleTable.h"
#include "game/garage/common/GarageFeedback.h"
#include "game/garage/screen/CarInfo.h"
#include "game/garage/screen/CarMergeMainForm.h"
#include "game/garage/slots/CarIcons.h"
#include "game/runtime/systems/GameLogicException.h"
#include "game/runtime/ui/FormType.h"
#include "game/runtime/ui/UIUtility.h"

namespace game {
namespace {

// Nearly black and slightly see-through, so a locked car keeps its outline but not its colours.
// Unlocked cells are set back to plain white in OnOpen.
const glm::vec4 kSilhouette(0.04f, 0.07f, 0.15f, 0.85f);

CarMergeMainForm* Garage() { return UIUtility::GetForm<CarMergeMainForm>(FormType::CarMergeMainForm); }

}  // namespace

void CarCollectionForm::OnInit(const std::any& userData) {
    UIFormBase::OnInit(userData);
    grid = &BindNode("SafeArea/Panel/Grid");
    countText = &Bind<engine::Text>("SafeArea/Header/Count");
    closeButton = &Bind<engine::Button>("SafeArea/Header/CloseButton");
    nameText = &Bind<engine::Text>("SafeArea/Stage/Name");
    levelText = &Bind<engine::Text>("SafeArea/Stage/Level/Text");
    incomeText = &Bind<engine::Text>("SafeArea/Stage/Ratings/Income/Text");
    ratings = &BindNode("SafeArea/Stage/Ratings");
    lockedNote = &BindNode("SafeArea/Stage/Locked");
    accelerationBar = &Bind<engine::UIImage>("SafeArea/Stage/Ratings/Acceleration/Fill");
    speedBar = &Bind<engine::UIImage>("SafeArea/Stage/Ratings/Speed/Fill");
    // The template has to be given through SetCellTemplate before OnInit runs, because BuildCells
    // instantiates it right here.
    if (cellTemplate.Empty()) throw GameLogicException("CarCollectionForm: no cell template");
    closeButton->AddClickListener([] {
        GarageFeedback::PlayButtonClick();
        UIUtility::CloseForm(FormType::CarCollectionForm);
    });
    BuildCells();
}

// Levels run from 1 to the table's size and are pushed in order, so cells[i] holds level i + 1.
// OnOpen, Select and CellButton all rely on that offset. The stored pointers refer to parts of the
// instantiated nodes, which the cells do not own.
void CarCollectionForm::BuildCells() {
    const int n = static_cast<int>(VehicleTable::valueList.size());
    for (int level = 1; level <= n; ++level) {
        engine::Node& node = cellTemplate.Instantiate(*grid);
        node.SetName("Car" + std::to_string(level));
        Cell cell;
        cell.button = node.Get<engine::Button>();
        engine::Node* icon = node.Find("Icon");
        engine::Node* badge = node.Find("Level/Text");
        cell.icon = icon ? icon->Get<engine::UIImage>() : nullptr;
        cell.level = badge ? badge->Get<engine::Text>() : nullptr;
        cell.selected = node.Find("Selected");
        cell.lock = node.Find("Lock");
        // A template lacking one of these parts stops the form here, so the later code uses the
        // cell pointers without testing them.
        if (!cell.button || !cell.icon || !cell.level || !cell.selected || !cell.lock)
            throw GameLogicException(
                "CarCollectionForm: the cell template needs a button with Icon, Level/Text, Selected and "
                "Lock");
        cell.level->SetText(std::to_string(level));
        CarIcons::Apply(*cell.icon, level);
        // The level is captured by value, since the loop variable is gone by the time of a tap.
        cell.button->AddClickListener([this, level] {
            GarageFeedback::PlayButtonClick();
            Select(level);
        });
        cells.push_back(cell);
    }
}

void CarCollectionForm::OnOpen(const std::any& userData) {
    UIFormBase::OnOpen(userData);
    GameDataSystem* data = GameDataSystem::Get();
    // Read before the loop and before Select, which both compare against it. Without save data it
    // is 0, so every car shows as locked.
    unlockedLevel = data ? data->MaxUnlockCarLevel() : 0;
    int unlocked = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        const bool known = level <= unlockedLevel;
        unlocked += known ? 1 : 0;
        cells[i].icon->SetColor(known ? glm::vec4(1.0f) : kSilhouette);
        cells[i].lock->SetActive(!known);
    }
    countText->SetText(std::to_string(unlocked) + " / " + std::to_string(cells.size()));
    // Must come before Select: ShowGarage turns the car's mount on, and Select may have to turn it
    // off again for a locked car.
    ShowGarage(false);
    selectedLevel = 0;
    // The upper bound is at least 1 because std::clamp needs its low bound not to exceed the high
    // one. With nothing unlocked the range is 1 to 1 and level 1 opens as a silhouette; with 5
    // unlocked, a saved selection of 8 becomes 5.
    Select(data ? std::clamp(data->CurrentSelectedCarLeve(), 1, std::max(1, unlockedLevel)) : 1);
    engine::Node& panel = BindNode("SafeArea/Panel");
    panel.SetLocalScale(glm::vec3(0.0f));
    engine::UITween::PopIn(panel, 0.3f).SetIgnoreTimeScale();
}

void CarCollectionForm::OnClose(bool isShutdown, const std::any& userData) {
    // Browsing replaced the model on the stage, so an ordinary close puts the player's selected
    // car back. On shutdown the garage is left alone.
    if (!isShutdown) {
        ShowGarage(true);
        if (CarMergeMainForm* garage = Garage())
            if (GameDataSystem* data = GameDataSystem::Get())
                garage->GetCarInfo().RefreshCarDirectly(data->CurrentSelectedCarLeve());
    }
    UIFormBase::OnClose(isShutdown, userData);
}

void CarCollectionForm::ShowGarage(bool visible) {
    // The stage is the garage's own: its screen steps aside so the model shows, and comes back.
    CarMergeMainForm* garage = Garage();
    if (!garage) return;
    if (engine::Node* safeArea = garage->CachedNode().Find("SafeArea")) safeArea->SetActive(visible);
    // The mount is turned on in both directions: closing while a locked car is selected would
    // otherwise leave the garage with its car hidden.
    if (engine::Node* mount = garage->GetCarInfo().ShowCarMountPoint()) mount->SetActive(true);
}

// Compares with the level read at the last OnOpen, so a car unlocked while the window is open
// stays a silhouette until it is opened again.
bool CarCollectionForm::IsSilhouette(int carLevel) const { return carLevel > unlockedLevel; }

// Takes a level, not an index. A level outside 1 to CellCount() makes at() throw; 0 turns into a
// huge index and throws as well.
engine::Button& CarCollectionForm::CellButton(int carLevel) const {
    return *cells.at(static_cast<size_t>(carLevel - 1)).button;
}

// Moves the selection mark, then fills the stage for the level. A level outside the table is
// ignored and the former selection stays. This changes only the preview: the player's selected car
// in the save is not written.
void CarCollectionForm::Select(int carLevel) {
    if (carLevel < 1 || carLevel > static_cast<int>(cells.size())) return;
    selectedLevel = carLevel;
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i].selected->SetActive(static_cast<int>(i) + 1 == carLevel);
    levelText->SetText("Lv." + std::to_string(carLevel));
    const bool known = !IsSilhouette(carLevel);
    ratings->SetActive(known);
    lockedNote->SetActive(!known);
    CarMergeMainForm* garage = Garage();
    engine::Node* mount = garage ? garage->GetCarInfo().ShowCarMountPoint() : nullptr;
    if (!known) {
        nameText->SetText("???");
        if (mount) mount->SetActive(false);
        // The bars and the income text may still hold the previous car's values, but they sit
        // under the ratings node hidden above.
        return;
    }
    nameText->SetText(VehicleNameTable::NameOf(carLevel));
    if (mount) mount->SetActive(true);
    if (garage) garage->GetCarInfo().RefreshCarDirectly(carLevel);
    float acceleration = 0, speed = 0;
    GameDataUtility::CalculateCarAccelerationAndSpeedPercent(carLevel, acceleration, speed);
    for (auto [bar, to] : {std::pair{accelerationBar, acceleration}, std::pair{speedBar, speed}}) {
        // A quick second tap can arrive while the bars are still filling. The old tween is removed
        // first so that two tweens do not drive one bar.
        if (auto* tweens = engine::TweenManager::Find()) tweens->KillByTarget(&bar->GetNode());
        bar->SetFillAmount(0);
        engine::UITween::FillAmount(*bar, to, 0.4f).SetIgnoreTimeScale();
    }
    const VehicleTable::Row* row = VehicleTable::Find(carLevel);
    const float interval = SettingUtility::GameSetting().idleCoinEarningIntervalTime;
    std::string income = "+";
    // The table gives coins per earning interval, so dividing by the interval gives the rate per
    // second: 30 coins every 3 seconds is 10. An interval of zero or less counts as 1 to avoid a
    // bad division.
    income += NumberUtility::ToUnitString(NumberUtility::Division(
        NumberUtility::ToBigInteger(row->CoinEarning()), interval > 0 ? interval : 1.0f));
    income += "/sec";
    incomeText->SetText(income);
}

}  // namespace game
