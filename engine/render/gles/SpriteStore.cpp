#include "engine/render/gles/SpriteStore.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::gles {
namespace {

constexpr int kAtlasSize = 2048;
constexpr int kLargestPacked = 512;

void Premultiply(Bitmap& image) {
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
        const unsigned a = image.pixels[i + 3];
        for (int c = 0; c < 3; ++c)
            image.pixels[i + c] = static_cast<uint8_t>((image.pixels[i + c] * a + 127) / 255);
    }
}

// A white disc whose alpha falls off towards the rim: `hardness` 0 is a soft glow, 1 a sharp dot.
Bitmap Disc(int size, float hardness) {
    Bitmap img;
    img.width = img.height = size;
    img.pixels.resize(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp((1.0f - r) / std::max(0.02f, 1.0f - hardness), 0.0f, 1.0f);
            a = a * a * (3 - 2 * a);
            const auto v = static_cast<uint8_t>(a * 255.0f + 0.5f);
            uint8_t* p = img.At(x, y);
            p[0] = p[1] = p[2] = p[3] = v;
        }
    return img;
}

GLuint Upload(const Bitmap& image, bool repeat) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glGenerateMipmap(GL_TEXTURE_2D);
    return t;
}

}  // namespace

SpriteStore::SpriteStore(std::string assetRoot, FlushHook hook)
    : root(std::move(assetRoot)),
      flush(std::move(hook)),
      sprites(kAtlasSize, 2, true),
      texts(kAtlasSize, 1, false) {
    AddBuiltIns();
}

SpriteStore::~SpriteStore() {
    for (auto& [path, ref] : own) glDeleteTextures(1, &ref.texture);
    for (auto& [path, t] : meshTextures)
        if (t) glDeleteTextures(1, &t);
}

void SpriteStore::AddBuiltIns() {
    Bitmap white;
    white.width = white.height = 4;
    white.pixels.assign(4 * 4 * 4, 255);
    sprites.Add("#white", white);
    sprites.Add("#dot", Disc(64, 0.0f));
    sprites.Add("#blob", Disc(64, 0.15f));
}

SpriteRef SpriteStore::White() { return Sprite("#white"); }

bool SpriteStore::LoadImage(const std::string& path, Bitmap& out) {
    if (auto it = made.find(path); it != made.end()) {
        out = it->second;
        return true;
    }
    if (missing.count(path)) return false;
    std::string error;
    const std::string file = (!path.empty() && path[0] == '/') ? path : root + "/" + path;
    if (!Bitmap::LoadPng(file, out, error)) {
        Log::Warning("sprite " + path + " cannot be loaded: " + error);
        missing.insert(path);
        return false;
    }
    return true;
}

SpriteRef SpriteStore::Sprite(const std::string& path) {
    if (auto* e = sprites.Find(path)) return {0, 0, e->uv, e->width, e->height};
    if (auto it = own.find(path); it != own.end()) return it->second;
    Bitmap image;
    if (!LoadImage(path, image)) return path == "#white" ? SpriteRef{} : White();
    Premultiply(image);
    if (image.width <= kLargestPacked && image.height <= kLargestPacked) {
        auto* e = sprites.Add(path, image);
        if (!e) {
            if (flush) flush();
            sprites.Clear();
            AddBuiltIns();
            e = sprites.Add(path, image);
        }
        if (e) return {0, 0, e->uv, e->width, e->height};
    }
    SpriteRef ref{2, Upload(image, false), {0, 0, 1, 1}, image.width, image.height};
    own[path] = ref;
    return ref;
}

SpriteRef SpriteStore::Text(const std::string& text, const std::string& face, int pixelSize, int outline,
                            int lineAlign) {
    const std::string key = face + '\x1f' + std::to_string(pixelSize) + '\x1f' + std::to_string(outline) +
                            '\x1f' + std::to_string(lineAlign) + '\x1f' + text;
    if (auto* e = texts.Find(key)) {
        e->lastUsedFrame = frameNumber;
        return {1, 0, e->uv, e->width, e->height};
    }
    Bitmap image;
    if (!fonts.Rasterize(text, face, pixelSize, outline, lineAlign, image)) return {};
    auto* e = texts.Add(key, image);
    if (!e) {
        // Texts that change every frame (timers, counters) fill the atlas; start it afresh.
        if (flush) flush();
        texts.Clear();
        e = texts.Add(key, image);
    }
    if (!e) return {};
    e->lastUsedFrame = frameNumber;
    return {1, 0, e->uv, e->width, e->height};
}

GLuint SpriteStore::MeshTexture(const std::string& path) {
    if (auto it = meshTextures.find(path); it != meshTextures.end()) return it->second;
    Bitmap image;
    GLuint t = 0;
    if (LoadImage(path, image)) t = Upload(image, true);
    meshTextures[path] = t;
    return t;
}

void SpriteStore::SetTexture(const std::string& name, const Bitmap& image) {
    made[name] = image;
    if (auto it = meshTextures.find(name); it != meshTextures.end()) {
        if (it->second) glDeleteTextures(1, &it->second);
        meshTextures.erase(it);
    }
    if (auto it = own.find(name); it != own.end()) {
        glDeleteTextures(1, &it->second.texture);
        own.erase(it);
    }
    missing.erase(name);
    if (sprites.Find(name)) {
        if (flush) flush();
        sprites.Clear();
        AddBuiltIns();
    }
}

void SpriteStore::Prepare() {
    sprites.Prepare();
    texts.Prepare();
}

}  // namespace engine::gles
