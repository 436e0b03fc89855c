/*
 * Drives the car collection through the running garage screen: a test launches a save, taps its
 * way into a form, lets the engine run, then reads what the form and the garage show. The
 * collection has no car display of its own here, so selecting a cell changes the garage's CarInfo,
 * and closing must put the player's car back. Names are compared with VehicleNameTable throughout,
 * which is why the table itself is tested first.
 */
#include "../GarageFixture.h"

#include <set>

#include "engine/ui/UIImage.h"
#include "game/data/tables/VehicleNameTable.h"
#include "game/garage/collection/CarCollectionForm.h"
#include "game/garage/progression/CarUnlockedForm.h"
#include "game/garage/purchase/BuyCarEntry.h"
#include "game/garage/purchase/BuyCarForm.h"
#include "game/garage/screen/CarInfo.h"

using namespace game;
using namespace garage_test;

namespace {

class CarCollectionFormTest : public GarageFixture {
protected:
    // Needs a launched garage. The half second of frames lets the form open after the tap, and a
    // missing form throws, so callers can use the reference without a null check.
    CarCollectionForm& Open() {
        Tap(*Garage()->CachedNode().Find("SafeArea/Showcase/CollectionButton"));
        engine->RunFor(0.5f);
        auto* form = UIUtility::GetForm<CarCollectionForm>(FormType::CarCollectionForm);
        if (!form) throw std::runtime_error("the collection did not open");
        return *form;
    }
    engine::Node& GarageSafeArea() { return *Garage()->CachedNode().Find("SafeArea"); }
    const std::string& ShownName() {
        return Garage()->CachedNode().Find("SafeArea/Showcase/NameText")->Get<engine::Text>()->GetText();
    }
};

}  // namespace

TEST_F(CarCollectionFormTest, EveryCarLevelHasANameOfItsOwn) {
    Launch(Slots({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    std::set<std::string> names;
    for (const auto& row : VehicleTable::valueList) {
        const std::string name = VehicleNameTable::NameOf(row.Id());
        // rfind with position 0 can match only at the start, so a result of 0 means the name
        // begins with "Car ", the fallback NameOf gives for an id without a name, as with 999
        // below.
        EXPECT_NE(name.rfind("Car ", 0), 0u) << "car " << row.Id() << " has no name in the sheet";
        EXPECT_LE(name.size(), 14u) << name << " does not fit the shop row";
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
    }
    EXPECT_EQ(VehicleNameTable::NameOf(999), "Car 999");
}

TEST_F(CarCollectionFormTest, UnlockedCarsTurnOnTheStageAndTheOthersAreSilhouettes) {
    // The best unlocked car (5) and the selected one (3) differ on purpose, so a preview of car 5
    // can be told apart from a change of the player's choice.
    auto save = Slots({5, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    save["maxUnlockCarLevel"] = 5;
    save["currentSelectedCarLevel"] = 3;
    Launch(save);
    EXPECT_EQ(ShownName(), VehicleNameTable::NameOf(3));
    CarCollectionForm& collection = Open();
    ASSERT_EQ(collection.CellCount(), static_cast<int>(VehicleTable::valueList.size()));
    // Levels count from 1: cells 1 to 5 show their cars and 6 onwards are silhouettes.
    for (int level = 1; level <= collection.CellCount(); ++level)
        EXPECT_EQ(collection.IsSilhouette(level), level > 5) << level;
    // The garage steps aside for its stage; the selected car is shown first.
    EXPECT_FALSE(GarageSafeArea().ActiveSelf());
    EXPECT_EQ(collection.SelectedLevel(), 3);
    Tap(collection.CellButton(5).GetNode());
    engine->RunFor(1.0f);
    EXPECT_EQ(collection.NameText().GetText(), VehicleNameTable::NameOf(5));
    EXPECT_EQ(Garage()->GetCarInfo().CurrentCarLevel(), 5);
    ASSERT_NE(Garage()->GetCarInfo().LoadedCarModel(), nullptr);
    EXPECT_TRUE(Garage()->GetCarInfo().ShowCarMountPoint()->ActiveInHierarchy());
    // Its income per second, as the garage shows its own rate.
    EXPECT_EQ(collection.IncomeText().GetText(),
              "+" +
                  NumberUtility::ToUnitString(NumberUtility::Division(
                      Earning(5), SettingUtility::GameSetting().idleCoinEarningIntervalTime)) +
                  "/sec");
    // A car not unlocked yet keeps its secret: no name, no model.
    Tap(collection.CellButton(9).GetNode());
    EXPECT_EQ(collection.NameText().GetText(), "???");
    EXPECT_FALSE(Garage()->GetCarInfo().ShowCarMountPoint()->ActiveInHierarchy());
    // Closing gives the garage back with the player's own car.
    Tap(collection.CloseButton().GetNode());
    engine->RunFor(1.0f);
    EXPECT_TRUE(GarageSafeArea().ActiveSelf());
    EXPECT_TRUE(Garage()->GetCarInfo().ShowCarMountPoint()->ActiveInHierarchy());
    EXPECT_EQ(Garage()->GetCarInfo().CurrentCarLevel(), 3);
    // Previewing car 5 must not have written to the save data.
    EXPECT_EQ(Data().CurrentSelectedCarLeve(), 3);
}

TEST_F(CarCollectionFormTest, TheShopAndTheNewCarWindowNameTheirCars) {
    auto save = Slots({2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    save["maxUnlockCarLevel"] = 2;
    Launch(save);
    Tap(Garage()->BuyCarButton().GetNode());
    engine->RunFor(1.5f);
    auto* shop = UIUtility::GetForm<BuyCarForm>(FormType::BuyCarForm);
    ASSERT_TRUE(shop && shop->IsBuilt());
    for (int level : {1, 2, 7}) {
        // Entries count from 0, so level 7 is entry 6.
        engine::Node* name =
            shop->AllBuyCarEntries()[static_cast<size_t>(level - 1)]->Root().Find("Content/Name");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->Get<engine::Text>()->GetText(), VehicleNameTable::NameOf(level));
    }
    Tap(shop->CloseButton().GetNode());
    engine->RunFor(1.0f);
    // Dropping one level 2 car on the other makes a level 3, one above the saved maximum of 2,
    // which brings up the new car window.
    DragSlot(0, SlotCentre(1));
    engine->RunFor(1.0f);
    auto* unlocked = UIUtility::GetForm<CarUnlockedForm>(FormType::CarUnlockedForm);
    ASSERT_NE(unlocked, nullptr);
    EXPECT_EQ(unlocked->CachedNode().Find("Window/NameText")->Get<engine::Text>()->GetText(),
              VehicleNameTable::NameOf(3));
}
