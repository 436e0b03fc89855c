#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// A node of the scene graph: a local transform under a parent, a name, an active flag and a
// layer. World transforms are cached and recomputed only after a change above or at the node.
// Coordinates: y up, +z forward, +x right (left-handed); metres.
class Node {
public:
    explicit Node(std::string name = {});
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string n) { name = std::move(n); }

    // Hierarchy. AddChild takes ownership; DetachChild hands it back.
    Node* Parent() const { return parent; }
    Node& AddChild(std::unique_ptr<Node> child);
    Node& CreateChild(std::string childName);
    std::unique_ptr<Node> DetachChild(Node* child);
    // Moves this node under another parent, keeping its local transform. Ignored for a root
    // node, a null parent, and a parent inside this node's own subtree.
    void SetParent(Node* newParent);
    bool IsSelfOrAncestorOf(const Node* other) const;
    const std::vector<std::unique_ptr<Node>>& Children() const { return children; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    Node* Child(int i) const { return children[static_cast<size_t>(i)].get(); }
    // A descendant by slash-separated names ("Body/Wheel FL"), or null.
    Node* Find(const std::string& path) const;

    // Active state: a node is active in the hierarchy when it and every ancestor are active.
    bool ActiveSelf() const { return active; }
    bool ActiveInHierarchy() const;
    void SetActive(bool value) {
        if (active != value) ++sceneVersion;
        active = value;
    }

    int Layer() const { return layer; }
    void SetLayer(int value) {
        if (layer != value) ++sceneVersion;
        layer = value;
    }
    void SetLayerRecursively(int value);

    // Local transform.
    const glm::vec3& LocalPosition() const { return localPosition; }
    const glm::quat& LocalRotation() const { return localRotation; }
    const glm::vec3& LocalScale() const { return localScale; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& r);
    void SetLocalScale(const glm::vec3& s);
    // Euler angles in degrees, applied Z, then X, then Y.
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 LocalEulerAngles() const;

    // World transform.
    const glm::mat4& LocalToWorld() const;
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    glm::vec3 Forward() const;  // world +z of this node
    glm::vec3 Right() const;    // world +x
    glm::vec3 Up() const;       // world +y
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    // Bumped on every change of this node's world transform (for caches such as physics).
    unsigned long TransformVersion() const;
    // Bumped on every change of any node's transform, parent, active flag or layer, so a cache
    // over many nodes (physics) can tell at once that nothing changed.
    static unsigned long SceneVersion() { return sceneVersion; }

    // Components the engine attaches (mesh renderers, colliders, audio players, ...).
    //
    // The interface looks a handful of kinds up on every node of every frame, and a cast per
    // attachment per kind was most of a headless frame. Such a kind declares bits: a class sets
    // `kAttachmentKinds` (its own bit with its base's), names itself `KindsOwner` and returns the
    // bits from Kinds(). The node keeps the union of its attachments' bits, so Get answers a node
    // without the kind at once, and finds one by its bits, with no cast to search.
    struct Attachment {
        virtual ~Attachment() = default;
        virtual unsigned Kinds() const { return 0; }
    };
    template <class T>
    static T* As(Attachment* a) {
        constexpr unsigned kinds = KindsOf<T>();
        if constexpr (kinds != 0)
            if ((a->Kinds() & kinds) != kinds) return nullptr;
        if constexpr (OwnsKinds<T>())
            return static_cast<T*>(a);
        else
            return dynamic_cast<T*>(a);
    }
    template <class T>
    T* Get() const {
        constexpr unsigned wanted = KindsOf<T>();
        if constexpr (wanted != 0)
            if ((kinds & wanted) != wanted) return nullptr;
        for (const auto& a : attachments)
            if (auto* t = As<T>(a.get())) return t;
        return nullptr;
    }
    template <class T, class... Args>
    T& Attach(Args&&... args) {
        attachments.push_back(std::make_unique<T>(std::forward<Args>(args)...));
        kinds |= attachments.back()->Kinds();
        return static_cast<T&>(*attachments.back());
    }
    // Destroys one attachment; false when it is not on this node.
    bool Detach(const Attachment* attachment);
    void DetachAll() {
        attachments.clear();
        kinds = 0;
    }
    const std::vector<std::unique_ptr<Attachment>>& Attachments() const { return attachments; }

private:
    template <class T>
    static constexpr unsigned KindsOf() {
        if constexpr (requires { T::kAttachmentKinds; })
            return T::kAttachmentKinds;
        else
            return 0;
    }
    // Only the class that declared the bits may be cast to by them: a subclass shares its
    // base's bits, so finding one still needs the cast.
    template <class T>
    static constexpr bool OwnsKinds() {
        if constexpr (requires { typename T::KindsOwner; })
            return std::is_same_v<typename T::KindsOwner, T>;
        else
            return false;
    }
    void MarkDirty();

    std::string name;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    std::vector<std::unique_ptr<Attachment>> attachments;
    unsigned kinds = 0;  // the union of the attachments' Kinds()
    bool active = true;
    int layer = 0;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    mutable glm::mat4 world{1.0f};
    mutable bool worldDirty = true;
    mutable unsigned long version = 1;
    static inline unsigned long sceneVersion = 1;
};

}  // namespace engine
