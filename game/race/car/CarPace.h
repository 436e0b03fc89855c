#pragma once

namespace game {

class AiSetting;
class CarEntity;
class CarSetting;

// How fast the cars of a race drive. The player's car takes its forward speed and acceleration
// from the selected car's Speed and Acceleration ratings, so the garage's bars hold; a computer
// car drives a share of the player's car's speed, set by the difficulty and its own car level.
class CarPace {
public:
    // Where a rating lies between the lowest and the highest of the table's column, 0 to 1; 0.5
    // for a level without a row or a column of one value.
    static float SpeedRating(int carLevel);
    static float AccelerationRating(int carLevel);

    // The player's car at this level: its asset's numbers shaped by the ratings.
    static float PlayerForwardSpeed(const CarSetting& asset, int carLevel);
    static float PlayerForwardAcceleration(const CarSetting& asset, int carLevel);
    // Gives the player's car its numbers for this race.
    static void ShapePlayerCar(CarEntity& car, int carLevel);

    // A computer car's forward speed: the difficulty's speed (`difficultySpeed`, meant against a
    // player's car at its asset's forward speed) times the player's car's speed against that,
    // scaled for the race and by the computer car's levels above the player's best car. A car of
    // the stronger range counts as at least the middle of the levels above the player's that the
    // range stands for: at the top of the table its levels lie below the best car.
    static float AiForwardSpeed(const AiSetting& setting, float difficultySpeed, const CarEntity& player,
                                int aiCarLevel, int playerBestCarLevel, bool stronger = false);
    // A computer car's acceleration: its own asset's, as much quicker or slower as the player's
    // car accelerates against its asset. The field pulls away from the start no more from a slow
    // car than from a quick one.
    static float AiForwardAcceleration(const CarSetting& ai, const CarEntity& player);
};

}  // namespace game
