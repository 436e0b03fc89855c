#pragma once

#include "game/runtime/ui/StaticUIElement.h"

namespace engine {
class Button;
}

namespace game {

// The garage's collection button: opens the car collection.
class CarCollectionButton final : public StaticUIElement {
public:
    explicit CarCollectionButton(engine::Node& owner) : StaticUIElement(owner) {}

    void OnInit() override;

    engine::Button& Button() const { return *button; }

private:
    engine::Button* button = nullptr;
};

}  // namespace game
