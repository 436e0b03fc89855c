#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Node.h"

namespace engine {

// Draws a mesh with a material at its node.
struct MeshRenderer final : Node::Attachment {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    glm::vec4 tint{1.0f};  // per-renderer colour on top of the material
    bool enabled = true;

    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat, glm::vec4 t = glm::vec4(1.0f))
        : mesh(std::move(m)), material(std::move(mat)), tint(t) {}
};

}  // namespace engine
