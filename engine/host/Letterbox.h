#pragma once

#include <algorithm>
#include <cmath>

#include <glm/vec2.hpp>

namespace engine {

// The part of a window the game draws on. The interface is a portrait phone layout: in a window
// wider than 3:4 (a landscape phone, a desktop window) the game keeps a centred portrait area of
// the full height and the sides stay black; narrower windows are used whole.
struct Letterbox {
    static constexpr float kWidestAspect = 3.0f / 4.0f;

    glm::ivec2 drawable{0};  // the whole window, pixels
    glm::ivec2 origin{0};    // the game's top-left corner in it (y down)
    glm::ivec2 size{0};      // the game's width and height
    bool landscape = false;  // the window is wider than tall: a phone held sideways

    static Letterbox Fit(glm::ivec2 drawable) {
        Letterbox box;
        box.drawable = {std::max(drawable.x, 1), std::max(drawable.y, 1)};
        box.landscape = box.drawable.x > box.drawable.y;
        const int widest = std::max(1, static_cast<int>(std::floor(box.drawable.y * kWidestAspect)));
        box.size = {std::min(box.drawable.x, widest), box.drawable.y};
        box.origin = {(box.drawable.x - box.size.x) / 2, 0};
        return box;
    }
    bool Boxed() const { return size != drawable; }
    // The origin counted from the bottom-left corner, as GL places viewports.
    glm::ivec2 GlOrigin() const { return {origin.x, drawable.y - origin.y - size.y}; }
    // A window point (y down) in the game's own pixels.
    glm::vec2 ToGame(glm::vec2 windowPoint) const { return windowPoint - glm::vec2(origin); }
};

}  // namespace engine
