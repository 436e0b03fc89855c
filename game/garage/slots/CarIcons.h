#pragma once

#include <string>

#include <glm/vec4.hpp>

namespace engine {
class UiImage;
}

namespace game {

// The picture of a car level: "Car/<Icon>" from the vehicle table when the build has rendered
// it, else the generic car silhouette in the level's colour, so every level still reads apart.
class CarIcons {
public:
    static std::string SpritePath(int carLevel);
    static glm::vec4 Tint(int carLevel);
    // Sets the picture and tint (keeps the image's alpha).
    static void Apply(engine::UiImage& image, int carLevel);
    // Forgets which rendered pictures exist (tests that swap asset roots).
    static void Reset();
};

}  // namespace game
