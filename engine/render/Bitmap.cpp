#include "engine/render/Bitmap.h"

#include <cstdio>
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
    // Encoded first and written with every step checked: stb's own file writer reports success
    // when the disk is full, since it never looks at the writes or the close.
    std::vector<uint8_t> png;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, pixels.data(), width * 4)) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    const bool flushed = std::fflush(file) == 0;
    return std::fclose(file) == 0 && written && flushed;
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
