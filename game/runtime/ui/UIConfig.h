#pragma once

#include <string>

namespace game {

// Each form's prefab name (under "Assets/Game/UI/Form/") and depth, which is also the name of
// the form group it opens in.
class UIConfig {
public:
    // False for an unknown type, with "ErrorForm" and depth 6.
    static bool GetUiAssetNameAndDepth(int formType, std::string& assetName, int& depth);
    // "Assets/Game/UI/Form/" + name + ".json"
    static std::string GetFormAssetPath(const std::string& assetName);
};

}  // namespace game
