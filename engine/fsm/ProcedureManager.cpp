/*
 * Runs a state machine over the registered procedures. Change drives a switch in a fixed order:
 * leave the old one, make the new one current, report it, enter it. After Shutdown the current
 * procedure stays set, but the shutDown flag stops further changes and updates.
 */
#include "engine/fsm/ProcedureManager.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

ProcedureManager::~ProcedureManager() {
    Shutdown();
    // Runs after Shutdown, so the current procedure gets OnLeave before its OnDestroy.
    for (auto& e : procedures) Log::Guard("procedure destroy", [&] { e.procedure->OnDestroy(*this); });
}

void ProcedureManager::AddProcedure(std::type_index type, std::unique_ptr<ProcedureBase> procedure) {
    if (Find(type)) throw std::logic_error(std::string("procedure added twice: ") + procedure->Name());
    procedures.push_back({type, std::move(procedure)});
    // Refers to the procedure itself, not to the vector entry, so it stays valid if OnInit adds
    // more procedures and the vector grows.
    ProcedureBase& p = *procedures.back().procedure;
    Log::Guard("procedure init", [&] { p.OnInit(*this); });
}

ProcedureBase* ProcedureManager::Find(std::type_index type) const {
    for (const auto& e : procedures)
        if (e.type == type) return e.procedure.get();
    return nullptr;
}

void ProcedureManager::Start(std::type_index type) {
    if (current) throw std::logic_error("procedures already started");
    Change(type);
}

void ProcedureManager::Change(std::type_index type) {
    ProcedureBase* next = Find(type);
    if (!next) throw std::logic_error("unknown procedure");
    if (shutDown) return;
    if (current) {
        ProcedureBase* leaving = current;
        Log::Guard(std::string("procedure leave ") + leaving->Name(),
                   [&] { leaving->OnLeave(*this, false); });
    }
    // Set before the callback and OnEnter, so both see the new procedure as current with its time
    // at zero.
    current = next;
    currentTime = 0;
    Log::Info(std::string("procedure: ") + next->Name());
    if (onChanged) onChanged(*next);
    Log::Guard(std::string("procedure enter ") + next->Name(), [&] { next->OnEnter(*this); });
}

void ProcedureManager::Update(const Time& time) {
    if (!current || shutDown) return;
    currentTime += time.DeltaTime();
    ProcedureBase* p = current;
    Log::Guard(std::string("procedure update ") + p->Name(),
               [&] { p->OnUpdate(*this, time.DeltaTime(), time.UnscaledDeltaTime()); });
}

void ProcedureManager::Shutdown() {
    if (shutDown) return;
    // Set before OnLeave, so a change requested from there is ignored.
    shutDown = true;
    if (current) {
        ProcedureBase* p = current;
        Log::Guard("procedure shutdown", [&] { p->OnLeave(*this, true); });
    }
}

}  // namespace engine
