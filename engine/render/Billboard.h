#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/scene/Node.h"

namespace engine {

// A picture or a label in the world that always faces the camera (name tags, markers).
// Shows `sprite` when set, else `text`.
struct Billboard final : Node::Attachment {
    std::string sprite;  // asset path of a PNG
    std::string text;
    std::string font = "display";
    float fontSize = 48;   // pixels of the rasterised label
    glm::vec2 size{1.0f};  // metres; a label keeps its aspect and uses size.y as height
    glm::vec4 color{1.0f};
    bool upright = true;  // turns about world up only
    bool enabled = true;
};

}  // namespace engine
