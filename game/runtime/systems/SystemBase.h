#pragma once

namespace game {

// A long-lived piece of game logic kept and ticked by the SystemEntry registry.
class SystemBase {
public:
    SystemBase() = default;
    SystemBase(const SystemBase&) = delete;
    SystemBase& operator=(const SystemBase&) = delete;
    virtual ~SystemBase() = default;

    virtual int ID() const = 0;
    virtual void OnUpdate(float /*deltaTime*/) {}
    virtual void OnAdd() {}
    // Overrides call this last: after OnRemove a system is never updated again.
    virtual void OnRemove() { avaliable = false; }

    bool Avaliable() const { return avaliable; }
    void RemoveSelf();

private:
    bool avaliable = true;
};

}  // namespace game
