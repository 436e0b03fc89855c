#include "engine/render/gles/TextureAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine::gles {

TextureAtlas::TextureAtlas(int s, int pad, bool mips) : size(s), padding(pad), mipmaps(mips) {
    pixels.width = size;
    pixels.height = size;
    pixels.pixels.assign(static_cast<size_t>(size) * size * 4, 0);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

TextureAtlas::~TextureAtlas() {
    if (texture) glDeleteTextures(1, &texture);
}

TextureAtlas::Entry* TextureAtlas::Find(const std::string& key) {
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

TextureAtlas::Entry* TextureAtlas::Add(const std::string& key, const Bitmap& image) {
    const int w = image.width + padding * 2, h = image.height + padding * 2;
    if (w > size || h > size) return nullptr;
    if (shelfX + w > size) {
        shelfY += shelfHeight;
        shelfX = 0;
        shelfHeight = 0;
    }
    if (shelfY + h > size) return nullptr;
    const int x0 = shelfX + padding, y0 = shelfY + padding;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(pixels.At(x0, y0 + y), image.At(0, y), static_cast<size_t>(image.width) * 4);
    if (!dirty) {
        dirtyTop = shelfY;
        dirtyBottom = shelfY + h;
    } else {
        dirtyTop = std::min(dirtyTop, shelfY);
        dirtyBottom = std::max(dirtyBottom, shelfY + h);
    }
    dirty = true;
    shelfX += w;
    shelfHeight = std::max(shelfHeight, h);
    const float s = static_cast<float>(size);
    Entry e;
    // Scaled, mipmapped pictures keep bilinear filtering inside by a half-texel inset; texts are
    // drawn 1:1 and need their exact texels.
    const float in = mipmaps ? 0.5f : 0.0f;
    e.uv = {(x0 + in) / s, (y0 + in) / s, (x0 + image.width - in) / s, (y0 + image.height - in) / s};
    e.width = image.width;
    e.height = image.height;
    return &entries.insert_or_assign(key, e).first->second;
}

void TextureAtlas::Clear() {
    entries.clear();
    std::fill(pixels.pixels.begin(), pixels.pixels.end(), 0);
    shelfX = shelfY = shelfHeight = 0;
    dirty = true;
    dirtyTop = 0;
    dirtyBottom = size;
}

void TextureAtlas::Prepare() {
    if (!dirty) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const int rows = std::min(dirtyBottom, size) - dirtyTop;
    if (rows > 0)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyTop, size, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels.At(0, dirtyTop));
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    dirty = false;
}

}  // namespace engine::gles
