#pragma once

#include <memory>

#include "engine/resources/Asset.h"

namespace engine {

// A decoded image: RGBA8 pixels, rows top to bottom. The renderer uploads it; sprites are
// textures too.
class TextureAsset : public Asset {
public:
    static constexpr AssetType kType = AssetType::Texture;

    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    // PNG (and the other formats stb_image reads); throws std::runtime_error when broken.
    static std::shared_ptr<TextureAsset> Decode(const std::string& path, std::vector<uint8_t> bytes);
};

}  // namespace engine
