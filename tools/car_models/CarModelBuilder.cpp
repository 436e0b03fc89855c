/*
 * Turns a car design into a JSON prefab made of shape descriptions rather than vertices. The body
 * family selects a table of measurements, small helpers write single shapes as JSON, and
 * BuildCarPrefab assembles them into named parts in car coordinates. Each part is then moved so
 * that its node sits at its own middle, and its mesh is built once through the engine to measure
 * it. Those measurements place the effect nodes and fill the fields, which refer to nodes by path,
 * so a renamed node must be renamed in its path too. Nothing is kept between calls.
 */
#include "tools/car_models/CarModelBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/geometry/MeshDescription.h"

namespace car_models {
namespace {

using nlohmann::json;

// One cross-section of a loft: its place along the car, the heights of its lower and upper edge,
// and its full width, not half of it.
struct St {
    float z, bottom, top, width;
};

// The dimensions of a body family, in metres (z from the rear, +z forward; y up from the road).
struct Proportions {
    // Stations run from the rear to the nose in ascending z, which TopAt relies on. At least three
    // are needed, because the glow lines read index 1 and the racer's roundels index 2.
    std::vector<St> body;
    // The belt is a fraction of the height between bottom and top. The two widths are factors of
    // the station's width: a pickup 1.95 wide with topWidth 0.94 is about 1.83 across at the top.
    float belt = 0.45f, topWidth = 0.85f, bottomWidth = 0.9f;
    // The second and the second-to-last station mark the ends of the roof, and the pillar is cut
    // from them, so at least three stations are needed.
    std::vector<St> cabin;
    float cabinTopWidth = 0.78f;
    float wheelRadius = 0.36f, wheelWidth = 0.28f;
    float rearWheelRadius = 0.36f, rearWheelWidth = 0.28f;
    // The axles lie half a wheelbase either side of the middle between noseZ and tailZ. In the
    // City that middle is 0, so they are at -1.15 and 1.15.
    float wheelbase = 2.6f;
    float noseZ = 2, noseLightY = 0.6f, tailZ = -2, tailLightY = 0.8f, bumperY = 0.32f;
    float deckZ = -1.8f, deckY = 0.95f;  // where a boot spoiler stands
    float roofZ = 0, roofY = 1.5f;       // middle of the roof
    float hoodZ = 1.3f, hoodY = 0.9f;    // where a scoop sits
    bool bed = false;                    // pickup load bed behind the cab
};

// Each case overrides just the values that differ from the defaults, so changing a default also
// changes the families that do not set it; City, for one, keeps the default belt. A new family
// needs its own case, because the body and cabin lists start empty and BuildCarPrefab reads their
// elements without checking.
Proportions ProportionsOf(Family f) {
    Proportions p;
    switch (f) {
        case Family::City:
            p.body = {{-1.80f, 0.28f, 0.98f, 1.60f},
                      {-1.70f, 0.20f, 1.02f, 1.72f},
                      {1.25f, 0.20f, 0.94f, 1.74f},
                      {1.70f, 0.24f, 0.82f, 1.68f},
                      {1.80f, 0.30f, 0.70f, 1.56f}};
            // The cabin's bottom lies below the body's top so that the two lofts overlap without a
            // gap. At the foot of the windscreen the cabin's top of 0.92 is also under the bonnet,
            // which is about 0.95 high there, so the glass runs into the paint.
            p.cabin = {{-1.66f, 0.90f, 1.50f, 1.40f},
                       {-1.50f, 0.90f, 1.62f, 1.42f},
                       {0.25f, 0.90f, 1.62f, 1.42f},
                       {0.95f, 0.90f, 0.92f, 1.46f}};
            p.wheelRadius = p.rearWheelRadius = 0.34f;
            p.wheelWidth = p.rearWheelWidth = 0.26f;
            p.wheelbase = 2.3f;
            p.noseZ = 1.80f, p.noseLightY = 0.58f, p.tailZ = -1.80f, p.tailLightY = 0.82f, p.bumperY = 0.32f;
            // The hatchback has no boot, so the spoiler position is at the rear of the roof, at
            // the roof's height.
            p.deckZ = -1.50f, p.deckY = 1.62f;
            p.roofZ = -0.6f, p.roofY = 1.62f;
            p.hoodZ = 1.3f, p.hoodY = 0.92f;
            break;
        case Family::Sedan:
            p.body = {{-2.20f, 0.30f, 0.92f, 1.70f},
                      {-2.10f, 0.22f, 0.98f, 1.80f},
                      {1.70f, 0.22f, 0.90f, 1.82f},
                      {2.12f, 0.26f, 0.78f, 1.76f},
                      {2.20f, 0.32f, 0.66f, 1.62f}};
            p.belt = 0.5f;
            p.cabin = {{-1.40f, 0.86f, 0.96f, 1.46f},
                       {-0.80f, 0.86f, 1.42f, 1.44f},
                       {0.30f, 0.86f, 1.42f, 1.44f},
                       {1.10f, 0.86f, 0.90f, 1.50f}};
            p.wheelRadius = p.rearWheelRadius = 0.36f;
            p.wheelbase = 2.7f;
            p.noseZ = 2.20f, p.noseLightY = 0.58f, p.tailZ = -2.20f, p.tailLightY = 0.80f, p.bumperY = 0.34f;
            p.deckZ = -1.95f, p.deckY = 0.98f;
            p.roofZ = -0.25f, p.roofY = 1.42f;
            p.hoodZ = 1.5f, p.hoodY = 0.9f;
            break;
        case Family::Pickup:
            p.body = {{-2.30f, 0.58f, 1.20f, 1.90f},
                      {1.40f, 0.52f, 1.22f, 1.95f},
                      {2.20f, 0.56f, 1.10f, 1.92f},
                      {2.30f, 0.62f, 0.98f, 1.84f}};
            p.belt = 0.5f, p.topWidth = 0.94f, p.bottomWidth = 0.95f;
            // The rear of the cab at z = -0.65 is repeated as a plain number where the load bed is
            // built. Move both together, or the bed will no longer meet the cab.
            p.cabin = {
                {-0.65f, 1.16f, 1.92f, 1.76f}, {0.55f, 1.16f, 1.92f, 1.76f}, {1.30f, 1.16f, 1.22f, 1.82f}};
            p.cabinTopWidth = 0.86f;
            p.wheelRadius = p.rearWheelRadius = 0.52f;
            p.wheelWidth = p.rearWheelWidth = 0.38f;
            p.wheelbase = 2.9f;
            p.noseZ = 2.30f, p.noseLightY = 0.92f, p.tailZ = -2.30f, p.tailLightY = 1.04f, p.bumperY = 0.66f;
            // A spoiler stands on the tailgate here: the bed walls are centred at 1.31 and 0.24
            // high, so they end at 1.43, just under this height.
            p.deckZ = -2.15f, p.deckY = 1.44f;
            p.roofZ = 0.0f, p.roofY = 1.92f;
            p.hoodZ = 1.8f, p.hoodY = 1.2f;
            p.bed = true;
            break;
        case Family::Muscle:
            p.body = {{-2.30f, 0.30f, 0.88f, 1.84f},
                      {-2.18f, 0.20f, 0.94f, 1.92f},
                      {1.80f, 0.20f, 0.88f, 1.92f},
                      {2.22f, 0.24f, 0.78f, 1.86f},
                      {2.30f, 0.30f, 0.66f, 1.76f}};
            p.belt = 0.5f, p.topWidth = 0.88f;
            p.cabin = {{-1.75f, 0.84f, 0.93f, 1.56f},
                       {-0.70f, 0.84f, 1.34f, 1.50f},
                       {0.10f, 0.84f, 1.36f, 1.50f},
                       {0.80f, 0.84f, 0.86f, 1.58f}};
            p.cabinTopWidth = 0.74f;
            // The rear wheels are larger than the front ones. Each wheel is later placed at the
            // height of its own radius, so both sizes still touch the road.
            p.wheelRadius = 0.36f, p.rearWheelRadius = 0.40f;
            p.wheelWidth = 0.30f, p.rearWheelWidth = 0.38f;
            p.wheelbase = 2.8f;
            p.noseZ = 2.30f, p.noseLightY = 0.56f, p.tailZ = -2.30f, p.tailLightY = 0.78f, p.bumperY = 0.32f;
            p.deckZ = -2.02f, p.deckY = 0.94f;
            p.roofZ = -0.3f, p.roofY = 1.35f;
            p.hoodZ = 1.35f, p.hoodY = 0.89f;
            break;
        // The order of the families in the enum matters: from this one onwards BuildCarPrefab adds
        // a dark diffuser under the tail, by comparing enum values. A family inserted after it
        // gets the diffuser too.
        case Family::Sports:
            p.body = {{-2.20f, 0.28f, 0.88f, 1.86f},
                      {-2.05f, 0.18f, 0.92f, 1.95f},
                      {0.90f, 0.18f, 0.80f, 1.95f},
                      {1.80f, 0.20f, 0.62f, 1.90f},
                      {2.20f, 0.26f, 0.46f, 1.78f}};
            p.belt = 0.5f, p.topWidth = 0.86f;
            p.cabin = {{-1.60f, 0.76f, 0.90f, 1.46f},
                       {-0.80f, 0.76f, 1.22f, 1.40f},
                       {0.10f, 0.76f, 1.22f, 1.40f},
                       {1.05f, 0.76f, 0.72f, 1.54f}};
            p.cabinTopWidth = 0.68f;
            p.wheelRadius = 0.36f, p.rearWheelRadius = 0.37f;
            p.wheelWidth = 0.30f, p.rearWheelWidth = 0.36f;
            p.wheelbase = 2.65f;
            p.noseZ = 2.20f, p.noseLightY = 0.42f, p.tailZ = -2.20f, p.tailLightY = 0.74f, p.bumperY = 0.26f;
            p.deckZ = -1.95f, p.deckY = 0.92f;
            p.roofZ = -0.35f, p.roofY = 1.22f;
            p.hoodZ = 1.4f, p.hoodY = 0.72f;
            break;
        case Family::Super:
            p.body = {{-2.30f, 0.26f, 0.86f, 1.98f},
                      {-2.15f, 0.16f, 0.90f, 2.05f},
                      {0.60f, 0.16f, 0.78f, 2.05f},
                      {1.70f, 0.18f, 0.56f, 2.00f},
                      {2.30f, 0.22f, 0.38f, 1.84f}};
            p.belt = 0.5f, p.topWidth = 0.84f;
            p.cabin = {{-1.50f, 0.72f, 0.88f, 1.40f},
                       {-0.60f, 0.72f, 1.10f, 1.30f},
                       {0.10f, 0.72f, 1.10f, 1.30f},
                       {1.00f, 0.72f, 0.64f, 1.50f}};
            p.cabinTopWidth = 0.62f;
            p.wheelRadius = 0.37f, p.rearWheelRadius = 0.38f;
            p.wheelWidth = 0.32f, p.rearWheelWidth = 0.40f;
            p.wheelbase = 2.7f;
            p.noseZ = 2.30f, p.noseLightY = 0.34f, p.tailZ = -2.30f, p.tailLightY = 0.72f, p.bumperY = 0.22f;
            p.deckZ = -2.0f, p.deckY = 0.9f;
            p.roofZ = -0.25f, p.roofY = 1.1f;
            p.hoodZ = 1.3f, p.hoodY = 0.65f;
            break;
        // The body is low at the front, about 0.56 over the front axle, while the wheels are 0.72
        // high. The pods added in BuildCarPrefab cover the part of the wheels that rises above it.
        case Family::Racer:
            p.body = {{-2.40f, 0.22f, 0.90f, 1.96f},
                      {-2.25f, 0.14f, 0.92f, 2.00f},
                      {0.80f, 0.14f, 0.70f, 2.00f},
                      {1.90f, 0.14f, 0.44f, 1.96f},
                      {2.40f, 0.16f, 0.28f, 1.80f}};
            p.belt = 0.55f, p.topWidth = 0.82f;
            p.cabin = {{-1.20f, 0.64f, 0.90f, 1.12f},
                       {-0.50f, 0.64f, 1.12f, 1.04f},
                       {0.30f, 0.64f, 1.12f, 1.04f},
                       {1.05f, 0.64f, 0.60f, 1.20f}};
            p.cabinTopWidth = 0.55f;
            p.wheelRadius = 0.36f, p.rearWheelRadius = 0.37f;
            p.wheelWidth = 0.32f, p.rearWheelWidth = 0.38f;
            p.wheelbase = 2.8f;
            p.noseZ = 2.40f, p.noseLightY = 0.24f, p.tailZ = -2.40f, p.tailLightY = 0.76f, p.bumperY = 0.17f;
            p.deckZ = -2.1f, p.deckY = 0.92f;
            p.roofZ = -0.1f, p.roofY = 1.12f;
            p.hoodZ = 1.4f, p.hoodY = 0.6f;
            break;
        case Family::Hyper:
            p.body = {{-2.35f, 0.24f, 0.80f, 2.00f},
                      {-2.20f, 0.14f, 0.84f, 2.10f},
                      {0.20f, 0.14f, 0.80f, 2.10f},
                      {1.60f, 0.14f, 0.50f, 2.05f},
                      {2.35f, 0.18f, 0.28f, 1.80f}};
            p.belt = 0.45f, p.topWidth = 0.80f;
            p.cabin = {{-1.30f, 0.68f, 0.82f, 1.30f},
                       {-0.40f, 0.68f, 1.06f, 1.20f},
                       {0.30f, 0.68f, 1.06f, 1.20f},
                       {1.20f, 0.68f, 0.54f, 1.40f}};
            p.cabinTopWidth = 0.58f;
            p.wheelRadius = 0.38f, p.rearWheelRadius = 0.39f;
            p.wheelWidth = 0.32f, p.rearWheelWidth = 0.40f;
            p.wheelbase = 2.8f;
            p.noseZ = 2.35f, p.noseLightY = 0.24f, p.tailZ = -2.35f, p.tailLightY = 0.66f, p.bumperY = 0.18f;
            p.deckZ = -2.05f, p.deckY = 0.84f;
            p.roofZ = -0.05f, p.roofY = 1.06f;
            p.hoodZ = 1.3f, p.hoodY = 0.6f;
            break;
    }
    return p;
}

// The buffer holds exactly the hash, six digits and the terminator. The mask drops anything above
// 24 bits, which would need more digits, and small values are padded: 0xff becomes #0000ff.
std::string Hex(uint32_t rgb) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06x", rgb & 0xffffffu);
    return buf;
}

// Scales each channel by itself. The clamp keeps a channel from spilling into its neighbour when k
// is above 1, and fractions are cut off: 0xff8040 at 0.78 gives 198, 99 and 49, which is 0xc66331.
uint32_t Scale(uint32_t rgb, float k) {
    auto ch = [&](int shift) {
        const float v = static_cast<float>((rgb >> shift) & 255u) * k;
        return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f)) << shift;
    };
    return ch(16) | ch(8) | ch(0);
}

