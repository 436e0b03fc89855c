/*
 * Keeps a tree of named nodes and derives their world transforms on demand from local position,
 * rotation and scale. Parents own their children, while the parent pointer only looks back. Local
 * setters and changes of parent go through MarkDirty, which flags the whole subtree; LocalToWorld
 * rebuilds a flagged matrix when it is next asked for. World setters convert into the parent's
 * space and call the local ones.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Node::Node(std::string name) : name(std::move(name)) {}
Node::~Node() = default;

// The child must not be null, and no cycle check is made here; SetParent does that before its
// call. The returned reference stays valid when the vector grows, because nodes live on the heap.
Node& Node::AddChild(std::unique_ptr<Node> child) {
    child->parent = this;
    child->MarkDirty();
    children.push_back(std::move(child));
    return *children.back();
}

Node& Node::CreateChild(std::string childName) {
    return AddChild(std::make_unique<Node>(std::move(childName)));
}

std::unique_ptr<Node> Node::DetachChild(Node* child) {
    auto it = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children.end()) return nullptr;
    std::unique_ptr<Node> out = std::move(*it);
    children.erase(it);
    out->parent = nullptr;
    out->MarkDirty();
    return out;
}

bool Node::Detach(const Attachment* attachment) {
    auto it = std::find_if(attachments.begin(), attachments.end(),
                           [&](const auto& a) { return a.get() == attachment; });
    if (it == attachments.end()) return false;
    // Out of the list before it is destroyed, so its destructor sees a consistent node.
    std::unique_ptr<Attachment> gone = std::move(*it);
    attachments.erase(it);
    // Rebuilt from the remaining attachments, since another one may supply the same bits.
    kinds = 0;
    for (const auto& a : attachments) kinds |= a->Kinds();
    return true;
}

// Local values are kept, so the node's world transform changes if the two parents' transforms
// differ.
void Node::SetParent(Node* newParent) {
    if (newParent == parent || !newParent) return;  // a node always keeps an owner
    if (!parent) return;                            // a root is owned elsewhere; only parented nodes move
    if (IsSelfOrAncestorOf(newParent)) return;      // would make a cycle
    std::unique_ptr<Node> self = parent->DetachChild(this);
    if (newParent) newParent->AddChild(std::move(self));
}

// Empty parts are skipped, so "a//b" equals "a/b" and an empty path gives this node. Among
// children of the same name the first is taken, and later ones are not tried.
Node* Node::Find(const std::string& path) const {
    const Node* at = this;
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '/')) {
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (const auto& c : at->children)
            if (c->name == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Node*>(at);
}

bool Node::IsSelfOrAncestorOf(const Node* other) const {
    for (const Node* n = other; n; n = n->parent)
        if (n == this) return true;
    return false;
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->parent)
        if (!n->active) return false;
    return true;
}

void Node::SetLayerRecursively(int value) {
    if (layer != value) ++sceneVersion;
    layer = value;
    for (auto& c : children) c->SetLayerRecursively(value);
}

void Node::SetLocalPosition(const glm::vec3& p) {
    localPosition = p;
    MarkDirty();
}
void Node::SetLocalRotation(const glm::quat& r) {
    localRotation = glm::normalize(r);
    MarkDirty();
}
void Node::SetLocalScale(const glm::vec3& s) {
    localScale = s;
    MarkDirty();
}

void Node::SetLocalEulerAngles(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    SetLocalRotation(qy * qx * qz);  // Z first, then X, then Y
}

glm::vec3 Node::LocalEulerAngles() const {
    // Inverse of the Y * X * Z composition.
    const glm::mat3 m = glm::mat3_cast(localRotation);
    const float sx = -m[2][1];
    const float x = std::asin(std::clamp(sx, -1.0f, 1.0f));
    float y, z;
    // From about 89.2 degrees of x, up or down, y and z turn about nearly the same axis, so z
    // becomes 0 and y takes the whole turn.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    // Turns -30 into 330. The angles may differ from those set: (120, 0, 0) comes back as about
    // (60, 180, 180), the same rotation.
    for (int i = 0; i < 3; ++i)
        if (deg[i] < 0) deg[i] += 360.0f;
    return deg;
}

// Visits the whole subtree even where it is already dirty, so that every descendant's version
// rises with each change.
void Node::MarkDirty() {
    worldDirty = true;
    ++version;
    ++sceneVersion;
    for (auto& c : children) c->MarkDirty();
}

const glm::mat4& Node::LocalToWorld() const {
    if (worldDirty) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                          glm::scale(glm::mat4(1.0f), localScale);
        world = parent ? parent->LocalToWorld() * local : local;
        worldDirty = false;
    }
    return world;
}

glm::vec3 Node::Position() const { return glm::vec3(LocalToWorld()[3]); }

// Multiplies local rotations up the chain instead of reading the matrix, so scale cannot distort
// the result.
glm::quat Node::Rotation() const {
    glm::quat r = localRotation;
    for (const Node* n = parent; n; n = n->parent) r = n->localRotation * r;
    return r;
}

// Column lengths lose the sign: a scale of -2 reads as 2.
glm::vec3 Node::LossyScale() const {
    const glm::mat4& m = LocalToWorld();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// Needs a parent matrix that has an inverse, so no zero scale up the chain.
void Node::SetPosition(const glm::vec3& w) {
    SetLocalPosition(parent ? glm::vec3(glm::inverse(parent->LocalToWorld()) * glm::vec4(w, 1.0f)) : w);
}

// With the parent at 90 degrees about Y, a world turn of 120 about Y is stored as a local 30.
void Node::SetRotation(const glm::quat& w) {
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * w : w);
}

glm::vec3 Node::Forward() const { return glm::normalize(Rotation() * glm::vec3(0, 0, 1)); }
glm::vec3 Node::Right() const { return glm::normalize(Rotation() * glm::vec3(1, 0, 0)); }
glm::vec3 Node::Up() const { return glm::normalize(Rotation() * glm::vec3(0, 1, 0)); }

glm::vec3 Node::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f));
}
glm::vec3 Node::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(p, 1.0f));
}
// Uses rotation only, so a direction keeps its length whatever the node's scale and position.
glm::vec3 Node::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
glm::vec3 Node::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }

unsigned long Node::TransformVersion() const { return version; }

}  // namespace engine
