/*
 * Compares a road piece's listed kind and angle with the turn between its entrance and exit nodes.
 * Pieces built from inline JSON go through accepted and refused listings, then the shipped list is
 * walked piece by piece, and last a race is loaded with one curve listed wrong. The first two
 * tests call RoadPieceTurn::CheckListed directly and see a refusal as a GameLogicException. The
 * last one starts the load as a routine, so it sees the refusal through the log and a flag that
 * stays false.
 */
#include <nlohmann/json.hpp>

#include "engine/scene/Node.h"
#include "game/race/RaceFixture.h"
#include "game/race/RacePrefabRegistry.h"
#include "game/race/road/RoadPieceBuilder.h"
#include "game/race/road/RoadPieceDescription.h"
#include "game/race/road/RoadPieceTurn.h"
#include "game/runtime/systems/GameLogicException.h"

namespace game::test {
namespace {

class RoadPieceTurnTest : public RaceFixture {
protected:
    RoadPieceTurnTest() { RacePrefabRegistry::RegisterAll(); }

    // A piece built from its description alone, as its prefab would build it.
    RoadPieceBuilder::Nodes Build(const char* description) {
        // Each call adds another child under the world root and leaves it there, so the pieces of
        // one test pile up. That does not mix results, because a check gets just the entrance and
        // exit of its own piece.
        engine::Node& root = engine.Require<engine::SceneManager>().WorldRoot().CreateChild("fixture piece");
        return RoadPieceBuilder::Build(
            root, RoadPieceDescription::FromJson(nlohmann::json::parse(description)), nullptr);
    }
};

struct ListingCase {
    const char* description;
    RoadType listedKind;
    float listedAngle;
    const char* refusal;  // null: accepted; else a part of the error
};

TEST_F(RoadPieceTurnTest, APieceIsAcceptedOnlyWhereItsListingMatchesTheWayItsMeshTurns) {
    // The sign carries the direction: -60 bends left and 30 bends right, and for a vertical bend
    // -15 climbs.
    constexpr const char* kSharpLeft = R"({"radius": 60, "angle": -60, "bend": "Horizontal"})";
    constexpr const char* kRight = R"({"radius": 60, "angle": 30, "bend": "Horizontal"})";
    constexpr const char* kUphill = R"({"radius": 100, "angle": -15, "bend": "Vertical"})";
    constexpr const char* kStraight = R"({"length": 40})";
    // The rows vary size, sign and kind one against another. A listing of 30.2 for a 30 degree
    // turn is 0.2 off and passes, while -15 for a -60 degree turn is 45 off and is refused, so the
    // comparison allows a small tolerance.
    const ListingCase cases[] = {
        {kSharpLeft, RoadType::HorizontalCurve, -60, nullptr},
        {kSharpLeft, RoadType::HorizontalCurve, -15, "turns -60.0 degrees to the side"},
        {kSharpLeft, RoadType::HorizontalCurve, 60, "of 60.0 degrees"},
        {kRight, RoadType::HorizontalCurve, 30.2f, nullptr},  // rounding in the listing
        {kRight, RoadType::Straight, 0, "listed as a straight"},
        {kUphill, RoadType::VerticalCurve, -15, nullptr},
        {kUphill, RoadType::VerticalCurve, 15, "-15.0 degrees up or down"},
        {kUphill, RoadType::HorizontalCurve, -15, "listed as a horizontal curve"},
        {kStraight, RoadType::Straight, 0, nullptr},
        {kStraight, RoadType::VerticalCurve, 15, "listed as a vertical curve"},
    };
    for (const ListingCase& c : cases) {
        SCOPED_TRACE(std::string(c.description) + " listed at " + std::to_string(c.listedAngle));
        const RoadPieceBuilder::Nodes piece = Build(c.description);
        if (!c.refusal) {
            EXPECT_NO_THROW(RoadPieceTurn::CheckListed(*piece.entrance, *piece.exit, "Test/Piece",
                                                       c.listedKind, c.listedAngle));
            continue;
        }
        // The exception is caught by hand so that its text can be searched for the piece name and
        // the reason. ADD_FAILURE covers the case where nothing is thrown.
        try {
            RoadPieceTurn::CheckListed(*piece.entrance, *piece.exit, "Test/Piece", c.listedKind,
                                       c.listedAngle);
            ADD_FAILURE() << "accepted";
        } catch (const GameLogicException& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("road piece Test/Piece"), std::string::npos) << message;
            EXPECT_NE(message.find(c.refusal), std::string::npos) << message;
        }
    }
}

// The shipped pieces, as every style lists them.
TEST_F(RoadPieceTurnTest, EveryListedPieceOfEveryStyleTurnsByItsListedAngle) {
    const std::vector<ListedRoadPiece> listed = ListedRoadPieces();
    // An empty list would let the loop below pass without checking a single piece.
    ASSERT_FALSE(listed.empty());
    for (const ListedRoadPiece& piece : listed) {
        RoadEntity* road = ShowRoad(piece.name);
        ASSERT_NE(road, nullptr) << piece.name;
        EXPECT_NO_THROW(RoadPieceTurn::CheckListed(*road->EntranceTransform(), *road->ExitTransform(),
                                                   piece.name, piece.kind, piece.angle));
        EntityUtility::HideEntity(road);
    }
}

// A race lays its road out by the listed angles: one piece listed wrong and the road is refused
// while it loads, with the piece named, rather than driven bent.
TEST_F(RoadPieceTurnTest, ARaceRoadWithAMislistedPieceIsRefusedAtLoadNamingThePiece) {
    auto names = std::make_shared<RoadEntityNameSet>(SettingUtility::RoadEntityNameSet());
    // The wrong listing replaces the horizontal curves of all styles, so whichever style the race
    // uses, its one choice of curve is the piece that really turns -45 degrees.
    for (auto& style : names->allRoadStyleSetList) style.horizontalCurveRoadInfoList = {{"CurveLeft45", -15}};
    SettingUtility::SetRoadEntityNameSet(names);
    auto road = StraightRoad(12);
    // Equal minimum and maximum force exactly one horizontal curve into the road; with none, the
    // wrong listing would never be met.
    road->horizontalCurveRoadUnitMinCount = road->horizontalCurveRoadUnitMaxCount = 1;
    data = SystemEntry::AddSystem(std::make_unique<GameDataSystem>());
    data->IncreaseRaceLevel();
    match = SystemEntry::AddSystem(std::make_unique<NormalMatchLoadSystem>());
    bool loaded = false;
    // The flag is set after the awaited load returns, so a load that ends in an exception leaves
    // it false.
    auto load = [](NormalMatchLoadSystem* system, const RoadSetting* setting, bool* done) -> engine::Task<> {
        co_await system->LoadCompleteRaceRoadAsync(*setting);
        *done = true;
    };
    CommonUtility::StartRoutine(load(match, road.get(), &loaded));
    RunFor(2);
    EXPECT_FALSE(loaded);
    // A false flag could also mean a load that is still running after two seconds, so the logged
    // refusal is what proves the reason.
    bool named = false;
    for (const std::string& line : logged)
        named = named || (line.find("/CurveLeft45 is listed as a horizontal curve of -15.0 degrees but turns "
                                    "-45.0 degrees") != std::string::npos);
    EXPECT_TRUE(named) << (logged.empty() ? "nothing logged" : logged.back());
}

}  // namespace
}  // namespace game::test
