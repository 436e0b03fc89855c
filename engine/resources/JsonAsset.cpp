/*
 * Parses a file's bytes into a JSON document held by pointer, so that the header needs only the
 * library's forward declarations.
 */
#include "engine/resources/JsonAsset.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {

JsonAsset::JsonAsset() : document(std::make_unique<nlohmann::json>()) {}
// Defined here because unique_ptr can only delete the document where nlohmann::json is a complete
// type.
JsonAsset::~JsonAsset() = default;

std::shared_ptr<JsonAsset> JsonAsset::Parse(const std::string& path, AssetType type,
                                            std::vector<uint8_t> bytes) {
    auto asset = std::make_shared<JsonAsset>();
    asset->path = path;
    asset->type = type;
    asset->bytes = bytes;  // readers that parse into their own records still get the text
    try {
        *asset->document = nlohmann::json::parse(bytes.begin(), bytes.end());
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("broken JSON: ") + e.what());
    }
    asset->bytes = std::move(bytes);
    return asset;
}

}  // namespace engine
