#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/Module.h"
#include "engine/fsm/ProcedureBase.h"

namespace engine {

// The procedure state machine: a fixed set of procedures, one current at a time.
class ProcedureManager final : public Module {
public:
    ~ProcedureManager() override;

    // Procedures are registered before Start; each type once.
    template <class T>
    T& Add(std::unique_ptr<T> procedure) {
        T& ref = *procedure;
        AddProcedure(std::type_index(typeid(T)), std::move(procedure));
        return ref;
    }
    template <class T>
    T* Get() const {
        return static_cast<T*>(Find(std::type_index(typeid(T))));
    }
    template <class T>
    void Start() {
        Start(std::type_index(typeid(T)));
    }
    // Leaves the current procedure and enters T at once.
    template <class T>
    void ChangeProcedure() {
        Change(std::type_index(typeid(T)));
    }
    template <class T>
    bool IsCurrent() const {
        return current && Find(std::type_index(typeid(T))) == current;
    }

    ProcedureBase* Current() const { return current; }
    float CurrentTime() const { return currentTime; }
    // Told every change, for the log and the bots.
    void SetOnChanged(std::function<void(ProcedureBase&)> callback) { onChanged = std::move(callback); }

    void Update(const Time& time) override;
    void Shutdown() override;

private:
    void AddProcedure(std::type_index type, std::unique_ptr<ProcedureBase> procedure);
    ProcedureBase* Find(std::type_index type) const;
    void Start(std::type_index type);
    void Change(std::type_index type);

    struct Entry {
        std::type_index type;
        std::unique_ptr<ProcedureBase> procedure;
    };
    std::vector<Entry> procedures;
    ProcedureBase* current = nullptr;
    float currentTime = 0;
    bool shutDown = false;
    std::function<void(ProcedureBase&)> onChanged;
};

}  // namespace engine
