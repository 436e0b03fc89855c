/*
 * Builds a demonstration scene as a node tree (road, scenery, cars, effects, labels) and an
 * interface as a flat list of draw commands. The constructor fills both, and a new screen size
 * rebuilds only the interface. Track turns a distance along the road into a pose, and the kerbs,
 * lane dashes, trees, cars and coin burst are placed through it, so they follow the same curve.
 * Update moves one car along a track rebuilt from the same constants, so it stays on the road mesh
 * laid out at construction.
 */
#include "app/scenes/ShowcaseScene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/geometry/ProceduralMesh.h"
#include "engine/geometry/StripPath.h"
#include "engine/render/Billboard.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessPass.h"
#include "engine/render/Trail.h"

namespace app {

using namespace engine;

namespace {

// Unpacks 0xRRGGBB into channels from 0 to 1, with alpha given apart: 0xff8a3d becomes 255/255,
// 138/255 and 61/255, or about 1.0, 0.54 and 0.24.
glm::vec4 Hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

// Ends in a slash because Sprite joins it straight to the name: "coin" gives
// Assets/Game/UI/Sprites/coin.png.
const char* kSprites = "Assets/Game/UI/Sprites/";
std::string Sprite(const char* name) { return std::string(kSprites) + name + ".png"; }

// The road as pieces laid end to end, and the frame at any distance along it.
struct Track {
    // The path is in the piece's own space and start is that space's pose on the track, so the
    // same path can be laid anywhere.
    struct Piece {
        StripPath path;
        StripPath::Frame start;
    };
    // Kept in driving order. At needs at least one piece, as it falls back on the last one.
    std::vector<Piece> pieces;

