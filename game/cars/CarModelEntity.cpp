/*
 * Turns the fields of a car prefab into typed pointers to nodes and components, then silences the
 * car's effects when the model is shown. BindFields has to come first, because OnShow works only
 * on the pointers and lists it filled. The helpers look up the component on each named node and
 * report a missing one through PrefabFields::Fail under the field's name. The pointers own
 * nothing: the components belong to their nodes, so they are valid only while the model's tree
 * lives.
 */
#include "game/cars/CarModelEntity.h"

#include <functional>
#include <string>

#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Trail.h"
#include "engine/scene/Node.h"
#include "engine/scene/PrefabFields.h"
#include "engine/scene/PrefabLogic.h"

namespace game {
namespace {

// Relies on Fail not returning: t is dereferenced right after it. A null node is reported the same
// way, with an empty name.
template <class T>
T& Require(const engine::PrefabFields& fields, const std::string& field, engine::Node* node) {
    T* t = node ? node->Get<T>() : nullptr;
    if (!t)
        fields.Fail(field, "node \"" + (node ? node->Name() : std::string()) + "\" has no such component");
    return *t;
}

// An absent field leaves the list as it was; a present one replaces it, in the order the prefab
// names the nodes.
template <class T>
void BindAttachments(const engine::PrefabFields& fields, const std::string& name, std::vector<T*>& out) {
    if (!fields.Has(name)) return;
    std::vector<engine::Node*> nodes;
    fields.Bind(name, nodes);
    out.clear();
    for (engine::Node* n : nodes) out.push_back(&Require<T>(fields, name, n));
}

// Every particle effect at and below a node.
void ForEachParticles(engine::Node& node, const std::function<void(engine::ParticleSystem&)>& f) {
    for (const auto& a : node.Attachments())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(a.get())) f(*p);
    for (const auto& child : node.Children()) ForEachParticles(*child, f);
}

}  // namespace

void CarModelEntity::Register() {
    if (!engine::PrefabLogicRegistry::Contains(LogicName))
        engine::PrefabLogicRegistry::Register<CarModelEntity>(LogicName);
}

void CarModelEntity::BindFields(const engine::PrefabFields& fields) {
    EntityLogic::BindFields(fields);
    fields.Bind("carCenterOffset", carCenterOffset);
    fields.Bind("carWidth", carWidth);
    fields.Bind("carLength", carLength);
    fields.Bind("carHeight", carHeight);
    fields.Bind("scaleInUI", scaleInUI);
    // Written as !(x > 0) so that NaN is refused along with zero and negative sizes.
    if (!(carWidth > 0) || !(carLength > 0))
        fields.Fail("carWidth", "the car needs a width and length above 0");
    if (!(scaleInUI > 0)) fields.Fail("scaleInUI", "must be above 0");
    // Bound before the parts, which are checked against it: a part deeper down, such as a
    // grandchild, fails, and so does any part when there is no parent.
    fields.Bind("carPartsParent", carPartsParent);
    fields.Bind("carParts", carParts);
    for (engine::Node* part : carParts)
        if (!carPartsParent || part->Parent() != carPartsParent)
            fields.Fail("carParts", "\"" + part->Name() + "\" is not a child of carPartsParent");
    // The colliders are those of the parts, in the same order, unless the prefab lists them.
    if (fields.Has("carPartsMeshColliderList")) {
        BindAttachments(fields, "carPartsMeshColliderList", carPartsMeshColliderList);
    } else {
        // Cleared first so that binding again does not append a second set and shift colliders
        // away from their parts' indices.
        carPartsMeshColliderList.clear();
        for (engine::Node* part : carParts)
            carPartsMeshColliderList.push_back(&Require<engine::MeshCollider>(fields, "carParts", part));
    }
    fields.Bind("frontWheelTransforms", frontWheelTransforms);
    fields.Bind("rearWheelTransforms", rearWheelTransforms);
    BindAttachments(fields, "brakePrintTrailRenderers", brakePrintTrailRenderers);
    if (fields.Has("collideParticleSystem")) {
        engine::Node* node = nullptr;
        fields.Bind("collideParticleSystem", node);
        collideParticleSystem = &Require<engine::ParticleSystem>(fields, "collideParticleSystem", node);
    }
    fields.Bind("nitrogenRoot", nitrogenRoot);
    BindAttachments(fields, "firePathParticleSystems", firePathParticleSystems);
    // The same field is read a second time as nodes, because OnShow also has to reach effects on
    // their children, which the component list leaves out.
    firePathNodes.clear();
    if (fields.Has("firePathParticleSystems")) fields.Bind("firePathParticleSystems", firePathNodes);
    BindAttachments(fields, "caterpillarBandMeshRenderers", caterpillarBandMeshRenderers);
    // Each car scrolls its own tracks: a band's material is its own, not the one prefab
    // instances share.
    for (engine::MeshRenderer* band : caterpillarBandMeshRenderers)
        if (band->material) band->material = std::make_shared<engine::Material>(*band->material);
    fields.Bind("roofMountPoint", roofMountPoint);
}

// Optional effects may be null here and are skipped; empty lists simply do nothing.
void CarModelEntity::OnShow() {
    EntityLogic::OnShow();
    if (collideParticleSystem) {
        collideParticleSystem->playOnAwake = false;
        collideParticleSystem->Stop();
        collideParticleSystem->Clear();
    }
    for (engine::Trail* trail : brakePrintTrailRenderers) {
        trail->emitting = false;
        trail->Clear();
    }
    if (nitrogenRoot) nitrogenRoot->SetActive(false);
    // Each fire path with the effects below it.
    for (engine::Node* node : firePathNodes)
        ForEachParticles(*node, [](engine::ParticleSystem& fx) {
            fx.playOnAwake = false;
            fx.Stop();
            fx.Clear();
        });
}

}  // namespace game