// Colours shared by every car whatever its design, as 0xRRGGBB.
constexpr uint32_t kGlass = 0x233049;
constexpr uint32_t kTyre = 0x25262b;
constexpr uint32_t kLamp = 0xfff6d0;
constexpr uint32_t kTail = 0xff3340;
constexpr uint32_t kGrille = 0x2a2d33;
constexpr uint32_t kChrome = 0xdfe5ee;
constexpr uint32_t kArch = 0x121317;

// Writes stations as [z, bottom, top, width] arrays. dy moves both edges, dTop only the upper one,
// and a widthOverride of zero or more replaces each station's own width.
json Stations(const std::vector<St>& st, float dy = 0, float dTop = 0, float widthOverride = -1) {
    json out = json::array();
    // A station is kept at least 2 cm high before the shifts are added. The racer's cabin needs
    // this: its front station lists a top of 0.60 under a bottom of 0.64, and comes out with a top
    // of 0.66.
    for (const auto& s : st)
        out.push_back({s.z, s.bottom + dy, std::max(s.top, s.bottom + 0.02f) + dy + dTop,
                       widthOverride >= 0 ? widthOverride : s.width});
    return out;
}

// Sizes are full extents and rotations are in degrees about x, y and z. A zero rotation is left
// out of the JSON to keep the prefab short.
json Box(glm::vec3 size, glm::vec3 at, uint32_t color, glm::vec3 rotation = glm::vec3(0.0f)) {
    json j = {{"shape", "Box"},
              {"size", {size.x, size.y, size.z}},
              {"position", {at.x, at.y, at.z}},
              {"color", Hex(color)}};
    if (rotation != glm::vec3(0.0f)) j["rotation"] = {rotation.x, rotation.y, rotation.z};
    return j;
}

