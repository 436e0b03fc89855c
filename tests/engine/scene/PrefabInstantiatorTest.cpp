/*
 * Covers turning prefab JSON into a node tree and binding the logic object that the JSON names to
 * that tree. Fixture tests load a file through the resource manager with one engine frame, hand
 * the parsed document to Instantiate, and pass the returned root on to CreateLogic; the document
 * tests parse JSON text directly and skip loading. The test component and logic class must be
 * registered by name before a document that uses them is built. Failures are checked by message
 * text, and a failed Instantiate has to leave the parent without children.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/JsonAsset.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/PrefabComponents.h"
#include "engine/scene/PrefabError.h"
#include "engine/scene/PrefabFields.h"
#include "engine/scene/PrefabInstantiator.h"
#include "engine/scene/PrefabLogic.h"
#include "fixtures/FixtureAssets.h"

using namespace engine;

namespace {

// Holds the integer that the registered builder read from JSON, so a test can look it up on the
// node afterwards.
struct Marker : Node::Attachment {
    int value = 0;
};

// Has one bound member for each kind of field under test: float, int, string, vec4, single node
// and node list.
class TestBox : public PrefabLogic {
public:
    void BindFields(const PrefabFields& f) override {
        PrefabLogic::BindFields(f);
        f.Bind("speed", speed);
        f.Bind("count", count);
        f.Bind("label", label);
        f.Bind("tint", tint);
        f.Bind("lid", lid);
        f.Bind("corners", corners);
        f.Bind("missing", untouched);
    }
    float speed = 0;
    int count = 0;
    std::string label;
    glm::vec4 tint{0.0f};
    Node* lid = nullptr;
    std::vector<Node*> corners;
    // Starts away from zero so that a binding which wrote a default value would show up in the
    // check for 42.
    int untouched = 42;
};

// Runs before each fixture test and again in some document tests, so both registries have to
// accept the same name more than once when the tests share a process.
void RegisterTestTypes() {
    PrefabComponents::Register("TestMarker", [](Node& node, const nlohmann::json& j) {
        // This is a plain runtime_error. The BadComponent.json case expects it to surface as a
        // PrefabError with the prefab path, node path and component type put in front of this
        // text.
        if (!j.at("value").is_number_integer()) throw std::runtime_error("value: expected a whole number");
        node.Attach<Marker>().value = j.at("value").get<int>();
    });
    PrefabLogicRegistry::Register<TestBox>("TestBox");
}

class PrefabFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        Log::SetSink([this](LogLevel, std::string_view line) { logged += std::string(line) + "\n"; });
    }
    // The sink captures this fixture, so it is replaced here, before the members are destroyed.
    // The string logged is declared after engine and dies first; a line logged while engine shuts
    // down would otherwise be appended to a dead string.
    void TearDown() override { Log::SetSink({}); }

    // Returns null when the load fails or when the asset is not a JsonAsset. The error text is
    // written by the failure callback alone, so it stays as the caller left it on success.
    std::shared_ptr<JsonAsset> Load(const std::string& path, std::string* error = nullptr) {
        std::shared_ptr<Asset> got;
        resources.LoadAsset(path, AssetType::Prefab,
                            {[&](const std::string&, std::shared_ptr<Asset> a) { got = a; },
                             [&](const std::string&, const std::string& e) {
                                 if (error) *error = e;
                             }});
        // Both callbacks refer to locals of this function, so they have to run before it returns.
        // The tests rely on this single frame being enough to finish a load.
        engine.Frame(1.0f / 60);
        return std::dynamic_pointer_cast<JsonAsset>(got);
    }

    Engine engine;
    // Has to follow engine, because members are initialised in declaration order and this one
    // calls AddModule on it.
    ResourceManager& resources = engine.AddModule<ResourceManager>(FramePhase::Resources, FixtureAssetRoot());
    Node parent{"Parent"};
    std::string logged;
};

TEST_F(PrefabFixture, BuildsTheNodeTreeWithTransformsAndComponents) {
    auto prefab = Load("Assets/Game/Entity/Test/Box.json");
    ASSERT_TRUE(prefab);
    Node& root = PrefabInstantiator::Instantiate(*prefab, parent);
    EXPECT_EQ(root.Name(), "Box");  // no name: the file name
    EXPECT_EQ(root.Parent(), &parent);
    EXPECT_EQ(root.LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(root.Layer(), 11);
    ASSERT_NE(root.Get<Marker>(), nullptr);
    EXPECT_EQ(root.Get<Marker>()->value, 7);

    Node* lid = root.Find("Lid");
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(lid->LocalScale(), glm::vec3(2.0f));
    EXPECT_NEAR(lid->Forward().x, 1.0f, 1e-5f);  // 90 degrees about y turns +z to +x
    // Find takes a path relative to the node it is called on, with slashes between the levels.
    Node* knob = root.Find("Lid/Knob");
    ASSERT_NE(knob, nullptr);
    EXPECT_FALSE(knob->ActiveSelf());
    EXPECT_EQ(knob->Get<Marker>()->value, 9);
    EXPECT_EQ(root.Find("Base")->LocalScale(), glm::vec3(1, 0.5f, 1));
}

TEST_F(PrefabFixture, LogicClassIsCreatedByNameAndBindsItsFields) {
    auto prefab = Load("Assets/Game/Entity/Test/Box.json");
    ASSERT_TRUE(prefab);
    Node& root = PrefabInstantiator::Instantiate(*prefab, parent);
    // Needs the root that came from the same document, since node fields are resolved to pointers
    // into that tree.
    auto logic = PrefabInstantiator::CreateLogic(*prefab, root);
    auto* box = dynamic_cast<TestBox*>(logic.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->LogicName(), "TestBox");
    EXPECT_FLOAT_EQ(box->speed, 2.5f);
    EXPECT_EQ(box->count, 3);
    EXPECT_EQ(box->label, "crate");
    EXPECT_EQ(box->tint, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(box->lid, root.Find("Lid"));
    // The list keeps its order and may hold the root itself, not just nodes below it.
    EXPECT_EQ(box->corners, (std::vector<Node*>{root.Find("Lid/Knob"), &root}));
    EXPECT_EQ(box->untouched, 42);
}

TEST_F(PrefabFixture, PrefabWithoutLogicHasNone) {
    auto prefab = Load("Assets/Game/Entity/Test/Plain.json");
    ASSERT_TRUE(prefab);
    Node& root = PrefabInstantiator::Instantiate(*prefab, parent);
    // Having no logic gives a null pointer, not a PrefabError, so callers must test the result.
    EXPECT_EQ(PrefabInstantiator::CreateLogic(*prefab, root), nullptr);
}

// A failed load shows in three places: a null asset, a reason passed to the callback, and a log
// line with the path. The reason is matched as part of the text, so further detail may surround
// it.
TEST_F(PrefabFixture, MissingAndBrokenFilesFailWithTheirPath) {
    struct Case {
        const char* path;
        const char* reason;
    };
    // Only the first element spells out Case: it fixes the element type of the list, and the
    // braced entries after it convert to that type.
    for (auto [path, reason] : {Case{"Assets/Game/Entity/Test/Nowhere.json", "asset not found"},
                                {"Assets/Game/Entity/Test/Broken.json", "broken JSON"},
                                {"Assets/Game/Table/Test.bytes", "broken JSON"}}) {
        // Without this, text logged by an earlier case would still be there when the path is
        // searched for.
        logged.clear();
        std::string error;
        EXPECT_EQ(Load(path, &error), nullptr) << path;
        EXPECT_NE(error.find(reason), std::string::npos) << path << ": " << error;
        EXPECT_NE(logged.find(path), std::string::npos) << logged;
    }
}

// The node is named by its path from the root, and an array element by its index, so 'position[1]'
// is the second number of the position.
TEST_F(PrefabFixture, BadDocumentsNameThePrefabAndTheNodeAndLeaveNothingBehind) {
    struct Case {
        const char* path;
        const char* message;
    };
    for (auto [path, message] :
         {Case{
              "Assets/Game/Entity/Test/UnknownComponent.json",
              "prefab Assets/Game/Entity/Test/UnknownComponent.json: node Thing/Body: unknown component type "
              "\"NoSuchComponent\""},
          {"Assets/Game/Entity/Test/BadValue.json",
           "prefab Assets/Game/Entity/Test/BadValue.json: node Thing/Body/Wheel: key 'position[1]': "
           "expected a number, got string"},
          {"Assets/Game/Entity/Test/BadComponent.json",
           "prefab Assets/Game/Entity/Test/BadComponent.json: node Thing/Body: component TestMarker: value: "
           "expected a whole number"}}) {
        auto prefab = Load(path);
        ASSERT_TRUE(prefab) << path;
        try {
            PrefabInstantiator::Instantiate(*prefab, parent);
            ADD_FAILURE() << "no error for " << path;
        } catch (const PrefabError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
        // In these cases the bad node lies below the root Thing, so a build that stops part way
        // must also take back what it had attached. All cases share one parent, and a leftover
        // would make the later ones fail too.
        EXPECT_EQ(parent.ChildCount(), 0) << path;
    }
}

TEST_F(PrefabFixture, BadLogicNamesThePrefabAndTheProblem) {
    struct Case {
        const char* path;
        const char* message;
    };
    for (auto [path, message] :
         {Case{"Assets/Game/Entity/Test/UnknownLogic.json",
               "prefab Assets/Game/Entity/Test/UnknownLogic.json: unknown logic class \"NoSuchLogic\""},
          {"Assets/Game/Entity/Test/MissingNode.json",
           "Assets/Game/Entity/Test/MissingNode.json: key 'fields.lid': missing node \"Nowhere\""}}) {
        auto prefab = Load(path);
        ASSERT_TRUE(prefab) << path;
        // Stays outside the try block because building the nodes must succeed here: a bad logic
        // name or node reference comes to light only in CreateLogic.
        Node& root = PrefabInstantiator::Instantiate(*prefab, parent);
        try {
            (void)PrefabInstantiator::CreateLogic(*prefab, root);
            ADD_FAILURE() << "no error for " << path;
        } catch (const PrefabError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

TEST(PrefabDocumentTest, RejectsMalformedNodes) {
    RegisterTestTypes();
    struct Case {
        const char* json;
        const char* reason;
    };
    for (auto [text, reason] :
         {Case{R"({"children": [3]})", "a node is a JSON object"},
          {R"({"layer": 40})", "key 'layer': integer out of range (0 to 31)"},
          {R"({"active": 1})", "key 'active': expected true or false, got 1"},
          {R"({"scale": [1, 2]})", "key 'scale': expected an array of 3 numbers"},
          {R"({"components": {"type": "TestMarker"}})", "key 'components': expected an array, got object"},
          {R"({"components": [{"value": 1}]})", "component without a type"},
          {R"({"name": 5})", "key 'name': expected a string, got 5"}}) {
        // A new parent for each case keeps the child count below independent of the other cases.
        Node parent;
        try {
            // This overload takes parsed JSON, and the string stands where the asset path would be
            // in error messages.
            PrefabInstantiator::Instantiate(nlohmann::json::parse(text), "P.json", parent);
            ADD_FAILURE() << text;
        } catch (const PrefabError& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << text << " -> " << e.what();
        }
        EXPECT_EQ(parent.ChildCount(), 0) << text;
    }
}

TEST(PrefabDocumentTest, DeepNestingIsRefusedInsteadOfOverflowing) {
    nlohmann::json doc = nlohmann::json::object();
    // Each pass wraps the document in one more node: after the first it is {"children": [{}]}, and
    // after 200 the innermost node lies 200 levels below the root. The explicit json::array
    // matters because a bare {doc} can be read as a copy of doc instead of a list with one
    // element.
    for (int i = 0; i < 200; ++i) doc = nlohmann::json{{"children", nlohmann::json::array({doc})}};
    Node parent;
    EXPECT_THROW(PrefabInstantiator::Instantiate(doc, "Deep.json", parent), PrefabError);
}

TEST(PrefabDocumentTest, FieldsOfTheWrongKindAreNamed) {
    RegisterTestTypes();
    Node parent;
    // The member count is an int, so 1.5 must be refused and not cut down to 1. The mismatch is
    // found when CreateLogic binds the fields, which is why Instantiate can run outside the try
    // block.
    auto doc = nlohmann::json::parse(R"({"logic": "TestBox", "fields": {"count": 1.5}})");
    Node& root = PrefabInstantiator::Instantiate(doc, "F.json", parent);
    try {
        (void)PrefabInstantiator::CreateLogic(doc, "F.json", root);
        ADD_FAILURE();
    } catch (const PrefabError& e) {
        EXPECT_EQ(std::string(e.what()), "F.json: key 'fields.count': expected an integer, got 1.5");
    }
}

}  // namespace
