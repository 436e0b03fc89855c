#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// An RGBA8 picture, rows top to bottom, straight alpha.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    bool Empty() const { return width <= 0 || height <= 0; }
    uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }

    // PNG through the engine's one decoder (TextureAsset), with its pixel budget; false with a
    // reason in `error`.
    static bool LoadPng(const std::string& path, Bitmap& out, std::string& error);
    static bool DecodePng(const std::vector<uint8_t>& bytes, Bitmap& out, std::string& error);
    bool SavePng(const std::string& path) const;

    // How far two pictures of the same size differ: mean absolute channel difference (0..255)
    // and the share of pixels with any channel off by more than `threshold`. Sizes that do not
    // match give a difference of 255 and a share of 1.
    struct Difference {
        double meanAbsolute = 0;
        double shareOverThreshold = 0;
    };
    static Difference Compare(const Bitmap& a, const Bitmap& b, int threshold = 24);
};

}  // namespace engine
