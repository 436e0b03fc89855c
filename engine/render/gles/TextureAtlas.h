#pragma once

#include <string>
#include <unordered_map>

#include <glm/vec4.hpp>
#include "engine/render/gles/GlApi.h"

#include "engine/render/Bitmap.h"

namespace engine::gles {

// Many small premultiplied pictures packed into one texture (shelf packing), so the interface
// and the world's quads draw from a few textures in few calls. Full atlases are emptied and
// refilled by the callers as needed.
class TextureAtlas {
public:
    TextureAtlas(int size, int padding, bool mipmaps);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    struct Entry {
        glm::vec4 uv;  // u0, v0, u1, v1
        int width = 0;
        int height = 0;
        long lastUsedFrame = 0;
    };
    // Null when the key is not in the atlas.
    Entry* Find(const std::string& key);
    // Null when the picture does not fit (the atlas is full or the picture too large).
    Entry* Add(const std::string& key, const Bitmap& premultiplied);
    void Clear();
    // Uploads pending changes (and rebuilds mipmaps) before drawing.
    void Prepare();
    GLuint Texture() const { return texture; }
    int Size() const { return size; }
    size_t Count() const { return entries.size(); }

private:
    int size;
    int padding;
    bool mipmaps;
    GLuint texture = 0;
    Bitmap pixels;
    bool dirty = false;
    int dirtyTop = 0, dirtyBottom = 0;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    std::unordered_map<std::string, Entry> entries;
};

}  // namespace engine::gles
