#include "engine/resources/TextureAsset.h"

#include <cstring>
#include <limits>
#include <stdexcept>

#include <stb_image.h>

namespace engine {

std::shared_ptr<TextureAsset> TextureAsset::Decode(const std::string& path, std::vector<uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        throw std::runtime_error("not an image");
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) throw std::runtime_error(std::string("broken image: ") + stbi_failure_reason());
    auto asset = std::make_shared<TextureAsset>();
    asset->path = path;
    asset->type = AssetType::Texture;
    asset->width = w;
    asset->height = h;
    asset->pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    asset->bytes = std::move(bytes);
    return asset;
}

}  // namespace engine
