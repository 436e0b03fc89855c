#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/ColorGradient.h"
#include "engine/scene/Node.h"

namespace engine {

// Sparks, smoke, flames and coin showers: particles emitted continuously and in bursts from a
// cone at the node, simulated on the CPU with the engine's seeded random, drawn as soft
// camera-facing quads. Colour and size change over each particle's life.
class ParticleSystem final : public Node::Attachment {
public:
    struct Burst {
        float time = 0;  // seconds after Play
        int count = 10;
    };
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        glm::vec4 startColor;
        float age;
        float lifetime;
        float size;
        float rotation;
    };

    // Settings.
    float duration = 1;  // seconds of one emission cycle
    bool loop = false;
    bool playOnAwake = true;
    float rate = 0;  // particles per second while emitting
    std::vector<Burst> bursts;
    float lifetimeMin = 0.6f, lifetimeMax = 1.0f;
    float speedMin = 2, speedMax = 4;
    float sizeMin = 0.2f, sizeMax = 0.4f;
    float sizeOverLifeEnd = 1;  // size multiplier reached at the end of life
    glm::vec4 startColor{1.0f};
    ColorGradient colorOverLife;  // multiplies startColor
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    float drag = 0;          // share of speed lost per second
    float coneAngle = 25;    // degrees around the node's +z; 180 emits in every direction
    float shapeRadius = 0;   // emission from a disc of this radius
    bool worldSpace = true;  // particles stay where they were emitted when the node moves
    bool additive = false;   // glowing (fire, sparks) rather than covering (smoke)
    int maxParticles = 500;
    bool useUnscaledTime = false;

    void Play();
    // Stops emission; living particles fade out as usual.
    void Stop();
    void Clear();
    void Emit(int count);
    bool IsEmitting() const { return emitting; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return emitting || !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }
    // Current colour and size of a particle.
    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    // One step, with the node's world transform (the render module calls it every frame).
    void Simulate(float dt, const glm::mat4& nodeToWorld);

private:
    void Spawn(const glm::mat4& nodeToWorld);

    std::vector<Particle> particles;
    bool emitting = false;
    bool awakeChecked = false;
    float time = 0;
    float emitCarry = 0;
    size_t nextBurst = 0;
    int pendingEmits = 0;
};

}  // namespace engine
