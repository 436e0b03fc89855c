/*
 * Flattens a node tree into per-kind lists for the render passes and provides the frustum test
 * they cull with. Collect walks the tree depth first, then sorts the cameras. The lists hold raw
 * pointers to nodes and attachments, so the tree must stay unchanged while they are in use.
 */
#include "engine/render/gles/SceneItems.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/render/Billboard.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessPass.h"
#include "engine/render/Trail.h"
#include "engine/scene/Node.h"

namespace engine::gles {
namespace {

void Walk(SceneItems& items, const Node& node) {
    // An inactive node hides its whole subtree, as the children are not visited either.
    if (!node.ActiveSelf()) return;
    for (const auto& a : node.Attachments()) {
        const Node::Attachment* p = a.get();
        if (auto* c = dynamic_cast<const Camera*>(p)) {
            if (c->enabled) items.cameras.push_back({c, &node, node.Get<PostProcessPass>()});
        } else if (auto* m = dynamic_cast<const MeshRenderer*>(p)) {
            // Renderers without a mesh or with an empty one stop here, so MeshPass can dereference
            // the mesh unchecked.
            if (m->enabled && m->mesh && !m->mesh->Data().Empty())
                items.meshes.push_back({m, node.LocalToWorld(), node.Layer()});
        } else if (auto* l = dynamic_cast<const Light*>(p)) {
            // The first enabled light in walk order wins; light and node are set together so that
            // they match.
            if (l->enabled && !items.light) {
                items.light = l;
                items.lightNode = &node;
            }
        } else if (auto* s = dynamic_cast<const BlobShadow*>(p)) {
            if (s->enabled) items.shadows.push_back({s, &node});
        } else if (auto* ps = dynamic_cast<const ParticleSystem*>(p)) {
            if (ps->ParticleCount() > 0) items.particles.push_back({ps, &node});
        } else if (auto* t = dynamic_cast<const Trail*>(p)) {
            if (!t->Points().empty()) items.trails.push_back({t, &node});
        } else if (auto* b = dynamic_cast<const Billboard*>(p)) {
            if (b->enabled) items.billboards.push_back({b, &node});
        }
    }
    for (const auto& child : node.Children()) Walk(items, *child);
}

}  // namespace

// Appends to the lists without clearing them. The stable sort keeps cameras of equal depth in tree
// order.
void SceneItems::Collect(const Node& node) {
    Walk(*this, node);
    std::stable_sort(cameras.begin(), cameras.end(), [](const CameraItem& a, const CameraItem& b) {
        return a.camera->depth < b.camera->depth;
    });
}

Frustum::Frustum(const glm::mat4& m) {
    // glm stores columns, so transposing makes each t[i] a row. A point is inside when -w <= x <=
    // w, and likewise for y and z, which gives a sum and a difference per axis.
    const glm::mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    // With unit normals the plane equation gives true distances, which Sees compares with a
    // radius.
    for (auto& p : planes) p /= glm::length(glm::vec3(p));
}

// Rejects a sphere only when it lies wholly behind one plane: at distance -2, radius 3 stays and
// radius 1 goes. Near corners a sphere outside may still pass, which costs a draw but loses
// nothing visible.
bool Frustum::Sees(const glm::vec3& c, float r) const {
    for (const auto& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

}  // namespace engine::gles
