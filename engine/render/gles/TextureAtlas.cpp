#include "engine/render/gles/TextureAtlas.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace engine::gles {
namespace {

// Shelves are made a little taller than what opens them, so later pictures of nearly the same
// height share them; a shelf takes pictures down to a quarter shorter than itself.
int ShelfHeight(int h) { return (h + 7) & ~7; }
bool Fits(int shelfHeight, int h) { return shelfHeight >= h && shelfHeight <= h + std::max(8, h / 4); }
// Free room narrower than this is not worth a cell of its own.
constexpr int kSplitWidth = 16;

}  // namespace

TextureAtlas::TextureAtlas(int s, int pad, int bottomRows) : TextureAtlas(s, s, pad, bottomRows) {}

TextureAtlas::TextureAtlas(int width, int rows, int pad, int bottomRows)
    : size(width), height(rows), padding(pad) {
    const int bottom = std::clamp(bottomRows, 0, rows);
    sides[0].top = 0;
    sides[0].rows = rows - bottom;
    sides[1].top = rows - bottom;
    sides[1].rows = bottom;
}

TextureAtlas::~TextureAtlas() {
    if (texture) glDeleteTextures(1, &texture);
}

void TextureAtlas::Touch(Region& r, const Shelf& shelf, Cell& cell) {
    if (cell.frame != frame) r.frameTexels += static_cast<double>(cell.width) * shelf.height;
    cell.lastUsed = ++clock;
    cell.frame = frame;
}

void TextureAtlas::NextFrame() {
    for (Region& r : sides) {
        r.busiestFrameTexels = std::max(r.busiestFrameTexels, r.frameTexels);
        r.frameTexels = 0;
    }
    ++frame;
}

TextureAtlas::Entry* TextureAtlas::Find(Side side, const std::string& key) {
    Region& r = sides[static_cast<int>(side)];
    auto it = r.entries.find(key);
    if (it == r.entries.end()) return nullptr;
    Shelf& shelf = r.shelves[it->second.shelf];
    Touch(r, shelf, shelf.cells[it->second.cell]);
    return &it->second.entry;
}

int TextureAtlas::RowsUsed(Side side) const { return sides[static_cast<int>(side)].claimed; }

bool TextureAtlas::InFrame(const Shelf& shelf) const {
    return std::any_of(shelf.cells.begin(), shelf.cells.end(),
                       [this](const Cell& c) { return !c.key.empty() && c.frame == frame; });
}

void TextureAtlas::Evict(Region& r, Cell& cell) {
    if (cell.key.empty()) return;
    r.entries.erase(cell.key);
    cell.key.clear();
    ++r.evictions;
}

void TextureAtlas::ReindexShelves(Region& r, size_t from) {
    for (size_t s = from; s < r.shelves.size(); ++s)
        for (size_t c = 0; c < r.shelves[s].cells.size(); ++c)
            if (!r.shelves[s].cells[c].key.empty()) {
                Slot& slot = r.entries.at(r.shelves[s].cells[c].key);
                slot.shelf = static_cast<int>(s);
                slot.cell = static_cast<int>(c);
            }
}

// A free cell taken by a narrower picture leaves the rest free for another.
void TextureAtlas::TakeCell(Region& r, size_t s, size_t c, int w) {
    Shelf& shelf = r.shelves[s];
    Cell& cell = shelf.cells[c];
    if (cell.width - w < kSplitWidth) return;
    const Cell rest{cell.x + w, cell.width - w, {}, 0, 0};
    cell.width = w;
    shelf.cells.insert(shelf.cells.begin() + static_cast<long>(c) + 1, rest);
    ReindexShelves(r, s);
}

