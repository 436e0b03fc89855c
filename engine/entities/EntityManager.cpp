/*
 * Carries entities from a load request to a shown instance, then into a group's pool, and at last
 * to destruction. ShowEntity records the request in the loading map; OnLoaded takes it out, reuses
 * a pooled instance or builds one, and moves it into the shown map, which owns it until
 * InternalHide hands it to the group. The order vector mirrors the shown map for the frame passes
 * and keeps null slots until Update compacts it. Game callbacks can call back into the manager at
 * many points, so bookkeeping is finished before they run, or looked up again afterwards.
 */
#include "engine/entities/EntityManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/entities/Entity.h"
#include "engine/entities/EntityEvents.h"
#include "engine/entities/EntityGroup.h"
#include "engine/events/EventBus.h"
#include "engine/resources/JsonAsset.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/PrefabError.h"
#include "engine/scene/PrefabInstantiator.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

// Marks an entity's root node, so trees can tell their own nodes from other entities'.
struct EntityNodeTag final : Node::Attachment {
    explicit EntityNodeTag(Entity* entity) : entity(entity) {}
    Entity* entity;
};

// Looks at descendants only, not at the node itself, and does not descend into a foreign root:
// whatever hangs inside that entity travels with it when it is moved. A null owner makes every
// tagged root count as foreign.
void CollectForeignRoots(Node& node, const Entity* owner, std::vector<Entity*>& out) {
    for (const auto& child : node.Children()) {
        if (auto* tag = child->Get<EntityNodeTag>(); tag && tag->entity != owner) {
            out.push_back(tag->entity);
            continue;
        }
        CollectForeignRoots(*child, owner, out);
    }
}

}  // namespace

EntityManager::EntityManager(ResourceManager& resources, EventBus& events, ReferencePool& pool,
                             Node* worldRoot)
    : resources(resources), events(events), pool(pool), worldRoot(worldRoot) {
    if (worldRoot) {
        instanceRoot = &worldRoot->CreateChild("Entities");
        // Entities hung on scene nodes must not go down with their scene.
        if (auto* scenes = SceneManager::Current(); scenes && &scenes->WorldRoot() == worldRoot) {
            // The hook captures this, so the destructor has to clear it while the same scene
            // manager is still running.
            scenes->SetBeforeUnload([this](Node& sceneRoot) { RescueEntitiesUnder(sceneRoot); });
            sceneHook = scenes;
        }
    } else {
        ownRoot = std::make_unique<Node>("Entities");
        instanceRoot = ownRoot.get();
    }
}

EntityManager::~EntityManager() {
    if (sceneHook && SceneManager::Current() == sceneHook) sceneHook->SetBeforeUnload({});
    // The load callbacks capture this as well, so pending loads are cancelled before the manager
    // goes. The check against Current keeps the call to a resource manager that is still the
    // running one.
    if (ResourceManager::Current() == &resources)
        for (auto& [id, l] : loading) resources.Cancel(l.loadId);
    loading.clear();
    // Every entity's node back under its group first: no tree may take another entity's nodes
    // with it. Logic objects go before the nodes they look at.
    for (auto& [id, e] : shown)
        if (e->node && e->originalParent && e->node->Parent() != e->originalParent)
            e->node->SetParent(e->originalParent);
    // In show order, so teardown runs the same way on every run.
    std::vector<std::unique_ptr<Entity>> all;
    // Null slots belong to entities already hidden; those are owned by their group's pool and are
    // collected below. The moves leave empty pointers in the map, which is then cleared.
    for (Entity* e : order)
        if (e) all.push_back(std::move(shown[e->id]));
    shown.clear();
    order.clear();
    for (auto& g : groups)
        for (auto& e : g->TakeReleasable(0, true)) all.push_back(std::move(e));
    all.clear();
    groups.clear();
    // A root made by this manager needs no detaching, since ownRoot frees it. One created under
    // the world root would otherwise stay in a tree that outlives the manager.
    if (worldRoot) worldRoot->DetachChild(instanceRoot);
}

EntityManager* EntityManager::Current() {
    return Engine::Exists() ? Engine::Current().Get<EntityManager>() : nullptr;
}

