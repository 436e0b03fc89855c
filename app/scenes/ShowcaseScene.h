#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/scene/Node.h"
#include "engine/ui/UIDrawList.h"

namespace engine {
class ParticleSystem;
}

namespace app {

using engine::Node;
using engine::UIDrawList;

// The demonstration scene, which shows every drawing feature at once: a road
// with a curve, ten lit toy cars with blob shadows, a particle burst, a boost trail, labels
// over cars and an interface panel (both fonts, sprites, fill bars, a button, a see-through
// group). Used for screenshots, the reference-image test and the benchmark.
class ShowcaseScene {
public:
    explicit ShowcaseScene(glm::vec2 screenSize);

    Node& Root() { return root; }
    const UIDrawList& Ui() const { return ui; }
    int CarCount() const { return 10; }

    // Advances the moving parts (one car drives and leaves its trail) and rebuilds the
    // interface for the screen size.
    void Update(float deltaTime);
    void SetScreenSize(glm::vec2 size);
    // Leaves out the interface (the race-scene benchmark draws its own).
    void SetShowUi(bool show) { showUi = show; }

private:
    void BuildWorld();
    void BuildUi();

    Node root{"Showcase"};
    UIDrawList ui;
    glm::vec2 screen;
    Node* runner = nullptr;  // the car that drives
    Node* cameraNode = nullptr;
    float clock = 0;
    bool showUi = true;
};

}  // namespace app
