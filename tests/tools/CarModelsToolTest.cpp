/*
 * Drives the built car_models program as a separate process and judges it by its exit status, the
 * files it leaves and its error text. The success test chains two modes: prefabs turns a sheet
 * into models and a texture, then icons renders those same models, so the first must write where
 * the second looks. The failure test feeds one bad sheet after another and expects a nonzero
 * status with a telling message.
 */
#include "ToolTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/Bitmap.h"

namespace {

namespace fs = std::filesystem;

// Runs the car model tool the build uses, on sheets written into a fresh folder.
class CarModelsToolTest : public tooltest::ToolTest {
protected:
    CarModelsToolTest() : ToolTest("car_models") {}

    // The name is fixed because one refusal case looks for "Vehicle.csv:2:" in the error text.
    fs::path WriteSheet(const std::string& text) { return WriteFile("Vehicle.csv", text); }
};

TEST_F(CarModelsToolTest, WritesAModelPerRowRendersItsIconAndRewritesNothingUnchanged) {
    const fs::path sheet = WriteSheet(
        "# two levels\n"
        "Id:int,Speed:int,Icon:string,Model:string\n"
        "1,120,Small,First\n"
        "15,151,\"Crawler\",Tracked\n");
    // The icons mode looks for prefabs under Assets/Game/Entity/Car of its asset root, so with
    // this folder the root is dir itself.
    const fs::path game = dir / "Assets" / "Game";
    ASSERT_EQ(Run("prefabs " + sheet.string() + " " + game.string()), 0) << Stderr();
    const fs::path first = game / "Entity" / "Car" / "First.json";
    const fs::path tracked = game / "Entity" / "Car" / "Tracked.json";
    ASSERT_TRUE(fs::exists(first));
    ASSERT_TRUE(fs::exists(tracked));
    ASSERT_TRUE(fs::exists(game / "Texture" / "CaterpillarBand.png"));
    std::ifstream in(tracked);
    const nlohmann::json prefab = nlohmann::json::parse(in);
    EXPECT_EQ(prefab.at("name"), "Tracked");
    EXPECT_EQ(prefab.at("logic"), "CarModelEntity");
    EXPECT_EQ(prefab.at("fields").at("caterpillarBandMeshRenderers").size(), 2u) << "level 15 is the crawler";

    // A second run with the same sheet leaves the files as they were, so nothing downstream
    // (the icons) is redone.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    // Backdating by a day makes a rewrite show, however quickly the second run follows the first.
    fs::last_write_time(first, old);
    fs::last_write_time(game / "Texture" / "CaterpillarBand.png", old);
    ASSERT_EQ(Run("prefabs " + sheet.string() + " " + game.string()), 0) << Stderr();
    EXPECT_EQ(fs::last_write_time(first), old);
    EXPECT_EQ(fs::last_write_time(game / "Texture" / "CaterpillarBand.png"), old);

    const fs::path icons = dir / "Icons";
    ASSERT_EQ(Run("icons " + sheet.string() + " " + dir.string() + " " + icons.string()), 0) << Stderr();
    for (const char* name : {"Small", "Crawler"}) {
        engine::Bitmap icon;
        std::string error;
        ASSERT_TRUE(engine::Bitmap::LoadPng((icons / (std::string(name) + ".png")).string(), icon, error))
            << error;
        EXPECT_EQ(icon.width, 256);
        EXPECT_EQ(icon.At(0, 0)[3], 0);
        EXPECT_GT(icon.At(128, 128)[3], 200) << "the car is in the middle";
    }
}

TEST_F(CarModelsToolTest, RefusesSheetsItCannotMakeModelsFor) {
    struct Case {
        const char* sheet;
        const char* says;
    };
    const Case cases[] = {
        {"Id:int,Icon:string\n1,A\n", "the header needs Id, Model and Icon columns"},
        {"Id:int,Icon:string,Model:string\n1,A,../escape\n", "Model and Icon must be plain names"},
        {"Id:int,Icon:string,Model:string\n1,A.png,Car\n", "Model and Icon must be plain names"},
        {"Id:int,Icon:string,Model:string\n1,A,\n", "Model and Icon must be plain names"},
        {"Id:int,Icon:string,Model:string\n1,A\n", "too few cells"},
        // Far past the designs there are, however many cars the sheet grows to.
        {"Id:int,Icon:string,Model:string\n999,A,Car999\n", "no car design for level 999"},
        {"Id:int,Icon:string,Model:string\n0,A,Car00\n", "no car design for level 0"},
        {"Id:int,Icon:string,Model:string\nfirst,A,Car01\n", "Vehicle.csv:2: Id must be a car level"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sheet);
        // std::system gives a wait status rather than the plain exit code, so the tests tell only
        // zero from nonzero.
        EXPECT_NE(Run("prefabs " + WriteSheet(c.sheet).string() + " " + (dir / "out").string()), 0);
        EXPECT_NE(Stderr().find(c.says), std::string::npos) << Stderr();
    }
    EXPECT_NE(Run("prefabs"), 0);
    EXPECT_NE(Stderr().find("usage"), std::string::npos);
}

}  // namespace
