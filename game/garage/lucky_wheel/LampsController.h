#pragma once

#include <vector>

#include "game/runtime/ui/StaticUIElement.h"

namespace game {

// One lamp of the wheel's rim: exactly one of its "On" and "Off" children shows.
class Lamp final : public engine::Node::Attachment {
public:
    explicit Lamp(engine::Node& owner);

    void Switch(bool isEnable);
    void Switch() { Switch(!isOn); }
    bool IsOn() const { return isOn; }

private:
    engine::Node* onObject = nullptr;
    engine::Node* offObject = nullptr;
    bool isOn = false;
};

// The ring of lamps around the wheel: every other lamp lit, all of them toggling together.
class LampsController final : public StaticUIElement {
public:
    explicit LampsController(engine::Node& owner) : StaticUIElement(owner) {}

    void OnInit() override;
    void OnOpen() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    const std::vector<Lamp*>& Lamps() const { return lamps; }

    float lampFlickInterval = 0.5f;

private:
    std::vector<Lamp*> lamps;
    float flickTimer = 0;
};

}  // namespace game
