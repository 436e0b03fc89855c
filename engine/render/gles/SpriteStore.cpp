#include "engine/render/gles/SpriteStore.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/AssetFiles.h"

namespace engine::gles {
namespace {

constexpr int kAtlasSize = 2048;
constexpr int kTallAtlasRows = 3072;
constexpr int kAtlasPadding = 2;
// The texts' own rows: the labels of the busiest frame (a shop page over the garage) draw from
// a quarter of them at 720 x 1280 and from half at 1080 x 1920.
constexpr int kTextRows = 640;
constexpr int kLargestPacked = 512;
// Texts too large for their rows each get a texture; a few are kept.
constexpr size_t kOwnTexts = 8;
using Side = TextureAtlas::Side;

// Adding 127 rounds to the nearest value: colour 200 at alpha 128 gives 25727 / 255 = 100. Alpha
// 255 leaves colours unchanged and alpha 0 turns them to 0. Running it twice on one picture would
// darken its translucent pixels.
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
            // Samples at pixel centres, so the disc is symmetric: with size 64 the first column
            // lies at -0.984 and the last at 0.984.
            const float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            // The fade takes up the outer 1 - hardness of the radius; at 0.15 the disc is solid
            // out to r = 0.15. The floor of 0.02 avoids a division by zero at hardness 1.
            float a = std::clamp((1.0f - r) / std::max(0.02f, 1.0f - hardness), 0.0f, 1.0f);
            a = a * a * (3 - 2 * a);
            const auto v = static_cast<uint8_t>(a * 255.0f + 0.5f);
            uint8_t* p = img.At(x, y);
            // Colour equals alpha, which is white already premultiplied, so discs go into the
            // atlas without Premultiply.
            p[0] = p[1] = p[2] = p[3] = v;
        }
    return img;
}

// Half size by 2x2 averages (odd edges repeat their last row or column).
Bitmap HalfSize(const Bitmap& src) {
    Bitmap out;
    out.width = std::max(1, src.width / 2);
    out.height = std::max(1, src.height / 2);
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // The clamp matters when a side is a single texel: x1 falls back to 0 and that column
            // counts twice, which lets a 4x1 picture shrink to 2x1 and then 1x1.
            const int x0 = std::min(x * 2, src.width - 1), x1 = std::min(x * 2 + 1, src.width - 1);
            const int y0 = std::min(y * 2, src.height - 1), y1 = std::min(y * 2 + 1, src.height - 1);
            for (int c = 0; c < 4; ++c)
                out.At(x, y)[c] = static_cast<uint8_t>(
                    (src.At(x0, y0)[c] + src.At(x1, y0)[c] + src.At(x0, y1)[c] + src.At(x1, y1)[c] + 2) / 4);
        }
    return out;
}

// Mesh textures are seen at every distance and need mip levels; they are made here rather than
// by the driver, whose first mipmap generation in a context costs a software rasteriser tens of
// milliseconds.
GLuint UploadMipmapped(const Bitmap& image) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    Bitmap level = image;
    // Goes on down to 1x1 because a mipmapping filter needs the complete chain: 8x2 is followed by
    // 4x1, 2x1 and 1x1. HalfSize never goes below one texel, so the loop ends for long, thin
    // pictures too.
    for (int i = 0;; ++i) {
        glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.pixels.data());
        if (level.width == 1 && level.height == 1) break;
        level = HalfSize(level);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return t;
}

// A large interface picture, drawn at about its own size: no mip levels.
GLuint UploadPlain(const Bitmap& image) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

namespace {

// A taller atlas where the device allows it: the car collection shows every car icon at once,
// more than 2048 rows hold beside the garage's own pictures.
int AtlasRows() {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    return largest >= kTallAtlasRows ? kTallAtlasRows : kAtlasSize;
}

}  // namespace

SpriteStore::SpriteStore(std::string assetRoot, FlushHook hook)
    : root(std::move(assetRoot)),
      flush(std::move(hook)),
      atlas(kAtlasSize, AtlasRows(), kAtlasPadding, kTextRows) {
    atlas.SetBeforeReuse([this] {
        if (flush) flush();
    });
}

SpriteStore::~SpriteStore() {
    for (auto& [path, ref] : own) glDeleteTextures(1, &ref.texture);
    for (auto& [key, ref] : ownTexts) glDeleteTextures(1, &ref.texture);
    for (auto& [path, t] : meshTextures)
        if (t) glDeleteTextures(1, &t);
}