    // The new piece starts at the end pose of the one before it, so position and heading carry
    // over the joint. The first piece keeps the default frame.
    void Add(const StripPath& p) {
        StripPath::Frame start;
        if (!pieces.empty()) start = WorldFrame(pieces.back(), pieces.back().path.Length());
        pieces.push_back({p, start});
    }
    // The local offset is turned by the start rotation before the start position is added, and the
    // start rotation stands on the left. Swapping either order would bend every piece after a turn
    // the wrong way.
    static StripPath::Frame WorldFrame(const Piece& piece, float d) {
        const StripPath::Frame local = piece.path.At(d);
        StripPath::Frame f;
        f.position = piece.start.position + piece.start.rotation * local.position;
        f.rotation = piece.start.rotation * local.rotation;
        return f;
    }
    float Length() const {
        float total = 0;
        for (const auto& p : pieces) total += p.path.Length();
        return total;
    }
    // Takes each passed piece's length off d until the rest fits: if the first piece is 70 long, a
    // distance of 100 lies 30 into the second. A distance exactly on a joint belongs to the
    // earlier piece, and one past the end gives the pose at the end.
    StripPath::Frame At(float d) const {
        for (const auto& p : pieces) {
            if (d <= p.path.Length()) return WorldFrame(p, d);
            d -= p.path.Length();
        }
        return WorldFrame(pieces.back(), pieces.back().path.Length());
    }
};

// Takes no input, so each call gives the same track. Update relies on this when it builds its own
// copy.
Track MakeTrack() {
    Track t;
    t.Add(StripPath::Line(70));
    t.Add(StripPath::Arc(45, 55));
    t.Add(StripPath::Line(80));
    return t;
}

// Half of it, 6, is the base for the edge lines at 5.4, the kerb centres at 6.45 and the nearest
// trees at 10 from the middle.
constexpr float kRoadWidth = 12;

// One set serves all ten cars. What differs between them, the body colour, is passed to each
// renderer instead of being stored in a material.
struct CarParts {
    std::shared_ptr<Mesh> body, cabin, wheel, hub, lights, spoiler;
    std::shared_ptr<Material> paint, glass, rubber, chrome, lamp;
};

// Keep cars light: llvmpipe sets up triangles on one thread, and ten cars with three rounding
// segments cost a race at High quality its 60 frames per second. Two look the same at race
// distance.
CarParts MakeCarParts() {
    CarParts p;
    MeshData body = ProceduralMesh::RoundedBox({1.9f, 0.62f, 4.0f}, 0.26f, 2);
    // The second box is merged in so that the body stays one mesh. It spans 0.235 to 0.485 above
    // the body's centre while the body ends at 0.31, so it sinks in a little and leaves no gap.
    body.Append(ProceduralMesh::RoundedBox({1.7f, 0.25f, 1.1f}, 0.1f, 2),
                glm::translate(glm::mat4(1.0f), {0, 0.36f, 1.25f}));
    p.body = Mesh::Create(std::move(body));
    p.cabin = Mesh::Create(ProceduralMesh::RoundedBox({1.55f, 0.62f, 1.9f}, 0.24f, 2));
    p.wheel = Mesh::Create(ProceduralMesh::Cylinder(0.4f, 0.34f, 14, 0));
    p.hub = Mesh::Create(ProceduralMesh::Cylinder(0.2f, 0.36f, 12, 0));
    MeshData lights = ProceduralMesh::RoundedBox({0.42f, 0.16f, 0.08f}, 0.05f, 2);
    // Append gets a copy, so it does not read from the mesh it is growing.
    MeshData other = lights;
    // The pair runs from 0 to 1.1 in x and is not centred. AddCar moves it by -0.55 to bring the
    // lamps to -0.55 and 0.55.
    lights.Append(other, glm::translate(glm::mat4(1.0f), {1.1f, 0, 0}));
    p.lights = Mesh::Create(std::move(lights));
    MeshData spoiler = ProceduralMesh::Box({1.8f, 0.08f, 0.4f});
    // The posts reach from 0.03 to 0.33 below the wing's centre. With the wing at 1.22 they end at
    // 0.89, just under the body's top at 0.93, so they look fixed to it.
    spoiler.Append(ProceduralMesh::Box({0.1f, 0.3f, 0.12f}),
                   glm::translate(glm::mat4(1.0f), {0.6f, -0.18f, 0}));
    spoiler.Append(ProceduralMesh::Box({0.1f, 0.3f, 0.12f}),
                   glm::translate(glm::mat4(1.0f), {-0.6f, -0.18f, 0}));
    p.spoiler = Mesh::Create(std::move(spoiler));
    p.paint = Material::Create();
    p.paint->specular = 0.55f;
    p.paint->shininess = 40;
    p.glass = Material::Create(Hex(0x2b3550));
    p.glass->specular = 0.9f;
    p.glass->shininess = 64;
    p.rubber = Material::Create(Hex(0x2a2a30));
    p.rubber->specular = 0.05f;
    p.chrome = Material::Create(Hex(0xd8dde6));
    p.chrome->specular = 0.8f;
    p.lamp = Material::Create(Hex(0xfff4c2));
    // Unlit, so the lamps keep their colour whichever way the car faces the sun.
    p.lamp->lit = false;
    return p;
}

// The car's origin is on the ground under its middle, with +z to the front, so callers can put the
// node straight on the road surface. The returned reference is to a child of parent, and the
// caller still has to place it.
Node& AddCar(Node& parent, const CarParts& parts, const glm::vec4& color, const std::string& name) {
    Node& car = parent.CreateChild(name);
    car.Attach<BlobShadow>();
    Node& body = car.CreateChild("Body");
    body.SetLocalPosition({0, 0.62f, 0});
    body.Attach<MeshRenderer>(parts.body, parts.paint, color);
    Node& cabin = car.CreateChild("Cabin");
    // The cabin's underside is at 1.18 - 0.31 = 0.87, slightly inside the body, whose top is at
    // 0.93.
    cabin.SetLocalPosition({0, 1.18f, -0.35f});
    cabin.Attach<MeshRenderer>(parts.cabin, parts.glass);
    Node& roof = cabin.CreateChild("Roof");
    // The roof is the cabin mesh again, flattened and painted. Its top is at 0.2 + 0.31 * 0.45 =
    // 0.34 above the cabin's centre, against 0.31 for the glass, so the paint shows on top and the
    // glass below.
    roof.SetLocalPosition({0, 0.2f, 0});
    roof.SetLocalScale({0.92f, 0.45f, 0.85f});
    roof.Attach<MeshRenderer>(parts.cabin, parts.paint, color);
    Node& lights = car.CreateChild("Lights");
    lights.SetLocalPosition({-0.55f, 0.68f, 2.0f});
    lights.Attach<MeshRenderer>(parts.lights, parts.lamp);
    Node& spoiler = car.CreateChild("Spoiler");
    spoiler.SetLocalPosition({0, 1.22f, -1.8f});
    // Darkens the car colour by a fifth but multiplies alpha by 1, so the spoiler stays as opaque
    // as the body.
    spoiler.Attach<MeshRenderer>(parts.spoiler, parts.paint, color * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
    for (float x : {-0.9f, 0.9f})
        for (float z : {-1.3f, 1.3f}) {
            // Update finds the wheels by this name among the car's direct children, so keep both
            // the name and the level.
            Node& wheel = car.CreateChild("Wheel");
            // The height equals the wheel's radius of 0.4, so the tyre just touches the ground.
            wheel.SetLocalPosition({x, 0.4f, z});
            wheel.Attach<MeshRenderer>(parts.wheel, parts.rubber);
            // As a child of the wheel the hub turns with it. It is 0.36 wide against the tyre's
            // 0.34, so it stands out by 0.01 on each side.
            Node& hub = wheel.CreateChild("Hub");
            hub.Attach<MeshRenderer>(parts.hub, parts.chrome);
        }
    return car;
}

// Overwrites the local position and rotation, so lifts and extra turns have to come after this
// call. The result is in track space only while the parents have no transform of their own, as
// holds for Road, Scenery and Cars.
void PlaceOnTrack(Node& node, const Track& track, float distance, float side) {
    const StripPath::Frame f = track.At(distance);
    node.SetLocalPosition(f.position + f.Right() * side);
    node.SetLocalRotation(f.rotation);
}

// Interface helpers: rectangles in pixels of a 720-wide reference screen.
struct UIWriter {
    UIDrawList& list;
    float s;  // reference pixels to screen pixels
    // Multiplied into a command's colour when the command is made. Changing it later leaves
    // earlier commands as they were, so it has to be set back to 1 after a see-through group.
    float alpha = 1;

    // Converts reference pixels to screen pixels and appends the command. Finish with the returned
    // reference before adding another command, since the list may move its elements as it grows.
    UIDrawCommand& Rect(glm::vec2 at, glm::vec2 size, glm::vec4 color, float radius = 0,
                        std::string sprite = {}) {
        UIDrawCommand c;
        c.min = at * s;
        c.max = (at + size) * s;
        c.color = color;
        c.color.a *= alpha;
        c.cornerRadius = radius * s;
        c.sprite = std::move(sprite);
        // Tests the stored string because the parameter has just been moved from. Plain rectangles
        // stay free to stretch.
        c.preserveAspect = !c.sprite.empty();
        list.commands.push_back(c);
        return list.commands.back();
    }
    UIDrawCommand& Icon(const char* name, glm::vec2 at, float size, glm::vec4 color = glm::vec4(1.0f)) {
        return Rect(at, {size, size}, color, 0, Sprite(name));
    }
    // The font size is scaled along with the box, so text keeps its proportion to the layout at
    // any screen width.
    UIDrawCommand& Text(const std::string& text, glm::vec2 at, glm::vec2 size, float fontSize,
                        const char* font, glm::vec4 color,
                        UIDrawCommand::Align align = UIDrawCommand::Align::Center) {
        UIDrawCommand c;
        c.kind = UIDrawCommand::Kind::Text;
        c.min = at * s;
        c.max = (at + size) * s;
        c.text = text;
        c.font = font;
        c.fontSize = fontSize * s;
        c.color = color;
        c.color.a *= alpha;
        c.align = align;
        list.commands.push_back(c);
        return list.commands.back();
    }
    // A soft drop shadow and a rounded card.
    void Card(glm::vec2 at, glm::vec2 size, glm::vec4 color, float radius) {
        // The shadow goes into the list first so that the card covers all but its lowest 6
        // reference pixels. It takes the group alpha too: at 0.78 its own 0.25 becomes about 0.2.
        Rect(at + glm::vec2(0, 6), size, {0.05f, 0.08f, 0.2f, 0.25f}, radius);
        Rect(at, size, color, radius);
    }
};

}  // namespace

ShowcaseScene::ShowcaseScene(glm::vec2 screenSize) : screen(screenSize) {
    BuildWorld();
    BuildUi();
}

// The world does not depend on the screen size and is left alone. This is also the call that makes
// a changed showUi take effect, because the flag is read only in BuildUi.
void ShowcaseScene::SetScreenSize(glm::vec2 size) {
    screen = size;
    BuildUi();
}

// Adds to root without emptying it, so it must run just once per scene. It also sets runner, a
// plain pointer to a node that the tree has to keep alive for Update.
void ShowcaseScene::BuildWorld() {
    const Track track = MakeTrack();

    Node& sun = root.CreateChild("Sun");
    sun.SetLocalEulerAngles({48, -35, 0});
    Light& light = sun.Attach<Light>();
    light.color = Hex(0xfff1dc);
    light.intensity = 0.78f;
    light.ambientSky = Hex(0xa9c8ee) * 0.62f;
    light.ambientGround = Hex(0x8c7f6a) * 0.5f;

    Node& cam = root.CreateChild("Camera");
    cameraNode = &cam;
    cam.SetLocalPosition({2.5f, 11.0f, -16.0f});
    cam.SetLocalEulerAngles({24, -4, 0});
    Camera& camera = cam.Attach<Camera>();
    camera.fieldOfView = 62;
    camera.farPlane = 400;
    camera.clearColor = Hex(0x9fd8ff);
    camera.fog = true;
    camera.fogColor = Hex(0xc6e6ff);
    // The fog is complete at 190, well before the far plane at 400, so distant ground fades out
    // before it can be cut off.
    camera.fogStart = 45;
    camera.fogEnd = 190;
    PostProcessPass& blur = cam.Attach<PostProcessPass>();
    blur.enabled = true;
    blur.material = std::make_shared<PostProcessMaterial>();
    blur.material->SetFloat("_BlurWidth", 0.06f);
    blur.material->SetFloat("_BlurCenterY", 0.58f);

    // Ground, road, markings and kerbs.
    Node& ground = root.CreateChild("Ground");
    // The slab is 1 thick, so a centre at -0.56 puts its top at -0.06.
    ground.SetLocalPosition({0, -0.56f, 80});  // a little below the road, against z-fighting
    auto grass = Material::Create(Hex(0x86d36b));
    grass->specular = 0;
    ground.Attach<MeshRenderer>(Mesh::Create(ProceduralMesh::Box({600, 1, 600})), grass);

    auto asphalt = Material::Create(Hex(0x4c5160));
    asphalt->specular = 0;
    auto paint = Material::Create(Hex(0xf7f7f2));
    paint->specular = 0;
    auto kerbMat = Material::Create();
    kerbMat->specular = 0.1f;
    auto kerbMesh = Mesh::Create(ProceduralMesh::Box({0.9f, 0.22f, 2.0f}));
    auto dashMesh = Mesh::Create(ProceduralMesh::Box({0.22f, 0.02f, 2.4f}));
    Node& road = root.CreateChild("Road");
    for (size_t i = 0; i < track.pieces.size(); ++i) {
        const auto& piece = track.pieces[i];
        Node& n = road.CreateChild("Piece " + std::to_string(i));
        // The strip mesh is built from the piece's local path, and the node carries the start
        // pose. Applying that pose to the mesh as well would move the piece twice.
        n.SetLocalPosition(piece.start.position);
        n.SetLocalRotation(piece.start.rotation);
        StripShape surface;
        surface.path = piece.path;
        surface.width = kRoadWidth;
        n.Attach<MeshRenderer>(Mesh::Create(ProceduralMesh::Strip(surface)), asphalt);
        for (float side : {-1.0f, 1.0f}) {
            StripShape line = surface;
            line.width = 0.25f;
            // Gives -5.4 and 5.4, which leaves a strip of asphalt outside each line. The small
            // elevation below keeps the paint from flickering against the road.
            line.offset = side * (kRoadWidth * 0.5f - 0.6f);
            line.elevation = 0.015f;
            Node& edge = n.CreateChild("Edge line");
            edge.Attach<MeshRenderer>(Mesh::Create(ProceduralMesh::Strip(line)), paint);
        }
    }
    const float length = track.Length();
    int k = 0;
    // Blocks 2 long stand every 2 units from 1.0, so they cover 0 to 2, 2 to 4 and so on. The
    // counter moves once per step, not per block, so both sides show the same colour at the same
    // distance.
    for (float d = 1.0f; d < length; d += 2.0f, ++k)
        for (float side : {-1.0f, 1.0f}) {
            Node& kerb = road.CreateChild("Kerb");
            PlaceOnTrack(kerb, track, d, side * (kRoadWidth * 0.5f + 0.45f));
            // Half the block's height of 0.22, so that it rests on the road level instead of being
            // sunk halfway.
            kerb.SetLocalPosition(kerb.LocalPosition() + glm::vec3(0, 0.11f, 0));
            kerb.Attach<MeshRenderer>(kerbMesh, kerbMat, k % 2 ? Hex(0xff5a5f) : Hex(0xffffff));
        }
    // Dashes of 2.4 every 6 leave gaps of 3.6. The lines at -2 and 2 split the 12-wide road into
    // three lanes of 4, whose centres are the lanes used for the cars below.
    for (float d = 3.0f; d < length; d += 6.0f)
        for (float side : {-2.0f, 2.0f}) {
            Node& dash = road.CreateChild("Dash");
            PlaceOnTrack(dash, track, d, side);
            // The dash is 0.02 thick, so this lift puts its underside 0.002 above the road.
            dash.SetLocalPosition(dash.LocalPosition() + glm::vec3(0, 0.012f, 0));
            dash.Attach<MeshRenderer>(dashMesh, paint);
        }

    // Trees and hills for depth.
    auto trunk = Mesh::Create(ProceduralMesh::Cylinder(0.25f, 1.6f, 8, 1));
    auto crown = Mesh::Create(ProceduralMesh::RoundedBox({2.4f, 2.6f, 2.4f}, 1.0f, 2));
    auto bark = Material::Create(Hex(0x8a5a3b));
    auto leaves = Material::Create();
    leaves->specular = 0.05f;
    Node& scenery = root.CreateChild("Scenery");
    const glm::vec4 greens[3] = {Hex(0x3fae5a), Hex(0x59c26a), Hex(0x2f9a55)};
    int t = 0;
    for (float d = 4.0f; d < length; d += 7.0f, ++t)
        for (float side : {-1.0f, 1.0f}) {
            // The remainder spreads trees 10 to 14 from the middle without random numbers, so each
            // run gives the same picture. For t = 1 the left tree gets 7 % 5 = 2 and stands at
            // -12, the right one 10 % 5 = 0 and stands at 10.
            const float off =
                side * (kRoadWidth * 0.5f + 4.0f + static_cast<float>((t * 7 + (side > 0 ? 3 : 0)) % 5));
            Node& tree = scenery.CreateChild("Tree");
            // Trees on the right are shifted by half the spacing of 7, so the rows do not face
            // each other. If the shift passes the end of the track, At holds the tree at the end.
            PlaceOnTrack(tree, track, d + (side > 0 ? 3.5f : 0.0f), off);
            // Cycles through 0.85, 1.15, 1.05 and 0.95. The scale sits on the tree node, whose
            // origin is on the ground, so trunk and crown grow together and stay rooted.
            const float scale = 0.85f + 0.1f * static_cast<float>((t * 3) % 4);
            tree.SetLocalScale(glm::vec3(scale));
            Node& tr = tree.CreateChild("Trunk");
            tr.SetLocalPosition({0, 0.8f, 0});
            tr.Attach<MeshRenderer>(trunk, bark);
            Node& cr = tree.CreateChild("Crown");
            cr.SetLocalPosition({0, 2.8f, 0});
            cr.Attach<MeshRenderer>(crown, leaves, greens[t % 3]);
            tree.Attach<BlobShadow>().size = {3.0f, 3.0f};
        }
    auto hill = Mesh::Create(ProceduralMesh::RoundedBox({60, 24, 60}, 12, 4));
    auto hillMat = Material::Create();
    hillMat->specular = 0;
    // The hill mesh is 24 high, so with centres this far down only the tops show, at 6, 3, 5 and
    // 2.
    const glm::vec3 hills[4] = {{-70, -6, 150}, {20, -9, 210}, {110, -7, 170}, {-20, -10, 260}};
    for (int i = 0; i < 4; ++i) {
        Node& h = scenery.CreateChild("Hill");
        h.SetLocalPosition(hills[i]);
        h.SetLocalEulerAngles({0, 20.0f * i, 0});
        h.Attach<MeshRenderer>(hill, hillMat, i % 2 ? Hex(0x6fc46a) : Hex(0x5cb86b));
    }

    // Ten cars on the grid, each its own colour.
    const CarParts parts = MakeCarParts();
    const unsigned colors[10] = {0xff4d5e, 0xffb238, 0xffe14d, 0x5ad45a, 0x3fc1ff,
                                 0x4d7cff, 0xa66bff, 0xff6bd6, 0xf4f4f4, 0x37c6a8};
    Node& cars = root.CreateChild("Cars");
    for (int i = 0; i < 10; ++i) {
        const float lane = static_cast<float>(i % 3 - 1) * 4.0f;
        // Rows are 8 apart and the middle car stands 3 ahead of its row: car index 4 is in lane 0
        // at 6 + 8 + 3 = 17.
        const float d = 6.0f + static_cast<float>(i / 3) * 8.0f + (i % 3 == 1 ? 3.0f : 0.0f);
        Node& car = AddCar(cars, parts, Hex(colors[i]), "Car " + std::to_string(i + 1));
        PlaceOnTrack(car, track, d, lane);
        if (i == 9) {
            car.SetLocalPosition(car.LocalPosition() + glm::vec3(0, 0, 0));
            // The last car becomes the runner. The code after the loop uses the pointer at once,
            // so one index of the loop has to match.
            runner = &car;
        }
    }
    // Takes the runner off its grid place to the distance Update gives at clock 0, so the scene
    // looks right even before the first update.
    PlaceOnTrack(*runner, track, 2.0f, 0.0f);

    // Boost: a streak behind the runner and a glow at its exhaust.
    Node& exhaust = runner->CreateChild("Exhaust");
    // Just behind the body, whose rear is at -2. Trail and flame share this child node, so both
    // follow the car.
    exhaust.SetLocalPosition({0, 0.6f, -2.1f});
    Trail& trail = exhaust.Attach<Trail>();
    trail.time = 0.7f;
    trail.startWidth = 1.3f;
    trail.endWidth = 0.1f;
    trail.additive = true;
    trail.color = {{0.0f, Hex(0xb8fbff, 1.0f)}, {0.5f, Hex(0x5ad0ff, 0.9f)}, {1.0f, Hex(0x4d7cff, 0.0f)}};
    ParticleSystem& flame = exhaust.Attach<ParticleSystem>();
    flame.loop = true;
    // With lives of 0.2 to 0.35 seconds, 70 a second keeps roughly 14 to 25 flame particles alive.
    flame.rate = 70;
    flame.coneAngle = 12;
    flame.speedMin = 3;
    flame.speedMax = 6;
    flame.lifetimeMin = 0.2f;
    flame.lifetimeMax = 0.35f;
    flame.sizeMin = 0.5f;
    flame.sizeMax = 0.8f;
    flame.sizeOverLifeEnd = 0.2f;
    flame.gravity = {0, 1, 0};
    flame.additive = true;
    flame.startColor = Hex(0x9ff6ff);
    flame.colorOverLife = {{0.0f, glm::vec4(1.0f)}, {1.0f, Hex(0x3d5cff, 0.0f)}};
    // A half turn about the vertical axis, so the node's own +z points out behind the car.
    exhaust.SetLocalRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));

