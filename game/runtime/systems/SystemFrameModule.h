#pragma once

#include "engine/core/Module.h"
#include "engine/core/Time.h"
#include "game/runtime/systems/SystemEntry.h"

namespace game {

// Ticks the system registry from the engine's frame loop with the scaled frame time.
class SystemFrameModule final : public engine::Module {
public:
    explicit SystemFrameModule(SystemEntry& entry) : entry(entry) {}
    void Update(const engine::Time& time) override { entry.Update(time.DeltaTime()); }
    void Shutdown() override { entry.Shutdown(); }

private:
    SystemEntry& entry;
};

}  // namespace game
