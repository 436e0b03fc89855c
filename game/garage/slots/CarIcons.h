#pragma once

#include <string>

namespace engine {
class UIImage;
}

namespace game {

// The picture of a car level: "Car/<Icon>" of the vehicle table, rendered from the car's model
// by the build.
class CarIcons {
public:
    // Empty for a level the table does not know.
    static std::string SpritePath(int carLevel);
    // Sets the picture in plain white (keeps the image's alpha).
    static void Apply(engine::UIImage& image, int carLevel);
};

}  // namespace game
