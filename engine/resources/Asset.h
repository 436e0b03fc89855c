#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class AssetType { Bytes, Text, Json, Prefab, Texture, Mesh, Sound, Setting };

const char* AssetTypeName(AssetType type);

// A loaded asset. Every kind keeps the file's bytes; decoders of richer kinds derive from it.
class Asset {
public:
    static constexpr AssetType kType = AssetType::Bytes;

    virtual ~Asset() = default;
    std::string path;
    AssetType type = AssetType::Bytes;
    std::vector<uint8_t> bytes;
    std::string Text() const { return std::string(bytes.begin(), bytes.end()); }
};

}  // namespace engine
