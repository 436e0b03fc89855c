/*
 * Gives each asset type a fixed lower-case word, used in the resource manager's log and error
 * messages. A value outside the enum passes the switch and comes back as "asset".
 */
#include "engine/resources/Asset.h"

namespace engine {

const char* AssetTypeName(AssetType type) {
    switch (type) {
        case AssetType::Bytes:
            return "bytes";
        case AssetType::Text:
            return "text";
        case AssetType::Json:
            return "json";
        case AssetType::Prefab:
            return "prefab";
        case AssetType::Texture:
            return "texture";
        case AssetType::Mesh:
            return "mesh";
        case AssetType::Sound:
            return "sound";
        case AssetType::Setting:
            return "setting";
    }
    return "asset";
}

}  // namespace engine
