/*
 * Drives the resource manager as an engine module and checks how loads finish, fail, are cancelled
 * and are cached. A load only queues work and returns an id; its callbacks run during a later
 * engine frame, so the tests ask first, step a frame and then look at the recorded outcome. Files
 * come from the fixture asset root, apart from one test that builds its own directory to try a
 * symbolic link. Log lines are gathered as well, because a failed load has to name its path there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/JsonAsset.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/SoundAsset.h"
#include "engine/resources/TextureAsset.h"
#include "fixtures/FixtureAssets.h"

using namespace engine;

namespace {

// Holds what the callbacks of one load reported. Counters are used instead of flags so that a
// callback run twice shows up.
struct Outcome {
    int successes = 0;
    int failures = 0;
    std::shared_ptr<Asset> asset;
    std::string error;
};

class ResourceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetSink([this](LogLevel, std::string_view line) { logged += std::string(line) + "\n"; });
    }
    // The sink writes into this fixture's string, so it must be gone before the fixture is.
    void TearDown() override { Log::SetSink({}); }

    // Both callbacks keep a reference to out, so the Outcome has to live until the load has
    // finished or been cancelled.
    int Load(const std::string& path, AssetType type, Outcome& out) {
        return resources.LoadAsset(path, type,
                                   {[&out](const std::string&, std::shared_ptr<Asset> a) {
                                        ++out.successes;
                                        out.asset = a;
                                    },
                                    [&out](const std::string&, const std::string& e) {
                                        ++out.failures;
                                        out.error = e;
                                    }});
    }
    void Frame() { engine.Frame(1.0f / 60); }

    // Must be declared before resources: members are initialised in this order, and the next one
    // is created by calling AddModule on the engine.
    Engine engine;
    ResourceManager& resources = engine.AddModule<ResourceManager>(FramePhase::Resources, FixtureAssetRoot());
    std::string logged;
};

TEST_F(ResourceFixture, CompletesOnALaterFrameThroughOneCallback) {
    Outcome out;
    const int id = Load("Assets/Game/Table/Test.bytes", AssetType::Bytes, out);
    EXPECT_GT(id, 0);
    EXPECT_TRUE(resources.IsLoading(id));
    // Nothing may be reported from within LoadAsset itself; the caller gets its id first.
    EXPECT_EQ(out.successes, 0);
    Frame();
    EXPECT_EQ(out.successes, 1);
    EXPECT_EQ(out.failures, 0);
    ASSERT_TRUE(out.asset);
    EXPECT_EQ(out.asset->bytes.size(), 7u);
    EXPECT_EQ(out.asset->path, "Assets/Game/Table/Test.bytes");
    EXPECT_FALSE(resources.IsLoading(id));
    // A further frame must not report the finished load again.
    Frame();
    EXPECT_EQ(out.successes, 1);
}

TEST_F(ResourceFixture, ALoadAskedForInsideACompletionWaitsForTheNextFrame) {
    Outcome second;
    Outcome first;
    resources.LoadAsset("Assets/Game/Table/Test.bytes", AssetType::Bytes,
                        {[&](const std::string&, std::shared_ptr<Asset>) {
                             ++first.successes;
                             Load("Assets/Game/Table/Test.bytes", AssetType::Bytes, second);
                         },
                         {}});
    // The first load completes in this frame and its callback queues the second. Were that one
    // handled in the same pass, a callback that keeps loading could hold up the frame.
    Frame();
    EXPECT_EQ(first.successes, 1);
    EXPECT_EQ(second.successes, 0);
    Frame();
    EXPECT_EQ(second.successes, 1);
}

TEST_F(ResourceFixture, DecodesEachTypeIntoItsAssetClass) {
    Outcome json, setting, texture, sound, prefab;
    // The same file is loaded under two types. Both give a JsonAsset, but each asset records the
    // type it was asked for.
    Load("Assets/Game/Setting/Test.asset", AssetType::Json, json);
    Load("Assets/Game/Setting/Test.asset", AssetType::Setting, setting);
    Load("Assets/Game/UI/Sprites/Test/Dot.png", AssetType::Texture, texture);
    // These are the seven bytes of the plain table file, so the default sound decoder is expected
    // to accept data it can't recognise as audio.
    Load("Assets/Game/Table/Test.bytes", AssetType::Sound, sound);
    Load("Assets/Game/Entity/Test/Plain.json", AssetType::Prefab, prefab);
    Frame();
    auto j = std::dynamic_pointer_cast<JsonAsset>(json.asset);
    ASSERT_TRUE(j);
    EXPECT_EQ(j->Json().at("speed"), 12);
    ASSERT_TRUE(std::dynamic_pointer_cast<JsonAsset>(setting.asset));
    EXPECT_EQ(setting.asset->type, AssetType::Setting);
    EXPECT_EQ(setting.asset->Text().substr(0, 12),
              "{\"speed\": 12");  // the text stays for readers of their own
    auto t = std::dynamic_pointer_cast<TextureAsset>(texture.asset);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 2);
    EXPECT_EQ(t->height, 1);
    // Two RGBA pixels: opaque red, then blue with alpha 128, about half transparent. The alpha
    // must arrive as stored and the colour must not be multiplied by it.
    EXPECT_EQ(t->pixels, (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
    EXPECT_TRUE(std::dynamic_pointer_cast<SoundAsset>(sound.asset));
    EXPECT_TRUE(std::dynamic_pointer_cast<JsonAsset>(prefab.asset));
}

TEST_F(ResourceFixture, MissingBrokenAndEscapingAssetsFailWithTheirPathLogged) {
    namespace fs = std::filesystem;
    struct Case {
        std::string path;
        AssetType type;
        const char* reason;
    };
    // The cases fail at different stages: the path check, finding the file, and decoding. The last
    // path has a zero byte after its 28 valid characters; the length of 30 keeps that byte and the
    // "x" behind it, so the path can't pass as the existing file.
    const std::vector<Case> cases = {
        {"Assets/Game/Table/Nowhere.bytes", AssetType::Bytes, "asset not found"},
        {"Assets/Game/Table", AssetType::Bytes, "a folder, not a file"},
        {"Assets/Game/Entity/Test/Broken.json", AssetType::Prefab, "broken JSON"},
        {"Assets/Game/Setting/Test.asset", AssetType::Texture, "broken image"},
        {"Assets/Game/UI/Sprites/Test/NotAnImage.png", AssetType::Texture, "broken image"},
        {"Assets/Game/../Game/Table/Test.bytes", AssetType::Bytes, "invalid asset path"},
        {"../fixtures/Assets/Game/Table/Test.bytes", AssetType::Bytes, "invalid asset path"},
        {"/etc/passwd", AssetType::Bytes, "invalid asset path"},
        {"Assets//Game/Table/Test.bytes", AssetType::Bytes, "invalid asset path"},
        {"Assets\\Game\\Table\\Test.bytes", AssetType::Bytes, "invalid asset path"},
        {"", AssetType::Bytes, "invalid asset path"},
        {std::string("Assets/Game/Table/Test.bytes\0x", 30), AssetType::Bytes, "invalid asset path"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so that a path logged by an earlier one can't satisfy the check.
        logged.clear();
        Outcome out;
        Load(c.path, c.type, out);
        Frame();
        EXPECT_EQ(out.successes, 0) << c.path;
        EXPECT_EQ(out.failures, 1) << c.path;
        EXPECT_NE(out.error.find(c.reason), std::string::npos) << c.path << ": " << out.error;
        EXPECT_NE(logged.find("asset " + c.path), std::string::npos) << logged;
    }
}

TEST_F(ResourceFixture, ALinkInsideTheRootMayNotLeadOutOfIt) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("gearyard_assets_" + std::to_string(::getpid()));
    fs::create_directories(dir / "root" / "Assets");
    std::ofstream(dir / "secret.txt") << "secret";
    std::ofstream(dir / "root" / "Assets" / "inside.txt") << "fine";
    // The path to the link is well formed and lies within the root; only following the link shows
    // that its target is outside.
    fs::create_symlink(dir / "secret.txt", dir / "root" / "Assets" / "link.txt");
    ResourceManager local((dir / "root").string());
    Outcome inside, link;
    local.LoadAsset("Assets/inside.txt", AssetType::Text,
                    {[&](const std::string&, std::shared_ptr<Asset> a) { inside.asset = a; }, {}});
    local.LoadAsset("Assets/link.txt", AssetType::Text,
                    {[&](const std::string&, std::shared_ptr<Asset>) { ++link.successes; },
                     [&](const std::string&, const std::string& e) { link.error = e; }});
    Frame();
    // This manager was never added to the engine as a module, so the frame above doesn't run it
    // and its Update is called by hand.
    local.Update(engine.GetTime());
    ASSERT_TRUE(inside.asset);
    EXPECT_EQ(inside.asset->Text(), "fine");
    EXPECT_EQ(link.successes, 0);
    EXPECT_EQ(link.error, "invalid asset path");
    fs::remove_all(dir);
}

TEST_F(ResourceFixture, CancelledLoadsAreNeverCalledBackEvenFromInsideABatch) {
    Outcome a, b;
    // The first callback captures this by reference and reads it when it runs. By then it holds
    // the id of the second load, although it is still 0 when the callback is made.
    int idB = 0;
    resources.LoadAsset("Assets/Game/Table/Test.bytes", AssetType::Bytes,
                        {[&](const std::string&, std::shared_ptr<Asset>) {
                             ++a.successes;
                             resources.Cancel(idB);
                         },
                         {}});
    idB = Load("Assets/Game/Table/Test.bytes", AssetType::Bytes, b);
    resources.Cancel(12345);  // unknown: ignored
    Frame();
    EXPECT_EQ(a.successes, 1);
    // Cancelling is silent: it counts neither as a success nor as a failure, even with both loads
    // due in the same frame.
    EXPECT_EQ(b.successes + b.failures, 0);
    EXPECT_EQ(resources.LoadingCount(), 0);
}

TEST_F(ResourceFixture, CachesByPathAndTypeUntilUnloaded) {
    Outcome first, second, other;
    Load("Assets/Game/Setting/Test.asset", AssetType::Json, first);
    // Asked for before the first load has finished, yet it must end up with the same object.
    Load("Assets/Game/Setting/Test.asset", AssetType::Json, second);
    Load("Assets/Game/Setting/Test.asset", AssetType::Bytes, other);
    Frame();
    EXPECT_EQ(first.asset, second.asset);
    EXPECT_NE(first.asset, other.asset);
    EXPECT_TRUE(resources.HasAsset("Assets/Game/Setting/Test.asset"));
    // The test still holds first.asset, so the old object stays alive and a newly loaded one can't
    // have the same address. That makes the comparison below meaningful.
    resources.UnloadAsset(first.asset);
    Outcome third;
    Load("Assets/Game/Setting/Test.asset", AssetType::Json, third);
    Frame();
    EXPECT_NE(third.asset, first.asset);
    // Unloading by path drops the entries of every type; the Bytes version was still cached until
    // here.
    resources.UnloadAsset("Assets/Game/Setting/Test.asset");
    EXPECT_FALSE(resources.HasAsset("Assets/Game/Setting/Test.asset"));
}

TEST_F(ResourceFixture, DecodersArePluggablePerType) {
    resources.SetDecoder(AssetType::Sound, [](const std::string&, std::vector<uint8_t> bytes) {
        // The test file has 7 bytes, so this decoder throws, and the exception's text must reach
        // the failure callback unchanged.
        if (bytes.size() < 10) throw std::runtime_error("too short for a sound");
        return std::make_shared<SoundAsset>();
    });
    Outcome out;
    Load("Assets/Game/Table/Test.bytes", AssetType::Sound, out);
    Frame();
    EXPECT_EQ(out.failures, 1);
    EXPECT_EQ(out.error, "too short for a sound");
}

TEST_F(ResourceFixture, AwaitableLoadGivesTheAssetOrNull) {
    std::shared_ptr<Asset> found, missing;
    bool done = false;
    // The coroutine reaches its captures through this lambda object, so the lambda is kept in a
    // named variable that outlives the run; a temporary would be gone at the first resume.
    auto routine = [&]() -> Task<> {
        found = co_await resources.LoadAssetAsync("Assets/Game/Table/Test.bytes");
        missing = co_await resources.LoadAssetAsync("Assets/Game/Table/Nowhere.bytes");
        done = true;
    };
    engine.Routines().Start(routine());
    engine.RunFor(0.1f);
    // Shows that the routine went on past the missing file: a failed load resumes it with null and
    // doesn't throw.
    EXPECT_TRUE(done);
    EXPECT_TRUE(found);
    EXPECT_FALSE(missing);
}

}  // namespace