    // A coin burst where two cars just touched.
    Node& burst = cars.CreateChild("Burst");
    // Side -2 is the border between the left lane at -4 and the middle lane at 0.
    PlaceOnTrack(burst, track, 13.0f, -2.0f);
    burst.SetLocalPosition(burst.LocalPosition() + glm::vec3(0, 1.5f, 0));
    // Replaces the rotation from PlaceOnTrack and turns the node's +z straight up, so it has to
    // come after that call.
    burst.SetLocalEulerAngles({-90, 0, 0});
    ParticleSystem& sparks = burst.Attach<ParticleSystem>();
    sparks.loop = true;
    sparks.duration = 1.2f;
    // The bursts are 0.6 seconds apart, also across the 1.2 second loop, and no spark lives less
    // than 0.6. So there are sparks in the picture at whatever moment it is taken.
    sparks.bursts = {{0.0f, 60}, {0.6f, 40}};
    sparks.coneAngle = 70;
    sparks.speedMin = 4;
    sparks.speedMax = 9;
    sparks.lifetimeMin = 0.6f;
    sparks.lifetimeMax = 1.1f;
    sparks.sizeMin = 0.45f;
    sparks.sizeMax = 0.8f;
    sparks.sizeOverLifeEnd = 0.3f;
    sparks.drag = 1.2f;
    sparks.additive = true;
    sparks.startColor = Hex(0xffd84d);
    sparks.colorOverLife = {{0.0f, glm::vec4(1.0f)}, {0.6f, Hex(0xff8a3d)}, {1.0f, Hex(0xff5a3d, 0.0f)}};

