#pragma once

namespace engine {

// Registers the prefab component types of the render attachments: "MeshRenderer", "Camera",
// "Light", "ParticleSystem", "Trail", "Billboard", "BlobShadow" and "PostProcessPass". Meshes
// and materials with the same description are shared, so prefab instances draw instanced.
// Idempotent; the render module calls it when it is made.
void RegisterRenderPrefabComponents();

}  // namespace engine
