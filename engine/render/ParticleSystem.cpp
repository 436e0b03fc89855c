/*
 * Steps a particle emitter on the CPU. Play, Stop and Emit only change state; Simulate does the
 * work, moving and removing the living particles, then spawning queued, burst and steady ones
 * through Spawn. Spawning draws on the engine's shared random generator, so the order of the draws
 * affects the results.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Engine.h"

namespace engine {
namespace {

Random& Rng() { return Engine::Current().GetRandom(); }

}  // namespace

void ParticleSystem::Play() {
    // Settles the play-on-awake question, so the first Simulate does not restart a system already
    // played, or start one already stopped.
    awakeChecked = true;
    emitting = true;
    // Simulate walks the bursts with one forward index, which needs them in time order.
    std::stable_sort(bursts.begin(), bursts.end(),
                     [](const Burst& a, const Burst& b) { return a.time < b.time; });
    time = 0;
    emitCarry = 0;
    nextBurst = 0;
}

void ParticleSystem::Stop() {
    awakeChecked = true;
    emitting = false;
}

void ParticleSystem::Clear() {
    particles.clear();
    pendingEmits = 0;
}

// Queued because Spawn needs the node's transform, which arrives with Simulate; negative counts
// are ignored.
void ParticleSystem::Emit(int count) { pendingEmits += std::max(0, count); }

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    const float t = p.lifetime > 0 ? p.age / p.lifetime : 1.0f;
    return p.startColor * colorOverLife.Evaluate(t);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = p.lifetime > 0 ? std::min(1.0f, p.age / p.lifetime) : 1.0f;
    // With an end multiplier of 0.5, a particle halfway through its life has 0.75 of its size.
    return p.size * (1.0f + (sizeOverLifeEnd - 1.0f) * t);
}

void ParticleSystem::Spawn(const glm::mat4& nodeToWorld) {
    // At the limit the spawn is dropped, not postponed: callers still count it as done.
    if (static_cast<int>(particles.size()) >= maxParticles) return;
    Random& rng = Rng();
    Particle p;
    // A direction inside the cone around +z.
    const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
    // Picking the cosine evenly, not the angle, spreads directions evenly over the cone instead of
    // crowding its axis.
    const float cz = 1.0f - rng.Value() * (1.0f - cosMax);
    const float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
    const float phi = rng.Value() * 6.2831853f;
    glm::vec3 dir(sz * std::cos(phi), sz * std::sin(phi), cz);
    glm::vec2 disc = rng.InsideUnitCircle() * shapeRadius;
    glm::vec3 local(disc.x, disc.y, 0.0f);
    const float speed = rng.Range(speedMin, speedMax);
    if (worldSpace) {
        p.position = glm::vec3(nodeToWorld * glm::vec4(local, 1.0f));
        // A w of 0 leaves out the node's translation, and normalizing removes its scale from the
        // speed.
        p.velocity = glm::normalize(glm::vec3(nodeToWorld * glm::vec4(dir, 0.0f))) * speed;
    } else {
        p.position = local;
        p.velocity = dir * speed;
    }
    p.startColor = startColor;
    p.age = 0;
    p.lifetime = rng.Range(lifetimeMin, lifetimeMax);
    p.size = rng.Range(sizeMin, sizeMax);
    p.rotation = rng.Value() * 360.0f;
    particles.push_back(p);
}

void ParticleSystem::Simulate(float dt, const glm::mat4& nodeToWorld) {
    if (!awakeChecked) {
        awakeChecked = true;
        if (playOnAwake) Play();
    }
    // Age and move the living ones first, so a particle born this step starts at its origin.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (auto& p : particles) {
        p.age += dt;
        // A drag of 2 over 0.1 s keeps 0.8 of the velocity; the clamp at 0 stops a long step from
        // reversing it.
        p.velocity = p.velocity * keep + gravity * dt;
        p.position += p.velocity * dt;
    }
    particles.erase(std::remove_if(particles.begin(), particles.end(),
                                   [](const Particle& p) { return p.age >= p.lifetime; }),
                    particles.end());

    // Runs before the emitting check, so Emit also works on a stopped system.
    for (; pendingEmits > 0; --pendingEmits) Spawn(nodeToWorld);
    if (!emitting) return;
    time += dt;
    while (nextBurst < bursts.size() && bursts[nextBurst].time <= time) {
        for (int i = 0; i < bursts[nextBurst].count; ++i) Spawn(nodeToWorld);
        ++nextBurst;
    }
    emitCarry += rate * dt;
    // The fraction carries over: 1.5 due spawns one now and leaves 0.5 for the next step.
    while (emitCarry >= 1.0f) {
        Spawn(nodeToWorld);
        emitCarry -= 1.0f;
    }
    if (time >= duration) {
        if (loop) {
            time = std::fmod(time, std::max(duration, 1e-3f));
            nextBurst = 0;
            while (nextBurst < bursts.size() && bursts[nextBurst].time < time) ++nextBurst;
        } else {
            emitting = false;
        }
    }
}

}  // namespace engine
