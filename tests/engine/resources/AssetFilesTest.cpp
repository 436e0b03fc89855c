/*
 * Checks which files the asset reader will open and how large they may be, against a temporary
 * directory tree built anew for each test. The tree holds an asset root with a file outside it, so
 * that links and ".." paths have a real target to reach. Refusals are compared by their error
 * text, which shows the reason and not just the failure. The last test checks the path rule by
 * itself, without touching the disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/resources/AssetFiles.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// An asset root with one good file, and beside it a secret the data must never reach.
class AssetFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // directories; remove_all then clears what an earlier run with the same id may have left.
        base = fs::temp_directory_path() / ("gearyard-assetfiles-" + std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(root() / "Assets" / "Game");
        std::ofstream(root() / "Assets" / "Game" / "ok.bytes") << "ok";
        std::ofstream(base / "secret.txt") << "secret";
    }
    void TearDown() override { fs::remove_all(base); }
    // The root sits one level below base, which makes "../secret.txt" point exactly at the secret.
    fs::path root() const { return base / "root"; }
    bool Read(const std::string& path, std::string& error, AssetType type = AssetType::Bytes) {
        std::vector<uint8_t> bytes;
        return AssetFiles::Read(root().string(), path, type, bytes, error);
    }

    fs::path base;
};

TEST_F(AssetFilesTest, OnlyRegularFilesInsideTheRootAreRead) {
    fs::create_symlink(base / "secret.txt", root() / "Assets" / "Game" / "link.bytes");
    // A device that never ends: reading it until end of file would not return.
    fs::create_symlink("/dev/zero", root() / "Assets" / "Game" / "zero.bytes");
    // Opening a pipe for reading normally waits for a writer, and none comes here.
    ASSERT_EQ(::mkfifo((root() / "Assets" / "Game" / "fifo.bytes").c_str(), 0644), 0);
    fs::create_directories(root() / "Assets" / "Game" / "folder.png");
    struct Case {
        std::string path;
        const char* error;  // null: read
    };
    const Case cases[] = {
        {"Assets/Game/ok.bytes", nullptr},
        {(base / "secret.txt").string(), "invalid asset path"},  // absolute
        {"../secret.txt", "invalid asset path"},
        {"Assets/../../secret.txt", "invalid asset path"},
        {"Assets/Game/link.bytes", "invalid asset path"},  // a link out of the root
        {"Assets/Game/zero.bytes", "invalid asset path"},
        {"Assets/Game/fifo.bytes", "not a regular file"},  // must not block
        {"Assets/Game/folder.png", "a folder, not a file"},
        {"Assets/Game/none.bytes", "asset not found"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Read(c.path, error), c.error == nullptr) << c.path;
        if (c.error) {
            EXPECT_EQ(error, c.error) << c.path;
        }
    }
}

TEST_F(AssetFilesTest, EachKindOfAssetHasASizeCap) {
    const size_t cap = AssetFiles::MaxBytes(AssetType::Json);
    // The cap is inclusive: cap bytes are read, cap + 1 are refused.
    std::ofstream(root() / "Assets" / "big.json", std::ios::binary) << std::string(cap + 1, ' ');
    std::ofstream(root() / "Assets" / "fits.json", std::ios::binary) << std::string(cap, ' ');
    std::string error;
    EXPECT_FALSE(Read("Assets/big.json", error, AssetType::Json));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
    EXPECT_TRUE(Read("Assets/fits.json", error, AssetType::Json)) << error;
    EXPECT_GT(AssetFiles::MaxBytes(AssetType::Sound), cap);
}

TEST(AssetPathTest, SafePathsStayInsideTheRoot) {
    // Two dots inside a name, as in "Tip..Form.json", are allowed; only a whole segment of dots is
    // refused.
    for (const char* ok : {"Assets/Game/Table/Unit.bytes", "a", "Assets/Game/UI/Form/Tip..Form.json"})
        EXPECT_TRUE(AssetFiles::IsSafeAssetPath(ok)) << ok;
    for (const char* bad : {"", "/a", "a/", "a//b", "./a", "a/./b", "a/..", "../a", "a\\b", "C:a"})
        EXPECT_FALSE(AssetFiles::IsSafeAssetPath(bad)) << bad;
    // The explicit length keeps the zero byte in the string. Built from the plain literal, it
    // would end at "a", which is an accepted path.
    EXPECT_FALSE(AssetFiles::IsSafeAssetPath(std::string("a\0b", 3)));
}

}  // namespace
}  // namespace engine
