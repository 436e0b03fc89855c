#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <glm/vec4.hpp>
#include "engine/render/gles/GlApi.h"

#include "engine/render/Bitmap.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/gles/TextureAtlas.h"

namespace engine::gles {

// Where a picture or a text lies for drawing: the texture to sample, its uv rectangle and its
// pixel size.
struct SpriteRef {
    GLuint texture = 0;
    glm::vec4 uv{0.0f};
    int width = 0;
    int height = 0;
};

// Every picture the backend draws: sprites from PNG files and texts rasterised once share one
// atlas (sprites in its top rows, texts in their own bottom rows), large sprites and texts get
// their own texture, and the built-in shapes ("#white", "#dot", "#blob") and textures for
// meshes. Sprite paths are asset paths under the root, read through the one asset file check
// (AssetFiles).
class SpriteStore {
public:
    // Called before atlas space is handed out again, so pending quads that use it are drawn first.
    using FlushHook = std::function<void()>;

    SpriteStore(std::string assetRoot, FlushHook flush);
    ~SpriteStore();
    SpriteStore(const SpriteStore&) = delete;
    SpriteStore& operator=(const SpriteStore&) = delete;

    SpriteRef White();
    // A sprite by asset path (or a name given to SetTexture); white when it cannot be loaded,
    // which is reported once.
    SpriteRef Sprite(const std::string& path);
    SpriteRef Text(const std::string& text, const std::string& face, int pixelSize, int outline,
                   int lineAlign = 0);
    // A repeating, mipmapped texture for meshes; 0 when it cannot be loaded.
    GLuint MeshTexture(const std::string& path);
    void SetTexture(const std::string& name, const Bitmap& image);

    void Prepare();     // uploads atlas changes before a draw
    void BeginFrame();  // what earlier frames drew may now be evicted without a flush
    FontLibrary& Fonts() { return fonts; }
    const TextureAtlas& Atlas() const { return atlas; }
    // Texts that did not fit the atlas and were drawn from their own texture.
    int UnplacedTexts() const { return unplacedTexts; }

private:
    bool LoadImage(const std::string& path, Bitmap& out);
    static bool BuiltIn(const std::string& path, Bitmap& out);
    SpriteRef InAtlas(const TextureAtlas::Entry& e);

    std::string root;
    FlushHook flush;
    TextureAtlas atlas;
    FontLibrary fonts;
    std::unordered_map<std::string, Bitmap> made;  // SetTexture pictures
    std::unordered_map<std::string, SpriteRef> own;
    std::unordered_map<std::string, GLuint> meshTextures;
    std::map<std::string, SpriteRef> ownTexts;
    std::unordered_set<std::string> missing;
    std::unordered_set<std::string> reportedTexts;
    int unplacedTexts = 0;
};

}  // namespace engine::gles
