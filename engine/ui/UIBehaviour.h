#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The interface's attachment kinds that Node::Get finds by bits (see Node::Attachment).
enum UIKindBit : unsigned {
    kUIBehaviourBit = 1u << 0,
    kCanvasBit = 1u << 1,
    kCanvasGroupBit = 1u << 2,
    kCanvasScalerBit = 1u << 3,
    kGraphicBit = 1u << 4,
    kLayoutGroupBit = 1u << 5,
    kRectMaskBit = 1u << 6,
    kWorldAnchorBit = 1u << 7,
    kRectTransformBit = 1u << 8,
};

// Base of every widget attachment: knows its node, can be disabled, and gets an Awake call once
// (when its tree first becomes part of a live interface), an OnEnable call each time it becomes
// live again (enabled, on an active node of a shown interface; the first time right after
// Awake), and an Update call every frame while it is live.
class UIBehaviour : public Node::Attachment {
public:
    static constexpr unsigned kAttachmentKinds = kUIBehaviourBit;
    using KindsOwner = UIBehaviour;
    unsigned Kinds() const override { return kAttachmentKinds; }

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
    virtual void OnEnable() {}
    virtual void Update(float /*deltaTime*/, float /*realDeltaTime*/) {}

    // Called by the interface's update pass with its pass number: OnEnable when this behaviour
    // was not live in the pass before.
    void MarkLive(unsigned long pass) {
        if (livePass + 1 != pass) OnEnable();
        livePass = pass;
    }

private:
    Node& owner;
    bool enabled = true;
    bool awoken = false;
    unsigned long livePass = 0;  // the last update pass this behaviour was live in
};

}  // namespace engine