    // Labels over two cars: a name tag and a marker.
    Node* leader = cars.Find("Car 8");
    // Found by the name given in the car loop and used without a null test, so that naming and the
    // number of cars must keep "Car 8" in existence. The same goes for "Car 5" below.
    Node& tag = leader->CreateChild("Name");
    tag.SetLocalPosition({0, 2.6f, 0});
    Billboard& label = tag.Attach<Billboard>();
    label.text = "MAX";
    label.size = {1.0f, 0.9f};
    label.fontSize = 64;
    label.color = Hex(0xffffff);
    Node* first = cars.Find("Car 5");
    Node& marker = first->CreateChild("Marker");
    marker.SetLocalPosition({0, 3.0f, 0});
    Billboard& trophy = marker.Attach<Billboard>();
    trophy.sprite = Sprite("trophy");
    trophy.size = {1.6f, 1.6f};
}

// Builds the whole list anew in reference pixels. Clearing comes before the showUi test, so hiding
// the interface leaves an empty list and not the old one.
void ShowcaseScene::BuildUi() {
    ui.Clear();
    if (!showUi) return;
    // A screen 1080 wide gives a scale of 1.5, and at 2400 high the reference height is 1600. The
    // width must be above zero, because the height is divided by this scale.
    UIWriter w{ui, screen.x / 720.0f};
    const glm::vec4 white(1.0f), ink = Hex(0x23305a);
    const float h = screen.y / w.s;  // reference height

    // Top bar: coins and diamonds.
    w.Rect({0, 0}, {720, 132}, Hex(0x1d2b64, 0.28f));
    // A radius of 36 is half the height of 72, which makes the card's ends round.
    w.Card({24, 36}, {250, 72}, Hex(0x1d2b64, 0.82f), 36);
    w.Icon("coin", {30, 40}, 64);
    w.Text("12.5K", {100, 36}, {150, 72}, 44, "display", white, UIDrawCommand::Align::Left);
    w.Card({296, 36}, {210, 72}, Hex(0x1d2b64, 0.82f), 36);
    w.Icon("diamond", {302, 40}, 64);
    w.Text("340", {372, 36}, {120, 72}, 44, "display", white, UIDrawCommand::Align::Left);
    w.Icon("plus", {452, 52}, 40);
    w.Card({624, 36}, {72, 72}, Hex(0xffffff, 0.92f), 36);
    w.Icon("settings", {634, 46}, 52, ink);

    // Side buttons: a gift with a countdown ring and the sound switch, see-through.
    w.alpha = 0.78f;
    // Only the card and its shadow are see-through. Alpha goes back to 1 before the ring so that
    // its layers do not shine through each other.
    w.Card({24, 150}, {96, 96}, Hex(0xffffff), 24);
    w.alpha = 1;
    w.Rect({34, 160}, {76, 76}, Hex(0xdfe6f5), 38);
    UIDrawCommand& ring = w.Rect({34, 160}, {76, 76}, Hex(0xff7a45), 38);
    ring.fill = UIDrawCommand::FillMethod::Radial360;
    ring.fillAmount = 0.68f;
    ring.fillOrigin = 2;
    // Covers the middle of both discs, so a band (76 - 56) / 2 = 10 wide is left: orange for the
    // filled 0.68 and grey for the rest.
    w.Rect({44, 170}, {56, 56}, Hex(0xffffff), 28);
    w.Icon("gift", {50, 176}, 44);
    w.Text("1:24", {24, 248}, {96, 30}, 24, "display", white).outlineWidth = 2;
    // Reaches the text command just added, so nothing may be appended between these two lines.
    ui.commands.back().outlineColor = Hex(0x1d2b64, 0.8f);
    w.alpha = 0.78f;
    w.Card({600, 150}, {96, 96}, Hex(0xffffff), 24);
    w.Icon("sound_on", {620, 170}, 56, ink);
    w.alpha = 1;

    // The panel: title, body text, a progress bar and the race button.
    const float top = h - 430;
    // The panel is 400 high and starts 430 above the bottom edge, which leaves a margin of 30 on
    // any screen height.
    w.Card({24, top}, {672, 400}, Hex(0xffffff, 0.96f), 36);
    w.Rect({24, top}, {672, 88}, Hex(0x4d7cff), 36);
    // Squares off the lower corners of the title strip: 88 - 36 = 52 is where its rounding begins.
    w.Rect({24, top + 52}, {672, 36}, Hex(0x4d7cff));
    w.Icon("trophy", {44, top + 14}, 60);
    w.Text("GRAND PRIX", {116, top + 10}, {420, 68}, 46, "display", white, UIDrawCommand::Align::Left);
    w.Icon("star", {560, top + 20}, 44);
    w.Icon("star", {604, top + 20}, 44);
    w.Icon("star", {648, top + 20}, 44, Hex(0xffffff, 0.35f));
    w.Text("Beat nine rivals on the curve road.\nSmash them to earn coin combos!", {56, top + 104}, {608, 80},
           26, "body", Hex(0x4a5578), UIDrawCommand::Align::Left);

    w.Text("LEVEL 7", {56, top + 196}, {200, 36}, 30, "display", ink, UIDrawCommand::Align::Left);
    w.Text("65%", {464, top + 196}, {200, 36}, 30, "display", Hex(0x4d7cff), UIDrawCommand::Align::Right);
    w.Rect({56, top + 238}, {608, 30}, Hex(0xe3e8f4), 15);
    // The bar keeps its full width and is cut by the fill amount, so its shape matches the track
    // below. The "65%" text, this amount and the width of the gloss are separate constants, so
    // change them together.
    UIDrawCommand& bar = w.Rect({56, top + 238}, {608, 30}, Hex(0x38d39f), 15);
    bar.fill = UIDrawCommand::FillMethod::Horizontal;
    bar.fillAmount = 0.65f;
    w.Rect({62, top + 242}, {392, 9}, Hex(0xffffff, 0.35f), 5);

    // The same shape in a darker tone, 8 lower than the button face, shows as a thick lower edge.
    w.Rect({56, top + 300}, {400, 88}, Hex(0xc9501f), 44);
    w.Rect({56, top + 292}, {400, 88}, Hex(0xff8a3d), 44);
    w.Rect({72, top + 300}, {368, 30}, Hex(0xffffff, 0.22f), 15);
    w.Icon("play", {96, top + 306}, 60);
    w.Text("RACE!", {150, top + 292}, {290, 88}, 50, "display", white).outlineWidth = 3;
    ui.commands.back().outlineColor = Hex(0xa0401a, 0.9f);
    w.Card({480, top + 292}, {184, 88}, Hex(0x38d39f), 44);
    w.Icon("video", {500, top + 308}, 56);
    w.Text("x3", {560, top + 292}, {90, 88}, 44, "display", white);

    // A see-through hint bar over the road.
    w.alpha = 0.6f;
    // Ends 32 above the panel, and moves with it because both are measured from top.
    w.Card({160, top - 96}, {400, 64}, Hex(0x1d2b64), 32);
    w.Icon("speed", {176, top - 88}, 48);
    w.Text("Tap and drag to steer", {232, top - 96}, {316, 64}, 26, "body", white,
           UIDrawCommand::Align::Left);
    w.alpha = 1;
}

// Derives the runner's place and the wheel angle from the total time and not from the last frame,
// so rounding does not build up in the pose. Other cars are not touched.
void ShowcaseScene::Update(float dt) {
    clock += dt;
    if (!runner) return;
    // The runner drives up the middle lane; the camera stays put.
    const Track track = MakeTrack();
    // Starts at 2 and gains 14 a second, so after 5 seconds it is 72. The remainder below sends
    // the runner back to distance 0 when it is 10 short of the track's end.
    const float d = 2.0f + clock * 14.0f;
    PlaceOnTrack(*runner, track, std::fmod(d, track.Length() - 10.0f), 0.0f);
    for (int i = 0; i < runner->ChildCount(); ++i) {
        Node* c = runner->Child(i);
        // Two turns a second, a rate of its own that is not derived from the driving speed.
        if (c->Name() == "Wheel") c->SetLocalEulerAngles({clock * 720.0f, 0, 0});
    }
}

}  // namespace app
