#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Bitmap.h"
#include "engine/ui/UIDrawList.h"

namespace app {

// Whether the labels an interface draw list asked for really are on the finished frame: a label
// whose box on the picture holds no pixel that stands out from the box's own background was
// not drawn. Only labels that can be judged count: large enough, opaque, upright, inside the
// frame and their clip rectangle, and not under a later (nearly) opaque picture.
class LabelCheck {
public:
    // A text's drawn size in pixels (the renderer's measure).
    using Measure = std::function<glm::vec2(const std::string& text, const std::string& font, float size)>;

    struct Label {
        std::string text;
        float fontSize = 0;
        glm::vec2 min{0}, max{0};  // the text's box on the frame
        bool drawn = false;
    };

    // Labels smaller than this on a 1280-pixel-tall frame (in proportion on others) are left
    // out: small text never went missing, and its few pixels judge badly.
    static constexpr float kSmallestFontSize = 22;

    // `frame` is the finished picture the list was drawn on; the list's own frame of `size`
    // lies at `origin` in it (inside the bars of a letterboxed window).
    static std::vector<Label> Check(const engine::UIDrawList& list, const engine::Bitmap& frame,
                                    glm::ivec2 origin, glm::ivec2 size, const Measure& measure);
};

}  // namespace app
