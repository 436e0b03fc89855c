/*
 * Decodes image bytes to RGBA8 through stb_image, checking the size in the header before the full
 * decode. DecodeRgba reports failure by its return value and writes the size and pixels only on
 * success; Decode turns a failure into an exception.
 */
#include "engine/resources/TextureAsset.h"

#include <limits>
#include <stdexcept>

#include <stb_image.h>

namespace engine {

bool TextureAsset::DecodeRgba(const std::vector<uint8_t>& bytes, int& width, int& height,
                              std::vector<uint8_t>& pixels, std::string& error) {
    // stb_image takes the length as an int, so larger input is refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = "not an image";
        return false;
    }
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels)) {
        const char* reason = stbi_failure_reason();
        error = std::string("broken image: ") + (reason ? reason : "not a picture");
        return false;
    }
    // Both limits matter: 8192x2048 is exactly the pixel budget and passes, while 8192x4096 has
    // allowed sides but twice the pixels.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || int64_t{w} * h > kMaxPixels) {
        error = "image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is over the budget of " +
                std::to_string(kMaxPixels) + " pixels";
        return false;
    }
    // The 4 asks for four channels in the output; channels still receives the file's own count.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        error = std::string("broken image: ") + (reason ? reason : "not a picture");
        return false;
    }
    width = w;
    height = h;
    pixels.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}

std::shared_ptr<TextureAsset> TextureAsset::Decode(const std::string& path, std::vector<uint8_t> bytes) {
    auto asset = std::make_shared<TextureAsset>();
    std::string error;
    if (!DecodeRgba(bytes, asset->width, asset->height, asset->pixels, error))
        throw std::runtime_error(error);
    asset->path = path;
    asset->type = AssetType::Texture;
    // Moved only now, since DecodeRgba reads them above.
    asset->bytes = std::move(bytes);
    return asset;
}

}  // namespace engine
