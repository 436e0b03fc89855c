#pragma once

namespace engine {

// Registers the prefab component types of the physics module (each key optional):
//   {"type": "BoxCollider", "size": [2, 1, 4], "center": [0, 0.5, 0], "isTrigger": false, "enabled": true}
//   {"type": "SphereCollider", "radius": 0.5, "center": [0, 0, 0], "isTrigger": true}
//   {"type": "MeshCollider", "mesh": {<mesh description, see MeshDescription>}, "convex": false}
//   {"type": "Rigidbody", "mass": 1, "useGravity": true, "isKinematic": false, "interpolate": false,
//    "continuous": false, "drag": 0, "angularDrag": 0.05}
// Components join the running engine's physics world. Safe to call more than once.
void RegisterPhysicsPrefabComponents();

}  // namespace engine
