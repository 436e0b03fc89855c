/*
 * Turns prefab JSON into cameras, lights, meshes, particles and other drawing attachments on a
 * node. RegisterRenderPrefabComponents ties a type name to a Make function, which attaches the
 * component and sets its fields from the JSON. Where a field's current value goes in as the
 * fallback, the default stays with the component class. Values that break a rule here throw
 * std::runtime_error naming the key. Meshes and materials go through two caches keyed by their
 * JSON text.
 */
#include "engine/render/RenderPrefabComponents.h"

#include <stdexcept>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/JsonValues.h"
#include "engine/geometry/MeshDescription.h"
#include "engine/render/Billboard.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessPass.h"
#include "engine/render/Trail.h"
#include "engine/scene/PrefabComponents.h"

namespace engine {
namespace {

using nlohmann::json;

std::runtime_error Bad(const char* key, const char* what) {
    return std::runtime_error(std::string("'") + key + "' must be " + what);
}

constexpr auto& Number = JsonValues::Number;
// Zero passes too: this is the non-negative reader under a shorter name.
constexpr auto& Positive = JsonValues::NonNegative;
constexpr auto& Integer = JsonValues::Integer;
constexpr auto& Flag = JsonValues::Flag;
constexpr auto& Text = JsonValues::Text;
constexpr auto& Color = JsonValues::Color;

// The reader is picked at compile time, because a plain if would have to compile the three calls
// for the same N.
template <int N>
glm::vec<N, float> Vector(const json& j, const char* key, const glm::vec<N, float>& fallback) {
    if constexpr (N == 2)
        return JsonValues::Vector2(j, key, fallback);
    else if constexpr (N == 3)
        return JsonValues::Vector3(j, key, fallback);
    else
        return JsonValues::Vector4(j, key, fallback);
}

// A present list replaces the fallback as a whole, even when it is empty, and its keys stay in the
// order written; nothing sorts them by time here. A key without a time counts as 0, one without a
// colour as white.
ColorGradient Gradient(const json& j, const char* key, const ColorGradient& fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_array()) throw Bad(key, "a list of {\"time\", \"color\"} keys");
    ColorGradient g;
    for (const auto& k : *it) {
        if (!k.is_object()) throw Bad(key, "a list of {\"time\", \"color\"} keys");
        g.keys.push_back({Number(k, "time", 0), Color(k, "color", glm::vec4(1.0f))});
    }
    return g;
}

// Same description, same object: instances of one prefab share meshes and materials.
std::shared_ptr<Mesh> SharedMesh(const json& description) {
    // Weak pointers let a mesh die with its last user. The expired entry stays until the same
    // description comes again, when lock() fails and the mesh is built anew.
    static std::unordered_map<std::string, std::weak_ptr<Mesh>> cache;
    // The dump lists object keys in sorted order, so {"a":1,"b":2} and {"b":2,"a":1} share a mesh,
    // while 1 and 1.0 print differently and give two.
    const std::string key = description.dump();
    if (auto it = cache.find(key); it != cache.end())
        if (auto mesh = it->second.lock()) return mesh;
    auto mesh = Mesh::Create(MeshDescription::FromJson(description).Build());
    // Assignment, not emplace, because an expired entry may still sit under this key and must be
    // replaced.
    cache[key] = mesh;
    return mesh;
}

// Works like SharedMesh. Since one material can serve several renderers, changing a returned one
// at run time changes them all; colour for a single instance belongs in the tint MakeMeshRenderer
// passes.
std::shared_ptr<Material> SharedMaterial(const json& j) {
    static std::unordered_map<std::string, std::weak_ptr<Material>> cache;
    const std::string key = j.dump();
    if (auto it = cache.find(key); it != cache.end())
        if (auto m = it->second.lock()) return m;
    auto m = std::make_shared<Material>();
    m->color = Color(j, "color", m->color);
    m->useVertexColor = Flag(j, "vertexColor", m->useVertexColor);
    m->lit = Flag(j, "lit", m->lit);
    m->transparent = Flag(j, "transparent", m->transparent);
    m->fog = Flag(j, "fog", m->fog);
    m->specular = Positive(j, "specular", m->specular);
    m->shininess = Positive(j, "shininess", m->shininess);
    m->texture = Text(j, "texture", m->texture);
    m->textureOffset = Vector<2>(j, "textureOffset", m->textureOffset);
    // Stored after the keys are read, so a description that throws leaves nothing in the cache.
    cache[key] = m;
    return m;
}

void MakeMeshRenderer(Node& node, const json& j) {
    auto mesh = j.find("mesh");
    if (mesh == j.end() || !mesh->is_object()) throw std::runtime_error("'mesh' must describe a mesh");
    // Without a material the renderer gets the one cached for an empty object, shared with the
    // others that name none.
    const json material = j.contains("material") ? j.at("material") : json::object();
    if (!material.is_object()) throw Bad("material", "an object");
    std::shared_ptr<Mesh> m;
    try {
        m = SharedMesh(*mesh);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("mesh: ") + e.what());
    }
    // Mesh, material and tint are worked out before Attach runs, so a bad one throws with no
    // renderer added to the node.
    auto& r = node.Attach<MeshRenderer>(m, SharedMaterial(material), Color(j, "tint", glm::vec4(1.0f)));
    r.enabled = Flag(j, "enabled", true);
}

