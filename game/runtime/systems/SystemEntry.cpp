/*
 * Owns the game systems and lets them come and go while they are being updated. Add and Remove
 * only fill waiting lists, though OnAdd and OnRemove run at once; Update ticks the places in order
 * and then applies the lists. Dropped systems move to the graveyard, which is emptied as the last
 * step of the pass. The static functions forward to the current registry and do nothing, or return
 * null or false, without one.
 */
#include "game/runtime/systems/SystemEntry.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace game {

SystemEntry* SystemEntry::instance = nullptr;

void SystemBase::RemoveSelf() { SystemEntry::RemoveSystem(ID()); }

SystemEntry::SystemEntry() { instance = this; }

SystemEntry::~SystemEntry() {
    // Runs before instance is cleared, so an OnRemove can still reach the registry through the
    // static functions.
    Shutdown();
    if (instance == this) instance = nullptr;
}

void SystemEntry::AddSystem(std::unique_ptr<SystemBase> system) {
    if (instance && system) instance->Add(std::move(system));
}
void SystemEntry::RemoveSystem(int systemID) {
    if (instance) instance->Remove(systemID);
}
void SystemEntry::RemoveSystem(SystemBase* system) {
    if (instance && system) instance->Remove(system);
}
SystemBase* SystemEntry::GetSystem(int systemID) { return instance ? instance->Find(systemID) : nullptr; }
bool SystemEntry::ContainSystem(int systemID) {
    if (!instance) return false;
    if (instance->index.count(systemID)) return true;
    return std::any_of(instance->waitToAdd.begin(), instance->waitToAdd.end(),
                       [&](const auto& s) { return s->ID() == systemID; });
}

void SystemEntry::Add(std::unique_ptr<SystemBase> system) {
    // Taken before the move empties the pointer. OnAdd runs once the system is queued, so it can
    // already be found by its id.
    SystemBase* raw = system.get();
    waitToAdd.push_back(std::move(system));
    raw->OnAdd();
}

void SystemEntry::Remove(int systemID) {
    auto it = index.find(systemID);
    // Listed before OnRemove runs: an OnRemove that throws still leaves the removal in place,
    // and the system alive until the pass ends.
    if (it != index.end()) {
        SystemBase* active = places[it->second].get();
        waitToRemove.push_back(active);
        active->OnRemove();
    }
    for (auto p = waitToAdd.begin(); p != waitToAdd.end(); ++p) {
        if ((*p)->ID() != systemID) continue;
        SystemBase* pending = p->get();
        // Moved out and erased before OnRemove, which may itself change waitToAdd; the erase also
        // ends the use of p, hence the break.
        graveyard.push_back(std::move(*p));
        waitToAdd.erase(p);
        pending->OnRemove();
        break;
    }
}

void SystemEntry::Remove(SystemBase* system) {
    // A pending system stays in waitToAdd here; ApplyAdditions drops it once OnRemove has made it
    // unavailable.
    waitToRemove.push_back(system);
    system->OnRemove();
}

SystemBase* SystemEntry::Find(int systemID) const {
    // An active system wins over a pending one with the same id.
    auto it = index.find(systemID);
    if (it != index.end()) return places[it->second].get();
    for (const auto& s : waitToAdd)
        if (s->ID() == systemID) return s.get();
    return nullptr;
}

void SystemEntry::Update(float deltaTime) {
    if (shutDown) return;
    // Places only change when the pass applies its lists, so indexing is stable here.
    for (size_t i = 0; i < places.size(); ++i) {
        SystemBase* s = places[i].get();
        // Freed places are null, and a system removed earlier in this pass is skipped at once.
        if (!s || !s->Avaliable()) continue;
        try {
            s->OnUpdate(deltaTime);
        } catch (const std::exception& e) {
            engine::Log::Exception("system " + std::to_string(s->ID()) + " update", e);
        } catch (...) {
            engine::Log::UnknownException("system " + std::to_string(s->ID()) + " update");
        }
    }
    // Removals go first so that a system can be replaced within one pass: the old one gives up its
    // id before the new one asks for it.
    ApplyRemovals();
    ApplyAdditions();
    graveyard.clear();
}

void SystemEntry::ApplyRemovals() {
    if (waitToRemove.empty()) return;
    for (SystemBase* s : waitToRemove) {
        auto it = index.find(s->ID());
        // Only drop the entry when it is this very system, not a newer one under the same id.
        if (it == index.end() || places[it->second].get() != s) continue;
        // Leaves a null place, so the others keep their indexes. A system listed twice is still
        // alive for the second lookup, which finds nothing.
        graveyard.push_back(std::move(places[it->second]));
        freedPlaces.push_back(it->second);
        index.erase(it);
    }
    waitToRemove.clear();
}

void SystemEntry::ApplyAdditions() {
    if (waitToAdd.empty()) return;
    std::vector<std::unique_ptr<SystemBase>> adding;
    // Swapped out so that systems added by an OnRemove below wait for the next pass instead of
    // changing the list being walked.
    adding.swap(waitToAdd);
    for (auto& s : adding) {
        const int id = s->ID();
        // Removed by pointer before it ever entered: it must not take the id's place.
        if (!s->Avaliable()) {
            graveyard.push_back(std::move(s));
            continue;
        }
        if (index.count(id)) {
            engine::Log::Error("system " + std::to_string(id) +
                               " added while one is already active; dropped");
            s->OnRemove();
            graveyard.push_back(std::move(s));
            continue;
        }
        size_t place;
        // With A, B, C active and B removed, the next system takes place 1 and updates between A
        // and C.
        if (!freedPlaces.empty()) {
            place = freedPlaces.back();
            freedPlaces.pop_back();
            places[place] = std::move(s);
        } else {
            place = places.size();
            places.push_back(std::move(s));
        }
        index[id] = place;
    }
}

void SystemEntry::Shutdown() {
    if (shutDown) return;
    // Set first, so a repeated call, such as the destructor's, does nothing and Update stops
    // ticking.
    shutDown = true;
    for (auto& s : places)
        if (s) engine::Log::Guard("system shutdown", [&] { s->OnRemove(); });
    for (auto& s : waitToAdd) engine::Log::Guard("system shutdown", [&] { s->OnRemove(); });
}

std::vector<int> SystemEntry::ActiveIds() const {
    std::vector<int> ids;
    for (const auto& s : places)
        if (s) ids.push_back(s->ID());
    return ids;
}

}  // namespace game
