/*
 * Judges text commands one by one by comparing where the text must lie with the pixels found
 * there. Check drops what cannot be judged, works out the text's box from its measured size, cuts
 * it to the frame and the clip rectangle, and asks Covered about later pictures. Only then does
 * StandsOut look at the pixels.
 */
#include "app/figures/LabelCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include <glm/common.hpp>

namespace app {
namespace {

using engine::UIDrawCommand;

bool Blank(const std::string& text) { return text.find_first_not_of(" \t\n") == std::string::npos; }

// Sides are cut off at zero, so two rectangles that miss each other on both axes give 0, not the
// positive product of two negatives.
float Area(glm::vec2 lo, glm::vec2 hi) { return std::max(0.0f, hi.x - lo.x) * std::max(0.0f, hi.y - lo.y); }

// Where the renderer puts a text of that size inside its rectangle.
void TextBox(const UIDrawCommand& c, glm::vec2 size, glm::vec2& lo, glm::vec2& hi) {
    // The alignments run row by row, three to a row: value 5 gives column 2 and row 1, the right
    // edge at middle height.
    const int col = static_cast<int>(c.align) % 3, row = static_cast<int>(c.align) / 3;
    lo.x = col == 0 ? c.min.x : col == 1 ? (c.min.x + c.max.x - size.x) * 0.5f : c.max.x - size.x;
    lo.y = row == 0 ? c.min.y : row == 1 ? (c.min.y + c.max.y - size.y) * 0.5f : c.max.y - size.y;
    hi = lo + size;
}

// A later picture that hides most of the box, or dims it too far to judge (a fade to black, the
// shade behind a window).
bool Covered(const engine::UIDrawList& list, size_t index, glm::vec2 lo, glm::vec2 hi) {
    for (size_t j = index + 1; j < list.commands.size(); ++j) {
        const UIDrawCommand& o = list.commands[j];
        if (o.kind != UIDrawCommand::Kind::Image || o.color.a < 0.7f) continue;
        const glm::vec2 a = glm::max(lo, o.min), b = glm::min(hi, o.max);
        // Each picture is measured alone; two that hide a third of the box each do not add up to a
        // cover.
        if (Area(a, b) >= 0.5f * Area(lo, hi)) return true;
    }
    return false;
}

// Some pixels of the box differ clearly from its typical colour: glyphs are there.
bool StandsOut(const engine::Bitmap& frame, glm::ivec2 lo, glm::ivec2 hi) {
    std::array<std::vector<int>, 3> channels;
    for (int y = lo.y; y < hi.y; ++y)
        for (int x = lo.x; x < hi.x; ++x)
            for (int c = 0; c < 3; ++c) channels[c].push_back(frame.At(x, y)[c]);
    const size_t n = channels[0].size();
    if (n == 0) return false;
    int median[3];
    for (int c = 0; c < 3; ++c) {
        auto& v = channels[c];
        // Only the middle element has to be in place, so no full sort. This shuffles the values,
        // which is why the count below reads the frame again.
        std::nth_element(v.begin(), v.begin() + static_cast<long>(n / 2), v.end());
        median[c] = v[n / 2];
    }
    size_t differing = 0;
    for (int y = lo.y; y < hi.y; ++y)
        for (int x = lo.x; x < hi.x; ++x) {
            const uint8_t* p = frame.At(x, y);
            if (std::abs(p[0] - median[0]) + std::abs(p[1] - median[1]) + std::abs(p[2] - median[2]) > 60)
                ++differing;
        }
    // Two percent of the pixels, at least four: a box of 100 by 30 needs 60.
    return differing >= std::max<size_t>(4, n / 50);
}

}  // namespace

std::vector<LabelCheck::Label> LabelCheck::Check(const engine::UIDrawList& list, const engine::Bitmap& frame,
                                                 glm::ivec2 origin, glm::ivec2 size, const Measure& measure) {
    std::vector<Label> labels;
    const glm::vec2 frameMin(0.0f), frameMax(size);
    // In proportion, 22 becomes 11 on a frame 640 high; the floor of 10 takes over on still
    // smaller ones.
    const float smallest = std::max(10.0f, kSmallestFontSize * static_cast<float>(size.y) / 1280.0f);
    for (size_t i = 0; i < list.commands.size(); ++i) {
        const UIDrawCommand& c = list.commands[i];
        if (c.kind != UIDrawCommand::Kind::Text || Blank(c.text) || c.color.a < 0.9f ||
            c.fontSize < smallest || c.rotationDegrees != 0)
            continue;
        const glm::vec2 textSize = measure(c.text, c.font, c.fontSize);
        if (textSize.x < 1 || textSize.y < 1) continue;
        glm::vec2 lo, hi;
        TextBox(c, textSize, lo, hi);
        glm::vec2 visibleLo = glm::max(lo, frameMin), visibleHi = glm::min(hi, frameMax);
        // A clip rectangle without width or height means no clipping.
        if (c.clipMax.x > c.clipMin.x && c.clipMax.y > c.clipMin.y) {
            visibleLo = glm::max(visibleLo, c.clipMin);
            visibleHi = glm::min(visibleHi, c.clipMax);
        }
        if (Area(visibleLo, visibleHi) < 0.9f * Area(lo, hi) || Covered(list, i, lo, hi)) continue;
        Label label{c.text, c.fontSize, lo, hi, false};
        // Rounded outwards to whole pixels, then moved from the list's frame into the picture.
        const glm::ivec2 a = glm::ivec2(glm::floor(visibleLo)) + origin;
        const glm::ivec2 b = glm::ivec2(glm::ceil(visibleHi)) + origin;
        label.drawn =
            StandsOut(frame, glm::max(a, glm::ivec2(0)), glm::min(b, glm::ivec2(frame.width, frame.height)));
        labels.push_back(std::move(label));
    }
    return labels;
}

}  // namespace app