bool EntityManager::AddEntityGroup(const std::string& name, float autoReleaseInterval, int capacity,
                                   float expireTime, int priority) {
    if (name.empty() || HasEntityGroup(name)) return false;
    Node& root = instanceRoot->CreateChild("Group " + name);
    groups.push_back(
        std::make_unique<EntityGroup>(name, autoReleaseInterval, capacity, expireTime, priority, root));
    return true;
}

bool EntityManager::HasEntityGroup(const std::string& name) const { return GetEntityGroup(name) != nullptr; }

EntityGroup* EntityManager::GetEntityGroup(const std::string& name) const {
    for (const auto& g : groups)
        if (g->Name() == name) return g.get();
    return nullptr;
}

void EntityManager::SetDefaultLogic(std::function<std::unique_ptr<Entity>()> factory) {
    defaultLogic = std::move(factory);
}

// Unscaled time, so pooled instances age at the same rate in slow motion. Without an engine every
// stamp is 0, so with a positive expire time nothing expires and only capacity trims a pool.
double EntityManager::Now() const {
    return Engine::Exists() ? Engine::Current().GetTime().UnscaledTimeSinceStart() : 0.0;
}

void EntityManager::ShowEntity(int entityId, const std::string& assetName, const std::string& groupName,
                               int) {
    if (shutDown) return;
    // Refusals are reported on the next update, never inside the caller's call.
    if (!HasEntityGroup(groupName)) {
        deferredFailures.push_back({entityId, assetName, groupName, "no entity group \"" + groupName + "\""});
        return;
    }
    // An id may be loading or shown, not both. HideEntity relies on this when it looks in the
    // loading map first and stops there.
    if (loading.count(entityId) || shown.count(entityId)) {
        deferredFailures.push_back(
            {entityId, assetName, groupName, "entity id " + std::to_string(entityId) + " is already in use"});
        return;
    }
    // An asset of another type turns into a null pointer in the cast, which OnLoaded reports as a
    // failure. The callbacks carry only the id and find the rest of the request in the loading
    // map.
    const int loadId = resources.LoadAsset(
        assetName, AssetType::Prefab,
        {[this, entityId](const std::string&, std::shared_ptr<Asset> asset) {
             OnLoaded(entityId, std::dynamic_pointer_cast<JsonAsset>(asset));
         },
         [this, entityId](const std::string&, const std::string& error) { OnLoadFailed(entityId, error); }});
    // OnLoaded and OnLoadFailed ignore an id without an entry here, so the callbacks must not run
    // before LoadAsset has returned.
    loading[entityId] = Loading{assetName, groupName, loadId};
}

bool EntityManager::IsLoadingEntity(int entityId) const { return loading.count(entityId) != 0; }

bool EntityManager::HasEntity(int entityId) const { return shown.count(entityId) != 0; }

Entity* EntityManager::GetEntity(int entityId) const {
    auto it = shown.find(entityId);
    return it == shown.end() ? nullptr : it->second.get();
}

std::vector<Entity*> EntityManager::GetAllLoadedEntities() const {
    std::vector<Entity*> out;
    for (Entity* e : order)
        if (e) out.push_back(e);
    return out;
}

void EntityManager::OnLoadFailed(int entityId, const std::string& error) {
    auto it = loading.find(entityId);
    if (it == loading.end()) return;
    // Copied out before the erase destroys the strings. The entry is gone by the time the report
    // fires, so a listener can ask for the same id again at once.
    Failure f{entityId, it->second.assetName, it->second.groupName, error};
    loading.erase(it);
    ReportFailure(f);
}