json Rounded(glm::vec3 size, float radius, glm::vec3 at, uint32_t color) {
    return {{"shape", "RoundedBox"}, {"size", {size.x, size.y, size.z}}, {"radius", radius},
            {"segments", 1},         {"position", {at.x, at.y, at.z}},   {"color", Hex(color)}};
}

// The width is the length along the axis: wheels lie along x, tail pipes along z.
json Cylinder(float radius, float width, int segments, const char* axis, glm::vec3 at, uint32_t color,
              glm::vec3 rotation = glm::vec3(0.0f)) {
    json j = {{"shape", "Cylinder"},  {"radius", radius}, {"width", width},
              {"segments", segments}, {"axis", axis},     {"position", {at.x, at.y, at.z}},
              {"color", Hex(color)}};
    if (rotation != glm::vec3(0.0f)) j["rotation"] = {rotation.x, rotation.y, rotation.z};
    return j;
}

// Linear height of the body top at z.
float TopAt(const std::vector<St>& st, float z) {
    // Outside the stations the height of the nearest end is used. The City's bonnet at z = 1.3
    // lies between 1.25 (top 0.94) and 1.70 (top 0.82): t = 0.05 / 0.45 = 0.11, which gives about
    // 0.927.
    if (z <= st.front().z) return st.front().top;
    for (size_t i = 0; i + 1 < st.size(); ++i)
        if (z <= st[i + 1].z) {
            const float t = (z - st[i].z) / std::max(st[i + 1].z - st[i].z, 1e-4f);
            return st[i].top + (st[i + 1].top - st[i].top) * t;
        }
    return st.back().top;
}

// Everything is centred on the origin, so the wheel turns about its node. Each layer is wider than
// the one it covers and so shows on both faces: for w = 0.28 the tyre is 0.28, the rim 0.30, the
// spokes 0.33 and the hub 0.35.
json WheelMesh(float r, float w, WheelStyle style, uint32_t accent) {
    json parts = json::array();
    parts.push_back(Cylinder(r, w, 12, "x", {0, 0, 0}, kTyre));
    uint32_t rim = 0x8d939c, spoke = 0x6b717a;
    int bars = 0;  // each bar runs through the hub: two spokes
    switch (style) {
        case WheelStyle::Steel:
            rim = 0x4a4e56;
            break;
        case WheelStyle::Hubcap:
            rim = 0xd9dde3;
            break;
        case WheelStyle::Alloy:
            rim = 0xb9bfc8;
            spoke = 0x8d939c;
            bars = 2;
            break;
        case WheelStyle::Sport:
            rim = 0x2c2f36;
            spoke = accent;
            bars = 3;
            break;
        case WheelStyle::Chrome:
            rim = kChrome;
            spoke = 0xf7f9fc;
            bars = 3;
            break;
        case WheelStyle::Gold:
            rim = 0xf2c14e;
            spoke = 0xffe08a;
            bars = 4;
            break;
        case WheelStyle::Neon:
            rim = 0x17181d;
            spoke = accent;
            bars = 2;
            break;
    }
    parts.push_back(Cylinder(r * 0.64f, w + 0.02f, 12, "x", {0, 0, 0}, rim));
    // Half a turn is enough because a bar reaches out on both sides of the hub: three bars at 0,
    // 60 and 120 degrees make six spokes. With no bars the loop does not run, so the division by
    // bars is never reached.
    for (int i = 0; i < bars; ++i)
        parts.push_back(Box({w + 0.05f, r * 1.08f, r * 0.16f}, {0, 0, 0}, spoke,
                            {180.0f * static_cast<float>(i) / static_cast<float>(bars), 0, 0}));
    parts.push_back(
        Cylinder(r * 0.16f, w + 0.07f, 8, "x", {0, 0, 0}, style == WheelStyle::Steel ? 0x9aa0a8 : spoke));
    return {{"parts", parts}};
}

// A crawler's sprocket: a toothed disc on the outside of its track.
json SprocketMesh(float r, uint32_t trim) {
    json parts = json::array();
    parts.push_back(Cylinder(r, 0.06f, 12, "x", {0, 0, 0}, 0x3a3d44));
    // Four bars, 45 degrees apart and slightly longer than the disc's diameter, poke out at both
    // ends and make eight teeth.
    for (int i = 0; i < 4; ++i)
        parts.push_back(
            Box({0.08f, r * 2.1f, r * 0.22f}, {0, 0, 0}, 0x2a2c31, {45.0f * static_cast<float>(i), 0, 0}));
    parts.push_back(Cylinder(r * 0.45f, 0.1f, 10, "x", {0, 0, 0}, trim));
    return {{"parts", parts}};
}

