#pragma once

#include <glm/vec4.hpp>

#include "engine/ui/UIBehaviour.h"

namespace game {

// On screens wider than 9:16 the camera draws into a centred 9:16 column.
class CameraAdapter final : public engine::UIBehaviour {
public:
    explicit CameraAdapter(engine::Node& owner) : UIBehaviour(owner) {}

    // The viewport (x, y, width, height as fractions of the screen) for a screen of that size.
    static glm::vec4 Viewport(float screenWidth, float screenHeight);

    void Awake() override { Adapt(); }
    // Applies the column to the node's interface camera.
    void Adapt();
};

}  // namespace game
