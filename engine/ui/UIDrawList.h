#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// What the interface asks the renderer to draw in one frame, already in back-to-front order
// (canvas sorting order, then tree order). Coordinates are screen pixels, origin top-left,
// y down. The widget tree fills it; a render backend draws it; the null backend ignores it.
struct UIDrawCommand {
    enum class Kind { Image, Text };
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

    Kind kind = Kind::Image;
    glm::vec2 min{0.0f};        // rectangle, top-left corner
    glm::vec2 max{0.0f};        // bottom-right corner
    float rotationDegrees = 0;  // about the rectangle's pivot, clockwise on screen
    glm::vec2 pivot{0.5f};      // 0..1 inside the rectangle, from its top-left corner
    glm::vec4 color{1.0f};      // straight alpha, already multiplied by canvas-group alpha
    // Image: a sprite asset path ("Assets/Game/UI/Sprites/coin.png"); empty draws a solid quad.
    std::string sprite;
    bool preserveAspect = false;
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;
    int fillOrigin = 0;  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom,
                         // 1 right, 2 top, 3 left
    bool fillClockwise = true;
    float cornerRadius = 0;  // rounded solid quads, pixels
    bool gray = false;       // desaturated (the grey interface material)
    // The grey material's look: 0 = no colour left .. 1 = full colour, and a brightness factor.
    float graySaturation = 0;
    float grayBrightness = 0.85f;
    // Text.
    std::string text;     // UTF-8
    std::string font;     // "display" (bold titles and numbers) or "body"
    float fontSize = 32;  // pixels
    Align align = Align::Center;
    glm::vec4 outlineColor{0.0f};
    float outlineWidth = 0;  // pixels; 0 = none
    // Clip rectangle (scroll views); max <= min means no clipping.
    glm::vec2 clipMin{0.0f};
    glm::vec2 clipMax{0.0f};
};

struct UIDrawList {
    std::vector<UIDrawCommand> commands;
    void Clear() { commands.clear(); }
};

}  // namespace engine
