/*
 * Checks path building, layer masks and shader property ids, which need no engine, and then asset
 * loading through ResourceUtility on the shared engine fixture. A load returns an id at once and
 * reports in a later frame: with the asset, with null if it failed, or not at all if it was
 * stopped by id. An awaited load that is cancelled behaves differently, because its routine still
 * goes on and receives null.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/resources/JsonAsset.h"
#include "game/runtime/assets/AssetPathUtility.h"
#include "game/runtime/assets/GameLayer.h"
#include "game/runtime/assets/GameLayerMask.h"
#include "game/runtime/assets/ResourceUtility.h"
#include "game/runtime/assets/ShaderPropertyID.h"
#include "tests/game/runtime/assets/RuntimeAssetsFixture.h"

using namespace game;

namespace {

TEST(AssetPathUtilityTest, FoldersAndSuffixes) {
    struct Case {
        std::string produced, expected;
    };
    for (const auto& [produced, expected] : {
             // The builders add both folder and suffix, except GetCommonAssetPath, which adds the
             // folder alone: "Table/Unit.bytes" brings its own suffix.
             Case{AssetPathUtility::GetSceneAssetPath("Merge/Merge"), "Assets/Game/Scenes/Merge/Merge.json"},
             {AssetPathUtility::GetEntityAssetPath("Car/Car01"), "Assets/Game/Entity/Car/Car01.json"},
             {AssetPathUtility::GetFormAssetPath("TipForm"), "Assets/Game/UI/Form/TipForm.json"},
             {AssetPathUtility::GetCommonAssetPath("Table/Unit.bytes"), "Assets/Game/Table/Unit.bytes"},
             {AssetPathUtility::GetSpriteAtlasPath("Icons"), "Assets/Game/UI/Sprites/Icons.atlas.json"},
             {AssetPathUtility::GetSpritePath("Flags/us"), "Assets/Game/UI/Sprites/Flags/us.png"},
             {AssetPathUtility::GetSoundPath("Match/Engine"), "Assets/Game/Sound/Match/Engine.mp3"},
         })
        EXPECT_EQ(produced, expected);
}

TEST(GameLayerTest, MasksAreTheLayerBitsExceptDefault) {
    struct Case {
        int layer, mask;
    };
    for (auto [layer, mask] : {Case{GameLayer::UI, GameLayerMask::UI},
                               {GameLayer::FinishLine, GameLayerMask::FinishLine},
                               {GameLayer::Road, GameLayerMask::Road},
                               {GameLayer::Booster, GameLayerMask::Booster},
                               {GameLayer::Car, GameLayerMask::Car}})
        EXPECT_EQ(1 << layer, mask) << layer;
    // Checked apart from the loop because the bit rule does not hold here: 1 << 0 would be 1,
    // while the Default mask is 0 and so selects no layer.
    EXPECT_EQ(GameLayer::Default, 0);
    EXPECT_EQ(GameLayerMask::Default, 0);
    // 2048 is 1 << 11, so together with the loop this pins Car to layer 11.
    EXPECT_EQ(GameLayerMask::Car, 2048);
}

TEST(ShaderPropertyIDTest, NamesMapToDistinctStableIds) {
    // The constant equals what a lookup of its name gives, so code may use either one for the same
    // property.
    EXPECT_EQ(ShaderPropertyID::PropertyToId("_MainTex"), ShaderPropertyID::MainTex);
    EXPECT_NE(ShaderPropertyID::MainTex, ShaderPropertyID::BlurWidth);
    EXPECT_NE(ShaderPropertyID::InnerRadius, ShaderPropertyID::LightTexture);
}

using ResourceUtilityTest = RuntimeAssetsFixture;

// Ids are compared with the first one drawn rather than with a fixed number, so the test holds
// wherever the count stands when it begins.
TEST_F(ResourceUtilityTest, IdsCountUpAndANullCallbackLoadsNothing) {
    const int first = ResourceUtility::NextResourceId();
    EXPECT_EQ(ResourceUtility::NextResourceId(), first + 1);
    // Drawing an id is enough for it to count as loading, though no load has been requested for
    // it.
    EXPECT_TRUE(ResourceUtility::IsLoading(first));
    // No load stands behind either id, so no completion would ever end them; they have to be
    // stopped by hand.
    ResourceUtility::TryStopLoadingResource(first);
    ResourceUtility::TryStopLoadingResource(first + 1);
    EXPECT_EQ(ResourceUtility::LoadAsset<engine::Asset>("Table/Test.bytes", nullptr), -1);
    EXPECT_EQ(ResourceUtility::LoadSprite("Test/Dot", nullptr), -1);
    // A null callback is turned away before a request reaches the resource manager, not merely
    // answered with -1.
    EXPECT_EQ(resources.LoadingCount(), 0);
}

TEST_F(ResourceUtilityTest, LoadsFromTheGameFolderAsTheAskedType) {
    std::shared_ptr<engine::Asset> bytes;
    std::shared_ptr<engine::JsonAsset> json;
    ResourceUtility::LoadAsset<engine::Asset>("Table/Test.bytes", [&](auto a) { bytes = a; });
    // The template argument decides the pointer type handed to the callback, which is why the
    // result can be stored as a JsonAsset without a cast.
    ResourceUtility::LoadAsset<engine::JsonAsset>("Setting/Test.asset", [&](auto a) { json = a; });
    Frame();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->path, "Assets/Game/Table/Test.bytes");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->Json().at("name"), "test");
}

TEST_F(ResourceUtilityTest, StoppingOneOfTwoSpriteLoadsDropsOnlyItsResult) {
    int calledFirst = 0, calledSecond = 0;
    std::shared_ptr<engine::TextureAsset> second;
    // Both requests name the same image. Stopping has to go by request id and not by path, or the
    // second caller would lose its result as well.
    const int a = ResourceUtility::LoadSprite("Test/Dot", [&](auto) { ++calledFirst; });
    const int b = ResourceUtility::LoadSprite("Test/Dot", [&](auto t) {
        ++calledSecond;
        second = t;
    });
    EXPECT_NE(a, b);
    ResourceUtility::TryStopLoadingResource(a);
    Frames(2);
    EXPECT_EQ(calledFirst, 0);
    EXPECT_EQ(calledSecond, 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->width, 2);
    ResourceUtility::TryStopLoadingResource(b);  // already completed: nothing happens
    EXPECT_FALSE(ResourceUtility::IsLoading(b));
}

TEST_F(ResourceUtilityTest, AFailedLoadCallsBackWithNull) {
    struct Case {
        const char* what;
        // Reduces callbacks for different asset types to one bool, true when the asset is null, so
        // that a single loop can run all the cases.
        std::function<int(std::function<void(bool)>)> load;
    };
    const std::vector<Case> cases = {
        {"missing bytes",
         [](auto done) {
             return ResourceUtility::LoadAsset<engine::Asset>("Table/Nowhere.bytes",
                                                              [done](auto a) { done(!a); });
         }},
        {"sprite that is no image",
         [](auto done) {
             return ResourceUtility::LoadSprite("Test/NotAnImage", [done](auto a) { done(!a); });
         }},
        {"escaping path",
         [](auto done) {
             // Behind the "Assets/Game/" prefix this path leads back to Table/Test.bytes, which
             // does exist, so the null is due to the ".." and not to a missing file.
             return ResourceUtility::LoadAsset<engine::Asset>("../Game/Table/Test.bytes",
                                                              [done](auto a) { done(!a); });
         }},
    };
    for (const auto& c : cases) {
        int calls = 0;
        bool gotNull = false;
        c.load([&](bool isNull) {
            ++calls;
            gotNull = isNull;
        });
        Frame();
        EXPECT_EQ(calls, 1) << c.what;
        EXPECT_TRUE(gotNull) << c.what;
    }
}

TEST_F(ResourceUtilityTest, AwaitedLoadsEndWithTheAssetOrNullAndHonourCancellation) {
    std::shared_ptr<engine::Asset> found, missing, cancelled;
    CancellationToken token;
    int finished = 0;
    // into refers to a local of the test, written after the routine resumes, so those locals must
    // stay alive until the frames below have run.
    auto load = [&](const char* path, std::shared_ptr<engine::Asset>& into,
                    CancellationToken t) -> engine::Task<> {
        into = co_await ResourceUtility::LoadAssetAsync<engine::Asset>(path, t);
        ++finished;
    };
    // An empty token is never cancelled, so this routine and the next one run to their natural
    // end.
    engine.Routines().Start(load("Table/Test.bytes", found, {}));
    engine.Routines().Start(load("Table/Nowhere.bytes", missing, {}));
    engine.Routines().Start(load("Setting/Test.asset", cancelled, token));
    // The routine holds its own copy of the token, yet cancelling the original reaches it: copies
    // share one state. No frame has run, so the load is still pending.
    token.Cancel();
    Frames(3);
    // All three count, the cancelled one included: cancelling ends the wait with null and does not
    // abandon the routine.
    EXPECT_EQ(finished, 3);
    EXPECT_TRUE(found);
    EXPECT_FALSE(missing);
    EXPECT_FALSE(cancelled);
    // The asset of the cancelled load must not stay behind in the resource manager with nobody
    // using it.
    EXPECT_FALSE(resources.HasAsset("Assets/Game/Setting/Test.asset"));
}

}  // namespace
