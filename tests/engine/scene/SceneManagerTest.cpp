/*
 * Checks that scenes load beneath a shared world root, unload again, and report their outcome
 * through events. LoadScene starts the work, and a frame lets the resources finish before the
 * event bus delivers success or failure. The fixture turns both events into strings in one list,
 * so a test can compare the content and the order of the reports.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/events/EventBus.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/SceneEvents.h"
#include "engine/scene/SceneManager.h"
#include "fixtures/FixtureAssets.h"

using namespace engine;

namespace {

constexpr const char* kLevel = "Assets/Game/Scenes/Test/Level.json";

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetSink([](LogLevel, std::string_view) {});
        // Both keys have the fixture as owner, so the number is what makes them differ.
        engine.Events().Subscribe(LoadSceneSuccessEventArgs::EventId, HandlerKey::Of(this, 1),
                                  [this](const GameEventArgs& e) {
                                      // The cast is unchecked and holds because this handler is
                                      // subscribed under the id of this event type.
                                      auto& s = static_cast<const LoadSceneSuccessEventArgs&>(e);
                                      reports.push_back("ok " + s.sceneAssetName);
                                  });
        engine.Events().Subscribe(LoadSceneFailureEventArgs::EventId, HandlerKey::Of(this, 2),
                                  [this](const GameEventArgs& e) {
                                      auto& f = static_cast<const LoadSceneFailureEventArgs&>(e);
                                      reports.push_back("failed " + f.sceneAssetName + ": " + f.errorMessage);
                                  });
    }
    void TearDown() override { Log::SetSink({}); }
    void Frame() { engine.Frame(1.0f / 60); }

    Engine engine;
    ResourceManager& resources = engine.AddModule<ResourceManager>(FramePhase::Resources, FixtureAssetRoot());
    // Its initialiser passes on resources, so it has to be declared after that member.
    SceneManager& scenes =
        engine.AddModule<SceneManager>(FramePhase::Resources, resources, engine.Events(), engine.Pool());
    std::vector<std::string> reports;
};

TEST_F(SceneFixture, LoadsUnderTheWorldRootAndReportsQueued) {
    scenes.LoadScene(kLevel);
    EXPECT_TRUE(scenes.SceneIsLoading(kLevel));
    // The event bus dispatches after resources within a frame: the report comes in frame 1.
    Frame();
    EXPECT_EQ(reports, std::vector<std::string>{std::string("ok ") + kLevel});
    ASSERT_TRUE(scenes.SceneIsLoaded(kLevel));
    Node* root = scenes.SceneRoot(kLevel);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Parent(), &scenes.WorldRoot());
    ASSERT_NE(root->Find("Ground"), nullptr);
    EXPECT_EQ(root->Find("Ground")->Layer(), 9);
    EXPECT_EQ(scenes.LoadedSceneAssetNames(), std::vector<std::string>{kLevel});
}

TEST_F(SceneFixture, UnloadDestroysTheSceneNodes) {
    scenes.LoadScene(kLevel);
    scenes.LoadScene("Assets/Game/Scenes/Test/Other.json");
    Frame();
    EXPECT_EQ(scenes.WorldRoot().ChildCount(), 2);
    // Takes effect at once: the checks that follow run without another frame. A second unload of
    // the same scene returns false.
    EXPECT_TRUE(scenes.UnloadScene(kLevel));
    EXPECT_FALSE(scenes.SceneIsLoaded(kLevel));
    EXPECT_EQ(scenes.WorldRoot().ChildCount(), 1);
    EXPECT_EQ(scenes.WorldRoot().Child(0)->Name(), "Other");
    EXPECT_FALSE(scenes.UnloadScene(kLevel));
    scenes.LoadScene(kLevel);  // and it loads again
    Frame();
    EXPECT_TRUE(scenes.SceneIsLoaded(kLevel));
}

TEST_F(SceneFixture, EveryFailedLoadIsReported) {
    scenes.LoadScene("Assets/Game/Scenes/Test/Missing.json");
    scenes.LoadScene("Assets/Game/Entity/Test/UnknownComponent.json");
    scenes.LoadScene(kLevel);
    // Refused during the call itself, so its report is queued ahead of the three loads that finish
    // in the frame. That is why it heads the expected list although it was requested last.
    scenes.LoadScene(kLevel);  // while loading
    Frame();
    scenes.LoadScene(kLevel);  // while loaded
    scenes.LoadScene("Assets/Game/Scenes/Test/Other.json");
    // No frame has run since the load began, so the load ends as a failure with its own message
    // and adds no nodes.
    scenes.UnloadScene("Assets/Game/Scenes/Test/Other.json");
    Frame();
    const std::vector<std::string> expected = {
        std::string("failed ") + kLevel + ": scene is already being loaded",
        "failed Assets/Game/Scenes/Test/Missing.json: asset not found",
        "failed Assets/Game/Entity/Test/UnknownComponent.json: prefab "
        "Assets/Game/Entity/Test/UnknownComponent.json: "
        "node Thing/Body: unknown component type \"NoSuchComponent\"",
        std::string("ok ") + kLevel,
        std::string("failed ") + kLevel + ": scene is already loaded",
        "failed Assets/Game/Scenes/Test/Other.json: unloaded while loading",
    };
    EXPECT_EQ(reports, expected);
    EXPECT_EQ(scenes.WorldRoot().ChildCount(), 1);
    // One more frame shows that no outcome is reported late or twice.
    Frame();
    EXPECT_EQ(reports.size(), expected.size());
}

}  // namespace
