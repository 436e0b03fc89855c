#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/UIBehaviour.h"

namespace engine {

// Scales a canvas from its reference resolution to the screen: match 0 keeps the reference
// width, 1 keeps the reference height, values between blend the two (logarithmically), so a
// portrait layout authored at 1080 x 1920 fits phones and tablets alike. A node with a scaler is
// laid out over the whole screen (or camera viewport) whatever its parent is.
class CanvasScaler final : public UIBehaviour {
public:
    static constexpr unsigned kAttachmentKinds = UIBehaviour::kAttachmentKinds | kCanvasScalerBit;
    using KindsOwner = CanvasScaler;
    unsigned Kinds() const override { return kAttachmentKinds; }

    static constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};

    explicit CanvasScaler(Node& owner) : UIBehaviour(owner) {}

    const glm::vec2& ReferenceResolution() const { return referenceResolution; }
    void SetReferenceResolution(const glm::vec2& value) { referenceResolution = value; }
    float MatchWidthOrHeight() const { return match; }
    void SetMatchWidthOrHeight(float value) { match = value < 0 ? 0 : (value > 1 ? 1 : value); }

    // Screen pixels per canvas unit for a screen area of that size.
    float ScaleFactor(const glm::vec2& screenSize) const;

private:
    glm::vec2 referenceResolution = kReferenceResolution;
    float match = 0;
};

}  // namespace engine
