/*
 * Checks how JSON becomes a MeshDescription and how that becomes triangles. FromJson accepts an
 * object with a parts list, a bare list or a single part, and fills one MeshPart for each; Build
 * then joins the parts into one MeshData. Errors can surface at either stage: wrong keys, types
 * and names when reading, impossible measurements when building. Both must arrive as
 * std::runtime_error, and for reading the exact text is compared, so a reworded message has to be
 * changed here too.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/geometry/MeshDescription.h"

using namespace engine;
using nlohmann::json;

TEST(MeshDescriptionTest, ReadsEveryShape) {
    const auto d = MeshDescription::FromJson(json::parse(R"({"parts": [
        {"shape": "Box", "size": [2, 1, 4], "position": [0, 0.5, 0]},
        {"shape": "RoundedBox", "size": [1, 1, 1], "radius": 0.2, "segments": 2, "color": [1, 0, 0]},
        {"shape": "Cylinder", "radius": 0.35, "width": 0.3, "segments": 12, "axis": "y"},
        {"shape": "Strip", "orientation": "Vertical", "path": "Arc", "radius": 30, "angle": -20,
         "bend": "Vertical", "height": 1.5, "offset": 4, "doubleSided": true, "uvLength": 2}
    ]})"));
    ASSERT_EQ(d.parts.size(), 4u);
    EXPECT_EQ(d.parts[0].shape, MeshPart::Shape::Box);
    EXPECT_EQ(d.parts[0].size, glm::vec3(2, 1, 4));
    // Three colour numbers are enough: the missing alpha becomes 1.
    EXPECT_EQ(d.parts[1].color, glm::vec4(1, 0, 0, 1));
    // Axis letters turn into component indices, so "y" is 1.
    EXPECT_EQ(d.parts[2].axis, 1);
    const StripShape& wall = d.parts[3].strip;
    EXPECT_EQ(wall.orientation, StripShape::Orientation::Vertical);
    EXPECT_EQ(wall.path.kind, StripPath::Kind::Arc);
    EXPECT_EQ(wall.path.bend, StripPath::Bend::Vertical);
    EXPECT_FLOAT_EQ(wall.path.angle, -20);
    EXPECT_TRUE(wall.doubleSided);

    const MeshData m = d.Build();
    size_t expected = 0;
    // Building the parts one by one and adding up their triangles shows that the joined mesh
    // neither drops nor repeats a part.
    for (const auto& p : d.parts) expected += p.Build().TriangleCount();
    EXPECT_EQ(m.TriangleCount(), expected);
    // The box part (its 24 vertices come first) was lifted by its position.
    for (size_t i = 0; i < 24; ++i) {
        // A box of height 1 spans -0.5 to 0.5 about its own centre, so a position of 0.5 puts it
        // between 0 and 1.
        EXPECT_GE(m.positions[i].y, -1e-5f);
        EXPECT_LE(m.positions[i].y, 1 + 1e-5f);
    }
}

TEST(MeshDescriptionTest, OnePartAndPartListsAreAlike) {
    const json part = json::parse(R"({"shape": "Strip", "length": 25, "width": 8, "rotation": [0, 90, 0]})");
    const MeshData single = MeshDescription::FromJson(part).Build();
    const MeshData listed = MeshDescription::FromJson(json::array({part})).Build();
    EXPECT_EQ(single.positions, listed.positions);
    // Turned 90 degrees about y, the strip now runs along +x.
    float maxX = 0;
    for (const auto& p : single.positions) maxX = std::max(maxX, p.x);
    // The strip starts out along +z, so its far corners (±4, 0, 25) turn to (25, 0, ∓4) and the
    // largest x equals the length.
    EXPECT_NEAR(maxX, 25, 1e-4f);
    EXPECT_EQ(MeshDescription::FromJson(part).BuildCollision().indices, single.indices);
}

TEST(MeshDescriptionTest, BadDescriptionsSayWhy) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Reasons are full messages, not fragments. In the long arc case, 36000 degrees at 0.02
    // degrees a segment would be 1,800,000 segments along by 1000 across, which has to be refused
    // while reading, before any vertex is made. A missing shape is reported like an unknown one,
    // with an empty name.
    const Case cases[] = {
        {R"({"shape": "Torus"})", "unknown mesh shape 'Torus'"},
        {R"({"size": [1, 1, 1]})", "unknown mesh shape ''"},
        {R"({"shape": "Box", "size": [1, 1]})", "key 'size': expected an array of 3 numbers"},
        {R"({"shape": "Cylinder", "segments": 1000000})", "key 'segments': integer out of range (0 to 1024)"},
        {R"({"shape": "Cylinder", "segments": -4})", "key 'segments': integer out of range (0 to 1024)"},
        {R"({"shape": "Cylinder", "axis": "w"})", "'axis' must be x, y or z"},
        {R"({"shape": "Strip", "path": "Spiral"})", "unknown strip path 'Spiral'"},
        {R"({"shape": "Strip", "orientation": "Diagonal"})", "unknown strip orientation 'Diagonal'"},
        {R"({"shape": "Strip", "width": "wide"})", "key 'width': expected a number, got string"},
        {R"({"shape": "Strip", "doubleSided": 1})", "key 'doubleSided': expected true or false, got 1"},
        {R"({"shape": "Strip", "path": "Arc", "angle": 36000, "segmentAngle": 0.02, "crossSegments": 1000})",
         "strip has too many segments"},
        {R"({"shape": "Loft"})", "'stations' must be a list of [z, bottom, top, width]"},
        {R"({"shape": "Loft", "stations": [[0, 0, 1]]})",
         "'stations' must be a list of [z, bottom, top, width]"},
        {R"({"shape": "Loft", "stations": [[0, 0, 1, "w"]]})",
         "'stations' must be a list of [z, bottom, top, width]"},
        {R"({"shape": "Loft", "stations": [[0, 0, 1, 1], [1, 0, 1, 1]], "topColor": 3})",
         "key 'topColor': expected an array of 3 to 4 numbers or a \"#rrggbb\" colour, got 3"},
        {R"({"parts": []})", "mesh has no parts"},
        {R"({"parts": 3})", "'parts' must be a list"},
        {R"([1])", "a mesh part must be an object"},
    };
    for (const auto& c : cases) {
        try {
            MeshDescription::FromJson(json::parse(c.json));
            // Reached only when nothing was thrown. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.reason) << c.json;
        }
    }
    // Values that parse but cannot be built fail as load errors too.
    const auto negative = MeshDescription::FromJson(json::parse(R"({"shape": "Box", "size": [1, -1, 1]})"));
    // std::invalid_argument, which ProceduralMesh::Box throws for a negative size, is a
    // logic_error and would not satisfy this check, so callers of Build can rely on one error
    // type.
    EXPECT_THROW(negative.Build(), std::runtime_error);
    // A single station is well-formed JSON and is read without complaint, but a loft needs two to
    // have any length.
    const auto single =
        MeshDescription::FromJson(json::parse(R"({"shape": "Loft", "stations": [[0, 0, 1, 1]]})"));
    EXPECT_THROW(single.Build(), std::runtime_error);
}

TEST(MeshDescriptionTest, ReadsLofts) {
    const auto d = MeshDescription::FromJson(json::parse(R"({"shape": "Loft",
        "stations": [[-2, 0.2, 1, 1.8], [2, 0.2, 0.8, 1.7]], "topWidth": 0.7, "bottomWidth": 0.8,
        "belt": 0.3, "color": "#ff0000", "topColor": "#00ff00", "lowerColor": "#0000ff"})"));
    ASSERT_EQ(d.parts.size(), 1u);
    const LoftShape& l = d.parts[0].loft;
    ASSERT_EQ(l.stations.size(), 2u);
    // A station is [z, bottom, top, width], so in [2, 0.2, 0.8, 1.7] the top is the third number
    // and the width the fourth.
    EXPECT_FLOAT_EQ(l.stations[1].top, 0.8f);
    EXPECT_FLOAT_EQ(l.stations[1].width, 1.7f);
    EXPECT_FLOAT_EQ(l.topWidth, 0.7f);
    EXPECT_FLOAT_EQ(l.bottomWidth, 0.8f);
    EXPECT_FLOAT_EQ(l.belt, 0.3f);
    // A "#rrggbb" string carries no alpha, so the colour comes out opaque.
    EXPECT_EQ(l.color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(l.topColor, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(l.lowerColor, glm::vec4(0, 0, 1, 1));
    // The JSON route must give as many triangles as calling the generator directly with the same
    // shape.
    EXPECT_EQ(d.Build().TriangleCount(), ProceduralMesh::Loft(l).TriangleCount());
}
