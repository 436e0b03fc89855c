#pragma once

#include <string>

namespace engine {

class Node;
class UIFormLogic;
class UIGroup;

// One instance of a form prefab, owned by the form module. While closed it waits in the
// module's pool for the next opening of the same asset.
class UIForm {
public:
    UIForm(std::string assetName, Node& root, UIFormLogic& logic)
        : assetName(std::move(assetName)), root(root), logic(logic) {}

    int SerialId() const { return serialId; }
    const std::string& UIFormAssetName() const { return assetName; }
    Node& Root() const { return root; }
    UIFormLogic& Logic() const { return logic; }
    UIGroup* Group() const { return group; }
    // 0 for the lowest form of its group, counting up.
    int DepthInUIGroup() const { return depthInGroup; }
    bool IsOpen() const { return group != nullptr; }

    // Used by the form module and groups.
    void SetSerialId(int id) { serialId = id; }
    void SetGroup(UIGroup* g) { group = g; }
    void SetDepthInUIGroup(int depth) { depthInGroup = depth; }
    double closedAt = 0;  // real time it went back to the pool

private:
    std::string assetName;
    Node& root;
    UIFormLogic& logic;
    UIGroup* group = nullptr;
    int serialId = 0;
    int depthInGroup = 0;
};

}  // namespace engine
