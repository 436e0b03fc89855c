#pragma once

#include "engine/ui/UIBehaviour.h"

namespace engine {

// Clips the drawing and touch input of the node's children to the node's rectangle (scroll view
// viewports).
class RectMask final : public UIBehaviour {
public:
    static constexpr unsigned kAttachmentKinds = UIBehaviour::kAttachmentKinds | kRectMaskBit;
    using KindsOwner = RectMask;
    unsigned Kinds() const override { return kAttachmentKinds; }

    explicit RectMask(Node& owner) : UIBehaviour(owner) {}
};

}  // namespace engine