void MakeCamera(Node& node, const json& j) {
    Camera& c = node.Attach<Camera>();
    c.fieldOfView = Number(j, "fieldOfView", c.fieldOfView);
    // Both ends are excluded, and the negated test makes NaN fail as well.
    if (!(c.fieldOfView > 0 && c.fieldOfView < 180)) throw Bad("fieldOfView", "between 0 and 180 degrees");
    c.nearPlane = Number(j, "near", c.nearPlane);
    c.farPlane = Number(j, "far", c.farPlane);
    // The pair is checked after both are read, so giving only 'far' can still fail against the
    // default near plane. Equal planes are refused too.
    if (!(c.nearPlane > 0 && c.farPlane > c.nearPlane)) throw Bad("near", "above 0 and below 'far'");
    c.orthographic = Flag(j, "orthographic", c.orthographic);
    c.orthographicSize = Positive(j, "orthographicSize", c.orthographicSize);
    c.viewport = Vector<4>(j, "viewport", c.viewport);
    c.depth = Integer(j, "depth", c.depth, -1000, 1000);
    // A missing key means "color" here, whatever the Camera starts with.
    const std::string clear = Text(j, "clear", "color");
    if (clear == "color")
        c.clear = Camera::Clear::ColorAndDepth;
    else if (clear == "depth")
        c.clear = Camera::Clear::DepthOnly;
    else if (clear == "nothing")
        c.clear = Camera::Clear::Nothing;
    else
        throw Bad("clear", "\"color\", \"depth\" or \"nothing\"");
    c.clearColor = Color(j, "clearColor", c.clearColor);
    if (j.contains("cullingMask")) {
        const auto& m = j.at("cullingMask");
        // Refuses negative numbers and fractions by type before the size test: 4294967295 passes,
        // 4294967296 and -1 throw. Comparing in 64 bits keeps the cast below from dropping high
        // bits.
        if (!m.is_number_unsigned() || m.get<unsigned long long>() > 0xffffffffull)
            throw Bad("cullingMask", "a 32-bit mask");
        c.cullingMask = static_cast<uint32_t>(m.get<unsigned long long>());
    }
    c.fog = Flag(j, "fog", c.fog);
    c.fogColor = Color(j, "fogColor", c.fogColor);
    c.fogStart = Positive(j, "fogStart", c.fogStart);
    c.fogEnd = Positive(j, "fogEnd", c.fogEnd);
}

void MakeLight(Node& node, const json& j) {
    Light& l = node.Attach<Light>();
    l.color = Color(j, "color", l.color);
    l.intensity = Positive(j, "intensity", l.intensity);
    l.ambientSky = Color(j, "ambientSky", l.ambientSky);
    l.ambientGround = Color(j, "ambientGround", l.ambientGround);
}

