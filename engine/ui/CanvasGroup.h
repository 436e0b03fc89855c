#pragma once

#include "engine/ui/UIBehaviour.h"

namespace engine {

// Fades a whole subtree (alpha multiplies down the tree) and can take it out of touch input or
// make its buttons non-interactable.
class CanvasGroup final : public UIBehaviour {
public:
    static constexpr unsigned kAttachmentKinds = UIBehaviour::kAttachmentKinds | kCanvasGroupBit;
    using KindsOwner = CanvasGroup;
    unsigned Kinds() const override { return kAttachmentKinds; }

    explicit CanvasGroup(Node& owner) : UIBehaviour(owner) {}

    float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value < 0 ? 0 : (value > 1 ? 1 : value); }
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) { interactable = value; }
    // Stops alpha and input settings of groups above from applying here.
    bool IgnoreParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { ignoreParentGroups = value; }

    // Whether widgets on this node may react, considering every enabled group above.
    static bool AllowsInteraction(const Node& node);

private:
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine
