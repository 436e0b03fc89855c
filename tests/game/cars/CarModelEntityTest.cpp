/*
 * Checks the car models and icons named by the vehicle table against the built assets. The fixture
 * shows models through the entity manager, and its tests measure their geometry, parts, effects
 * and tracks, and look at an instance that comes back from the pool. A separate test adds a
 * physics world, throws models and freed parts onto a road and undoes the break before hiding each
 * car. Another reads the icon pictures, and the last uses small prefab documents built in memory
 * to see which field values are refused. The vehicle table is parsed before its rows are read, and
 * component types are registered before a prefab is shown or instantiated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/entities/EntityManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsPrefabComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPrefabComponents.h"
#include "engine/render/Trail.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/PrefabError.h"
#include "engine/scene/PrefabInstantiator.h"
#include "engine/scene/SceneManager.h"
#include "game/cars/CarModelEntity.h"
#include "game/data/tables/TableTestData.h"
#include "game/data/tables/VehicleTable.h"
#include "game/runtime/assets/AssetPathUtility.h"

namespace game {
namespace {

using engine::Node;

// Starts inside out, with min above max, so the first point added sets both corners. A box that
// never got a point has a negative Size() and a Centre() of zero.
struct Box3 {
    glm::vec3 min{1e9f}, max{-1e9f};
    glm::vec3 Size() const { return max - min; }
    glm::vec3 Centre() const { return (max + min) * 0.5f; }
};

// Every drawn vertex under `node`, in the space of `space`.
void AddMeshBounds(const Node& node, const Node& space, Box3& box) {
    // A node without a renderer or a mesh adds nothing itself, but its children are still visited.
    if (const auto* r = node.Get<engine::MeshRenderer>(); r && r->mesh) {
        // Goes from the node to the world and from there into `space`, so the result does not
        // depend on where the car stands. When both are the same node the two matrices cancel and
        // its mesh is measured about its own pivot.
        const glm::mat4 toSpace = glm::inverse(space.LocalToWorld()) * node.LocalToWorld();
        for (const auto& p : r->mesh->Data().positions) {
            const glm::vec3 q = glm::vec3(toSpace * glm::vec4(p, 1.0f));
            box.min = glm::min(box.min, q);
            box.max = glm::max(box.max, q);
        }
    }
    for (const auto& c : node.Children()) AddMeshBounds(*c, space, box);
}

// Shows every car model of the vehicle table through the entity manager, as the race and the
// garage do.
class CarModelsTest : public ::testing::Test {
protected:
    // Runs once for the whole suite; the rows are static, so the tests share them without parsing
    // again.
    static void SetUpTestSuite() { VehicleTable::Parse(test::BuiltTable("Vehicle")); }

    void SetUp() override {
        engine::RegisterRenderPrefabComponents();
        engine::RegisterPhysicsPrefabComponents();
        CarModelEntity::Register();
        // Show() asks for this group by name, so it has to be added before a car is shown.
        entities.AddEntityGroup("Car", 60, 16, 60, 0);
    }

    // Runs one frame between the request and the lookup. The result is null when the entity's
    // logic is not a CarModelEntity, so callers assert on it before use. The loops below hide
    // nothing, so they pass a new id for each car.
    CarModelEntity* Show(int id, const std::string& model) {
        entities.ShowEntity(id, AssetPathUtility::GetEntityAssetPath("Car/" + model), "Car");
        engine.Frame(1.0f / 60);
        return dynamic_cast<CarModelEntity*>(entities.GetEntity(id));
    }

    // The order of these members matters: they are initialised from top to bottom, and each
    // module's initialiser uses the ones declared above it. The entity manager comes last because
    // it needs the resources and the world root of the scenes.
    engine::Engine engine;
    engine::ResourceManager& resources =
        engine.AddModule<engine::ResourceManager>(engine::FramePhase::Resources, GEARYARD_ASSET_ROOT);
    engine::SceneManager& scenes = engine.AddModule<engine::SceneManager>(
        engine::FramePhase::Resources, resources, engine.Events(), engine.Pool());
    engine::EntityManager& entities = engine.AddModule<engine::EntityManager>(
        engine::FramePhase::Entities, resources, engine.Events(), engine.Pool(), &scenes.WorldRoot());
};

TEST_F(CarModelsTest, EveryVehicleRowHasAModelWithTheFieldsTheRaceReads) {
    ASSERT_GT(VehicleTable::valueList.size(), 1u);
    // The number of rows has to equal the highest level, for example 20 rows for a top level of
    // 20.
    ASSERT_EQ(static_cast<int>(VehicleTable::valueList.size()), VehicleTable::MaximumVehicleLevel());
    int id = 0;
    for (const auto& row : VehicleTable::valueList) {
        SCOPED_TRACE("car level " + std::to_string(row.Id()) + " model " + row.Model());
        CarModelEntity* car = Show(++id, row.Model());
        ASSERT_NE(car, nullptr);
        EXPECT_FALSE(car->NeedEntityComponent());
        Node& root = *car->CachedTransform();

        // Size: a car that fits a lane, and a panel scale that shows it like the others.
        EXPECT_GT(car->CarWidth(), 1.5f);
        EXPECT_LT(car->CarWidth(), 2.5f);
        EXPECT_GT(car->CarLength(), 3.2f);
        EXPECT_LT(car->CarLength(), 5.4f);
        EXPECT_GT(car->CarHeight(), 0.9f);
        EXPECT_LT(car->CarHeight(), 2.6f);
        EXPECT_GT(car->ScaleInUI(), 0.6f);
        EXPECT_LT(car->ScaleInUI(), 1.6f);
        // Length times panel scale must lie between 3.5 and 5.1. A car 5 units long therefore
        // needs a scale between 0.7 and 1.02, which keeps long and short cars about equally big on
        // a panel.
        EXPECT_NEAR(car->CarLength() * car->ScaleInUI(), 4.3f, 0.8f);

        // The trigger box is the box around what is drawn.
        Box3 drawn;
        ASSERT_NE(car->CarPartsParent(), nullptr);
        // Measured in the root's space, because the entity's width, length, height and centre
        // offset are compared with this box directly.
        AddMeshBounds(*car->CarPartsParent(), root, drawn);
        EXPECT_NEAR(drawn.Size().x, car->CarWidth(), 0.02f);
        EXPECT_NEAR(drawn.Size().z, car->CarLength(), 0.02f);
        // Height is compared with the top of the box, not with its size, so it counts from the
        // root's origin. The check on min.y below puts the underside at that origin, which makes
        // the two agree.
        EXPECT_NEAR(drawn.max.y, car->CarHeight(), 0.02f);
        EXPECT_NEAR(glm::length(drawn.Centre() - car->CarCenterOffset()), 0.0f, 0.02f);
        EXPECT_NEAR(drawn.min.y, 0.0f, 0.02f) << "the tyres stand on the road";

        // Breakable parts: children of the parts parent, each with its own mesh and a disabled
        // convex collider, listed in the same order.
        ASSERT_GE(car->CarParts().size(), 7u);
        // The loop reads both lists with one index, so their lengths must match before it starts.
        ASSERT_EQ(car->CarPartsMeshColliderList().size(), car->CarParts().size());
        for (size_t i = 0; i < car->CarParts().size(); ++i) {
            Node* part = car->CarParts()[i];
            EXPECT_EQ(part->Parent(), car->CarPartsParent());
            EXPECT_NE(part->Get<engine::MeshRenderer>(), nullptr);
            // A freed part spins about its own middle, not about the car's.
            Box3 own;
            AddMeshBounds(*part, *part, own);
            EXPECT_NEAR(glm::length(own.Centre()), 0.0f, 0.01f) << part->Name();
            engine::MeshCollider* collider = car->CarPartsMeshColliderList()[i];
            EXPECT_EQ(&collider->GetNode(), part);
            EXPECT_FALSE(collider->Enabled());
            EXPECT_TRUE(collider->Convex());
            EXPECT_GT(collider->Mesh()->TriangleCount(), 0u);
        }

        // Two wheels at each end, one on each side, turning about their own centre.
        ASSERT_EQ(car->FrontWheelTransforms().size(), 2u);
        ASSERT_EQ(car->RearWheelTransforms().size(), 2u);
        for (int end = 0; end < 2; ++end) {
            const auto& wheels = end == 0 ? car->FrontWheelTransforms() : car->RearWheelTransforms();
            // The product is negative only when the wheels lie on opposite sides: -0.8 and 0.8
            // give -0.64. Two wheels on one side, or one on the centre line, fail.
            EXPECT_LT(wheels[0]->LocalPosition().x * wheels[1]->LocalPosition().x, 0.0f);
            for (Node* w : wheels) {
                EXPECT_EQ(w->Parent(), car->CarPartsParent());
                Box3 tyre;
                AddMeshBounds(*w, *w, tyre);
                EXPECT_NEAR(glm::length(tyre.Centre()), 0.0f, 0.01f) << w->Name();
                // A tyre touches the road; a crawler's sprocket sits inside its track.
                if (car->CaterpillarBandMeshRenderers().empty()) {
                    // The centre must sit one radius above the road: a tyre 0.7 high needs y =
                    // 0.35, which puts its lowest point at 0.
                    EXPECT_NEAR(w->LocalPosition().y, tyre.Size().y * 0.5f, 0.01f) << w->Name();
                } else {
                    // More than a radius up, so the wheel itself stays clear of the road.
                    EXPECT_GT(w->LocalPosition().y, tyre.Size().y * 0.5f) << w->Name();
                }
            }
        }
        // Forward is +z, the same direction in which the break test throws the model.
        EXPECT_GT(car->FrontWheelTransforms()[0]->LocalPosition().z,
                  car->RearWheelTransforms()[0]->LocalPosition().z);

        // Effects wait for the race.
        ASSERT_NE(car->CollideParticleSystem(), nullptr);
        EXPECT_FALSE(car->CollideParticleSystem()->IsEmitting());
        EXPECT_FALSE(car->CollideParticleSystem()->playOnAwake);
        ASSERT_EQ(car->BrakePrintTrailRenderers().size(), 2u);
        for (auto* trail : car->BrakePrintTrailRenderers()) EXPECT_FALSE(trail->emitting);
        // The nitrogen effect is held back by its inactive node, while the sparks, fire and brake
        // trails are checked by their emitting state.
        ASSERT_NE(car->NitrogenRoot(), nullptr);
        EXPECT_FALSE(car->NitrogenRoot()->ActiveSelf());
        EXPECT_FALSE(car->FirePathParticleSystems().empty());
        for (auto* fx : car->FirePathParticleSystems()) EXPECT_FALSE(fx->IsEmitting());
        // The list is empty for a car on wheels, so this loop only has work to do for a crawler.
        for (auto* band : car->CaterpillarBandMeshRenderers()) EXPECT_NE(band->mesh, nullptr);
        ASSERT_NE(car->RoofMountPoint(), nullptr);
        EXPECT_GT(car->RoofMountPoint()->LocalPosition().y, car->CarHeight());
    }
}

TEST_F(CarModelsTest, EachLevelHasItsOwnBodyAndStaysWithinTheTriangleBudget) {
    // Holds the body mesh of the row before, so only neighbouring levels are compared. No car is
    // hidden in this loop, so that mesh is still in use and an equal pointer means a shared mesh.
    const engine::Mesh* previous = nullptr;
    int id = 0;
    for (const auto& row : VehicleTable::valueList) {
        SCOPED_TRACE("car level " + std::to_string(row.Id()));
        CarModelEntity* car = Show(++id, row.Model());
        ASSERT_NE(car, nullptr);
        const Node* body = car->CarPartsParent()->Find("Body");
        ASSERT_NE(body, nullptr);
        const engine::Mesh* mesh = body->Get<engine::MeshRenderer>()->mesh.get();
        EXPECT_NE(mesh, previous);
        previous = mesh;
        size_t triangles = 0;
        int renderers = 0;
        // A std::function and not a plain auto lambda, because the body calls itself by name to
        // walk the tree.
        std::function<void(const Node&)> count = [&](const Node& n) {
            if (const auto* r = n.Get<engine::MeshRenderer>()) {
                triangles += r->mesh->Data().TriangleCount();
                ++renderers;
            }
            for (const auto& c : n.Children()) count(*c);
        };
        // Counts from the entity's root and not from the parts parent, so renderers outside the
        // breakable parts use up the budget too. At these limits twelve cars stay below 30,000
        // triangles and within 156 renderers.
        count(*car->CachedTransform());
        // Twelve cars race at once on a software renderer.
        EXPECT_LT(triangles, 2500u);
        EXPECT_LE(renderers, 13);
    }
}

TEST_F(CarModelsTest, CrawlerTracksAreTexturedAndScrollPerCar) {
    // The crawler among the models, shown twice, as two cars of one level in a race.
    const VehicleTable::Row* crawler = nullptr;
    int id = 0;
    for (const auto& row : VehicleTable::valueList) {
        CarModelEntity* car = Show(++id, row.Model());
        ASSERT_NE(car, nullptr);
        // An empty band list means the car runs on wheels. The pointer may be kept after the loop
        // because it refers to a row of the static table; if several models had tracks, the last
        // would be used.
        if (!car->CaterpillarBandMeshRenderers().empty()) crawler = &row;
    }
    ASSERT_NE(crawler, nullptr) << "one model drives on tracks";
    // The ids carry on from the loop, so these are two more cars, both shown at once. That is what
    // allows their materials to be compared below.
    CarModelEntity* a = Show(++id, crawler->Model());
    CarModelEntity* b = Show(++id, crawler->Model());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(a->CaterpillarBandMeshRenderers().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        engine::MeshRenderer* band = a->CaterpillarBandMeshRenderers()[i];
        EXPECT_FALSE(band->material->texture.empty());
        // Scrolling moves the texture offset of the material, so two cars of one model need a
        // material each.
        EXPECT_NE(band->material, b->CaterpillarBandMeshRenderers()[i]->material);
        // The treads run along the band: v follows the car's length.
        const auto& data = band->mesh->Data();
        // The range starts inside out, so a mesh without uvs gives -1 and fails. Treads covering
        // only v 0.2 to 0.8 would give 0.6 and fail as well; the texture has to span exactly one
        // repeat.
        float vMin = 1, vMax = 0;
        for (const auto& uv : data.uvs) vMin = std::min(vMin, uv.y), vMax = std::max(vMax, uv.y);
        EXPECT_NEAR(vMax - vMin, 1.0f, 1e-4f);
        bool inParts = false;
        // Becomes true as soon as one part carries this very renderer and stays true for the rest
        // of the loop.
        for (Node* part : a->CarParts()) inParts |= part->Get<engine::MeshRenderer>() == band;
        EXPECT_TRUE(inParts) << "a track breaks off like any part";
    }
    // Moves the tread of the first car only. With a shared material the second car would read 0.5
    // here as well.
    a->CaterpillarBandMeshRenderers()[0]->material->textureOffset.y = 0.5f;
    EXPECT_EQ(b->CaterpillarBandMeshRenderers()[0]->material->textureOffset.y, 0.0f);
    std::string error;
    engine::Bitmap tread;
    // The material names its texture relative to the asset root; loading it shows that the file
    // exists and can be read as a PNG.
    EXPECT_TRUE(engine::Bitmap::LoadPng(
        std::string(GEARYARD_ASSET_ROOT) + "/" + a->CaterpillarBandMeshRenderers()[0]->material->texture,
        tread, error))
        << error;
}

TEST_F(CarModelsTest, ShowingAgainStopsTheEffectsTheLastRaceLeftOn) {
    const std::string model = VehicleTable::valueList.front().Model();
    CarModelEntity* car = Show(1, model);
    ASSERT_NE(car, nullptr);
    // Switches on one effect of each kind, in the way each is driven: particle systems by Play(),
    // the trail by its flag, the nitrogen by activating its node.
    car->CollideParticleSystem()->Play();
    car->BrakePrintTrailRenderers()[0]->emitting = true;
    car->NitrogenRoot()->SetActive(true);
    car->FirePathParticleSystems()[0]->Play();
    // One frame with the effects running, so the car is hidden in the middle of them, and one more
    // after hiding before the model is asked for again.
    engine.Frame(1.0f / 60);
    entities.HideEntity(1);
    engine.Frame(1.0f / 60);
    CarModelEntity* again = Show(2, model);
    // Asserted because the checks below read through `car`; they say something about the second
    // show only if it is the same object.
    ASSERT_EQ(again, car) << "the pooled instance comes back";
    EXPECT_FALSE(car->CollideParticleSystem()->IsEmitting());
    // Stopping the emission is not enough: sparks already in the air must be gone too, or the next
    // race would start with them.
    EXPECT_EQ(car->CollideParticleSystem()->ParticleCount(), 0);
    EXPECT_FALSE(car->BrakePrintTrailRenderers()[0]->emitting);
    EXPECT_FALSE(car->NitrogenRoot()->ActiveSelf());
    EXPECT_FALSE(car->FirePathParticleSystems()[0]->IsEmitting());
}

// The break as the race does it: the part colliders switch on, the model and a few parts get
// bodies of their own and are thrown forward; they land on the road and come apart.
TEST(CarModelBreak, ThrownModelLandsOnTheRoadAndItsFreedPartsFlyApart) {
    VehicleTable::Parse(test::BuiltTable("Vehicle"));
    engine::Engine engine(7);
    // The fixture above has no physics world, so this test builds its own engine with one; the
    // thrown bodies need it to move and to hit the road.
    engine.AddModule<engine::PhysicsWorld>(engine::FramePhase::Physics);
    auto& resources =
        engine.AddModule<engine::ResourceManager>(engine::FramePhase::Resources, GEARYARD_ASSET_ROOT);
    auto& scenes = engine.AddModule<engine::SceneManager>(engine::FramePhase::Resources, resources,
                                                          engine.Events(), engine.Pool());
    auto& entities = engine.AddModule<engine::EntityManager>(
        engine::FramePhase::Entities, resources, engine.Events(), engine.Pool(), &scenes.WorldRoot());
    engine::RegisterRenderPrefabComponents();
    engine::RegisterPhysicsPrefabComponents();
    CarModelEntity::Register();
    entities.AddEntityGroup("Car", 60, 4, 60, 0);
    Node& road = scenes.WorldRoot().CreateChild("Road");
    road.SetLayer(9);
    // Lowered by half the box's height of 1, which puts its top at y = 0, the height the tyres
    // stand on.
    road.SetLocalPosition({0, -0.5f, 0});
    road.Attach<engine::BoxCollider>(road, glm::vec3(40, 1, 200));

    // The level doubles as the entity id. Each car is hidden at the end of its turn, so the models
    // meet the road one at a time.
    for (int level : {1, 15, VehicleTable::MaximumVehicleLevel()}) {
        SCOPED_TRACE("car level " + std::to_string(level));
        entities.ShowEntity(
            level, AssetPathUtility::GetEntityAssetPath("Car/" + VehicleTable::Find(level)->Model()), "Car");
        engine.Frame(1.0f / 60);
        auto* car = dynamic_cast<CarModelEntity*>(entities.GetEntity(level));
        ASSERT_NE(car, nullptr);
        Node& model = *car->CachedTransform();
        // Raised half a unit, so the part colliders are clear of the road when they switch on.
        model.SetPosition({0, 0.5f, 0});
        for (auto* collider : car->CarPartsMeshColliderList()) {
            // A flying part must never pass for a car in the race's overlap queries.
            EXPECT_NE(collider->Layer(), 11);
            collider->SetEnabled(true);
        }
        const glm::vec3 throwVelocity{0, 3, 12};
        auto& body = model.Attach<engine::Rigidbody>(model, 1.0f);
        body.SetVelocity(throwVelocity);
        std::vector<Node*> freed = {car->CarParts()[1], car->RearWheelTransforms()[0]};
        std::vector<glm::vec3> start;
        for (Node* part : freed) {
            // World positions, taken before any frame moves the parts, to be compared with
            // Position() at the end.
            start.push_back(part->Position());
            // The model's velocity plus a push sideways and up, (2, 5, 12) in all, so a freed part
            // leaves the body instead of flying along with it.
            part->Attach<engine::Rigidbody>(*part, 0.2f).SetVelocity(throwVelocity + glm::vec3(2, 2, 0));
        }
        // 180 steps of 1/60 are three seconds of simulation, time for the throw to come down.
        for (int i = 0; i < 180; ++i) engine.Frame(1.0f / 60);

        const glm::vec3 at = model.Position();
        EXPECT_GT(at.z, 5.0f) << "thrown forward";
        EXPECT_GT(at.y, -0.5f) << "resting on the road, not through it";
        // The upper bound catches a model that the contact flung into the air instead of letting
        // it settle.
        EXPECT_LT(at.y, 3.0f);
        for (size_t i = 0; i < freed.size(); ++i) {
            const glm::vec3 p = freed[i]->Position();
            // Checked on its own because an infinite height or distance would pass the two
            // comparisons below.
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            EXPECT_GT(p.y, -0.5f) << freed[i]->Name();
            EXPECT_GT(glm::length(p - start[i]), 2.0f) << freed[i]->Name();
        }
        // Cleared as the race clears a wreck, for the next show.
        for (Node* part : freed) part->Detach(part->Get<engine::Rigidbody>());
        model.Detach(&body);
        // Back to the state the model test expects of a car that is shown: part colliders off.
        for (auto* collider : car->CarPartsMeshColliderList()) collider->SetEnabled(false);
        entities.HideEntity(level);
        engine.Frame(1.0f / 60);
    }
}

TEST(CarIcons, EveryVehicleRowHasARenderedIcon) {
    VehicleTable::Parse(test::BuiltTable("Vehicle"));
    // Empty for the first row, which has no icon before it, so the comparison starts with the
    // second.
    engine::Bitmap previous;
    for (const auto& row : VehicleTable::valueList) {
        SCOPED_TRACE("icon " + row.Icon());
        engine::Bitmap icon;
        std::string error;
        ASSERT_TRUE(engine::Bitmap::LoadPng(
            std::string(GEARYARD_ASSET_ROOT) + "/" + AssetPathUtility::GetSpritePath("Car/" + row.Icon()),
            icon, error))
            << error;
        // Asserted, since the corner check reads up to index 255. Corners 0 to 3 are (0, 0), (255,
        // 0), (0, 255) and (255, 255), each with an alpha of zero.
        ASSERT_EQ(icon.width, 256);
        ASSERT_EQ(icon.height, 256);
        // A car on a clear background, filling a good part of the square.
        for (int corner = 0; corner < 4; ++corner)
            EXPECT_EQ(icon.At(corner & 1 ? 255 : 0, corner & 2 ? 255 : 0)[3], 0);
        // Counts the nearly opaque pixels, with alpha above 200, as each comparison adds 0 or 1.
        // Of the 65536 pixels more than 13107 and fewer than 49152 must be solid, so both a tiny
        // car and a filled square fail.
        int solid = 0;
        for (int y = 0; y < icon.height; ++y)
            for (int x = 0; x < icon.width; ++x) solid += icon.At(x, y)[3] > 200;
        EXPECT_GT(solid, 256 * 256 / 5);
        EXPECT_LT(solid, 256 * 256 * 3 / 4);
        if (!previous.Empty()) {
            // Guards against one picture serving two levels: an icon must differ from the one
            // before it in more than a 0.05 share.
            EXPECT_GT(engine::Bitmap::Compare(previous, icon).shareOverThreshold, 0.05);
        }
        previous = icon;
    }
}

// Prefab documents with a logic class and the given fields over a small tree.
nlohmann::json Prefab(nlohmann::json fields) {
    using nlohmann::json;
    // One box serves as drawn mesh and as collider. Below the root, Parts holds Body, with a
    // renderer and a switched-off collider, and Bare, with no components; Loose stands beside
    // Parts, also bare. The cases pick their good and bad nodes from this tree by path.
    const json mesh = {{"shape", "Box"}, {"size", {1, 1, 1}}};
    return {{"name", "Car"},
            {"logic", "CarModelEntity"},
            {"fields", fields},
            {"children",
             json::array(
                 {{{"name", "Parts"},
                   {"children",
                    json::array(
                        {{{"name", "Body"},
                          {"components",
                           json::array({{{"type", "MeshRenderer"}, {"mesh", mesh}},
                                        {{"type", "MeshCollider"}, {"mesh", mesh}, {"enabled", false}}})}},
                         {{"name", "Bare"}}})}},
                  {{"name", "Loose"}}})}};
}

TEST(CarModelEntityFields, RefusesPrefabsTheRaceCouldNotBreak) {
    engine::RegisterRenderPrefabComponents();
    engine::RegisterPhysicsPrefabComponents();
    CarModelEntity::Register();
    // Refused prefabs are expected here, so log lines are dropped while the cases run.
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    struct Case {
        const char* what;
        nlohmann::json fields;
        bool ok;
    };
    // Paths start below the prefab's root. Parts/Body is accepted because it lies under the parts
    // parent and has a collider; the same path is refused once carPartsParent is left out.
    const Case cases[] = {
        {"a part with its collider", {{"carPartsParent", "Parts"}, {"carParts", {"Parts/Body"}}}, true},
        {"a part outside the parts parent", {{"carPartsParent", "Parts"}, {"carParts", {"Loose"}}}, false},
        {"a part without a collider", {{"carPartsParent", "Parts"}, {"carParts", {"Parts/Bare"}}}, false},
        {"parts without a parent", {{"carParts", {"Parts/Body"}}}, false},
        {"no width", {{"carWidth", 0}}, false},
        {"a negative panel scale", {{"scaleInUI", -1}}, false},
        {"sparks on a node without particles", {{"collideParticleSystem", "Loose"}}, false},
        {"a trail list naming a node without a trail", {{"brakePrintTrailRenderers", {"Loose"}}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Node world("World");
        const nlohmann::json doc = Prefab(c.fields);
        // Builds the node tree for the refused cases too. It stands outside EXPECT_THROW, so the
        // refusal has to come from CreateLogic, where the fields are read.
        Node& root = engine::PrefabInstantiator::Instantiate(doc, "Car/Test.json", world);
        if (c.ok) {
            auto logic = engine::PrefabInstantiator::CreateLogic(doc, "Car/Test.json", root);
            auto* car = dynamic_cast<CarModelEntity*>(logic.get());
            ASSERT_NE(car, nullptr);
            // The fields name only the part; the entity finds the collider on that node itself,
            // one for the one part listed.
            ASSERT_EQ(car->CarPartsMeshColliderList().size(), 1u);
            EXPECT_EQ(&car->CarPartsMeshColliderList()[0]->GetNode(), root.Find("Parts/Body"));
        } else {
            EXPECT_THROW(engine::PrefabInstantiator::CreateLogic(doc, "Car/Test.json", root),
                         engine::PrefabError);
        }
    }
    // The sink is static and would outlive this test, so the silent one is taken out again.
    engine::Log::SetSink({});
}

}  // namespace
}  // namespace game