void MakeParticles(Node& node, const json& j) {
    ParticleSystem& p = node.Attach<ParticleSystem>();
    p.duration = Positive(j, "duration", p.duration);
    p.loop = Flag(j, "loop", p.loop);
    p.playOnAwake = Flag(j, "playOnAwake", p.playOnAwake);
    p.rate = Positive(j, "rate", p.rate);
    if (auto it = j.find("bursts"); it != j.end()) {
        if (!it->is_array()) throw Bad("bursts", "a list of {\"time\", \"count\"}");
        for (const auto& b : *it) {
            if (!b.is_object()) throw Bad("bursts", "a list of {\"time\", \"count\"}");
            // Appended to the bursts the component starts with; an entry without keys means 10
            // particles at time 0.
            p.bursts.push_back({Positive(b, "time", 0), Integer(b, "count", 10, 0, 100000)});
        }
    }
    const glm::vec2 life = Vector<2>(j, "lifetime", {p.lifetimeMin, p.lifetimeMax});
    const glm::vec2 speed = Vector<2>(j, "speed", {p.speedMin, p.speedMax});
    const glm::vec2 size = Vector<2>(j, "size", {p.sizeMin, p.sizeMax});
    // Checked before the fields are written. [1, 1] passes as a fixed value, [2, 1] throws.
    if (life.x < 0 || life.y < life.x) throw Bad("lifetime", "[min, max] with 0 <= min <= max");
    if (size.x < 0 || size.y < size.x) throw Bad("size", "[min, max] with 0 <= min <= max");
    p.lifetimeMin = life.x;
    p.lifetimeMax = life.y;
    p.speedMin = speed.x;
    p.speedMax = speed.y;
    p.sizeMin = size.x;
    p.sizeMax = size.y;
    p.sizeOverLifeEnd = Positive(j, "sizeOverLifeEnd", p.sizeOverLifeEnd);
    p.startColor = Color(j, "startColor", p.startColor);
    p.colorOverLife = Gradient(j, "colorOverLife", p.colorOverLife);
    p.gravity = Vector<3>(j, "gravity", p.gravity);
    p.drag = Positive(j, "drag", p.drag);
    p.coneAngle = Positive(j, "coneAngle", p.coneAngle);
    p.shapeRadius = Positive(j, "shapeRadius", p.shapeRadius);
    p.worldSpace = Flag(j, "worldSpace", p.worldSpace);
    p.additive = Flag(j, "additive", p.additive);
    p.maxParticles = Integer(j, "maxParticles", p.maxParticles, 0, 100000);
    p.useUnscaledTime = Flag(j, "unscaledTime", p.useUnscaledTime);
}

void MakeTrail(Node& node, const json& j) {
    Trail& t = node.Attach<Trail>();
    t.time = Positive(j, "time", t.time);
    t.minVertexDistance = Positive(j, "minVertexDistance", t.minVertexDistance);
    t.startWidth = Positive(j, "startWidth", t.startWidth);
    t.endWidth = Positive(j, "endWidth", t.endWidth);
    // A list of gradient keys, unlike the single "color" of a light or billboard.
    t.color = Gradient(j, "color", t.color);
    t.emitting = Flag(j, "emitting", t.emitting);
    t.alignToGround = Flag(j, "alignToGround", t.alignToGround);
    t.additive = Flag(j, "additive", t.additive);
    t.useUnscaledTime = Flag(j, "unscaledTime", t.useUnscaledTime);
}

void MakeBillboard(Node& node, const json& j) {
    Billboard& b = node.Attach<Billboard>();
    b.sprite = Text(j, "sprite", b.sprite);
    b.text = Text(j, "text", b.text);
    b.font = Text(j, "font", b.font);
    b.fontSize = Positive(j, "fontSize", b.fontSize);
    b.size = Vector<2>(j, "size", b.size);
    b.color = Color(j, "color", b.color);
    b.upright = Flag(j, "upright", b.upright);
}

void MakeBlobShadow(Node& node, const json& j) {
    BlobShadow& s = node.Attach<BlobShadow>();
    s.size = Vector<2>(j, "size", s.size);
    s.opacity = Positive(j, "opacity", s.opacity);
    s.groundOffset = Number(j, "groundOffset", s.groundOffset);
}

void MakePostProcess(Node& node, const json& j) {
    PostProcessPass& p = node.Attach<PostProcessPass>();
    p.enabled = Flag(j, "enabled", p.enabled);
    // Each pass owns its material, unlike mesh renderers, so blur set on one leaves the others
    // alone.
    p.material = std::make_shared<PostProcessMaterial>();
    p.material->SetFloat("_BlurWidth", Positive(j, "blurWidth", p.material->GetFloat("_BlurWidth")));
    const glm::vec2 center = Vector<2>(j, "blurCenter", {0.5f, 0.5f});
    p.material->SetFloat("_BlurCenterX", center.x);
    p.material->SetFloat("_BlurCenterY", center.y);
}

}  // namespace

// The strings are the type names prefab data uses, so renaming one cuts off the prefabs that
// mention it.
void RegisterRenderPrefabComponents() {
    PrefabComponents::Register("MeshRenderer", MakeMeshRenderer);
    PrefabComponents::Register("Camera", MakeCamera);
    PrefabComponents::Register("Light", MakeLight);
    PrefabComponents::Register("ParticleSystem", MakeParticles);
    PrefabComponents::Register("Trail", MakeTrail);
    PrefabComponents::Register("Billboard", MakeBillboard);
    PrefabComponents::Register("BlobShadow", MakeBlobShadow);
    PrefabComponents::Register("PostProcessPass", MakePostProcess);
}

}  // namespace engine
