#pragma once

#include <string>

namespace game {

// Where each kind of asset lives under the asset root. Arguments are relative to the rule's
// folder, without suffix; prefabs (scenes, entity templates, forms) are JSON.
class AssetPathUtility {
public:
    static constexpr const char* SceneSuffix = ".json";
    static constexpr const char* PrefabSuffix = ".json";
    static constexpr const char* SpriteAtlasSuffix = ".atlas.json";

    static std::string GetSceneAssetPath(const std::string& path) {
        return "Assets/Game/Scenes/" + path + SceneSuffix;
    }
    static std::string GetEntityAssetPath(const std::string& path) {
        return "Assets/Game/Entity/" + path + PrefabSuffix;
    }
    static std::string GetFormAssetPath(const std::string& path) {
        return "Assets/Game/UI/Form/" + path + PrefabSuffix;
    }
    // The caller gives the suffix ("Table/Unit.bytes").
    static std::string GetCommonAssetPath(const std::string& path) { return "Assets/Game/" + path; }
    static std::string GetSpriteAtlasPath(const std::string& path) {
        return "Assets/Game/UI/Sprites/" + path + SpriteAtlasSuffix;
    }
    static std::string GetSpritePath(const std::string& path) {
        return "Assets/Game/UI/Sprites/" + path + ".png";
    }
    static std::string GetSoundPath(const std::string& path) { return "Assets/Game/Sound/" + path + ".mp3"; }
};

}  // namespace game