// Builds the node tree first and the logic object second, because the logic is bound to nodes of
// that tree. Any exception, also one from OnInit, undoes both and passes on to OnLoaded, which
// turns standard exceptions into a failure report.
std::unique_ptr<Entity> EntityManager::CreateInstance(const JsonAsset& prefab, EntityGroup& group) {
    Node& root = PrefabInstantiator::Instantiate(prefab, group.Root());
    std::unique_ptr<Entity> entity;
    try {
        std::unique_ptr<PrefabLogic> logic = PrefabInstantiator::CreateLogic(prefab, root);
        if (logic) {
            auto* asEntity = dynamic_cast<Entity*>(logic.get());
            if (!asEntity)
                throw PrefabError("prefab " + prefab.path + ": logic class \"" + logic->LogicName() +
                                  "\" is not an entity logic");
            // Ownership changes hands only after the cast has succeeded; until then logic still
            // deletes the object if the throw above is taken.
            logic.release();
            entity.reset(asEntity);
        } else {
            entity = defaultLogic ? defaultLogic() : nullptr;
            if (!entity) entity = std::make_unique<Entity>();
            PrefabInstantiator::BindFields(*entity, prefab.Json(), prefab.path, root);
        }
        // Spawn compares this name with the one given to ShowEntity, so an instance is reused only
        // when the prefab's path equals the requested name.
        entity->assetName = prefab.path;
        entity->groupName = group.Name();
        entity->group = &group;
        entity->node = &root;
        entity->originalParent = &group.Root();
        root.Attach<EntityNodeTag>(entity.get());
        entity->OnInit();
    } catch (...) {
        // The logic object goes before the nodes it points to.
        entity.reset();
        group.Root().DetachChild(&root);
        throw;
    }
    return entity;
}

void EntityManager::OnLoaded(int entityId, const std::shared_ptr<JsonAsset>& prefab) {
    auto it = loading.find(entityId);
    if (it == loading.end()) return;  // hidden while loading: dropped
    // A copy, since the erase below would leave a reference dangling. Erasing first also lets
    // callbacks further down see the id as no longer loading.
    const Loading info = it->second;
    loading.erase(it);
    Failure failure{entityId, info.assetName, info.groupName, {}};
    EntityGroup* group = GetEntityGroup(info.groupName);
    if (!prefab || !group) {
        failure.error = "not a prefab";
        ReportFailure(failure);
        return;
    }
    // A pooled instance skips CreateInstance and so does not get OnInit again; OnShow has to reset
    // whatever state its last use left behind.
    std::unique_ptr<Entity> entity = group->Spawn(info.assetName);
    if (!entity) {
        try {
            entity = CreateInstance(*prefab, *group);
        } catch (const std::exception& e) {
            failure.error = e.what();
            Log::Error(std::string("entity ") + std::to_string(entityId) + ": " + e.what());
            ReportFailure(failure);
            return;
        }
    }
    Entity* raw = entity.get();
    // The id, maps, order and count are all set before OnShow, so the entity can look itself up,
    // attach others or even hide itself from there.
    raw->id = entityId;
    raw->shown = true;
    raw->node->SetActive(true);
    shown[entityId] = std::move(entity);
    order.push_back(raw);
    ++group->shownCount;
    Log::Guard("entity " + info.assetName + " show", [&] { raw->OnShow(); });
    // OnShow may have hidden this entity, which puts it back in the pool. The id then no longer
    // leads to raw, and the requester gets a failure instead of a pointer to a pooled instance.
    if (GetEntity(entityId) != raw) {
        failure.error = "hidden while being shown";
        ReportFailure(failure);
        return;
    }
    auto* report = pool.Acquire<ShowEntitySuccessEventArgs>();
    report->entity = raw;
    events.FireNow(this, report);
}

void EntityManager::ReportFailure(const Failure& f) {
    auto* report = pool.Acquire<ShowEntityFailureEventArgs>();
    report->entityId = f.entityId;
    report->entityAssetName = f.assetName;
    report->groupName = f.groupName;
    report->errorMessage = f.error;
    events.FireNow(this, report);
}

void EntityManager::HideEntity(int entityId) {
    if (auto it = loading.find(entityId); it != loading.end()) {
        resources.Cancel(it->second.loadId);
        loading.erase(it);
        return;
    }
    if (Entity* e = GetEntity(entityId)) InternalHide(*e);
}

void EntityManager::HideEntity(Entity& entity) {
    // The lookup confirms that this manager holds this very object under that id, as InternalHide
    // uses the id to find the map entry.
    if (entity.shown && GetEntity(entity.id) == &entity) InternalHide(entity);
}