TextureAtlas::Place TextureAtlas::FindRoom(Region& r, int w, int h) {
    // A new cell at the end of the shortest shelf whose height `accepts` with room left there.
    const auto atAShelfsEnd = [&](auto accepts) -> Place {
        int best = -1;
        for (size_t s = 0; s < r.shelves.size(); ++s) {
            const Shelf& shelf = r.shelves[s];
            if (!accepts(shelf.height) || shelf.cursor + w > size) continue;
            if (best < 0 || shelf.height < r.shelves[best].height) best = static_cast<int>(s);
        }
        if (best < 0) return {};
        Shelf& shelf = r.shelves[best];
        shelf.cells.push_back({shelf.cursor, w, {}, 0, 0});
        shelf.cursor += w;
        return {best, static_cast<int>(shelf.cells.size()) - 1};
    };
    // A shelf of about this height.
    if (const Place end = atAShelfsEnd([h](int height) { return Fits(height, h); }); end.shelf >= 0)
        return end;
    // A free cell wide enough, on the shelf nearest this height (up to three times as tall).
    Place cell;
    long waste = std::numeric_limits<long>::max();
    for (size_t s = 0; s < r.shelves.size(); ++s) {
        const Shelf& shelf = r.shelves[s];
        if (shelf.height < h || shelf.height > h * 3) continue;
        for (size_t c = 0; c < shelf.cells.size(); ++c) {
            const Cell& free = shelf.cells[c];
            const long cost = static_cast<long>(shelf.height - h) * 4096 + (free.width - w);
            if (!free.key.empty() || free.width < w || cost >= waste) continue;
            waste = cost;
            cell = {static_cast<int>(s), static_cast<int>(c)};
        }
    }
    if (cell.shelf >= 0) {
        TakeCell(r, static_cast<size_t>(cell.shelf), static_cast<size_t>(cell.cell), w);
        return cell;
    }
    // An empty shelf at least as tall: it takes this height and leaves the rest as another.
    const int height = ShelfHeight(h);
    for (size_t s = 0; s < r.shelves.size(); ++s) {
        Shelf& shelf = r.shelves[s];
        const bool empty =
            std::all_of(shelf.cells.begin(), shelf.cells.end(), [](const Cell& c) { return c.key.empty(); });
        if (!empty || shelf.height < h) continue;
        const int rest = shelf.height - std::min(height, shelf.height);
        shelf.height -= rest;
        shelf.cells.assign(1, Cell{0, w, {}, 0, 0});
        shelf.cursor = w;
        if (rest > 0) {
            r.shelves.insert(r.shelves.begin() + static_cast<long>(s) + 1,
                             Shelf{shelf.y + shelf.height, rest, 0, {}});
            ReindexShelves(r, s + 1);
        }
        return {static_cast<int>(s), 0};
    }
    if (r.claimed + height <= r.rows || (r.claimed + h <= r.rows)) {
        const int taken = std::min(height, r.rows - r.claimed);
        r.shelves.push_back({r.claimed, taken, w, {Cell{0, w, {}, 0, 0}}});
        r.claimed += taken;
        return {static_cast<int>(r.shelves.size()) - 1, 0};
    }
    // The end of a taller shelf: rows are wasted, but nothing is evicted.
    return atAShelfsEnd([h](int height) { return height >= h && height <= h * 3; });
}

TextureAtlas::Place TextureAtlas::EvictRoom(Region& r, int w, int h) {
    // Candidates are a run of neighbouring cells on a shelf at least as tall (up to three
    // times), wide enough together, or a run of whole shelves (with the unclaimed rows after the
    // last) as tall as the picture. The one whose latest use is the oldest goes, preferring
    // what the frame being drawn has not used.
    struct Choice {
        bool inFrame = true;
        uint64_t recency = std::numeric_limits<uint64_t>::max();
        int shelf = -1, cell = -1, cellEnd = -1, runEnd = -1;  // one past the last cell / shelf
        bool valid = false;
        bool Better(bool f, uint64_t rec) const {
            if (!valid) return true;
            if (f != inFrame) return !f;
            return rec < recency;
        }
    } best;
    for (size_t s = 0; s < r.shelves.size(); ++s) {
        const Shelf& shelf = r.shelves[s];
        if (shelf.height < h || shelf.height > h * 3) continue;
        for (size_t c = 0; c < shelf.cells.size(); ++c) {
            int width = 0;
            bool f = false;
            uint64_t recency = 0;
            size_t end = c;
            while (end < shelf.cells.size() && width < w) {
                const Cell& cell = shelf.cells[end++];
                width += cell.width;
                if (cell.key.empty()) continue;
                f = f || cell.frame == frame;
                recency = std::max(recency, cell.lastUsed);
            }
            if (width < w && end == shelf.cells.size()) width += size - shelf.cursor;
            if (width < w) break;  // later starts have even less room after them
            if (best.Better(f, recency))
                best = {f,  recency, static_cast<int>(s), static_cast<int>(c), static_cast<int>(end),
                        -1, true};
        }
    }
    for (size_t start = 0; start < r.shelves.size(); ++start) {
        int rows = 0;
        bool f = false;
        uint64_t recency = 0;
        size_t end = start;
        while (end < r.shelves.size() && rows < h) {
            rows += r.shelves[end].height;
            f = f || InFrame(r.shelves[end]);
            for (const Cell& c : r.shelves[end].cells)
                if (!c.key.empty()) recency = std::max(recency, c.lastUsed);
            ++end;
        }
        if (rows < h && end == r.shelves.size()) rows += r.rows - r.claimed;
        if (rows < h) break;  // later starts have even fewer rows after them
        if (best.Better(f, recency))
            best = {f, recency, static_cast<int>(start), -1, -1, static_cast<int>(end), true};
    }
    if (!best.valid) return {};
    if (best.inFrame) {
        ++r.flushes;
        if (beforeReuse) beforeReuse();
    }
    if (best.cell >= 0) {
        // The run becomes one free cell (reaching to the shelf's end when it needed that room).
        Shelf& shelf = r.shelves[best.shelf];
        const auto first = shelf.cells.begin() + best.cell, last = shelf.cells.begin() + best.cellEnd;
        int width = 0;
        for (auto it = first; it != last; ++it) {
            Evict(r, *it);
            width += it->width;
        }
        const bool toTheEnd = best.cellEnd == static_cast<int>(shelf.cells.size());
        if (toTheEnd && width < w) {
            width = size - first->x;
            shelf.cursor = size;
        }
        const int x = first->x;
        shelf.cells.erase(first + 1, last);
        shelf.cells[best.cell] = Cell{x, width, {}, 0, 0};
        ReindexShelves(r, static_cast<size_t>(best.shelf));
        TakeCell(r, static_cast<size_t>(best.shelf), static_cast<size_t>(best.cell), w);
        return {best.shelf, best.cell};
    }
    // Merge the run into one empty shelf; FindRoom then cuts it to the picture's height.
    const auto first = r.shelves.begin() + best.shelf, last = r.shelves.begin() + best.runEnd;
    int rows = 0;
    for (auto it = first; it != last; ++it) {
        for (Cell& c : it->cells) Evict(r, c);
        rows += it->height;
    }
    const int y = first->y;
    const bool toTheEnd = best.runEnd == static_cast<int>(r.shelves.size());
    r.shelves.erase(first + 1, last);
    Shelf& merged = r.shelves[best.shelf];
    merged = Shelf{y, rows, 0, {}};
    if (toTheEnd) {
        // The unclaimed rows join it.
        merged.height = r.rows - y;
        r.claimed = r.rows;
    }
    ReindexShelves(r, static_cast<size_t>(best.shelf));
    return FindRoom(r, w, h);
}

