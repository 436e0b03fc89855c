#pragma once

#include <string>
#include <vector>

#include "engine/scene/PrefabLogic.h"

namespace engine {

class EntityGroup;
class Node;

// Base of every entity's logic object. The entity manager makes one per pooled instance (the
// class the prefab's "logic" names), binds its fields, calls OnInit once, and then OnShow and
// OnHide each time the instance is shown from and hidden back to its group's pool.
class Entity : public PrefabLogic {
public:
    int Id() const { return id; }  // 0 while pooled
    const std::string& EntityAssetName() const { return assetName; }
    const std::string& GroupName() const { return groupName; }
    EntityGroup* Group() const { return group; }
    bool IsShown() const { return shown; }

    Node* CachedTransform() const { return node; }  // the entity's root node
    // The node's parent when the instance was made (its group's node); the manager puts the node
    // back there when the entity is hidden or detached from a parent entity.
    Node* OriginalParent() const { return originalParent; }

    Entity* ParentEntity() const { return parentEntity; }
    const std::vector<Entity*>& ChildEntities() const { return childEntities; }

    virtual void OnInit() {}
    virtual void OnShow() {}
    // isShutdown: the engine ends; the node and its neighbours may be half torn down.
    virtual void OnHide(bool /*isShutdown*/) {}
    // As the child: the node has just been put under parentNode (inside the parent's tree).
    virtual void OnAttachTo(Entity& /*parent*/, Node& /*parentNode*/) {}
    // As the child: the node is back under OriginalParent.
    virtual void OnDetachFrom(Entity& /*parent*/) {}
    // As the parent.
    virtual void OnAttached(Entity& /*child*/, Node& /*parentNode*/) {}
    virtual void OnDetached(Entity& /*child*/) {}
    // Every frame while shown: first OnUpdate of every entity, then OnLateUpdate of every entity.
    virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    virtual void OnLateUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}

private:
    friend class EntityManager;
    friend class EntityGroup;
    int id = 0;
    std::string assetName;
    std::string groupName;
    EntityGroup* group = nullptr;
    Node* node = nullptr;
    Node* originalParent = nullptr;
    Entity* parentEntity = nullptr;
    std::vector<Entity*> childEntities;
    bool shown = false;
    double releasedAt = 0;  // unscaled time it went back to the pool
};

}  // namespace engine
