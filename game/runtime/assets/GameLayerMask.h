#pragma once

#include "game/runtime/assets/GameLayer.h"

namespace game {

// Bit masks of the layers for physics queries. Default is an empty mask on purpose: queries
// never mean to hit the default layer.
struct GameLayerMask {
    static constexpr int Default = 0;
    static constexpr int UI = 1 << GameLayer::UI;
    static constexpr int FinishLine = 1 << GameLayer::FinishLine;
    static constexpr int Road = 1 << GameLayer::Road;
    static constexpr int Booster = 1 << GameLayer::Booster;
    static constexpr int Car = 1 << GameLayer::Car;
};

}  // namespace game
