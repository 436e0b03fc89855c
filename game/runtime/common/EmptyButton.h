#pragma once

#include "engine/ui/HitArea.h"

namespace game {

// A graphic that draws nothing but still catches touches (an invisible hit area).
class EmptyButton final : public engine::HitArea {
public:
    explicit EmptyButton(engine::Node& owner) : HitArea(owner) {}
};

}  // namespace game
