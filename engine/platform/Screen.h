#pragma once

#include <functional>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/Module.h"

namespace engine {

// Facts about the display the game draws on, in pixels: size, safe area and the projection of
// world points. The engine owns one (the hosts install it); the window host keeps it current,
// headless runs and tests set what they need. The default is a notch-free 1080 x 1920 portrait
// phone.
class Screen final : public Module {
public:
    struct Rect {
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
    };
    // Screen point (pixels, origin top-left, y down) and depth along the camera's view; empty
    // when the point is behind the camera.
    using WorldToScreenFunction = std::function<std::optional<glm::vec3>(const glm::vec3& world)>;

    int width = 1080;
    int height = 1920;
    Rect safeArea{0, 0, 1080, 1920};  // the part no notch or rounded corner covers; y from the bottom

    // The running engine's screen, or null when no engine runs or none was installed.
    static Screen* Find();

    // The whole screen is safe: what a desktop window or a notch-free phone reports.
    void SetSize(int w, int h) {
        width = w;
        height = h;
        safeArea = Rect{0, 0, static_cast<float>(w), static_cast<float>(h)};
    }
    // Size, safe area and projection back to the defaults.
    void Reset() {
        SetSize(1080, 1920);
        projection = nullptr;
    }

    // Given by the render side once a camera draws the world.
    void SetWorldToScreen(WorldToScreenFunction function) { projection = std::move(function); }
    std::optional<glm::vec3> WorldToScreen(const glm::vec3& world) const {
        if (!projection) return std::nullopt;
        return projection(world);
    }
    bool HasWorldToScreen() const { return static_cast<bool>(projection); }

    void Update(const Time&) override {}

private:
    WorldToScreenFunction projection;
};

}  // namespace engine
