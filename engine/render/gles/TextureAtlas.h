#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec4.hpp>
#include "engine/render/gles/GlApi.h"

#include "engine/render/Bitmap.h"

namespace engine::gles {

// Many small premultiplied pictures packed into one texture, so a batch of quads draws from one
// texture in one call. Two shelf packers share it: one fills from the top (pictures that stay),
// one from the bottom (texts that come and go); each side is emptied on its own when full.
// The atlas keeps no copy of its pixels: a new picture is uploaded, with a clear border, before
// the next draw. No mip levels: the interface draws it at about one scale.
class TextureAtlas {
public:
    enum class Side { Top = 0, Bottom = 1 };

    TextureAtlas(int size, int padding);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    struct Entry {
        glm::vec4 uv;  // u0, v0, u1, v1
        int width = 0;
        int height = 0;
    };
    // Null when the key is not on that side.
    Entry* Find(Side side, const std::string& key);
    // Null when the picture does not fit beside what the atlas holds. `inset` pulls the uv
    // rectangle in by that many texels (scaled pictures keep bilinear filtering inside).
    Entry* Add(Side side, const std::string& key, const Bitmap& premultiplied, float inset);
    void Clear(Side side);
    // Uploads the pictures added since the last call (one upload pass per draw).
    void Prepare();
    // Made when first asked for; its storage is never filled with an empty picture.
    GLuint Texture();
    int Size() const { return size; }
    size_t Count(Side side) const { return sides[static_cast<int>(side)].entries.size(); }
    // Rows each side takes up (tests).
    int RowsUsed(Side side) const;

private:
    struct Packer {
        int x = 0, y = 0, shelfHeight = 0;  // y from the packer's own edge
        std::unordered_map<std::string, Entry> entries;
    };
    struct Pending {
        Side side;
        int x, y;
        Bitmap pixels;  // with its clear border
    };

    int size;
    int padding;
    GLuint texture = 0;
    Packer sides[2];
    std::vector<Pending> pending;
};

}  // namespace engine::gles
