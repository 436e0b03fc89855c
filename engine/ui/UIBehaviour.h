#pragma once

#include "engine/scene/Node.h"

namespace engine {

// Base of every widget attachment: knows its node, can be disabled, and gets an Awake call once
// (when its tree first becomes part of a live interface) and an Update call every frame while
// its node is active.
class UIBehaviour : public Node::Attachment {
public:
    explicit UIBehaviour(Node& owner) : owner(owner) {}
    ~UIBehaviour() override;
    UIBehaviour(const UIBehaviour&) = delete;
    UIBehaviour& operator=(const UIBehaviour&) = delete;

    Node& GetNode() const { return owner; }
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }
    // Enabled and on an active node.
    bool IsActiveAndEnabled() const { return enabled && owner.ActiveInHierarchy(); }

    void EnsureAwake() {
        if (awoken) return;
        awoken = true;
        Awake();
    }
    bool IsAwake() const { return awoken; }

    virtual void Awake() {}
    virtual void Update(float /*deltaTime*/, float /*realDeltaTime*/) {}

private:
    Node& owner;
    bool enabled = true;
    bool awoken = false;
};

}  // namespace engine
