/*
 * Pools hidden entities in one vector, oldest release first. Unspawn stamps and appends, Spawn
 * searches from the back for the newest match, and TakeReleasable trims from the front. Ownership
 * moves with the unique_ptr, and the caller destroys what TakeReleasable returns.
 */
#include "engine/entities/EntityGroup.h"

#include <algorithm>

#include "engine/entities/Entity.h"

namespace engine {

EntityGroup::EntityGroup(std::string name, float autoReleaseInterval, int capacity, float expireTime,
                         int priority, Node& root)
    : name(std::move(name)),
      autoReleaseInterval(autoReleaseInterval),
      capacity(capacity < 0 ? 0 : capacity),
      expireTime(expireTime),
      priority(priority),
      root(root) {}

EntityGroup::~EntityGroup() = default;

int EntityGroup::FreeInstanceCount(const std::string& assetName) const {
    return static_cast<int>(std::count_if(free.begin(), free.end(),
                                          [&](const auto& e) { return e->EntityAssetName() == assetName; }));
}

std::unique_ptr<Entity> EntityGroup::Spawn(const std::string& assetName) {
    for (auto it = free.rbegin(); it != free.rend(); ++it) {
        if ((*it)->EntityAssetName() != assetName) continue;
        std::unique_ptr<Entity> e = std::move(*it);
        // base() points one past the element a reverse iterator stands for: with it at index 2,
        // it.base() is 3 and next(it).base() is 2, the slot to erase.
        free.erase(std::next(it).base());
        return e;
    }
    return nullptr;
}

void EntityGroup::Unspawn(std::unique_ptr<Entity> entity, double now) {
    entity->releasedAt = now;
    free.push_back(std::move(entity));
}

std::vector<std::unique_ptr<Entity>> EntityGroup::TakeReleasable(double now, bool all) {
    std::vector<std::unique_ptr<Entity>> out;
    for (auto& e : free)
        if (all || now - e->releasedAt >= static_cast<double>(expireTime)) out.push_back(std::move(e));
    // Slots moved from above are null and must go before the capacity count. With five left and a
    // capacity of 2, extra is 3 and the front three follow.
    free.erase(std::remove(free.begin(), free.end(), nullptr), free.end());
    const size_t keep = static_cast<size_t>(capacity);
    if (free.size() > keep) {
        const size_t extra = free.size() - keep;
        for (size_t i = 0; i < extra; ++i) out.push_back(std::move(free[i]));
        free.erase(free.begin(), free.begin() + static_cast<long>(extra));
    }
    return out;
}

}  // namespace engine
