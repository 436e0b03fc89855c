#pragma once

#include <string>
#include <vector>

namespace engine {

class Node;
class UIForm;

// A depth layer of forms ("1" ... "10" in the game). Forms opened into a group stack on top of
// the ones already there.
class UIGroup {
public:
    UIGroup(std::string name, int depth, Node& node) : name(std::move(name)), depth(depth), node(node) {}

    const std::string& Name() const { return name; }
    int Depth() const { return depth; }
    Node& GetNode() const { return node; }
    // Bottom first.
    const std::vector<UIForm*>& Forms() const { return forms; }
    int FormCount() const { return static_cast<int>(forms.size()); }
    bool HasForm(const UIForm* form) const;

    // Used by the form module.
    void AddForm(UIForm* form);
    void RemoveForm(UIForm* form);
    // Gives each form its depth in the group and tells the ones whose depth changed.
    void Refresh();

private:
    std::string name;
    int depth;
    Node& node;
    std::vector<UIForm*> forms;
};

}  // namespace engine
