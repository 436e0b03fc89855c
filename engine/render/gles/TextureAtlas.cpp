/*
 * Places pictures on shelves from both ends of one square texture and hands back their uv
 * rectangles. Add only reserves space and queues a bordered copy of the pixels; Prepare sends the
 * queue to GL, so an entry can be used for building quads before its pixels have arrived. Space is
 * given back a whole side at a time through Clear.
 */
#include "engine/render/gles/TextureAtlas.h"

#include <algorithm>
#include <cstring>

namespace engine::gles {

TextureAtlas::TextureAtlas(int s, int pad) : size(s), padding(pad) {}

TextureAtlas::~TextureAtlas() {
    if (texture) glDeleteTextures(1, &texture);
}

// The pointer survives later Adds, since the map keeps its elements in place, but not a Clear of
// that side.
TextureAtlas::Entry* TextureAtlas::Find(Side side, const std::string& key) {
    auto& entries = sides[static_cast<int>(side)].entries;
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

int TextureAtlas::RowsUsed(Side side) const {
    const Packer& p = sides[static_cast<int>(side)];
    return p.y + p.shelfHeight;
}

TextureAtlas::Entry* TextureAtlas::Add(Side side, const std::string& key, const Bitmap& image, float inset) {
    const int w = image.width + padding * 2, h = image.height + padding * 2;
    if (image.Empty() || w > size || h > size) return nullptr;
    Packer& p = sides[static_cast<int>(side)];
    const Packer& other = sides[1 - static_cast<int>(side)];
    // Works on copies so that a refused picture leaves the packer as it was. With size 2048 and x
    // at 2000, a width of 68 does not fit and opens a new shelf.
    int x = p.x, y = p.y, shelf = p.shelfHeight;
    if (x + w > size) {
        y += shelf;
        x = 0;
        shelf = 0;
    }
    // The two sides grow towards each other and must not meet.
    if (y + h > size - other.y - other.shelfHeight) return nullptr;
    p.x = x + w;
    p.y = y;
    p.shelfHeight = std::max(shelf, h);

    // The bottom packer counts y up from the lower edge: y 0 with h 40 starts at row 2008 of 2048.
    const int top = side == Side::Top ? y : size - y - h;
    Pending upload{side, x, top, {}};
    upload.pixels.width = w;
    upload.pixels.height = h;
    // The zeroed border must be uploaded too, as it overwrites whatever an earlier picture left
    // there before a Clear.
    upload.pixels.pixels.assign(static_cast<size_t>(w) * h * 4, 0);
    for (int row = 0; row < image.height; ++row)
        std::memcpy(upload.pixels.At(padding, padding + row), image.At(0, row),
                    static_cast<size_t>(image.width) * 4);
    pending.push_back(std::move(upload));

    const float s = static_cast<float>(size);
    const float x0 = static_cast<float>(x + padding), y0 = static_cast<float>(top + padding);
    Entry e;
    // A 64-pixel picture at x 0 with padding 2 and inset 0.5 spans 2.5 / 2048 to 65.5 / 2048.
    e.uv = {(x0 + inset) / s, (y0 + inset) / s, (x0 + image.width - inset) / s,
            (y0 + image.height - inset) / s};
    e.width = image.width;
    e.height = image.height;
    // Adding a key again points it at the new place; the old space stays taken until Clear.
    return &p.entries.insert_or_assign(key, e).first->second;
}

void TextureAtlas::Clear(Side side) {
    // Forgets entries and shelves but leaves the texels in the texture, so quads already queued
    // must be drawn before new pictures are uploaded over them.
    sides[static_cast<int>(side)] = Packer{};
    // Uploads still waiting for that side would land on space handed out again.
    pending.erase(
        std::remove_if(pending.begin(), pending.end(), [side](const Pending& u) { return u.side == side; }),
        pending.end());
}

GLuint TextureAtlas::Texture() {
    if (texture) return texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Storage only: every picture brings its own clear border, so the rest is never sampled.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void TextureAtlas::Prepare() {
    if (pending.empty()) return;
    glBindTexture(GL_TEXTURE_2D, Texture());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (const Pending& u : pending)
        glTexSubImage2D(GL_TEXTURE_2D, 0, u.x, u.y, u.pixels.width, u.pixels.height, GL_RGBA,
                        GL_UNSIGNED_BYTE, u.pixels.pixels.data());
    pending.clear();
}

}  // namespace engine::gles
