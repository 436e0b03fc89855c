#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/UIDrawList.h"

namespace engine {

class Canvas;
class Node;

// The passes over every live interface tree (the screen canvases): behaviour updates, layout,
// drawing and touch hit tests. Drawing and hit tests share one order: canvas sorting order, then
// tree order (later siblings on top).
class UITree {
public:
    // Active screen-space root canvases, by sorting order then creation order.
    static std::vector<Canvas*> RootCanvases();

    // Awake (once) and Update every enabled behaviour on active nodes.
    static void UpdateBehaviours(float deltaTime, float realDeltaTime);
    // Awake every behaviour on active nodes of a new tree.
    static void AwakeTree(Node& root);
    // Lays out every tree and appends its draw commands, back to front. Canvases sorted below 0
    // go to `behindScene` when given: backdrops the 3D scene is drawn over.
    static void BuildDrawList(UIDrawList& out, UIDrawList* behindScene = nullptr);
    // The topmost widget that takes touches at a screen point, or null.
    static Node* Raycast(const glm::vec2& screen);
    // Every widget that takes touches there, topmost first.
    static std::vector<Node*> RaycastAll(const glm::vec2& screen);
    // Lays out the node and its ancestors now.
    static void RefreshLayout(Node& node);
};

}  // namespace engine
