#include "engine/render/Bitmap.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {

bool Bitmap::DecodePng(const std::vector<uint8_t>& bytes, Bitmap& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        error = reason ? reason : "not a picture";
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

bool Bitmap::LoadPng(const std::string& path, Bitmap& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!DecodePng(bytes, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool Bitmap::SavePng(const std::string& path) const {
    if (Empty()) return false;
    return stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

Bitmap::Difference Bitmap::Compare(const Bitmap& a, const Bitmap& b, int threshold) {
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
    return {sum / double(n * 4), double(over) / double(n)};
}

}  // namespace engine
