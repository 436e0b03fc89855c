#pragma once

namespace game {

// Render and physics layers the scene assets are set up with.
struct GameLayer {
    static constexpr int Default = 0;
    static constexpr int UI = 5;
    static constexpr int FinishLine = 8;
    static constexpr int Road = 9;
    static constexpr int Booster = 10;
    static constexpr int Car = 11;
};

}  // namespace game
