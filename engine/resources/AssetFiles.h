#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/Asset.h"

namespace engine {

// The one check every file named by data (prefabs, tables, settings, sprite and sound names) goes
// through before it is opened. Nothing here trusts the name: a damaged or hostile asset must not
// make the game read outside its asset root, block on a FIFO or read a device without end.
class AssetFiles {
public:
    // A relative path that stays inside the asset root by its text alone: no leading '/', no "..",
    // "." or empty parts, no backslash, colon or NUL, at most 1024 characters.
    static bool IsSafeAssetPath(const std::string& path);

    // The file for `path` under `root`, or empty with `error` set when the path is unsafe or a link
    // leads out of the root. The file need not exist. An empty root is the working folder.
    static std::string Resolve(const std::string& root, const std::string& path, std::string& error);

    // Reads a resolved asset whole: a regular file of at most maxBytes, opened without blocking.
    // False with `error` ("asset not found", "not a regular file", "larger than …").
    static bool ReadFile(const std::string& file, size_t maxBytes, std::vector<uint8_t>& bytes,
                         std::string& error);

    // Resolve, then ReadFile with the cap of that kind of asset.
    static bool Read(const std::string& root, const std::string& path, AssetType type,
                     std::vector<uint8_t>& bytes, std::string& error);

    // The largest file each kind of asset may be: tables, texts, JSON, prefabs, settings and meshes
    // 8 MB; images 32 MB (their decoded size is capped by the decoder); sounds 64 MB.
    static size_t MaxBytes(AssetType type);
};

}  // namespace engine
