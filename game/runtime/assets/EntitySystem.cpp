/*
 * Turns the entity manager's show reports into one callback per request. ShowEntity hands out an
 * id, stores the completion in a pooled record under that id and asks the manager to show the
 * entity. The success or failure report then finds the record by id, gives it back to the pool and
 * runs the completion. Hiding an entity that is still loading removes its record early, which is
 * what silences the callback. The lookup and attach methods pass straight to the manager and yield
 * false, null or nothing when there is none.
 */
#include "game/runtime/assets/EntitySystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/entities/EntityEvents.h"
#include "engine/entities/EntityManager.h"
#include "engine/events/EventBus.h"
#include "engine/scene/Node.h"
#include "game/runtime/assets/AssetPathUtility.h"
#include "game/runtime/components/EntityLogic.h"
#include "game/runtime/systems/SystemEntry.h"

namespace game {

EntitySystem::EntitySystem() {
    reports.push_back(engine::Engine::Current().Events().Listen(this, &EntitySystem::OnShowEntitySuccess));
    reports.push_back(engine::Engine::Current().Events().Listen(this, &EntitySystem::OnShowEntityFailure));
    // Templates without a logic class still carry components.
    if (auto* manager = engine::EntityManager::Current())
        manager->SetDefaultLogic([] { return std::make_unique<EntityLogic>(); });
}

void EntitySystem::OnRemove() {
    // Dropping the subscriptions first keeps reports from reaching the system while its records
    // are being released. Completions still waiting are discarded without being called.
    reports.clear();
    if (engine::Engine::Exists())
        for (auto& [id, info] : pending) engine::Engine::Current().Pool().Release(info);
    pending.clear();
    SystemBase::OnRemove();
}

int EntitySystem::ShowEntity(const std::string& entityAssetPath, const std::string& groupName,
                             Completion completion) {
    auto* info = engine::Engine::Current().Pool().Acquire<ShowEntityInfo>();
    info->completion = std::move(completion);
    // Counting up before use makes the first id 1, which leaves 0 and below free to mean no
    // entity, as HideEntity treats them.
    entityId = entityId + 1;
    info->entityId = entityId;
    auto* manager = engine::EntityManager::Current();
    if (!manager) {
        engine::Log::Error("entity " + entityAssetPath + ": no entity module");
        engine::Engine::Current().Pool().Release(info);
        return entityId;
    }
    // Stored before the manager is called, so a report raised during that call would already find
    // its record.
    pending[entityId] = info;
    manager->ShowEntity(entityId, AssetPathUtility::GetEntityAssetPath(entityAssetPath), groupName, 1);
    return entityId;
}

bool EntitySystem::IsEntityLoading(int id) const {
    auto* manager = engine::EntityManager::Current();
    return manager && manager->IsLoadingEntity(id);
}

// Unknown ids are ignored, and erasing the entry together with the release keeps a record from
// going back to the pool twice.
void EntitySystem::Release(int id) {
    auto it = pending.find(id);
    if (it == pending.end()) return;
    engine::Engine::Current().Pool().Release(it->second);
    pending.erase(it);
}

void EntitySystem::HideEntity(int id) {
    if (id <= 0) return;
    auto* manager = engine::EntityManager::Current();
    if (!manager) return;
    if (manager->IsLoadingEntity(id)) Release(id);  // dropped when it arrives: nobody is told
    manager->HideEntity(id);
}

void EntitySystem::HideEntity(engine::Entity* entity) {
    if (!entity) return;
    if (auto* manager = engine::EntityManager::Current()) manager->HideEntity(*entity);
}

// The cast also gives null for an entity whose logic does not derive from EntityLogic.
EntityLogic* EntitySystem::GetEntity(int id) const {
    auto* manager = engine::EntityManager::Current();
    return manager ? dynamic_cast<EntityLogic*>(manager->GetEntity(id)) : nullptr;
}

bool EntitySystem::AttachEntity(EntityLogic* child, EntityLogic* parent, const std::string& parentNodePath) {
    auto* manager = engine::EntityManager::Current();
    if (!manager || !child || !parent) return false;
    return manager->AttachEntity(child->Id(), parent->Id(), parentNodePath);
}

void EntitySystem::DetachEntity(EntityLogic* child) {
    auto* manager = engine::EntityManager::Current();
    if (manager && child) manager->DetachEntity(*child);
}

void EntitySystem::OnShowEntitySuccess(const engine::ShowEntitySuccessEventArgs& report) {
    engine::Entity* entity = report.entity;
    if (!entity) return;
    auto it = pending.find(entity->Id());
    if (it == pending.end()) return;  // shown by someone else
    // The completion is moved out because Release hands its record back to the pool. It runs last,
    // when pending is already up to date, so it may itself show or hide entities without
    // disturbing this lookup.
    Completion completion = std::move(it->second->completion);
    Release(entity->Id());
    if (completion) completion(dynamic_cast<EntityLogic*>(entity));
}

void EntitySystem::OnShowEntityFailure(const engine::ShowEntityFailureEventArgs& report) {
    auto it = pending.find(report.entityId);
    // An id hidden while loading has no record left, so its failure is neither logged here nor
    // passed on.
    if (it == pending.end()) return;
    Completion completion = std::move(it->second->completion);
    Release(report.entityId);
    engine::Log::Warning("entity " + report.entityAssetName + " (id " + std::to_string(report.entityId) +
                         ") was not shown: " + report.errorMessage);
    if (completion) completion(nullptr);
}

}  // namespace game
