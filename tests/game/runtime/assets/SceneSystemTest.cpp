/*
 * Drives scene loading through SceneUtility with a SceneSystem registered, both with callbacks and
 * with co_await. Requests are made first and frames are then run by hand, which shows in which
 * frame a result arrives. The last test removes the system and checks that the same calls end
 * quietly.
 */
#include <gtest/gtest.h>

#include "game/runtime/assets/SceneSystem.h"
#include "game/runtime/assets/SceneUtility.h"
#include "game/runtime/systems/SystemEntry.h"
#include "game/runtime/systems/SystemID.h"
#include "tests/game/runtime/assets/RuntimeAssetsFixture.h"

using namespace game;

namespace {

class SceneSystemTest : public RuntimeAssetsFixture {
protected:
    void SetUp() override { SystemEntry::AddSystem(std::make_unique<SceneSystem>()); }
};

TEST_F(SceneSystemTest, LoadsAndUnloadsByNameWithTheCompletionQueued) {
    int loaded = 0;
    SceneUtility::LoadScene("Test/Level", [&] { ++loaded; });
    // The callback must not run inside the LoadScene call itself; it waits for the frame.
    EXPECT_EQ(loaded, 0);
    Frame();  // the load completes, and the queued report is dispatched later in the frame
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(scenes.SceneIsLoaded("Assets/Game/Scenes/Test/Level.json"));
    SceneUtility::UnloadScene("Test/Level");
    // Unloading shows at once, with no frame in between. The two frames after it make sure the
    // load callback is not called a second time.
    EXPECT_FALSE(scenes.SceneIsLoaded("Assets/Game/Scenes/Test/Level.json"));
    Frames(2);
    EXPECT_EQ(loaded, 1);
}

TEST_F(SceneSystemTest, AFailedLoadCallsTheFailureInstead) {
    int loaded = 0, failed = 0;
    SceneUtility::LoadScene(
        "Test/Missing", [&] { ++loaded; }, [&] { ++failed; });
    Frame();
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(failed, 1);
}

TEST_F(SceneSystemTest, LoadSceneAsyncEndsOnSuccessAndOnFailure) {
    std::vector<std::string> journal;
    // The routine keeps using this lambda's captures after each suspension, so the lambda and the
    // journal must outlive the frames run below.
    auto routine = [&]() -> engine::Task<> {
        bool ok = co_await SceneUtility::LoadSceneAsync("Test/Level");
        journal.push_back(ok ? "Level loaded" : "Level failed");
        ok = co_await SceneUtility::LoadSceneAsync("Test/Missing");
        journal.push_back(ok ? "Missing loaded" : "Missing failed");
    };
    engine.Routines().Start(routine());
    Frames(5);
    EXPECT_EQ(journal, (std::vector<std::string>{"Level loaded", "Missing failed"}));
}

TEST_F(SceneSystemTest, WithoutTheSystemLoadSceneAsyncEndsAtOnce) {
    SystemEntry::RemoveSystem(SystemID::SceneSystem);
    Frame();
    EXPECT_EQ(SystemEntry::Get<SceneSystem>(SystemID::SceneSystem), nullptr);
    bool ended = false;
    auto routine = [&]() -> engine::Task<> {
        co_await SceneUtility::LoadSceneAsync("Test/Level");
        ended = true;
    };
    engine.Routines().Start(routine());
    // No frame has run since the start, so without the system the await must finish immediately
    // rather than wait for a report that would never come.
    EXPECT_TRUE(ended);
    SceneUtility::LoadScene("Test/Level", [] {});  // nothing happens
    Frame();
    EXPECT_TRUE(scenes.LoadedSceneAssetNames().empty());
}

}  // namespace
