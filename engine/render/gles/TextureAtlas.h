#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec4.hpp>
#include "engine/render/gles/GlApi.h"

#include "engine/render/Bitmap.h"

namespace engine::gles {

// Many small premultiplied pictures packed into one texture, so a batch of quads draws from one
// texture in one call. The rows are split once between two sides, pictures at the top and texts
// at the bottom, and neither side can ever take the other's rows: pictures that pile up over a
// long game must not starve the labels. Each side packs shelves of similar heights and, when it
// is full, gives up the space it used least recently: a single cell, or a run of whole shelves
// for something taller than any free shelf.
// The atlas keeps no copy of its pixels: a new picture is uploaded, with a clear border, before
// the next draw. No mip levels: the interface draws it at about one scale.
class TextureAtlas {
public:
    enum class Side { Top = 0, Bottom = 1 };

    // The last `bottomRows` rows belong to the bottom side, the rest to the top.
    TextureAtlas(int size, int padding, int bottomRows);  // square
    TextureAtlas(int width, int rows, int padding, int bottomRows);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    struct Entry {
        glm::vec4 uv;  // u0, v0, u1, v1
        int width = 0;
        int height = 0;
    };
    // Null when the key is not on that side; a found entry counts as used now.
    Entry* Find(Side side, const std::string& key);
    // Makes room by evicting what the side used least recently; null only when the picture is
    // larger than its side. `inset` pulls the uv rectangle in by that many texels (scaled
    // pictures keep bilinear filtering inside). A returned entry stays valid until the next Add,
    // Remove or Clear on that side.
    Entry* Add(Side side, const std::string& key, const Bitmap& premultiplied, float inset);
    void Remove(Side side, const std::string& key);
    void Clear(Side side);
    // Space that entries of the current frame hold is handed out again only after this runs
    // (the owner draws the quads still waiting for those entries).
    void SetBeforeReuse(std::function<void()> hook) { beforeReuse = std::move(hook); }
    // Starts a frame: what was used before it may be evicted without drawing first.
    void NextFrame();
    // Uploads the pictures added since the last call (one upload pass per draw).
    void Prepare();
    // Made when first asked for; its storage is never filled with an empty picture.
    GLuint Texture();
    int Size() const { return size; }  // width
    int Height() const { return height; }
    size_t Count(Side side) const { return sides[static_cast<int>(side)].entries.size(); }
    // Rows of the side that shelves have claimed so far.
    int RowsUsed(Side side) const;

    struct Use {
        size_t entries = 0;
        int rows = 0;            // the side's share of the texture
        int rowsUsed = 0;        // claimed by shelves
        float filled = 0;        // share of the side's texels under live entries
        uint64_t evictions = 0;  // entries given up to make room, over the atlas's life
        uint64_t flushes = 0;    // times room was taken from the frame being drawn
        float busiestFrame = 0;  // the largest share of the side's texels one frame drew from
    };
    Use Usage(Side side) const;

private:
    struct Cell {
        int x = 0, width = 0;
        std::string key;  // empty: free
        uint64_t lastUsed = 0;
        uint64_t frame = 0;
    };
    struct Shelf {
        int y = 0, height = 0, cursor = 0;
        std::vector<Cell> cells;
    };
    struct Slot {
        Entry entry;
        int shelf = 0, cell = 0;
    };
    struct Region {
        int top = 0, rows = 0;       // texture rows [top, top + rows)
        int claimed = 0;             // shelves cover rows [0, claimed) of the region
        std::vector<Shelf> shelves;  // by y, with no gaps
        std::unordered_map<std::string, Slot> entries;
        uint64_t evictions = 0, flushes = 0;
        double frameTexels = 0, busiestFrameTexels = 0;
    };
    struct Pending {
        Side side;
        int x, y;
        Bitmap pixels;  // with its clear border
    };
    struct Place {
        int shelf = -1, cell = -1;
    };

    Place FindRoom(Region& r, int w, int h);
    Place EvictRoom(Region& r, int w, int h);
    void TakeCell(Region& r, size_t shelf, size_t cell, int w);
    void Evict(Region& r, Cell& cell);
    void Touch(Region& r, const Shelf& shelf, Cell& cell);
    void ReindexShelves(Region& r, size_t from);
    bool InFrame(const Shelf& shelf) const;

    int size;
    int height;
    int padding;
    GLuint texture = 0;
    Region sides[2];
    std::vector<Pending> pending;
    std::function<void()> beforeReuse;
    uint64_t frame = 1;
    uint64_t clock = 0;
};

}  // namespace engine::gles
