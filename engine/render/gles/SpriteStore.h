#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <glm/vec4.hpp>
#include "engine/render/gles/GlApi.h"

#include "engine/render/Bitmap.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/gles/TextureAtlas.h"

namespace engine::gles {

// Where a picture or a text lies for drawing: a texture slot (QuadBatch::Slot), the texture
// of an own picture, its uv rectangle and pixel size.
struct SpriteRef {
    int slot = 0;
    GLuint texture = 0;
    glm::vec4 uv{0.0f};
    int width = 0;
    int height = 0;
};

// Every picture the backend draws: sprites from PNG files (small ones packed into the sprite
// atlas, large ones as their own textures), texts rasterised once into the text atlas, the
// built-in shapes ("#white", "#dot", "#blob") and textures for meshes.
class SpriteStore {
public:
    // Called before an atlas is emptied, so pending quads that use it can be drawn first.
    using FlushHook = std::function<void()>;

    SpriteStore(std::string assetRoot, FlushHook flush);
    ~SpriteStore();

    SpriteRef White();
    // A sprite by asset path (or a name given to SetTexture); white when it cannot be loaded.
    SpriteRef Sprite(const std::string& path);
    SpriteRef Text(const std::string& text, const std::string& face, int pixelSize, int outline,
                   int lineAlign = 0);
    // A repeating, mipmapped texture for meshes; 0 when it cannot be loaded.
    GLuint MeshTexture(const std::string& path);
    void SetTexture(const std::string& name, const Bitmap& image);

    void Prepare();  // uploads atlas changes before a draw
    GLuint SpriteAtlas() const { return sprites.Texture(); }
    GLuint TextAtlas() const { return texts.Texture(); }
    FontLibrary& Fonts() { return fonts; }
    void SetFrame(long frame) { frameNumber = frame; }

private:
    bool LoadImage(const std::string& path, Bitmap& out);
    void AddBuiltIns();

    std::string root;
    FlushHook flush;
    TextureAtlas sprites;
    TextureAtlas texts;
    FontLibrary fonts;
    std::unordered_map<std::string, Bitmap> made;  // SetTexture pictures
    std::unordered_map<std::string, SpriteRef> own;
    std::unordered_map<std::string, GLuint> meshTextures;
    std::unordered_set<std::string> missing;
    long frameNumber = 0;
};

}  // namespace engine::gles
