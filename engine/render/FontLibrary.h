#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/Bitmap.h"

namespace engine {

// The game's two faces through SDL2_ttf: "display" (League Spartan Bold, titles and numbers)
// and "body" (DejaVu Sans). Unknown names use the body face. Fonts open once per pixel size.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Where a face's file lies: the asset root's font folder first, then the system's; empty when
    // it is nowhere.
    static std::string FindFontFile(const std::string& face);
    // The folder of the faces shipped with the game (the asset root's "Assets/Game/Font").
    static void SetAssetFontFolder(const std::string& folder);

    bool Available() const;
    // White text with premultiplied alpha, lines split at '\n' and placed left (0), centred (1)
    // or right (2); outlineWidth > 0 draws the outlined glyphs, that many pixels wider on every side.
    bool Rasterize(const std::string& text, const std::string& face, int pixelSize, int outlineWidth,
                   int lineAlign, Bitmap& out);
    glm::vec2 Measure(const std::string& text, const std::string& face, int pixelSize);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
