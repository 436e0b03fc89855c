/*
 * Boils the race's data files and the game version down to one 64-bit number, and prints such
 * numbers as text. Hash feeds the version, then each file in sorted order, into one Fnv64 and
 * remembers the result per asset root, so files changed later in the run go unnoticed.
 */
#include "game/flow/replay/RaceDataVersion.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "game/flow/replay/RaceReplay.h"

namespace game {

uint64_t RaceDataVersion::Hash(const std::string& assetRoot) {
    static std::map<std::string, uint64_t> known;
    if (auto it = known.find(assetRoot); it != known.end()) return it->second;
    namespace fs = std::filesystem;
    Fnv64 h;
    h.Add(kGameVersion, std::char_traits<char>::length(kGameVersion));
    const fs::path game = fs::path(assetRoot) / "Assets" / "Game";
    std::vector<std::string> files;
    for (const char* folder : {"Table", "Setting", "Entity", "Scenes"}) {
        // The error code keeps a missing folder from throwing; it simply adds no files.
        std::error_code ec;
        for (fs::recursive_directory_iterator it(game / folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), game, ec).generic_string());
    }
    // Sorted, so the order a file system lists them in does not matter.
    std::sort(files.begin(), files.end());
    std::vector<char> bytes;
    for (const std::string& name : files) {
        std::ifstream in(game / name, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Name and size go in before the contents, so bytes that move from one file to the next
        // also count as a change.
        h.Add(name.data(), name.size());
        h.AddInt(static_cast<int64_t>(bytes.size()));
        h.Add(bytes.data(), bytes.size());
    }
    known[assetRoot] = h.Value();
    return h.Value();
}

std::string RaceDataVersion::HashText(uint64_t hash) {
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace game