void EntityManager::InternalHide(Entity& entity) {
    if (!entity.shown) return;
    entity.shown = false;  // re-entrant hides of the same entity stop here
    // The list is read afresh on each pass because callbacks can change it. A hidden child can
    // still be listed: if P holds C and C holds G, hiding C hides G first, and should G's OnHide
    // hide P, C is already marked hidden but not yet detached. Calling InternalHide on it would
    // return at once and the loop would not end, so it is detached instead.
    while (!entity.childEntities.empty()) {
        Entity* child = entity.childEntities.back();
        if (child->shown)
            InternalHide(*child);
        else
            DetachEntity(*child);
    }
    if (entity.parentEntity) DetachEntity(entity);
    // Attached children are gone by now, so what is left are entity nodes placed in this tree
    // without AttachEntity.
    RescueForeignNodes(entity);
    Log::Guard("entity " + entity.assetName + " hide", [&] { entity.OnHide(false); });
    // OnHide still ran with the id valid and the node active. It or earlier game code may have
    // moved the node, so the parent is checked only now.
    if (entity.node->Parent() != entity.originalParent) entity.node->SetParent(entity.originalParent);
    entity.node->SetActive(false);

    // Looked up after the callbacks, since a show or hide inside them could invalidate an earlier
    // iterator, and before the id is cleared.
    auto it = shown.find(entity.id);
    std::unique_ptr<Entity> owned = std::move(it->second);
    shown.erase(it);
    // The slot is nulled rather than erased because Update may be walking this vector by index; an
    // erase would shift the next entity into the current slot and skip it.
    std::replace(order.begin(), order.end(), &entity, static_cast<Entity*>(nullptr));
    --entity.group->shownCount;
    entity.id = 0;
    entity.group->Unspawn(std::move(owned), Now());
}

void EntityManager::RescueForeignNodes(Entity& entity) {
    std::vector<Entity*> foreign;
    // Collected first and moved afterwards, since SetParent changes the child lists being walked.
    CollectForeignRoots(*entity.node, &entity, foreign);
    for (Entity* other : foreign) {
        Log::Warning("entity " + other->assetName + " was left inside " + entity.assetName +
                     "; moved back to its group");
        other->node->SetParent(other->originalParent);
    }
}

void EntityManager::RescueEntitiesUnder(Node& subtree) {
    std::vector<Entity*> found;
    CollectForeignRoots(subtree, nullptr, found);
    for (Entity* e : found) {
        // Detaching clears the link, tells both sides and moves the node home. A child nested
        // inside another entity found here is not in the list: it leaves with its parent and stays
        // attached.
        if (e->parentEntity) DetachEntity(*e);
        if (e->node->Parent() != e->originalParent) e->node->SetParent(e->originalParent);
    }
}

void EntityManager::HideAllLoadedEntities() {
    // Works on a copy, as hiding changes the order vector. Hidden entities live on in their pool,
    // and the shown check skips children that went down with their parent.
    for (Entity* e : GetAllLoadedEntities())
        if (e->shown) InternalHide(*e);
}

void EntityManager::HideAllLoadingEntities() {
    for (auto& [id, l] : loading) resources.Cancel(l.loadId);
    loading.clear();
}

bool EntityManager::AttachEntity(Entity& child, Entity& parent, Node* parentNode) {
    if (!child.shown || !parent.shown || &child == &parent) return false;
    if (!parentNode) parentNode = parent.node;
    if (!parent.node->IsSelfOrAncestorOf(parentNode)) {
        Log::Error("attach entity " + std::to_string(child.id) + ": node is not part of entity " +
                   std::to_string(parent.id));
        return false;
    }
    // If B already hangs under A, attaching A to B is refused here, because A's node is an
    // ancestor of B's.
    if (child.node->IsSelfOrAncestorOf(parentNode)) {
        Log::Error("attach entity " + std::to_string(child.id) + " to " + std::to_string(parent.id) +
                   ": would make a cycle");
        return false;
    }
    // An entity has at most one parent, so the old link is dropped, with its callbacks, before the
    // new one is made.
    if (child.parentEntity) DetachEntity(child);
    child.node->SetParent(parentNode);
    child.parentEntity = &parent;
    parent.childEntities.push_back(&child);
    Log::Guard("entity attach", [&] { child.OnAttachTo(parent, *parentNode); });
    Log::Guard("entity attach", [&] { parent.OnAttached(child, *parentNode); });
    return true;
}

bool EntityManager::AttachEntity(int childId, int parentId, const std::string& parentNodePath) {
    Entity* child = GetEntity(childId);
    Entity* parent = GetEntity(parentId);
    if (!child || !parent) return false;
    Node* node = parentNodePath.empty() ? parent->node : parent->node->Find(parentNodePath);
    if (!node) {
        Log::Error("attach entity " + std::to_string(childId) + ": no node \"" + parentNodePath + "\" in " +
                   parent->assetName);
        return false;
    }
    return AttachEntity(*child, *parent, node);
}

