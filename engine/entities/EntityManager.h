#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Module.h"

namespace engine {

class Entity;
class EntityGroup;
class EventBus;
class JsonAsset;
class Node;
class ReferencePool;
class ResourceManager;
class SceneManager;

// Shows entities (prefab instances with a logic object) by asset path under a caller-chosen id,
// in named groups that pool hidden instances. A show completes when its prefab has loaded, on a
// later frame, with ShowEntitySuccessEventArgs delivered at once; or it fails with
// ShowEntityFailureEventArgs (missing or broken prefab, unknown group, id in use). Hiding an
// entity that is still loading drops it: no report follows. Runs at FramePhase::Entities: every
// shown entity's OnUpdate, then every one's OnLateUpdate, then the pools' release.
class EntityManager final : public Module {
public:
    // Instances hang under `worldRoot` when given (the scene manager's), else under a root of
    // their own. The world root must outlive the manager.
    EntityManager(ResourceManager& resources, EventBus& events, ReferencePool& pool,
                  Node* worldRoot = nullptr);
    ~EntityManager() override;

    static EntityManager* Current();  // the running engine's, or null

    // False when a group of that name exists already.
    bool AddEntityGroup(const std::string& name, float autoReleaseInterval, int capacity, float expireTime,
                        int priority);
    bool HasEntityGroup(const std::string& name) const;
    EntityGroup* GetEntityGroup(const std::string& name) const;
    // The logic made for prefabs that name none (the game sets its entity logic base here).
    void SetDefaultLogic(std::function<std::unique_ptr<Entity>()> factory);

    void ShowEntity(int entityId, const std::string& entityAssetName, const std::string& groupName,
                    int priority = 0);
    bool IsLoadingEntity(int entityId) const;
    bool HasEntity(int entityId) const;     // shown
    Entity* GetEntity(int entityId) const;  // shown, else null
    std::vector<Entity*> GetAllLoadedEntities() const;
    int LoadedEntityCount() const { return static_cast<int>(shown.size()); }
    int LoadingEntityCount() const { return static_cast<int>(loading.size()); }

    // Back to its group's pool, with its attached child entities first. Unknown ids are ignored.
    void HideEntity(int entityId);
    void HideEntity(Entity& entity);
    void HideAllLoadedEntities();
    void HideAllLoadingEntities();

    // Puts the child's node under parentNode (the parent's root when null), which must lie in
    // the parent's tree. False for unknown or hidden entities, and for cycles.
    bool AttachEntity(Entity& child, Entity& parent, Node* parentNode = nullptr);
    bool AttachEntity(int childId, int parentId, const std::string& parentNodePath = {});
    void DetachEntity(Entity& child);
    void DetachEntity(int childId);
    void DetachChildEntities(Entity& parent);

    Node& InstanceRoot() const { return *instanceRoot; }
    // Moves every entity node found in that tree back under its group (before the tree goes).
    void RescueEntitiesUnder(Node& subtree);
    // Destroys every pooled instance now (for tests and memory warnings).
    void ReleaseAllUnused();

    void Update(const Time& time) override;
    void Shutdown() override;

private:
    struct Loading {
        std::string assetName;
        std::string groupName;
        int loadId = 0;
    };
    struct Failure {
        int entityId;
        std::string assetName;
        std::string groupName;
        std::string error;
    };
    void OnLoaded(int entityId, const std::shared_ptr<JsonAsset>& prefab);
    void OnLoadFailed(int entityId, const std::string& error);
    std::unique_ptr<Entity> CreateInstance(const JsonAsset& prefab, EntityGroup& group);
    void ReportFailure(const Failure& failure);
    void InternalHide(Entity& entity);
    // Moves nodes of other entities out of this entity's tree before it is hidden or destroyed.
    void RescueForeignNodes(Entity& entity);
    void Destroy(std::unique_ptr<Entity> entity);
    double Now() const;

    ResourceManager& resources;
    EventBus& events;
    ReferencePool& pool;
    Node* worldRoot;
    std::unique_ptr<Node> ownRoot;
    Node* instanceRoot = nullptr;
    std::vector<std::unique_ptr<EntityGroup>> groups;
    std::function<std::unique_ptr<Entity>()> defaultLogic;
    std::unordered_map<int, Loading> loading;
    std::unordered_map<int, std::unique_ptr<Entity>> shown;
    std::vector<Entity*> order;  // shown entities in show order; null where one was hidden
    std::vector<Failure> deferredFailures;
    SceneManager* sceneHook = nullptr;
    bool shutDown = false;
};

}  // namespace engine
