#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Entity;
class Node;

// A named group of entities with a pool of hidden instances for reuse. Every
// autoReleaseInterval seconds (real time) the pool destroys the instances that have been unused
// for expireTime seconds, then the oldest ones beyond capacity.
class EntityGroup {
public:
    EntityGroup(std::string name, float autoReleaseInterval, int capacity, float expireTime, int priority,
                Node& root);
    ~EntityGroup();
    EntityGroup(const EntityGroup&) = delete;
    EntityGroup& operator=(const EntityGroup&) = delete;

    const std::string& Name() const { return name; }
    float AutoReleaseInterval() const { return autoReleaseInterval; }
    int Capacity() const { return capacity; }
    float ExpireTime() const { return expireTime; }
    int Priority() const { return priority; }
    void SetAutoReleaseInterval(float v) { autoReleaseInterval = v; }
    void SetCapacity(int v) { capacity = v < 0 ? 0 : v; }
    void SetExpireTime(float v) { expireTime = v; }
    void SetPriority(int v) { priority = v; }

    int ShownCount() const { return shownCount; }
    int FreeInstanceCount() const { return static_cast<int>(free.size()); }
    int FreeInstanceCount(const std::string& assetName) const;
    Node& Root() const { return root; }  // instances of the group hang here

private:
    friend class EntityManager;
    // The most recently pooled instance of that asset, or null.
    std::unique_ptr<Entity> Spawn(const std::string& assetName);
    void Unspawn(std::unique_ptr<Entity> entity, double now);
    // Instances to destroy: expired ones (or all when `all`), then the oldest beyond capacity.
    std::vector<std::unique_ptr<Entity>> TakeReleasable(double now, bool all);

    std::string name;
    float autoReleaseInterval;
    int capacity;
    float expireTime;
    int priority;
    Node& root;
    std::vector<std::unique_ptr<Entity>> free;  // oldest first
    int shownCount = 0;
    float autoReleaseTimer = 0;
};

}  // namespace engine