// A growing box that starts inside out, so the first vertex sets both corners. Add builds the real
// mesh through the engine, so rotations and loft shapes are measured as they will be drawn.
struct Bounds {
    glm::vec3 min{1e9f}, max{-1e9f};
    void Add(const json& mesh, glm::vec3 offset) {
        engine::MeshData data;
        try {
            data = engine::MeshDescription::FromJson(mesh).Build();
        } catch (const std::exception& e) {
            // Rethrown with the JSON attached, because the engine's message alone would not tell
            // which of the many shapes was rejected.
            throw std::runtime_error(std::string(e.what()) + " in " + mesh.dump());
        }
        for (const auto& p : data.positions) {
            min = glm::min(min, p + offset);
            max = glm::max(max, p + offset);
        }
    }
};

// The same mesh moved by -pivot: every part shifted.
json Recentred(const json& mesh, glm::vec3 pivot) {
    // Works on a copy and leaves the input as it is. A part without a position counts as standing
    // at the origin and gets one. Loft stations are not touched; the shift goes into the position
    // alone.
    json out = mesh;
    for (auto& part : out["parts"]) {
        glm::vec3 at(0.0f);
        if (part.contains("position"))
            at = {part["position"][0].get<float>(), part["position"][1].get<float>(),
                  part["position"][2].get<float>()};
        at -= pivot;
        part["position"] = {at.x, at.y, at.z};
    }
    return out;
}

// Floats cut to a tenth of a millimetre: the prefab stays small and readable.
void RoundNumbers(json& j) {
    // Only floating-point numbers are rounded; integers and strings such as colours pass through.
    // A float 0.1 widens to 0.10000000149 in JSON and comes out as 0.1 again.
    if (j.is_number_float()) {
        j = std::round(j.get<double>() * 1e4) / 1e4;
    } else if (j.is_structured()) {
        for (auto& child : j) RoundNumbers(child);
    }
}

// Rounds to whole millimetres, so 1.23456 becomes 1.235. For node positions and offsets, not for
// mesh data.
json Vec(glm::vec3 v) {
    auto round = [](float f) { return std::round(f * 1000.0f) / 1000.0f; };
    return {round(v.x), round(v.y), round(v.z)};
}

}  // namespace

BandTexture MakeBandTexture() {
    // 24 treads along the band: each a light bar and a dark gap, with a groove down the middle.
    BandTexture t{32, 192, {}};
    // Four bytes per pixel, 32 * 192 * 4 = 24576 in all, rows from y = 0 upwards.
    t.rgba.resize(static_cast<size_t>(t.width) * t.height * 4);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            // Each tread takes 8 rows: 0 to 2 are the light bar, 3 and 7 its softer edges, 4 to 6
            // the dark gap. The height of 192 is a whole number of treads, so the pattern repeats
            // without a seam; keep it a multiple of 8.
            const int phase = y % 8;
            uint8_t v = phase < 3 ? 120 : 46;
            if (phase == 3 || phase == 7) v = 70;
            // The groove is four pixels wide in the middle of 32 and cuts just the light bars, so
            // the gaps keep one tone.
            if (x >= 14 && x < 18 && phase < 3) v = 78;
            uint8_t* px = &t.rgba[(static_cast<size_t>(y) * t.width + x) * 4];
            px[0] = px[1] = v;
            px[2] = static_cast<uint8_t>(std::min(255, v + 8));
            px[3] = 255;
        }
    return t;
}

