#pragma once

#include <string>

#include "game/runtime/components/EntityComponentBase.h"
#include "game/runtime/components/EntityComponentID.h"

namespace game {

// A computer driver's name and flag, drawn when the component attaches.
class CarNameAndRegion final : public EntityComponentBase {
public:
    int ID() const override { return EntityComponentID::CarNameAndRegion; }
    void OnComponentAttach() override;

    const std::string& Name() const { return name; }
    const std::string& Region() const { return region; }

private:
    std::string name;
    std::string region;
};

}  // namespace game
