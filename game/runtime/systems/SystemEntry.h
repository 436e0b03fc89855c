#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "game/runtime/systems/SystemBase.h"

namespace game {

// The registry of game systems: one per id, updated once per frame in iteration order.
// Additions and removals take effect at the end of a pass; OnAdd and OnRemove run at once.
class SystemEntry {
public:
    SystemEntry();
    ~SystemEntry();
    SystemEntry(const SystemEntry&) = delete;
    SystemEntry& operator=(const SystemEntry&) = delete;

    static SystemEntry* instance;

    static void AddSystem(std::unique_ptr<SystemBase> system);
    template <class T>
    static T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        AddSystem(std::unique_ptr<SystemBase>(std::move(system)));
        return raw;
    }
    static void RemoveSystem(int systemID);
    static void RemoveSystem(SystemBase* system);
    static SystemBase* GetSystem(int systemID);
    static bool ContainSystem(int systemID);

    // The system of that id if it is of class T, else null.
    template <class T>
    static T* Get(int systemID) {
        return dynamic_cast<T*>(GetSystem(systemID));
    }

    // One pass: update, then apply removals, then additions.
    void Update(float deltaTime);
    // The run ends: every active then every pending system gets one more OnRemove.
    void Shutdown();

    // Ids in iteration order (for tests and the debug overlay).
    std::vector<int> ActiveIds() const;
    int ActiveCount() const { return static_cast<int>(index.size()); }

private:
    void Add(std::unique_ptr<SystemBase> system);
    void Remove(int systemID);
    void Remove(SystemBase* system);
    SystemBase* Find(int systemID) const;
    void ApplyRemovals();
    void ApplyAdditions();

    // Active table: places in iteration order; a freed place is reused last-freed-first.
    std::vector<std::unique_ptr<SystemBase>> places;
    std::vector<size_t> freedPlaces;
    std::unordered_map<int, size_t> index;
    std::vector<std::unique_ptr<SystemBase>> waitToAdd;
    std::vector<SystemBase*> waitToRemove;
    // Systems dropped during a pass stay alive until it ends: callers may still hold them.
    std::vector<std::unique_ptr<SystemBase>> graveyard;
    bool shutDown = false;
};

}  // namespace game
