/*
 * Passes entity requests on to the registered EntitySystem and sets up the entity groups on the
 * engine's EntityManager. The system is looked up again on each call, so nothing here holds on to
 * it between calls. The awaitable show wraps the callback version: the callback fills a shared
 * record, a wait polls that record, and a guard object cleans up if the coroutine ends before the
 * result is taken.
 */
#include "game/runtime/assets/EntityUtility.h"

#include <memory>

#include "engine/core/RoutineHost.h"
#include "engine/entities/EntityManager.h"
#include "game/runtime/assets/EntityGroupName.h"
#include "game/runtime/assets/EntitySystem.h"
#include "game/runtime/components/EntityLogic.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemID.h"

namespace game {

bool EntityUtility::CreateEntityGroups() {
    auto* manager = engine::EntityManager::Current();
    if (!manager) return false;
    struct Group {
        const char* name;
        float autoReleaseInterval;
        int capacity;
        float expireTime;
        int priority;
    };
    // Values follow the field order of Group: Road gets interval 10, capacity 100, expire time 60
    // and priority 0.
    static const Group groups[] = {
        {EntityGroupName::Road, 10, 100, 60, 0},         {EntityGroupName::CarLogic, 10, 20, 60, 0},
        {EntityGroupName::Car, 10, 20, 60, 0},           {EntityGroupName::RaceCamera, 10, 1, 60, 0},
        {EntityGroupName::NameBillboard, 10, 20, 60, 0}, {EntityGroupName::Fx, 10, 20, 60, 0},
        {EntityGroupName::UICar, 10, 10, 10, 0},
    };
    bool all = true;
    // The call stands left of the &&, so the remaining groups are still added after one has
    // failed.
    for (const auto& g : groups)
        all = manager->AddEntityGroup(g.name, g.autoReleaseInterval, g.capacity, g.expireTime, g.priority) &&
              all;
    return all;
}

int EntityUtility::ShowEntity(const std::string& entityAssetPath, const std::string& groupName,
                              std::function<void(EntityLogic*)> completion) {
    auto* system = SystemEntry::Get<EntitySystem>(SystemID::EntitySystem);
    // Without the system the completion is dropped uncalled, and -1 is the only sign of it.
    return system ? system->ShowEntity(entityAssetPath, groupName, std::move(completion)) : -1;
}

// The strings are taken by value so that the coroutine frame owns them and does not depend on the
// caller's copies.
engine::Task<EntityLogic*> EntityUtility::ShowEntityAsync(std::string entityAssetPath,
                                                          std::string groupName) {
    EntitySystem* system = SystemEntry::Get<EntitySystem>(SystemID::EntitySystem);
    if (!system) co_return nullptr;
    struct State {
        bool done = false;
        EntityLogic* entity = nullptr;
    };
    // Shared with the callback, which can outlive this coroutine's frame when the routine is
    // stopped during the load.
    auto state = std::make_shared<State>();
    const int id = system->ShowEntity(entityAssetPath, groupName, [state](EntityLogic* entity) {
        state->done = true;
        state->entity = entity;
    });
    // A caller that stops waiting never gets the entity, so nobody else would ever hide it.
    struct HideUnclaimed {
        std::shared_ptr<State> state;
        int id;
        bool claimed = false;
        // Also runs when the suspended coroutine is destroyed. An entity that has arrived is
        // hidden; otherwise the load is stopped.
        ~HideUnclaimed() {
            if (claimed) return;
            if (state->entity)
                HideEntity(id);
            else
                TryStopEntityLoading(id);
        }
    } guard{state, id};
    // A named awaiter: GCC destroys a temporary one holding captures twice.
    engine::WaitUntil arrived([state, system] {
        // The lookup comes before Avaliable(), so the stored pointer is dereferenced only while
        // the registry still returns it.
        return state->done || SystemEntry::Get<EntitySystem>(SystemID::EntitySystem) != system ||
               !system->Avaliable();
    });
    co_await arrived;
    // A failed show is also done and counts as claimed, since it left nothing to hide. If the
    // system went away first, the guard stays active.
    guard.claimed = state->done;
    co_return state->entity;
}

void EntityUtility::HideEntity(int entityId) {
    if (auto* system = SystemEntry::Get<EntitySystem>(SystemID::EntitySystem)) system->HideEntity(entityId);
}

void EntityUtility::HideEntity(engine::Entity* entity) {
    if (auto* system = SystemEntry::Get<EntitySystem>(SystemID::EntitySystem)) system->HideEntity(entity);
}

void EntityUtility::TryStopEntityLoading(int entityId) {
    auto* system = SystemEntry::Get<EntitySystem>(SystemID::EntitySystem);
    // HideEntity works on shown entities too, so the loading check is what spares one that has
    // already arrived.
    if (system && system->IsEntityLoading(entityId)) system->HideEntity(entityId);
}

}  // namespace game
