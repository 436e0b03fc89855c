#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ReferencePool.h"
#include "engine/events/Subscription.h"
#include "game/runtime/systems/SystemBase.h"
#include "game/runtime/systems/SystemID.h"

namespace engine {
class Entity;
class ShowEntityFailureEventArgs;
class ShowEntitySuccessEventArgs;

}  // namespace engine

namespace game {

class EntityLogic;

// Shows and hides the game's entities through the engine's entity module. Entity ids count up
// from 1 for the whole run and are never reused. A completion runs in the frame the entity is
// shown, with the entity's logic; with null when the show failed (the module logged why).
class EntitySystem final : public SystemBase {
public:
    using Completion = std::function<void(EntityLogic*)>;

    EntitySystem();  // subscribes to the entity module's reports

    int ID() const override { return SystemID::EntitySystem; }
    void OnRemove() override;

    // entityAssetPath is relative to the entity folder ("Car/Car01").
    int ShowEntity(const std::string& entityAssetPath, const std::string& groupName, Completion completion);
    bool IsEntityLoading(int entityId) const;
    // Ids of 0 or less are ignored; hiding an entity still loading drops it without a callback.
    void HideEntity(int entityId);
    void HideEntity(engine::Entity* entity);

    EntityLogic* GetEntity(int entityId) const;
    bool AttachEntity(EntityLogic* child, EntityLogic* parent, const std::string& parentNodePath = {});
    void DetachEntity(EntityLogic* child);

private:
    struct ShowEntityInfo final : engine::PooledRecord<ShowEntityInfo> {
        int entityId = 0;
        Completion completion;
    };
    void OnShowEntitySuccess(const engine::ShowEntitySuccessEventArgs& report);
    void OnShowEntityFailure(const engine::ShowEntityFailureEventArgs& report);
    void Release(int entityId);

    int entityId = 0;  // the last id handed out
    std::unordered_map<int, ShowEntityInfo*> pending;
    std::vector<engine::Subscription> reports;
};

}  // namespace game
