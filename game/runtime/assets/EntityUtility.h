#pragma once

#include <functional>
#include <string>

#include "engine/core/Task.h"

namespace engine {
class Entity;
}

namespace game {

class EntityLogic;

// The static front of EntitySystem; each call does nothing (or answers -1 / null) without it.
class EntityUtility {
public:
    // The entity groups with the pool parameters of the launch; false when there is no entity
    // module or a group exists already.
    static bool CreateEntityGroups();

    static int ShowEntity(const std::string& entityAssetPath, const std::string& groupName,
                          std::function<void(EntityLogic*)> completion);
    // The entity once shown; null when the show failed or EntitySystem is absent or goes away.
    // A wait that is given up (its routine stopped) hides the entity, or stops its load.
    static engine::Task<EntityLogic*> ShowEntityAsync(std::string entityAssetPath, std::string groupName);
    template <class T>
    static engine::Task<T*> ShowEntityAsync(std::string entityAssetPath, std::string groupName) {
        EntityLogic* entity = co_await ShowEntityAsync(std::move(entityAssetPath), std::move(groupName));
        co_return dynamic_cast<T*>(entity);
    }
    static void HideEntity(int entityId);
    static void HideEntity(engine::Entity* entity);
    // Hides the entity when it is still loading (it is dropped when it arrives); otherwise nothing.
    static void TryStopEntityLoading(int entityId);
};

}  // namespace game