// Shapes are first described in car coordinates, with the road at y = 0 and the middle of the car
// at x = 0. Only the loop over the finished parts turns them into nodes with pivots of their own.
// An optional part is simply absent when its design flag is off, and so is its path.
json BuildCarPrefab(const std::string& name, const CarDesign& d) {
    const Proportions p = ProportionsOf(d.family);
    // The widest station sets the width of the whole car; side-mounted shapes are placed from half
    // of it. A Sedan is 1.82 wide, so halfW is 0.91.
    const float width = std::max_element(p.body.begin(), p.body.end(), [](const St& a, const St& b) {
                            return a.width < b.width;
                        })->width;
    const float halfW = width * 0.5f;
    const json material = {{"specular", 0.55}, {"shininess", 36}};
    const json bandMaterial = {{"specular", 0.1}, {"texture", kBandTexture}};
    const json lampMaterial = {{"lit", false}};

    // Body: the lower loft, the cabin, lamps and stripes; one mesh.
    json body = json::array();
    // With skirts the lower flank is the paint at 78 percent brightness; without them it is the
    // plain paint.
    body.push_back({{"shape", "Loft"},
                    {"stations", Stations(p.body)},
                    {"belt", p.belt},
                    {"topWidth", p.topWidth},
                    {"bottomWidth", p.bottomWidth},
                    {"color", Hex(d.paint)},
                    {"lowerColor", Hex(d.skirts ? Scale(d.paint, 0.78f) : d.paint)},
                    {"topColor", Hex(d.paint)}});
    // A belt of 0 leaves no lower band, so the sides are glass from bottom to top and only the top
    // face takes the roof colour.
    body.push_back({{"shape", "Loft"},
                    {"stations", Stations(p.cabin)},
                    {"belt", 0.0},
                    {"topWidth", p.cabinTopWidth},
                    {"bottomWidth", 1.0},
                    {"color", Hex(kGlass)},
                    {"lowerColor", Hex(kGlass)},
                    {"topColor", Hex(d.roof)}});
    // Stripes over bonnet, roof and boot.
    if (d.stripes > 0) {
        const float w = d.stripes == 1 ? 0.42f : 0.2f;
        for (int i = 0; i < d.stripes; ++i) {
            // Twin stripes are 0.2 wide and centred at -0.2 and 0.2, so they cover 0.1 to 0.3 on
            // each side with a gap of 0.2 between them. More than two would fall on the second
            // one's place.
            const float x = d.stripes == 1 ? 0.0f : (i == 0 ? -0.2f : 0.2f);
            // The two shifts add up to 1.2 cm above the paint, enough to keep the stripe from
            // flickering against it: a body top of 0.90 gives 0.912. The bottom is then set 5 cm
            // under that, at 0.862, hidden inside the body.
            json s = {{"shape", "Loft"},      {"stations", Stations(p.body, -0.02f, 0.032f, w)},
                      {"belt", 0.5},          {"topWidth", 1.0},
                      {"bottomWidth", 1.0},   {"color", Hex(d.accent)},
                      {"position", {x, 0, 0}}};
            // Only the top shows: keep the band thin by lifting its bottom.
            for (auto& st : s["stations"]) st[1] = st[2].get<float>() - 0.05f;
            body.push_back(s);
            // The same stripe carried over the cabin. It needs no downward shift, and its top ends
            // up the same 1.2 cm above the surface.
            json c = {{"shape", "Loft"},      {"stations", Stations(p.cabin, 0, 0.012f, w)},
                      {"belt", 0.5},          {"topWidth", 1.0},
                      {"bottomWidth", 1.0},   {"color", Hex(d.accent)},
                      {"position", {x, 0, 0}}};
            for (auto& st : c["stations"]) st[1] = st[2].get<float>() - 0.05f;
            body.push_back(c);
        }
    }
    // Dark wheel arches behind the tyres, so the wheels sit in the body rather than on it.
    for (int front = 0; front < 2 && !d.tracks; ++front)
        for (float side : {-1.0f, 1.0f}) {
            // The arch is 12 percent larger than the tyre and is centred so that its lowest point
            // is 1 cm above the road. Its outer face is 1.5 cm beyond the body and the tyre's 3
            // cm, so it shows as a dark ring around the tyre.
            const float r = front ? p.wheelRadius : p.rearWheelRadius;
            const float z = (front ? 0.5f : -0.5f) * p.wheelbase + (p.noseZ + p.tailZ) * 0.5f;
            // Raised to stay above the road.
            body.push_back(
                Cylinder(r * 1.12f, 0.04f, 10, "x", {side * (halfW - 0.005f), r * 1.12f + 0.01f, z}, kArch));
        }
    // A pillar between the side windows, in the roof colour: a thin slice of the cabin itself.
    {
        const St& a = p.cabin[1];
        const St& b = p.cabin[p.cabin.size() - 2];
        const float z = p.cabin.size() > 3 ? (a.z + b.z) * 0.5f : a.z + 0.12f;
        // The slice is 6 mm higher and 8 mm wider on each side than the cabin, so it covers the
        // glass instead of sharing its surface. Taking the lower and narrower of the two roof ends
        // keeps it from standing out further at either one.
        const float top = std::min(a.top, b.top) + 0.006f;
        const float w = std::min(a.width, b.width) + 0.016f;
        body.push_back({{"shape", "Loft"},
                        {"stations", json::array({json::array({z - 0.06f, a.bottom, top, w}),
                                                  json::array({z + 0.06f, a.bottom, top, w})})},
                        {"belt", 0.0},
                        {"topWidth", p.cabinTopWidth},
                        {"bottomWidth", 1.0},
                        {"color", Hex(d.roof)}});
    }
    // Racers have pods over the wheels, standing proud of the body.
    if (d.family == Family::Racer)
        for (int front = 0; front < 2; ++front)
            for (float side : {-1.0f, 1.0f}) {
                const float r = front ? p.wheelRadius : p.rearWheelRadius;
                const float w = front ? p.wheelWidth : p.rearWheelWidth;
                const float z = (front ? 0.5f : -0.5f) * p.wheelbase + (p.noseZ + p.tailZ) * 0.5f;
                // The pod rises to 2.25 wheel radii, 0.81 for a front radius of 0.36, against a
                // wheel top of 0.72. It is centred on the same x as the wheel and is 10 cm wider
                // over the wheel, so it overhangs by 5 cm on each side.
                json pod = {
                    {"shape", "Loft"},
                    {"stations", json::array({json::array({z - r * 1.5f, r * 1.0f, r * 1.55f, w + 0.06f}),
                                              json::array({z - r * 0.8f, r * 0.9f, r * 2.25f, w + 0.1f}),
                                              json::array({z + r * 0.8f, r * 0.9f, r * 2.25f, w + 0.1f}),
                                              json::array({z + r * 1.5f, r * 0.9f, r * 1.35f, w + 0.06f})})},
                    {"belt", 0.3},
                    {"topWidth", 0.7},
                    {"bottomWidth", 1.0},
                    {"color", Hex(d.paint)},
                    {"topColor", Hex(d.paint)},
                    {"lowerColor", Hex(d.paint)},
                    {"position", {side * (halfW + 0.03f - w * 0.5f), 0, 0}}};
                body.push_back(pod);
            }
    // Racing roundels on the doors.
    if (d.family == Family::Racer)
        for (float side : {-1.0f, 1.0f}) {
            // The height is 55 percent of the way up the third station: 0.14 + 0.56 * 0.55, about
            // 0.45. The inner disc is 1 cm thicker than the white one, so its faces lie 5 mm in
            // front on either side.
            const float y = p.body[2].bottom + (p.body[2].top - p.body[2].bottom) * 0.55f;
            body.push_back(Cylinder(0.2f, 0.02f, 10, "x", {side * (halfW + 0.002f), y, 0.1f}, 0xffffff));
            body.push_back(Cylinder(0.13f, 0.03f, 10, "x", {side * (halfW + 0.002f), y, 0.1f}, d.accent));
        }
    // A front splitter in the accent colour on the hypercars.
    if (d.family == Family::Hyper)
        body.push_back(Box({width * 0.9f, 0.04f, 0.3f}, {0, p.bumperY - 0.1f, p.noseZ - 0.05f}, d.accent));
    // A dark diffuser under the tail of the fast cars.
    if (d.family >= Family::Sports)
        body.push_back(Box({width * 0.7f, 0.12f, 0.3f}, {0, p.bumperY - 0.02f, p.tailZ + 0.1f}, kGrille));
    // Head and tail lamps (they glow: unlit, a mesh of their own on the body), grille.
    json lamps = json::array();
    for (float side : {-1.0f, 1.0f}) {
        lamps.push_back(
            Box({0.34f, 0.12f, 0.06f}, {side * (halfW - 0.36f), p.noseLightY, p.noseZ + 0.005f}, kLamp));
        lamps.push_back(
            Box({0.34f, 0.1f, 0.06f}, {side * (halfW - 0.34f), p.tailLightY, p.tailZ - 0.005f}, kTail));
    }
    // Its front face is 6 mm behind that of the lamps, so the lamps win where they meet. On the
    // City the grille reaches x = 0.348 and the lamps begin at 0.34.
    body.push_back(Box({halfW * 0.8f, 0.1f, 0.05f}, {0, p.noseLightY - 0.02f, p.noseZ + 0.004f}, kGrille));
    // The flank lines go into the lamp mesh because that one is drawn unlit. They lie on the belt
    // line, at 0.14 + 0.70 * 0.45 = 0.455 on a Hyper, and cover 62 percent of the length.
    if (d.glow)
        for (float side : {-1.0f, 1.0f})
            lamps.push_back(
                Box({0.03f, 0.045f, (p.noseZ - p.tailZ) * 0.62f},
                    {side * (halfW + 0.004f), p.body[1].bottom + (p.body[1].top - p.body[1].bottom) * p.belt,
                     (p.noseZ + p.tailZ) * 0.5f},
                    d.accent));
    if (p.bed) {
        // Load bed walls and tailgate behind the cab.
        const float bedLen = -0.65f - p.tailZ;
        // The middle between the tail and the rear of the cab. For the pickup the bed runs from
        // -2.30 to -0.65, so it is 1.65 long and centred at -1.475.
        const float bedZ = (p.tailZ - 0.65f) * 0.5f;
        for (float side : {-1.0f, 1.0f})
            body.push_back(
                Box({0.08f, 0.24f, bedLen}, {side * (halfW * p.topWidth - 0.04f), 1.31f, bedZ}, d.paint));
        body.push_back(Box({halfW * 2 * p.topWidth, 0.24f, 0.08f}, {0, 1.31f, p.tailZ + 0.04f}, d.paint));
        // The floor is 16 cm narrower than the bed, the thickness of both walls. Its upper face at
        // 1.215 stays just above the body's top, which is about 1.209 at the cab.
        body.push_back(
            Box({halfW * 2 * p.topWidth - 0.16f, 0.02f, bedLen - 0.1f}, {0, 1.205f, bedZ}, 0x3b3f47));
    }

    // Bumpers in the trim colour.
    json frontBumper = {{"parts", json::array({Rounded({width * 0.94f, 0.2f, 0.24f}, 0.06f,
                                                       {0, p.bumperY, p.noseZ - 0.02f}, d.trim)})}};
    json rearBumper = {{"parts", json::array({Rounded({width * 0.94f, 0.2f, 0.22f}, 0.06f,
                                                      {0, p.bumperY, p.tailZ + 0.03f}, d.trim)})}};
    // The pipes belong to the rear bumper's mesh, so they move with it when it comes off. They end
    // 18 cm behind the tail and the bumper 8 cm, which leaves 10 cm of pipe visible.
    if (d.exhausts)
        for (float side : {-1.0f, 1.0f})
            rearBumper["parts"].push_back(
                Cylinder(0.06f, 0.26f, 8, "z", {side * 0.42f, p.bumperY - 0.04f, p.tailZ - 0.05f}, kChrome));

    // A piece of the car with its own node. Mesh and lamps are both in car coordinates until the
    // node loop recentres them.
    struct Part {
        std::string name;
        json mesh;
        bool band = false;     // a crawler track: its own textured material
        // Null means that no Lamps child is written; only the body sets it.
        json lamps = nullptr;  // glowing bits that go with the part
    };
    // The order here is the order of the nodes and of the carParts field. The optional parts
    // follow, then the tracks, and the wheels come last.
    std::vector<Part> parts = {{"Body", {{"parts", body}}, false, {{"parts", lamps}}},
                               {"FrontBumper", frontBumper},
                               {"RearBumper", rearBumper}};

    // Spoiler on the boot (or the hatch's roof).
    if (d.spoiler != Spoiler::None) {
        json s = json::array();
        // A white accent would give a white wing, so the paint is used in its place.
        const uint32_t c = d.accent == 0xffffff ? d.paint : d.accent;
        switch (d.spoiler) {
            case Spoiler::Lip:
                s.push_back(
                    Box({width * 0.78f, 0.05f, 0.22f}, {0, p.deckY + 0.03f, p.deckZ}, d.paint, {-10, 0, 0}));
                break;
            case Spoiler::Duck:
                s.push_back(Box({width * 0.86f, 0.08f, 0.3f}, {0, p.deckY + 0.05f, p.deckZ - 0.05f}, d.paint,
                                {-14, 0, 0}));
                break;
            case Spoiler::Wing:
            case Spoiler::BigWing: {
                const bool big = d.spoiler == Spoiler::BigWing;
                const float h = big ? 0.42f : 0.26f;
                // The posts are as tall as the wing is high and centred at half that, so they
                // reach from the deck to the wing. With a deck at 0.92 the big wing sits at 1.34,
                // the small one at 1.18.
                s.push_back(Box({width * (big ? 1.0f : 0.9f), 0.06f, big ? 0.46f : 0.36f},
                                {0, p.deckY + h, p.deckZ - 0.05f}, c, {-8, 0, 0}));
                for (float side : {-1.0f, 1.0f})
                    s.push_back(
                        Box({0.06f, h, 0.14f}, {side * width * 0.28f, p.deckY + h * 0.5f, p.deckZ}, d.trim));
                if (big)
                    for (float side : {-1.0f, 1.0f})
                        s.push_back(Box({0.04f, 0.22f, 0.52f},
                                        {side * width * 0.5f, p.deckY + h - 0.02f, p.deckZ - 0.05f}, c));
                break;
            }
            case Spoiler::Fin: {
                // One tail fin on a racer, twin fins on a hypercar.
                const bool twin = d.family == Family::Hyper;
                // The fin slopes from half a metre above the deck at the tail to 2 cm under the
                // roof just behind its middle. For the racer that is from 1.42 down to 1.10. Its
                // lower edge is 5 cm below the deck, so no gap shows.
                for (float x : twin ? std::vector<float>{-0.42f, 0.42f} : std::vector<float>{0.0f}) {
                    json fin = {
                        {"shape", "Loft"},
                        {"stations",
                         json::array(
                             {json::array({p.tailZ + 0.1f, p.deckY - 0.05f, p.deckY + 0.5f, 0.06f}),
                              json::array({p.roofZ - 0.2f, p.deckY - 0.05f, p.roofY - 0.02f, 0.06f})})},
                        {"topWidth", 1.0},
                        {"bottomWidth", 1.0},
                        {"color", Hex(c)}};
                    if (x != 0.0f) fin["position"] = {x, 0, 0};
                    s.push_back(fin);
                }
                // Both kinds of fin also carry a low wing with upright plates at its ends.
                s.push_back(
                    Box({width * 0.96f, 0.06f, 0.42f}, {0, p.deckY + 0.32f, p.deckZ - 0.08f}, c, {-6, 0, 0}));
                for (float side : {-1.0f, 1.0f})
                    s.push_back(Box({0.04f, 0.3f, 0.5f},
                                    {side * width * 0.48f, p.deckY + 0.2f, p.deckZ - 0.08f}, d.trim));
                break;
            }
            case Spoiler::None:
                break;
        }
        parts.push_back({"Spoiler", {{"parts", s}}});
    }
    // Bonnet scoop or blower.
    if (d.scoop) {
        json s = json::array();
        // Read from the body's own outline, so the scoop stays on the bonnet when the stations are
        // changed.
        const float y = TopAt(p.body, p.hoodZ);
        // The blower is chosen by the exact gold trim value, the same number as the gold rim. A
        // muscle car with any other shade of trim gets the ordinary scoop.
        if (d.family == Family::Muscle && d.trim == 0xf2c14e) {
            s.push_back(Box({0.5f, 0.2f, 0.5f}, {0, y + 0.1f, p.hoodZ}, kChrome));
            s.push_back(Box({0.56f, 0.12f, 0.3f}, {0, y + 0.26f, p.hoodZ + 0.04f}, kGrille));
        } else {
            s.push_back(
                Rounded({0.6f, 0.14f, 0.8f}, 0.05f, {0, y + 0.05f, p.hoodZ}, d.stripes ? d.accent : d.paint));
            // The opening sits at the scoop's front edge: the scoop is 0.8 long, so that is 0.4
            // ahead of its centre.
            s.push_back(Box({0.44f, 0.08f, 0.04f}, {0, y + 0.07f, p.hoodZ + 0.4f}, kGrille));
        }
        parts.push_back({"Scoop", {{"parts", s}}});
    }
    // Roof rack, light bar or roof intake.
    if (d.roofExtras) {
        json s = json::array();
        const float y = p.roofY;
        // The family decides what the flag means: a rack of two rails and two crossbars here, a
        // light bar with a roll bar for the pickup, and an air intake for the rest.
        if (d.family == Family::City || d.family == Family::Sedan) {
            for (float side : {-1.0f, 1.0f})
                s.push_back(Box({0.05f, 0.06f, 1.4f}, {side * 0.5f, y + 0.04f, p.roofZ}, d.trim));
            for (float z : {-0.45f, 0.45f})
                s.push_back(Box({1.06f, 0.04f, 0.05f}, {0, y + 0.08f, p.roofZ + z}, d.trim));
        } else if (d.family == Family::Pickup) {
            s.push_back(Box({1.3f, 0.1f, 0.14f}, {0, y + 0.08f, p.roofZ + 0.45f}, kGrille));
            // Lamps at x = -0.45, -0.15, 0.15 and 0.45, set into the front face of the bar so that
            // 2.5 cm of each shows.
            for (int i = 0; i < 4; ++i)
                s.push_back(Box({0.2f, 0.08f, 0.03f},
                                {-0.45f + 0.3f * static_cast<float>(i), y + 0.08f, p.roofZ + 0.53f}, kLamp));
            // Roll bar over the bed.
            s.push_back(Box({1.6f, 0.08f, 0.08f}, {0, 1.72f, -0.95f}, d.trim));
            for (float side : {-1.0f, 1.0f})
                s.push_back(Box({0.08f, 0.5f, 0.08f}, {side * 0.76f, 1.47f, -0.95f}, d.trim));
        } else {
            s.push_back(Rounded({0.36f, 0.16f, 0.9f}, 0.05f, {0, y + 0.06f, p.roofZ - 0.35f}, d.accent));
            s.push_back(Box({0.26f, 0.1f, 0.04f}, {0, y + 0.08f, p.roofZ + 0.1f}, kGrille));
        }
        parts.push_back({"RoofKit", {{"parts", s}}});
    }

    // Wheels: pivots at the wheel centres, tyres just outside the body.
    const json frontWheel = d.tracks ? SprocketMesh(p.wheelRadius * 0.78f, d.trim)
                                     : WheelMesh(p.wheelRadius, p.wheelWidth, d.wheels, d.accent);
    // A crawler uses the same sprocket on both axles, sized from the front wheel radius.
    const json rearWheel =
        d.tracks ? frontWheel : WheelMesh(p.rearWheelRadius, p.rearWheelWidth, d.wheels, d.accent);
    struct Wheel {
        std::string name;
        glm::vec3 at;
        // Points at frontWheel or rearWheel above, which must stay alive and unchanged until the
        // nodes have been written.
        const json* mesh;
        bool front;
    };
    // Crawler tracks: a band around both axles on each side, the sprockets on its outer face.
    const float trackWidth = 0.44f;
    // Puts the band's outer face 4 cm beyond the body. For a half width of 0.91 the band is
    // centred at 0.73 and ends at 0.95.
    const float trackX = halfW + 0.04f - trackWidth * 0.5f;
    std::vector<Wheel> wheels;
    for (int front = 1; front >= 0; --front)
        for (float side : {-1.0f, 1.0f}) {
            const float r = front ? p.wheelRadius : p.rearWheelRadius;
            const float w = front ? p.wheelWidth : p.rearWheelWidth;
            const float z = (front ? 0.5f : -0.5f) * p.wheelbase + (p.noseZ + p.tailZ) * 0.5f;
            // A sprocket is centred on the band's outer face, so half of it stands out. A tyre is
            // moved inwards by half its width, so its outer face is 3 cm beyond the body whatever
            // the width.
            const float x =
                d.tracks ? side * (trackX + trackWidth * 0.5f) : side * (halfW + 0.03f - w * 0.5f);
            // The names come out as WheelFL, WheelFR, WheelRL and WheelRR, in that order. The
            // centre is one radius above the road, so a tyre just touches it, while the smaller
            // sprocket hangs clear.
            wheels.push_back({std::string("Wheel") + (front ? "F" : "R") + (side < 0 ? "L" : "R"),
                              {x, r, z},
                              front ? &frontWheel : &rearWheel,
                              front == 1});
        }
    json bands = json::array();
    if (d.tracks) {
        const float r = p.wheelRadius;
        const float zf = 0.5f * p.wheelbase + (p.noseZ + p.tailZ) * 0.5f;
        const float zr = -0.5f * p.wheelbase + (p.noseZ + p.tailZ) * 0.5f;
        for (float side : {-1.0f, 1.0f}) {
            // The flat middle runs from the road to two radii up and the ends are lifted to make
            // the ramps. For r = 0.52 the middle spans 0 to 1.04 and the ends 0.234 to 0.806,
            // reaching 0.546 past the axles.
            json band = {
                {"shape", "Loft"},
                {"stations", json::array({json::array({zr - r * 1.05f, r * 0.45f, r * 1.55f, trackWidth}),
                                          json::array({zr - r * 0.55f, 0.0f, r * 2.0f, trackWidth}),
                                          json::array({zf + r * 0.55f, 0.0f, r * 2.0f, trackWidth}),
                                          json::array({zf + r * 1.05f, r * 0.45f, r * 1.55f, trackWidth})})},
                {"topWidth", 1.0},
                {"bottomWidth", 1.0},
                {"belt", 0.5},
                {"color", Hex(0xdadbe0)},
                {"position", {side * trackX, 0, 0}}};
            parts.push_back({side < 0 ? "TrackL" : "TrackR", {{"parts", json::array({band})}}, true});
            // Kept for the band field at the end; the path must match the name given to the part
            // in the line above.
            bands.push_back(std::string("Parts/") + (side < 0 ? "TrackL" : "TrackR"));
        }
    }

    // The nodes.
    Bounds bounds;
    json partNodes = json::array();
    json partPaths = json::array();
    for (const auto& part : parts) {
        // The part's node sits at the middle of its mesh, so a freed part spins about itself.
        Bounds own;
        // The lamps are measured together with the mesh because both share one pivot.
        own.Add(part.mesh, glm::vec3(0.0f));
        if (!part.lamps.is_null()) own.Add(part.lamps, glm::vec3(0.0f));
        const glm::vec3 pivot = (own.min + own.max) * 0.5f;
        const json mesh = Recentred(part.mesh, pivot);
        // Adding the pivot back gives the part's place in the car, so the total box is still in
        // car coordinates.
        bounds.Add(mesh, pivot);
        // The collider gets the same mesh as the renderer but starts switched off, so an intact
        // car has no active part colliders.
        json node = {
            {"name", part.name},
            {"position", Vec(pivot)},
            {"components",
             json::array(
                 {{{"type", "MeshRenderer"},
                   {"mesh", mesh},
                   {"material", part.band ? bandMaterial : material}},
                  {{"type", "MeshCollider"}, {"mesh", mesh}, {"convex", true}, {"enabled", false}}})}};
        if (!part.lamps.is_null()) {
            // Shifted by the same pivot, because the Lamps child has no position of its own and so
            // shares the part's origin.
            const json lampMesh = Recentred(part.lamps, pivot);
            bounds.Add(lampMesh, pivot);
            node["children"] = json::array({{{"name", "Lamps"},
                                             {"components", json::array({{{"type", "MeshRenderer"},
                                                                          {"mesh", lampMesh},
                                                                          {"material", lampMaterial}}})}}});
        }
        partNodes.push_back(node);
        partPaths.push_back("Parts/" + part.name);
    }
    json front = json::array(), rear = json::array();
    for (const auto& w : wheels) {
        // Wheel meshes are already centred on their hubs, so they need no recentring and their
        // place serves as the pivot.
        bounds.Add(*w.mesh, w.at);
        partNodes.push_back(
            {{"name", w.name},
             {"position", Vec(w.at)},
             {"components",
              json::array(
                  {{{"type", "MeshRenderer"}, {"mesh", *w.mesh}, {"material", material}},
                   {{"type", "MeshCollider"}, {"mesh", *w.mesh}, {"convex", true}, {"enabled", false}}})}});
        // The path goes into the list of all parts and also into the list for its axle.
        partPaths.push_back("Parts/" + w.name);
        (w.front ? front : rear).push_back("Parts/" + w.name);
    }

    // The box covers parts and wheels alone; the effect nodes added below do not enlarge it.
    const glm::vec3 size = bounds.max - bounds.min;
    const glm::vec3 centre = (bounds.max + bounds.min) * 0.5f;
    const float rearWheelZ = -0.5f * p.wheelbase + (p.noseZ + p.tailZ) * 0.5f;

    json children = json::array();
    children.push_back({{"name", "Parts"}, {"children", partNodes}});
    // Brake marks under the rear tyres.
    json trails = json::array();
    for (float side : {-1.0f, 1.0f}) {
        const std::string n = side < 0 ? "BrakeMarkL" : "BrakeMarkR";
        // The mark lies 2 cm above the road to stay clear of its surface. It starts without
        // emitting and fades to fully transparent over 0.9 s.
        children.push_back(
            {{"name", n},
             {"position", Vec({side * (halfW - p.rearWheelWidth * 0.5f), 0.02f, rearWheelZ})},
             {"components",
              json::array({{{"type", "Trail"},
                            {"time", 0.9},
                            {"minVertexDistance", 0.3},
                            {"startWidth", p.rearWheelWidth * 0.9f},
                            {"endWidth", p.rearWheelWidth * 0.9f},
                            {"alignToGround", true},
                            {"emitting", false},
                            {"color", json::array({{{"time", 0}, {"color", "#1a1a1ebb"}},
                                                   {{"time", 1}, {"color", "#1a1a1e00"}}})}}})}});
        // The effect nodes hang directly under the root, so their names serve as paths without the
        // Parts prefix.
        trails.push_back(n);
    }
    // Sparks at the nose when the car is hit.
    children.push_back(
        {{"name", "CollideFx"},
         {"position", Vec({0, centre.y, p.noseZ})},
         {"components",
          json::array({{{"type", "ParticleSystem"},
                        {"playOnAwake", false},
                        {"duration", 0.4},
                        {"bursts", json::array({{{"time", 0}, {"count", 40}}})},
                        {"lifetime", {0.3, 0.7}},
                        {"speed", {5, 11}},
                        {"size", {0.12, 0.3}},
                        {"sizeOverLifeEnd", 0.2},
                        {"startColor", "#ffd36b"},
                        {"coneAngle", 70},
                        {"gravity", {0, -12, 0}},
                        {"additive", true},
                        {"colorOverLife", json::array({{{"time", 0}, {"color", "#ffffff"}},
                                                       {{"time", 1}, {"color", "#ff5a1f00"}}})}}})}});
    // Booster flame out of the tail pipes, pointing backwards.
    children.push_back(
        {{"name", "Nitrogen"},
         {"position", Vec({0, p.bumperY, p.tailZ - 0.15f})},
         {"rotation", {0, 180, 0}},
         {"active", false},
         {"components",
          json::array({{{"type", "ParticleSystem"},
                        {"loop", true},
                        {"rate", 120},
                        {"lifetime", {0.15, 0.3}},
                        {"speed", {6, 9}},
                        {"size", {0.45, 0.7}},
                        {"sizeOverLifeEnd", 0.1},
                        {"startColor", "#7fd6ff"},
                        {"coneAngle", 8},
                        {"shapeRadius", 0.2},
                        {"gravity", {0, 0, 0}},
                        {"worldSpace", false},
                        {"additive", true},
                        {"colorOverLife", json::array({{{"time", 0}, {"color", "#ffffff"}},
                                                       {{"time", 0.4}, {"color", "#ff9a3d"}},
                                                       {{"time", 1}, {"color", "#ff3d1f00"}}})}}})}});
    // The combo fire path behind the rear tyres.
    json fire = json::array();
    for (float side : {-1.0f, 1.0f}) {
        const std::string n = side < 0 ? "FirePathL" : "FirePathR";
        // Starts 0.3 behind the rear axle and waits to be played. No start colour is written, so
        // whoever plays it can choose one, as RenderRoad does with orange; the colour over life is
        // white and only fades out.
        children.push_back(
            {{"name", n},
             {"position", Vec({side * (halfW - p.rearWheelWidth * 0.5f), 0.1f, rearWheelZ - 0.3f})},
             {"rotation", {-70, 180, 0}},
             {"components",
              json::array({{{"type", "ParticleSystem"},
                            {"playOnAwake", false},
                            {"loop", true},
                            {"rate", 70},
                            {"lifetime", {0.4, 0.8}},
                            {"speed", {1, 3}},
                            {"size", {0.5, 0.9}},
                            {"sizeOverLifeEnd", 0.2},
                            {"coneAngle", 20},
                            {"gravity", {0, 2, 0}},
                            {"additive", true},
                            {"colorOverLife", json::array({{{"time", 0}, {"color", "#ffffff"}},
                                                           {{"time", 1}, {"color", "#ffffff00"}}})}}})}});
        fire.push_back(n);
    }
    // Sits 0.3 above the highest point of the whole car, so a tall wing or a roof rack raises it
    // too.
    children.push_back({{"name", "RoofMount"}, {"position", Vec({0, bounds.max.y + 0.3f, centre.z})}});

    // The tightest of the three limits wins, so the car fits in all directions. A car 4.8 long,
    // 2.2 wide and 1.5 high gives 0.896, 0.955 and 1.267, and the length decides with 0.896.
    const float scaleInUI = std::min({4.3f / size.z, 2.1f / size.x, 1.9f / size.y});
    // Width and length are extents of the box, but the height is its top measured from the road,
    // so any clearance under the car is included.
    json fields = {{"carCenterOffset", Vec(centre)},
                   {"carWidth", std::round(size.x * 1000) / 1000},
                   {"carLength", std::round(size.z * 1000) / 1000},
                   {"carHeight", std::round(bounds.max.y * 1000) / 1000},
                   {"scaleInUI", std::round(scaleInUI * 1000) / 1000},
                   {"carPartsParent", "Parts"},
                   {"carParts", partPaths},
                   {"frontWheelTransforms", front},
                   {"rearWheelTransforms", rear},
                   {"brakePrintTrailRenderers", trails},
                   {"collideParticleSystem", "CollideFx"},
                   {"nitrogenRoot", "Nitrogen"},
                   {"firePathParticleSystems", fire},
                   {"roofMountPoint", "RoofMount"}};
    // Written for crawlers only; a car on tyres does not have the field at all.
    if (!bands.empty()) fields["caterpillarBandMeshRenderers"] = bands;
    json prefab = {{"name", name}, {"logic", "CarModelEntity"}, {"fields", fields}, {"children", children}};
    // Comes last so that it reaches every number in the finished tree, the mesh data included.
    RoundNumbers(prefab);
    return prefab;
}

}  // namespace car_models
