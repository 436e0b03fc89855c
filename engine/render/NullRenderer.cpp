/*
 * Keeps the frame size and estimates text size from character and line counts alone, with no font.
 */
#include "engine/render/NullRenderer.h"

#include <algorithm>

namespace engine {

void NullRenderer::BeginFrame(int width, int height) {
    frameSize = {width, height};
    stats = {};
}

glm::vec2 NullRenderer::MeasureText(const std::string& text, const std::string&, float fontSize) {
    // Count code points and lines, not bytes.
    int lines = 1, longest = 0, current = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            ++lines;
            current = 0;
            continue;
        }
        // UTF-8 continuation bytes (10xxxxxx) add nothing, so a two-byte letter counts once.
        if ((c & 0xC0) != 0x80) longest = std::max(longest, ++current);
    }
    // At size 10, two lines of at most two characters give 11 by 24.
    return {0.55f * fontSize * static_cast<float>(longest), 1.2f * fontSize * static_cast<float>(lines)};
}

}  // namespace engine
