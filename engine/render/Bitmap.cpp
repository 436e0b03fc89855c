/*
 * Reads, writes and compares RGBA pictures. Loading reads the file within the texture size limit
 * and then decodes it; if either step fails, the path is put in front of the reason.
 */
#include "engine/render/Bitmap.h"

#include <cstdlib>

#include <stb_image_write.h>

#include "engine/resources/AssetFiles.h"
#include "engine/resources/TextureAsset.h"

namespace engine {

bool Bitmap::DecodePng(const std::vector<uint8_t>& bytes, Bitmap& out, std::string& error) {
    return TextureAsset::DecodeRgba(bytes, out.width, out.height, out.pixels, error);
}

bool Bitmap::LoadPng(const std::string& path, Bitmap& out, std::string& error) {
    // A folder or a pipe would open, read nothing or never end: only plain files of an image's
    // size are read, as for every asset.
    std::vector<uint8_t> bytes;
    if (!AssetFiles::ReadFile(path, AssetFiles::MaxBytes(AssetType::Texture), bytes, error)) {
        error = path + ": " + error;
        return false;
    }
    if (!DecodePng(bytes, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool Bitmap::SavePng(const std::string& path) const {
    if (Empty()) return false;
    // Four channels and a stride of width * 4 bytes: the rows lie back to back without padding.
    return stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

Bitmap::Difference Bitmap::Compare(const Bitmap& a, const Bitmap& b, int threshold) {
    // Once the sizes match, testing one picture for emptiness covers both, and the divisions below
    // never see a zero count.
    if (a.width != b.width || a.height != b.height || a.Empty()) return {255.0, 1.0};
    const size_t n = static_cast<size_t>(a.width) * a.height;
    double sum = 0;
    size_t over = 0;
    for (size_t i = 0; i < n; ++i) {
        int worst = 0;
        for (int c = 0; c < 4; ++c) {
            const int d = std::abs(int(a.pixels[i * 4 + c]) - int(b.pixels[i * 4 + c]));
            sum += d;
            if (d > worst) worst = d;
        }
        if (worst > threshold) ++over;
    }
    // In a picture of 2 pixels, one channel off by 40 gives a mean of 40 / 8 = 5 and, at threshold
    // 24, a share of 1 / 2.
    return {sum / double(n * 4), double(over) / double(n)};
}

}  // namespace engine
