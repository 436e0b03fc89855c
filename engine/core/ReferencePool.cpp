/*
 * Files returned records by type for reuse.
 */
#include "engine/core/ReferencePool.h"

namespace engine {

void ReferencePool::Release(Reference* reference) {
    if (!reference) return;
    reference->Clear();
    // typeid sees the object's dynamic type, matching the key Acquire uses.
    free[std::type_index(typeid(*reference))].emplace_back(reference);
}

int ReferencePool::FreeCount() const {
    int n = 0;
    for (const auto& [type, list] : free) n += static_cast<int>(list.size());
    return n;
}

}  // namespace engine
