/*
 * A reference-counted marker: overlapping drift reasons share one flag per entity, and detached
 * flags wait in a static pool for reuse.
 */
#include "game/race/car/CarDriftingFlag.h"

#include <vector>

#include "game/runtime/components/EntityLogic.h"

namespace game {
namespace {

std::vector<std::shared_ptr<CarDriftingFlag>>& Pool() {
    static std::vector<std::shared_ptr<CarDriftingFlag>> pool;
    return pool;
}

}  // namespace

void CarDriftingFlag::OnComponentAttach() {
    EntityComponentBase::OnComponentAttach();
    referenceCount = 1;
}

void CarDriftingFlag::OnComponentDetach() {
    EntityComponentBase::OnComponentDetach();
    // A pooled flag must not carry a count over from a car that was hidden in mid-drift.
    referenceCount = 0;
    // Detached flags are free again, whether the last reason ended or the car was hidden.
    Pool().push_back(shared_from_this());
}

void CarDriftingFlag::Set(EntityLogic* entity, bool isSet) {
    if (!entity) return;
    auto* flag = entity->GetComponent<CarDriftingFlag>(EntityComponentID::CarDriftingFlag);
    if (isSet) {
        if (flag) {
            ++flag->referenceCount;
            return;
        }
        auto& pool = Pool();
        std::shared_ptr<CarDriftingFlag> fresh;
        if (!pool.empty()) {
            fresh = std::move(pool.back());
            pool.pop_back();
        } else {
            fresh = std::make_shared<CarDriftingFlag>();
        }
        // Attaching sets the count to 1, so the first reason is already counted here.
        entity->AddComponent(fresh);
        return;
    }
    if (!flag) return;
    // Two sets need two clears: the first leaves 1 and keeps the flag, the second reaches 0 and
    // removes it.
    if (--flag->referenceCount > 0) return;
    flag->RemoveSelf();
}

int CarDriftingFlag::PooledCount() { return static_cast<int>(Pool().size()); }

}  // namespace game
