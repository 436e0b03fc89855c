#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Asset.h"

namespace engine {

// A decoded image: RGBA8 pixels, rows top to bottom. The renderer uploads it; sprites are
// textures too.
class TextureAsset : public Asset {
public:
    static constexpr AssetType kType = AssetType::Texture;

    // A picture may hold at most this many pixels (64 MiB decoded) and this long a side: the
    // size is read from the header first, since a small file can claim a huge picture.
    static constexpr int64_t kMaxPixels = int64_t{4096} * 4096;
    static constexpr int kMaxSide = 8192;

    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    // PNG (and the other formats stb_image reads); throws std::runtime_error when broken. The
    // file's size is capped where it is read (AssetFiles).
    static std::shared_ptr<TextureAsset> Decode(const std::string& path, std::vector<uint8_t> bytes);

    // The engine's one image decoder, for texture assets and the renderer's pictures alike.
    // False with the reason in `error` when broken or over the pixel budget.
    static bool DecodeRgba(const std::vector<uint8_t>& bytes, int& width, int& height,
                           std::vector<uint8_t>& pixels, std::string& error);
};

}  // namespace engine