void EntityManager::DetachEntity(Entity& child) {
    Entity* parent = child.parentEntity;
    if (!parent) return;
    // Link, list and node are settled before the callbacks, so a second detach of the same child
    // from inside them finds no parent and returns.
    child.parentEntity = nullptr;
    auto& siblings = parent->childEntities;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &child), siblings.end());
    if (child.node->Parent() != child.originalParent) child.node->SetParent(child.originalParent);
    Log::Guard("entity detach", [&] { child.OnDetachFrom(*parent); });
    Log::Guard("entity detach", [&] { parent->OnDetached(child); });
}

void EntityManager::DetachEntity(int childId) {
    if (Entity* e = GetEntity(childId)) DetachEntity(*e);
}

void EntityManager::DetachChildEntities(Entity& parent) {
    while (!parent.childEntities.empty()) DetachEntity(*parent.childEntities.back());
}

void EntityManager::Destroy(std::unique_ptr<Entity> entity) {
    if (!entity) return;
    RescueForeignNodes(*entity);
    // Node and parent are read while the entity still exists; afterwards the logic is deleted
    // first and its node tree is taken from the group last.
    Node* node = entity->node;
    Node* parent = node ? node->Parent() : nullptr;
    entity.reset();
    if (parent) parent->DetachChild(node);
}

void EntityManager::ReleaseAllUnused() {
    for (auto& g : groups)
        for (auto& e : g->TakeReleasable(Now(), true)) Destroy(std::move(e));
}

void EntityManager::Update(const Time& time) {
    if (shutDown) return;
    if (!deferredFailures.empty()) {
        std::vector<Failure> batch;
        // Swapped out because a listener may call ShowEntity and be refused again; that refusal
        // lands in the emptied vector and waits for the next update.
        batch.swap(deferredFailures);
        for (const auto& f : batch) ReportFailure(f);
    }
    const float dt = time.DeltaTime(), realDt = time.UnscaledDeltaTime();
    // Index loops over the show order: entities may hide (or be hidden) during the passes.
    auto pass = [&](void (Entity::*step)(float, float), const char* what) {
        // The size is read again each time round, so an entity shown during a pass is still
        // reached by it, and growth of the vector does no harm to an index. An exception is logged
        // per entity and the rest still run.
        for (size_t i = 0; i < order.size(); ++i) {
            Entity* e = order[i];
            if (!e) continue;
            try {
                (e->*step)(dt, realDt);
            } catch (const std::exception& ex) {
                Log::Exception("entity " + e->assetName + what, ex);
            } catch (...) {
                Log::UnknownException("entity " + e->assetName + what);
            }
        }
    };
    pass(&Entity::OnUpdate, " update");
    pass(&Entity::OnLateUpdate, " late update");
    // Compacted only after both passes, when no index into the vector is in use.
    order.erase(std::remove(order.begin(), order.end(), nullptr), order.end());

    const double now = Now();
    for (auto& g : groups) {
        g->autoReleaseTimer += realDt;
        if (g->autoReleaseTimer < g->AutoReleaseInterval()) continue;
        // Restarts from zero and drops the excess: with an interval of 1 and frames of 0.3, the
        // release comes on the fourth frame at 1.2 and the next one four frames later. An interval
        // of 0 releases on every update.
        g->autoReleaseTimer = 0;
        for (auto& e : g->TakeReleasable(now, false)) Destroy(std::move(e));
    }
}

void EntityManager::Shutdown() {
    if (shutDown) return;
    // Set before the callbacks, so a ShowEntity made from OnHide is ignored.
    shutDown = true;
    if (ResourceManager::Current() == &resources)
        for (auto& [id, l] : loading) resources.Cancel(l.loadId);
    loading.clear();
    deferredFailures.clear();
    // Only notifies: the entities stay in the shown map, and the destructor frees them later. The
    // loop runs over a copy because OnHide may change the order vector.
    for (Entity* e : GetAllLoadedEntities())
        Log::Guard("entity " + e->assetName + " hide", [&] { e->OnHide(true); });
}

}  // namespace engine