TextureAtlas::Entry* TextureAtlas::Add(Side side, const std::string& key, const Bitmap& image, float inset) {
    const int w = image.width + padding * 2, h = image.height + padding * 2;
    Region& r = sides[static_cast<int>(side)];
    if (image.Empty() || w > size || h > r.rows) return nullptr;
    Remove(side, key);
    Place place = FindRoom(r, w, h);
    if (place.shelf < 0) place = EvictRoom(r, w, h);
    if (place.shelf < 0) return nullptr;
    Shelf& shelf = r.shelves[place.shelf];
    Cell& cell = shelf.cells[place.cell];
    cell.key = key;
    cell.frame = 0;  // a new entry counts as drawn from in this frame
    Touch(r, shelf, cell);

    const int x = cell.x, top = r.top + shelf.y;
    Pending upload{side, x, top, {}};
    upload.pixels.width = w;
    upload.pixels.height = h;
    upload.pixels.pixels.assign(static_cast<size_t>(w) * h * 4, 0);
    for (int row = 0; row < image.height; ++row)
        std::memcpy(upload.pixels.At(padding, padding + row), image.At(0, row),
                    static_cast<size_t>(image.width) * 4);
    pending.push_back(std::move(upload));

    const float s = static_cast<float>(size), t = static_cast<float>(height);
    const float x0 = static_cast<float>(x + padding), y0 = static_cast<float>(top + padding);
    Slot slot;
    slot.entry.uv = {(x0 + inset) / s, (y0 + inset) / t, (x0 + image.width - inset) / s,
                     (y0 + image.height - inset) / t};
    slot.entry.width = image.width;
    slot.entry.height = image.height;
    slot.shelf = place.shelf;
    slot.cell = place.cell;
    return &r.entries.insert_or_assign(key, slot).first->second.entry;
}

void TextureAtlas::Remove(Side side, const std::string& key) {
    Region& r = sides[static_cast<int>(side)];
    auto it = r.entries.find(key);
    if (it == r.entries.end()) return;
    Shelf& shelf = r.shelves[it->second.shelf];
    Cell& cell = shelf.cells[it->second.cell];
    if (cell.frame == frame && beforeReuse) beforeReuse();
    cell.key.clear();
    r.entries.erase(it);
}

void TextureAtlas::Clear(Side side) {
    Region& r = sides[static_cast<int>(side)];
    r.shelves.clear();
    r.entries.clear();
    r.claimed = 0;
    // Uploads still waiting for that side would land on space handed out again.
    pending.erase(
        std::remove_if(pending.begin(), pending.end(), [side](const Pending& u) { return u.side == side; }),
        pending.end());
}

TextureAtlas::Use TextureAtlas::Usage(Side side) const {
    const Region& r = sides[static_cast<int>(side)];
    Use use;
    use.entries = r.entries.size();
    use.rows = r.rows;
    use.rowsUsed = r.claimed;
    double texels = 0;
    for (const auto& [key, slot] : r.entries)
        texels += static_cast<double>(slot.entry.width + padding * 2) * (slot.entry.height + padding * 2);
    use.filled = r.rows > 0 ? static_cast<float>(texels / (static_cast<double>(size) * r.rows)) : 0.0f;
    use.evictions = r.evictions;
    use.flushes = r.flushes;
    const double busiest = std::max(r.busiestFrameTexels, r.frameTexels);
    use.busiestFrame = r.rows > 0 ? static_cast<float>(busiest / (static_cast<double>(size) * r.rows)) : 0.0f;
    return use;
}

GLuint TextureAtlas::Texture() {
    if (texture) return texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Storage only: every picture brings its own clear border, so the rest is never sampled.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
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
