/*
 * Finds font files for named faces, opens them with SDL_ttf and measures text or draws it into a
 * bitmap. The constructor resolves the path of each known face, so a font folder must be set
 * before it to affect that instance. Found paths are shared by all instances through static state,
 * while opened fonts are cached per instance by face and size.
 */
#include "engine/render/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct FaceFiles {
    const char* face;
    std::vector<const char*> files;
};

// The files of a face are listed by preference: within one folder tree, the first name found wins.
const std::vector<FaceFiles>& KnownFaces() {
    static const std::vector<FaceFiles> faces = {
        {"display", {"LeagueSpartan-Bold.otf", "LeagueSpartan-Bold.ttf", "DejaVuSans-Bold.ttf"}},
        {"body", {"DejaVuSans.ttf"}},
    };
    return faces;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    std::string line;
    while (std::getline(ss, line, '\n')) lines.push_back(line);
    // getline yields nothing for empty text and no empty line after a final newline, so one is
    // added: "a\n" gives "a" and "". The result thus has at least one line.
    if (lines.empty() || (!text.empty() && text.back() == '\n')) lines.push_back("");
    return lines;
}

}  // namespace

struct FontLibrary::Impl {
    bool ready = false;
    std::map<std::string, std::string> files;  // face -> path
    std::map<std::pair<std::string, int>, TTF_Font*> open;

    TTF_Font* Get(const std::string& face, int size) {
        // A face without a file falls back to "body" and shares its cache entries.
        const std::string key = files.count(face) ? face : "body";
        auto it = open.find({key, size});
        if (it != open.end()) return it->second;
        TTF_Font* font = nullptr;
        if (auto f = files.find(key); f != files.end()) font = TTF_OpenFont(f->second.c_str(), size);
        if (!font) Log::Warning(std::string("font ") + key + " cannot be opened: " + TTF_GetError());
        if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        // A failed open is cached as null as well, so the warning comes once per face and size and
        // the file is not tried again.
        open[{key, size}] = font;
        return font;
    }
};

static std::string& AssetFontFolder() {
    static std::string folder;
    return folder;
}

static std::map<std::string, std::string>& FoundFonts() {
    static std::map<std::string, std::string> found;
    return found;
}

void FontLibrary::SetAssetFontFolder(const std::string& folder) {
    if (AssetFontFolder() == folder) return;
    AssetFontFolder() = folder;
    // Paths found so far, and faces found missing, depend on the old folder and must be searched
    // for again.
    FoundFonts().clear();
}

std::string FontLibrary::FindFontFile(const std::string& face) {
    auto& found = FoundFonts();
    if (auto it = found.find(face); it != found.end()) return it->second;
    std::string path;
    for (const auto& known : KnownFaces()) {
        if (face != known.face) continue;
        // The folder counts before the file name: a less preferred file in the asset folder beats
        // a preferred one in the system folders.
        for (const std::string& root :
             {AssetFontFolder(), std::string("/usr/share/fonts"), std::string("/usr/local/share/fonts")}) {
            if (root.empty()) continue;
            std::error_code ec;
            if (!std::filesystem::is_directory(root, ec)) continue;
            for (const char* file : known.files) {
                // The error code versions are used so that a folder that cannot be read ends this
                // walk instead of throwing.
                for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
                     !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
                    if (it->path().filename() == file) {
                        path = it->path().string();
                        break;
                    }
                }
                if (!path.empty()) break;
            }
            if (!path.empty()) break;
        }
    }
    // An empty path is stored too, so a missing font does not cost another walk through the
    // folders.
    found[face] = path;
    return path;
}

FontLibrary::FontLibrary() : impl(std::make_unique<Impl>()) {
    if (TTF_Init() != 0) {
        Log::Warning(std::string("text is off: ") + TTF_GetError());
        return;
    }
    impl->ready = true;
    for (const auto& known : KnownFaces()) {
        std::string path = FindFontFile(known.face);
        if (path.empty())
            Log::Warning(std::string("no font file for the ") + known.face + " face");
        else
            impl->files[known.face] = path;
    }
}

FontLibrary::~FontLibrary() {
    if (!impl->ready) return;
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& [key, font] : impl->open)
        if (font) TTF_CloseFont(font);
    TTF_Quit();
}

bool FontLibrary::Available() const { return impl->ready && !impl->files.empty(); }

glm::vec2 FontLibrary::Measure(const std::string& text, const std::string& face, int pixelSize) {
    TTF_Font* font = impl->ready ? impl->Get(face, std::max(1, pixelSize)) : nullptr;
    // Without a font the size is estimated from the byte count: 10 bytes at 20 pixels give 110 by
    // 24.
    if (!font) return {0.55f * pixelSize * static_cast<float>(text.size()), 1.2f * pixelSize};
    int widest = 0;
    const auto lines = SplitLines(text);
    for (const auto& line : lines) {
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    }
    return {static_cast<float>(widest),
            static_cast<float>(TTF_FontLineSkip(font) * static_cast<int>(lines.size()))};
}

bool FontLibrary::Rasterize(const std::string& text, const std::string& face, int pixelSize, int outlineWidth,
                            int lineAlign, Bitmap& out) {
    TTF_Font* font = impl->ready ? impl->Get(face, std::max(1, pixelSize)) : nullptr;
    if (!font) return false;
    // The font is shared through the cache, so the outline set here is put back to 0 at the end;
    // otherwise it would leak into later measurements.
    TTF_SetFontOutline(font, std::max(0, outlineWidth));
    const auto lines = SplitLines(text);
    const int skip = TTF_FontLineSkip(font);
    std::vector<SDL_Surface*> rendered;
    int width = 1, height = 0;
    const SDL_Color white{255, 255, 255, 255};
    for (const auto& line : lines) {
        SDL_Surface* s = line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), white);
        // On a little-endian machine this format lies in memory as R, G, B, A, which is why the
        // copy below reads alpha from byte 3.
        SDL_Surface* converted = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
        if (s) SDL_FreeSurface(s);
        // An empty or failed line keeps its place as null, so the lines after it still land at the
        // right height.
        rendered.push_back(converted);
        if (converted) width = std::max(width, converted->w);
    }
    // A single drawn line takes its own surface height; otherwise each line gets one skip, so 3
    // lines with a skip of 20 give 60.
    height = lines.size() == 1 && rendered[0] ? rendered[0]->h : skip * static_cast<int>(lines.size());
    height = std::max(height, 1);
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    int y = 0;
    for (SDL_Surface* s : rendered) {
        if (s) {
            const int x0 = lineAlign == 1 ? (width - s->w) / 2 : lineAlign == 2 ? width - s->w : 0;
            SDL_LockSurface(s);
            // A surface may be taller than the space left below y, so rows past the bottom are cut
            // off to stay inside the pixel buffer.
            for (int row = 0; row < s->h && y + row < height; ++row) {
                const auto* src =
                    static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(row) * s->pitch;
                for (int x = 0; x < s->w && x < width; ++x) {
                    const uint8_t a = src[x * 4 + 3];
                    uint8_t* dst = out.At(x0 + x, y + row);
                    dst[0] = dst[1] = dst[2] = dst[3] = a;  // white, premultiplied
                }
            }
            SDL_UnlockSurface(s);
            SDL_FreeSurface(s);
        }
        y += skip;
    }
    TTF_SetFontOutline(font, 0);
    return true;
}

}  // namespace engine
