#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A sprite or a solid (optionally rounded) rectangle; a filled image shows only a fraction of
// itself (progress bars, radial timers).
class UIImage final : public Graphic {
public:
    using FillMethod = UIDrawCommand::FillMethod;
    enum class Type { Simple, Filled };

    explicit UIImage(Node& owner) : Graphic(owner) {}

    // Asset path of the sprite; empty draws a solid quad.
    const std::string& Sprite() const { return sprite; }
    void SetSprite(std::string path) { sprite = std::move(path); }
    bool PreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool value) { preserveAspect = value; }
    Type GetType() const { return type; }
    void SetType(Type value) { type = value; }
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod value) { fillMethod = value; }
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value) { fillAmount = value < 0 ? 0 : (value > 1 ? 1 : value); }
    int FillOrigin() const { return fillOrigin; }
    void SetFillOrigin(int value) { fillOrigin = value; }
    bool FillClockwise() const { return fillClockwise; }
    void SetFillClockwise(bool value) { fillClockwise = value; }
    float CornerRadius() const { return cornerRadius; }
    void SetCornerRadius(float value) { cornerRadius = value; }

    void Draw(const UIDrawPlacement& placement, UIDrawList& out) const override;

private:
    std::string sprite;
    bool preserveAspect = false;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float cornerRadius = 0;
};

}  // namespace engine
