#pragma once

#include <vector>

#include "engine/ui/UIBehaviour.h"

namespace engine {

class UICamera;

// A drawing root or sub-root of the interface. A canvas with no canvas above it lays out over
// the screen (or its camera's viewport); a nested canvas with override sorting draws at its own
// sorting order. Lower sorting orders draw first (further back).
class Canvas final : public UIBehaviour {
public:
    static constexpr unsigned kAttachmentKinds = UIBehaviour::kAttachmentKinds | kCanvasBit;
    using KindsOwner = Canvas;
    unsigned Kinds() const override { return kAttachmentKinds; }

    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    explicit Canvas(Node& owner);
    ~Canvas() override;

    bool OverrideSorting() const { return overrideSorting; }
    void SetOverrideSorting(bool value) { overrideSorting = value; }
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { sortingOrder = value; }
    // Distance of the canvas plane from its camera.
    float PlaneDistance() const { return planeDistance; }
    void SetPlaneDistance(float value) { planeDistance = value; }
    RenderMode GetRenderMode() const { return renderMode; }
    void SetRenderMode(RenderMode mode) { renderMode = mode; }
    UICamera* WorldCamera() const { return worldCamera; }
    void SetWorldCamera(UICamera* camera) { worldCamera = camera; }

    // A canvas with no canvas among its ancestors.
    bool IsRootCanvas() const;
    // The sorting order this canvas draws at (inherited unless overridden).
    int EffectiveSortingOrder() const;

    // Every canvas alive, in creation order.
    static const std::vector<Canvas*>& All();
    // The canvas on the node or its nearest ancestor, or null.
    static Canvas* Find(const Node& node);

private:
    bool overrideSorting = false;
    int sortingOrder = 0;
    float planeDistance = 100;
    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    UICamera* worldCamera = nullptr;
};

}  // namespace engine
