#pragma once

namespace game {

// Names of the entity groups, created at launch with their pool parameters (EntityUtility).
struct EntityGroupName {
    static constexpr const char* Road = "Road";
    static constexpr const char* CarLogic = "CarLogic";
    static constexpr const char* Car = "Car";
    static constexpr const char* UICar = "UiCar";
    static constexpr const char* RaceCamera = "RaceCamera";
    static constexpr const char* NameBillboard = "NameBillboard";
    static constexpr const char* Fx = "Fx";
};

}  // namespace game