// The built-in shapes are made again whenever the atlas has given their room to others.
bool SpriteStore::BuiltIn(const std::string& path, Bitmap& out) {
    if (path == "#white") {
        out.width = out.height = 4;
        out.pixels.assign(4 * 4 * 4, 255);
        return true;
    }
    if (path == "#dot") {
        out = Disc(64, 0.0f);
        return true;
    }
    if (path == "#blob") {
        out = Disc(64, 0.15f);
        return true;
    }
    return false;
}

// Copies the uvs out of the entry. For pictures other than the built-in ones the copy goes stale
// once their side is cleared, so use it before asking the store for more.
SpriteRef SpriteStore::InAtlas(const TextureAtlas::Entry& e) {
    return {atlas.Texture(), e.uv, e.width, e.height};
}

SpriteRef SpriteStore::White() { return Sprite("#white"); }

bool SpriteStore::LoadImage(const std::string& path, Bitmap& out) {
    if (BuiltIn(path, out)) return true;
    if (auto it = made.find(path); it != made.end()) {
        out = it->second;
        return true;
    }
    if (missing.count(path)) return false;
    std::string error;
    std::vector<uint8_t> bytes;
    if (AssetFiles::Read(root, path, AssetType::Texture, bytes, error) &&
        Bitmap::DecodePng(bytes, out, error))
        return true;
    Log::Warning("sprite " + path + " cannot be loaded: " + error);
    missing.insert(path);
    return false;
}

SpriteRef SpriteStore::Sprite(const std::string& path) {
    if (auto* e = atlas.Find(Side::Top, path)) return InAtlas(*e);
    if (auto it = own.find(path); it != own.end()) return it->second;
    Bitmap image;
    if (!LoadImage(path, image)) return path == "#white" ? SpriteRef{} : White();
    Premultiply(image);
    if (image.width <= kLargestPacked && image.height <= kLargestPacked) {
        // The pictures' rows give up their least recently drawn pictures; the texts' rows stay.
        if (auto* e = atlas.Add(Side::Top, path, image, 0.5f)) return InAtlas(*e);
    }
    SpriteRef ref{UploadPlain(image), {0, 0, 1, 1}, image.width, image.height};
    own[path] = ref;
    return ref;
}

SpriteRef SpriteStore::Text(const std::string& text, const std::string& face, int pixelSize, int outline,
                            int lineAlign) {
    const std::string key = face + '\x1f' + std::to_string(pixelSize) + '\x1f' + std::to_string(outline) +
                            '\x1f' + std::to_string(lineAlign) + '\x1f' + text;
    if (auto* e = atlas.Find(Side::Bottom, key)) return InAtlas(*e);
    if (auto it = ownTexts.find(key); it != ownTexts.end()) return it->second;
    Bitmap image;
    if (!fonts.Rasterize(text, face, pixelSize, outline, lineAlign, image)) return {};
    // Texts are drawn pixel for pixel and need their exact texels. Counters and timers that
    // change every frame push out the labels drawn longest ago, never the ones on screen.
    if (auto* e = atlas.Add(Side::Bottom, key, image, 0.0f)) return InAtlas(*e);
    // Larger than the texts' rows: still drawn, from a texture of its own.
    ++unplacedTexts;
    if (reportedTexts.insert(face + '\x1f' + std::to_string(pixelSize) + '\x1f' + text).second)
        Log::Warning("text \"" + text.substr(0, 40) + "\" at " + std::to_string(pixelSize) + " px (" +
                     std::to_string(image.width) + " x " + std::to_string(image.height) +
                     ") does not fit the text atlas; drawn from a texture of its own");
    if (ownTexts.size() >= kOwnTexts) {
        if (flush) flush();
        glDeleteTextures(1, &ownTexts.begin()->second.texture);
        ownTexts.erase(ownTexts.begin());
    }
    const SpriteRef ref{UploadPlain(image), {0, 0, 1, 1}, image.width, image.height};
    ownTexts[key] = ref;
    return ref;
}

// A failure is cached as 0 as well, so a missing file costs one attempt. Unlike sprites, the
// pixels are uploaded without premultiplying.
GLuint SpriteStore::MeshTexture(const std::string& path) {
    if (auto it = meshTextures.find(path); it != meshTextures.end()) return it->second;
    Bitmap image;
    GLuint t = 0;
    if (LoadImage(path, image)) t = UploadMipmapped(image);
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
        if (flush) flush();
        glDeleteTextures(1, &it->second.texture);
        own.erase(it);
    }
    missing.erase(name);
    atlas.Remove(Side::Top, name);
}

void SpriteStore::Prepare() { atlas.Prepare(); }

void SpriteStore::BeginFrame() { atlas.NextFrame(); }

}  // namespace engine::gles
