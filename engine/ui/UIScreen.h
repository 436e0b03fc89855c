#pragma once

#include <functional>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

// The screen the interface is laid out on, as the interface reads it: the running engine's
// Screen module (kept by the host; the projection of 3D points given by the render side). With
// no engine, or none with a screen, it reads the default notch-free 1080 x 1920 portrait phone,
// and the setters throw.
class UIScreen {
public:
    // Screen point (pixels, origin top-left, y down) and depth along the camera's view; empty
    // when the point is behind the camera.
    using WorldToScreenFunction = std::function<std::optional<glm::vec3>(const glm::vec3& world)>;

    static float Width();
    static float Height();
    static void SetSize(float width, float height);
    // x, y, width, height in pixels with y measured from the bottom edge (as phones report it).
    static glm::vec4 SafeArea();
    static void SetSafeArea(const glm::vec4& area);
    // The safe area returns to the whole screen.
    static void ResetSafeArea();

    static void SetWorldToScreen(WorldToScreenFunction function);
    static std::optional<glm::vec3> WorldToScreen(const glm::vec3& world);
    static bool HasWorldToScreen();

    // Size, safe area and projection back to their defaults (tests).
    static void Reset();
};

}  // namespace engine
