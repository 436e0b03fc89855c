/*
 * Builds render attachments on a scene node from JSON descriptions and checks what comes out. Make
 * looks up the factory registered under the description's "type" and runs it on the node; the
 * tests then read the attachment back with Get and compare its fields. One test covers parsed
 * values, one covers equal descriptions sharing a mesh and material, and one covers refusal with
 * an error that names the offending key.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/Billboard.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessPass.h"
#include "engine/render/RenderPrefabComponents.h"
#include "engine/render/Trail.h"
#include "engine/scene/PrefabComponents.h"

using namespace engine;
using nlohmann::json;

namespace {

// Registers the factories on each call, so a test works alone or in any order; registering
// repeatedly therefore has to be harmless.
void Make(Node& node, const json& component) {
    RegisterRenderPrefabComponents();
    const auto* factory = PrefabComponents::Find(component.at("type").get<std::string>());
    // ASSERT_NE returns from Make only. After an unknown type the calling test runs on with a node
    // that lacks the attachment.
    ASSERT_NE(factory, nullptr) << component.dump();
    (*factory)(node, component);
}

TEST(RenderPrefabComponentsTest, BuildsEveryAttachmentFromItsDescription) {
    Node node;
    Make(node, json::parse(R"({"type": "MeshRenderer", "mesh": {"shape": "Box", "size": [2, 1, 4]},
                                "material": {"color": "#ff8a3d", "specular": 0.5}, "tint": [1, 0, 0]})"));
    Make(node,
         json::parse(R"({"type": "Camera", "fieldOfView": 70, "viewport": [0, 0, 1, 0.5], "clear": "depth",
                                "fog": true, "fogEnd": 90})"));
    Make(node, json::parse(R"({"type": "Light", "intensity": 0.8})"));
    Make(node,
         json::parse(R"({"type": "ParticleSystem", "bursts": [{"time": 0, "count": 30}], "lifetime": [0.5, 1],
                                "colorOverLife": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": "#ff000000"}],
                                "additive": true, "playOnAwake": false})"));
    Make(node, json::parse(R"({"type": "Trail", "time": 0.3, "alignToGround": true})"));
    Make(node, json::parse(R"({"type": "Billboard", "text": "MAX", "size": [1, 0.5]})"));
    Make(node, json::parse(R"({"type": "BlobShadow", "size": [2, 4], "opacity": 0.5})"));
    Make(node, json::parse(R"({"type": "PostProcessPass", "blurWidth": 0.4})"));

    auto* mesh = node.Get<MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    // A box has six faces of two triangles each, hence 12.
    EXPECT_EQ(mesh->mesh->Data().TriangleCount(), 12u);
    // The green part of "#ff8a3d" is hex 8a, which is 138, so the stored channel is 138 / 255,
    // about 0.541.
    EXPECT_NEAR(mesh->material->color.g, 138 / 255.0f, 1e-5f);
    // The description gives three numbers; the missing alpha becomes 1.
    EXPECT_EQ(mesh->tint, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(node.Get<Camera>()->clear, Camera::Clear::DepthOnly);
    EXPECT_FLOAT_EQ(node.Get<Camera>()->viewport.w, 0.5f);
    EXPECT_FLOAT_EQ(node.Get<Light>()->intensity, 0.8f);
    ASSERT_EQ(node.Get<ParticleSystem>()->bursts.size(), 1u);
    // In an eight-digit colour the last two digits are the alpha: "#ff000000" is red with alpha 0,
    // which the curve reaches at time 1.
    EXPECT_FLOAT_EQ(node.Get<ParticleSystem>()->colorOverLife.Evaluate(1).a, 0.0f);
    EXPECT_TRUE(node.Get<Trail>()->alignToGround);
    EXPECT_EQ(node.Get<Billboard>()->text, "MAX");
    EXPECT_FLOAT_EQ(node.Get<BlobShadow>()->opacity, 0.5f);
    EXPECT_FLOAT_EQ(node.Get<PostProcessPass>()->material->GetFloat("_BlurWidth"), 0.4f);
    // The description doesn't mention "enabled"; a pass built this way starts switched off.
    EXPECT_FALSE(node.Get<PostProcessPass>()->enabled);
}

TEST(RenderPrefabComponentsTest, SameDescriptionsShareMeshAndMaterial) {
    Node a, b, c;
    const json box =
        json::parse(R"({"type": "MeshRenderer", "mesh": {"shape": "Box"}, "material": {"lit": false}})");
    Make(a, box);
    Make(b, box);
    Make(c, json::parse(R"({"type": "MeshRenderer", "mesh": {"shape": "Box", "size": [2, 2, 2]}})"));
    // These compare pointers, so equal contents in two separate objects would not pass.
    EXPECT_EQ(a.Get<MeshRenderer>()->mesh, b.Get<MeshRenderer>()->mesh);
    EXPECT_EQ(a.Get<MeshRenderer>()->material, b.Get<MeshRenderer>()->material);
    EXPECT_NE(a.Get<MeshRenderer>()->mesh, c.Get<MeshRenderer>()->mesh);
}

TEST(RenderPrefabComponentsTest, BadValuesAreRefusedWithTheirKey) {
    struct Case {
        const char* component;
        const char* key;
    };
    // Besides missing and mistyped values, the cases cover ranges in the wrong order: near 10 with
    // far 5 is reported under "near", and a lifetime of [2, 1] under "lifetime".
    for (auto [component, key] :
         {Case{R"({"type": "MeshRenderer"})", "mesh"},
          Case{R"({"type": "MeshRenderer", "mesh": {"shape": "Teapot"}})", "mesh"},
          Case{R"({"type": "MeshRenderer", "mesh": {"shape": "Box"}, "tint": "#12"})", "tint"},
          Case{R"({"type": "Camera", "fieldOfView": 200})", "fieldOfView"},
          Case{R"({"type": "Camera", "near": 10, "far": 5})", "near"},
          Case{R"({"type": "Camera", "clear": "sometimes"})", "clear"},
          Case{R"({"type": "ParticleSystem", "lifetime": [2, 1]})", "lifetime"},
          Case{R"({"type": "ParticleSystem", "maxParticles": -1})", "maxParticles"},
          Case{R"({"type": "Trail", "time": "long"})", "time"},
          Case{R"({"type": "BlobShadow", "size": [1]})", "size"}}) {
        Node node;
        // Only std::runtime_error counts as a refusal. The JSON library's own exceptions don't
        // derive from it, so one that escaped a factory would fail the test.
        try {
            Make(node, json::parse(component));
            ADD_FAILURE() << "accepted " << component;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(key), std::string::npos) << component << ": " << e.what();
        }
    }
}

}  // namespace
