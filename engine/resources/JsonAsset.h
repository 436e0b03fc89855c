#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/resources/Asset.h"

namespace engine {

// A parsed JSON document: settings, meshes described by parameters, and prefabs (scenes,
// entity templates, forms). The file's bytes stay too, for readers of their own.
class JsonAsset : public Asset {
public:
    static constexpr AssetType kType = AssetType::Json;

    JsonAsset();
    ~JsonAsset() override;

    const nlohmann::json& Json() const { return *document; }
    nlohmann::json& MutableJson() { return *document; }

    // Throws std::runtime_error with the parser's reason.
    static std::shared_ptr<JsonAsset> Parse(const std::string& path, AssetType type,
                                            std::vector<uint8_t> bytes);

private:
    std::unique_ptr<nlohmann::json> document;
};

}  // namespace engine
