#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// How a mesh surface looks. Shared between renderers (one material, many cars); a renderer's
// own tint varies the colour without breaking instancing.
struct Material {
    glm::vec4 color{1.0f};
    bool useVertexColor = true;  // multiply by the mesh's vertex colours
    bool lit = true;             // directional light and ambient; unlit shows the colour as is
    bool transparent = false;    // drawn after opaque surfaces, back to front, no depth writes
    bool fog = true;
    float specular = 0.25f;  // strength of the highlight
    float shininess = 24;
    std::string texture;            // asset path of a PNG; empty = none
    glm::vec2 textureOffset{0.0f};  // added to the UVs, to scroll a texture (track bands)

    static std::shared_ptr<Material> Create(const glm::vec4& color = glm::vec4(1.0f)) {
        auto m = std::make_shared<Material>();
        m->color = color;
        return m;
    }
};

}  // namespace engine
