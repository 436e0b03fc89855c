#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/geometry/ProceduralMesh.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestSupport.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessPass.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Trail.h"
#include "engine/ui/UIDrawList.h"

using namespace engine;

namespace {

// The pixel positions in the tests rely on this size: (80, 60) is the middle, and a grid of 10 by
// 10 cells of 16 x 12 fills the frame.
constexpr int kW = 160, kH = 120;

UIDrawCommand Quad(glm::vec2 lo, glm::vec2 hi, glm::vec4 color) {
    UIDrawCommand c;
    c.min = lo;
    c.max = hi;
    c.color = color;
    return c;
}

UIDrawCommand Label(const std::string& text, glm::vec2 lo, glm::vec2 hi) {
    UIDrawCommand c;
    c.kind = UIDrawCommand::Kind::Text;
    c.min = lo;
    c.max = hi;
    c.text = text;
    c.font = "body";
    c.fontSize = 14;
    return c;
}

class GlesRendererTest : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so the tests can use gl.renderer without
    // checking it.
    void SetUp() override { OPEN_GL_OR_SKIP(gl, kW, kH); }

    // Draws the list as a frame of its own and returns its pixels. The counters are still readable
    // afterwards, until the next frame. The read is checked with EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    Bitmap DrawUi(const UIDrawList& list) {
        Renderer& r = *gl.renderer;
        r.BeginFrame(kW, kH);
        r.DrawUi(list);
        r.EndFrame();
        Bitmap out;
        EXPECT_TRUE(r.ReadPixels(out));
        return out;
    }
    // Drops alpha. Pixels use the same coordinates as the draw list, with y growing downwards, so
    // a quad's corners can be used directly to pick a sample.
    static glm::ivec3 Rgb(const Bitmap& img, int x, int y) {
        const uint8_t* p = img.At(x, y);
        return {p[0], p[1], p[2]};
    }

    testing_gl::GlContext gl;
};

// One draw for the opaque one-colour quads (no blending) and one for the texts.
TEST_F(GlesRendererTest, InterfaceQuadsAndTextsDrawInOneCallEach) {
    UIDrawList list;
    for (int i = 0; i < 100; ++i)
        list.commands.push_back(Quad({i % 10 * 16.0f, i / 10 * 12.0f},
                                     {i % 10 * 16.0f + 12, i / 10 * 12.0f + 10}, {1, 0.5f, 0.2f, 1}));
    for (int i = 0; i < 20; ++i)
        list.commands.push_back(Label("Coins " + std::to_string(i), {0, 0}, {160, 40}));
    DrawUi(list);
    EXPECT_EQ(gl.renderer->Stats().drawCalls, 2);
    EXPECT_EQ(gl.renderer->Stats().uiQuads, 120);
}

// What lies wholly under a later opaque rectangle is not drawn, and a dim layer is cut round it;
// the picture is the one every quad drawn would give. Rounded corners, see-through or turned
// rectangles and a clip hide only what they really cover.
TEST_F(GlesRendererTest, QuadsUnderAnOpaqueWindowAreLeftOut) {
    struct Case {
        const char* name;
        UIDrawCommand window;
        int quads;                 // drawn: backdrop, dim (as strips when cut), label, window
        glm::ivec2 hidden, shown;  // a pixel under the window; one where the label shows through
    };
    const UIDrawCommand window = Quad({30, 20}, {130, 100}, {0, 1, 0, 1});
    UIDrawCommand rounded = window, seeThrough = window, turned = window, clipped = window;
    rounded.cornerRadius = 30;
    seeThrough.color.a = 0.99f;
    turned.rotationDegrees = 10;
    clipped.clipMin = {0, 0};
    clipped.clipMax = {kW, 60};
    const Case cases[] = {
        // Backdrop and dim as four strips each, the label left out.
        {"opaque", window, 4 + 4 + 0 + 1, {80, 60}, {-1, -1}},
        // Only the band between the corners hides, too little to cut round; the label reaches
        // into the corners' rows and is drawn; the window is nine cells.
        {"rounded", rounded, 1 + 1 + 1 + 9, {80, 60}, {-1, -1}},
        {"see-through", seeThrough, 1 + 1 + 1 + 1, {-1, -1}, {80, 32}},
        {"turned", turned, 1 + 1 + 1 + 1, {-1, -1}, {-1, -1}},
        {"clipped", clipped, 4 + 4 + 0 + 1, {80, 35}, {-1, -1}},
    };
    for (const Case& k : cases) {
        UIDrawList list;
        list.commands.push_back(Quad({0, 0}, {kW, kH}, {0, 0, 1, 1}));
        list.commands.push_back(Quad({0, 0}, {kW, kH}, {0, 0, 0, 0.5f}));
        list.commands.push_back(Quad({40, 25}, {120, 40}, {1, 0, 0, 1}));
        list.commands.push_back(k.window);
        const Bitmap img = DrawUi(list);
        SCOPED_TRACE(k.name);
        // The backdrop is opaque too, but nothing comes before it.
        EXPECT_EQ(gl.renderer->Stats().uiQuads, k.quads);
        const glm::ivec3 dimmed = Rgb(img, 4, 4);
        EXPECT_NEAR(dimmed.b, 128, 3) << "the dim still shows round the window";
        EXPECT_EQ(dimmed.r, 0);
        if (k.hidden.x >= 0) {
            EXPECT_EQ(Rgb(img, k.hidden.x, k.hidden.y), glm::ivec3(0, 255, 0));
        }
        if (k.shown.x >= 0) {
            EXPECT_GT(Rgb(img, k.shown.x, k.shown.y).r, 0);
        }
    }
}

TEST_F(GlesRendererTest, SolidQuadsShowTheirColourAndBlendByAlpha) {
    UIDrawList list;
    list.commands.push_back(Quad({0, 0}, {kW, kH}, {0, 0, 1, 1}));
    list.commands.push_back(Quad({10, 10}, {50, 50}, {1, 0, 0, 1}));
    list.commands.push_back(Quad({60, 10}, {100, 50}, {1, 1, 1, 0.5f}));
    const Bitmap img = DrawUi(list);
    EXPECT_EQ(Rgb(img, 30, 30), glm::ivec3(255, 0, 0));
    // Half white over blue: red is 0.5 x 255 + 0.5 x 0, about 128, while blue is full in both
    // layers and stays at 255.
    const glm::ivec3 half = Rgb(img, 80, 30);
    EXPECT_NEAR(half.r, 128, 3);
    EXPECT_NEAR(half.b, 255, 3);
    EXPECT_EQ(Rgb(img, 120, 100), glm::ivec3(0, 0, 255));
}

TEST_F(GlesRendererTest, GreyGraphicsLoseTheirColourAndOthersKeepIt) {
    UIDrawList list;
    list.commands.push_back(Quad({0, 0}, {80, kH}, {1, 0, 0, 1}));
    UIDrawCommand grey = Quad({80, 0}, {kW, kH}, {1, 0, 0, 1});
    grey.gray = true;
    // Saturation 0 leaves only the brightness, equal in all three channels, and a brightness
    // factor of 1 does not scale it. The left quad has the same red without the flag, to show that
    // the setting does not leak to its neighbours in the list.
    grey.graySaturation = 0;
    grey.grayBrightness = 1;
    list.commands.push_back(grey);
    const Bitmap img = DrawUi(list);
    EXPECT_EQ(Rgb(img, 40, 60), glm::ivec3(255, 0, 0));
    const glm::ivec3 g = Rgb(img, 120, 60);
    // 76 of 255 is about 0.3, the weight of red in the brightness; a plain average of the channels
    // would give 85.
    EXPECT_NEAR(g.r, 76, 2);  // red's brightness
    EXPECT_EQ(g.r, g.g);
    EXPECT_EQ(g.g, g.b);
}

// The launch warms the renderer up between frames; the frame after it is drawn as if it had not.
TEST_F(GlesRendererTest, WarmingUpLeavesNoTraceInTheNextFrame) {
    UIDrawList list;
    // The quad is half transparent, so anything the warm-up left beneath it, or a changed blend
    // state, would show in the second picture.
    list.commands.push_back(Quad({0, 0}, {kW, kH}, {0, 1, 0, 0.5f}));
    const Bitmap before = DrawUi(list);
    gl.renderer->WarmUp();
    const Bitmap after = DrawUi(list);
    // With a threshold of 0 the smallest difference in a pixel counts, and the share of such
    // pixels has to be exactly zero.
    EXPECT_EQ(Bitmap::Compare(before, after, 0).shareOverThreshold, 0.0);
    EXPECT_EQ(Rgb(after, 4, kH - 4), Rgb(before, 4, kH - 4)) << "the corner the warm-up drew in";
}

TEST_F(GlesRendererTest, FillMethodsCoverTheRightShare) {
    using F = UIDrawCommand::FillMethod;
    // Origin 0 is the left for horizontal fills and the bottom for vertical and radial ones; 1 is
    // the right, the top and the right; 2 is the top for radial fills. Each case names one point
    // inside the fill and one outside. For 0.3 from the left the fill spans x = 20 to 50, so x =
    // 30 is covered and 90 is clear. For a radial 0.3 from the top it spans 0 to 108 degrees: (95,
    // 40) lies at about 51 degrees, (45, 40) at about 309.
    struct Case {
        F fill;
        int origin;
        bool clockwise;
        float amount;
        glm::ivec2 covered, clear;
    };
    // A 100 x 100 white square at (20, 10), centre (70, 60). Radial angles run clockwise on
    // screen from straight up.
    for (const Case& c : {Case{F::Horizontal, 0, true, 0.3f, {30, 60}, {90, 60}},
                          Case{F::Horizontal, 1, true, 0.3f, {110, 60}, {40, 60}},
                          Case{F::Vertical, 0, true, 0.3f, {70, 100}, {70, 30}},
                          Case{F::Vertical, 1, true, 0.3f, {70, 20}, {70, 90}},
                          // From the top, clockwise: 30 % reaches past three o'clock.
                          Case{F::Radial360, 2, true, 0.3f, {95, 40}, {45, 40}},
                          // From the top the other way round: the upper left is filled.
                          Case{F::Radial360, 2, false, 0.3f, {45, 40}, {95, 40}},
                          // From the bottom, clockwise: towards the left, not the right.
                          Case{F::Radial360, 0, true, 0.3f, {45, 85}, {95, 85}},
                          // From the right, 70 %: round past the bottom and the left, short of the top.
                          Case{F::Radial360, 1, true, 0.7f, {30, 60}, {85, 34}}}) {
        UIDrawList list;
        UIDrawCommand q = Quad({20, 10}, {120, 110}, {1, 1, 1, 1});
        q.fill = c.fill;
        q.fillOrigin = c.origin;
        q.fillClockwise = c.clockwise;
        q.fillAmount = c.amount;
        list.commands.push_back(q);
        const Bitmap img = DrawUi(list);
        const std::string name =
            "fill " + std::to_string(int(c.fill)) + " origin " + std::to_string(c.origin) +
            (c.clockwise ? " clockwise " : " counter-clockwise ") + std::to_string(c.amount);
        // The points lie well away from the fill's edge, so wide limits suffice and smoothing at
        // the edge does not matter.
        EXPECT_GT(Rgb(img, c.covered.x, c.covered.y).r, 200) << name;
        EXPECT_LT(Rgb(img, c.clear.x, c.clear.y).r, 60) << name;
    }
}

TEST_F(GlesRendererTest, RoundedCornersAreCut) {
    UIDrawList list;
    UIDrawCommand q = Quad({20, 20}, {120, 100}, {1, 1, 1, 1});
    // The top left rounding is centred on (40, 40). The point (22, 22) is 18 away on both axes,
    // about 25.5 in all, which is more than the radius of 20, so it is cut off.
    q.cornerRadius = 20;
    list.commands.push_back(q);
    const Bitmap img = DrawUi(list);
    EXPECT_LT(Rgb(img, 22, 22).r, 40);   // inside the rectangle, outside the rounding
    EXPECT_GT(Rgb(img, 40, 40).r, 240);  // inside the rounding
    EXPECT_GT(Rgb(img, 70, 21).r, 240);  // straight edge
}

// Only a rounded rectangle's corner squares take the shaped program; the rest is drawn plain in
// cells whose texture coordinates must continue the whole's exactly, fills included.
TEST_F(GlesRendererTest, ARoundedSpriteMatchesTheSquareOneAwayFromItsCorners) {
    const glm::vec2 lo{20, 20}, hi{140, 100};
    const float radius = 16;
    // The two pictures differ in the corner radius only. The sprite and the partial fill are there
    // because both depend on texture coordinates, which a rectangle split into cells could get
    // wrong at the seams.
    auto draw = [&](float cornerRadius) {
        UIDrawList list;
        UIDrawCommand q = Quad(lo, hi, {1, 1, 1, 1});
        q.sprite = "Assets/Game/UI/Sprites/coin.png";
        q.fill = UIDrawCommand::FillMethod::Horizontal;
        q.fillAmount = 0.7f;
        q.cornerRadius = cornerRadius;
        list.commands.push_back(q);
        return DrawUi(list);
    };
    const Bitmap square = draw(0), rounded = draw(radius);
    // 20 + 120 x 0.7 puts the end of the fill at about x = 104.
    const float right = lo.x + (hi.x - lo.x) * 0.7f;
    int compared = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool cornerX = x < lo.x + radius || x >= hi.x - radius;
            const bool cornerY = y < lo.y + radius || y >= hi.y - radius;
            // Skips the four corner squares and what lies diagonally beyond them, where the
            // pictures may differ. That is 72 x 72 = 5184 of 19200 pixels, so 14016 are compared,
            // well over the half demanded below.
            if (cornerX && cornerY) continue;
            ++compared;
            const glm::ivec3 a = Rgb(square, x, y), b = Rgb(rounded, x, y);
            // The limit is on the sum over the three channels, enough for rounding alone. ASSERT
            // stops at the first bad pixel instead of printing thousands of failures.
            ASSERT_LE(glm::abs(a - b).x + glm::abs(a - b).y + glm::abs(a - b).z, 3) << x << "," << y;
        }
    EXPECT_GT(compared, kW * kH / 2);
    EXPECT_LT(Rgb(rounded, static_cast<int>(right) + 4, 60).r, 40) << "the fill still ends at 70 %";
}

TEST_F(GlesRendererTest, TextIsDrawnAndMeasured) {
    const glm::vec2 shortSize = gl.renderer->MeasureText("Hi", "display", 24);
    const glm::vec2 longSize = gl.renderer->MeasureText("Hello garage", "display", 24);
    EXPECT_GT(shortSize.x, 0);
    EXPECT_GT(longSize.x, shortSize.x * 2);
    // A line break has to add height; the factor of 1.5 leaves the exact line spacing open.
    EXPECT_GT(gl.renderer->MeasureText("a\nb", "body", 20).y,
              gl.renderer->MeasureText("a", "body", 20).y * 1.5f);

    UIDrawList list;
    UIDrawCommand t = Label("WWWW", {0, 0}, {kW, kH});
    t.fontSize = 40;
    t.font = "display";
    list.commands.push_back(t);
    const Bitmap img = DrawUi(list);
    // Counting bright pixels shows that glyphs were drawn without tying the test to their exact
    // shapes.
    int lit = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) lit += img.At(x, y)[0] > 128;
    EXPECT_GT(lit, 300);
}

TEST_F(GlesRendererTest, MissingSpriteDrawsItsColourInstead) {
    UIDrawList list;
    // A picture that cannot be loaded must not break the frame or leave a hole: the quad falls
    // back to its plain colour, here pure green.
    UIDrawCommand q = Quad({0, 0}, {kW, kH}, {0, 1, 0, 1});
    q.sprite = "Assets/Game/UI/Sprites/no_such_icon.png";
    list.commands.push_back(q);
    EXPECT_EQ(Rgb(DrawUi(list), 80, 60), glm::ivec3(0, 255, 0));
}

TEST_F(GlesRendererTest, SpritesComeFromTheAssetRoot) {
    UIDrawList list;
    UIDrawCommand q = Quad({0, 0}, {kW, kH}, {1, 1, 1, 1});
    q.sprite = "Assets/Game/UI/Sprites/close.png";
    // The picture is square, so in a frame of 160 x 120 it is drawn 120 x 120, from x = 20 to 140.
    // Stretched to the frame, it would reach the left and right edges.
    q.preserveAspect = true;
    list.commands.push_back(q);
    const Bitmap img = DrawUi(list);
    const glm::ivec3 center = Rgb(img, 80, 60);  // the white cross of the red button
    EXPECT_GT(center.r, 220);
    EXPECT_GT(center.g, 220);
    EXPECT_LT(Rgb(img, 2, 2).r, 40);  // outside the circle, and outside the kept aspect
}

// A scene of boxes on a ground, seen by one camera.
struct BoxScene {
    Node root{"Root"};
    // All boxes share this mesh and material, which is what lets the renderer draw them as
    // instances of one call.
    std::shared_ptr<Mesh> box = Mesh::Create(ProceduralMesh::Box({1, 1, 1}));
    std::shared_ptr<Material> paint = Material::Create({0.9f, 0.3f, 0.2f, 1});
    // Points at the component attached under root, so it is valid only while the scene lives.
    Camera* camera = nullptr;

    explicit BoxScene(int boxes) {
        Node& cam = root.CreateChild("Camera");
        // From 3 up and 10 back, a pitch of 15 degrees drops about 2.7 on the way to z = 0, so the
        // view passes close to the boxes' centres at 0.5.
        cam.SetLocalPosition({0, 3, -10});
        cam.SetLocalEulerAngles({15, 0, 0});
        camera = &cam.Attach<Camera>();
        camera->clearColor = {0, 0, 0, 1};
        root.CreateChild("Sun").Attach<Light>();
        for (int i = 0; i < boxes; ++i) {
            Node& b = root.CreateChild("Box");
            // Five boxes to a row, at x = -3 to 3 in steps of 1.5, and a new row every 2 units
            // further away.
            b.SetLocalPosition({static_cast<float>(i % 5) * 1.5f - 3, 0.5f, static_cast<float>(i / 5) * 2});
            b.Attach<MeshRenderer>(box, paint);
            b.Attach<BlobShadow>();
        }
    }
};

TEST_F(GlesRendererTest, RepeatedMeshesDrawInstanced) {
    int calls[2];
    int i = 0;
    for (int boxes : {1, 20}) {
        BoxScene scene(boxes);
        gl.renderer->BeginFrame(kW, kH);
        gl.renderer->DrawScene(scene.root);
        gl.renderer->EndFrame();
        calls[i++] = gl.renderer->Stats().drawCalls;
        EXPECT_EQ(gl.renderer->Stats().meshInstances, boxes);
    }
    // The counts are compared with each other instead of a fixed number: 20 boxes with their blob
    // shadows must cost no more calls than one box with its shadow.
    EXPECT_EQ(calls[0], calls[1]);
}

TEST_F(GlesRendererTest, CameraClearsItsViewportAndLightsTheBox) {
    BoxScene scene(1);
    scene.camera->viewport = {0, 0, 0.5f, 1};  // left half only
    scene.camera->clearColor = {0, 1, 0, 1};
    gl.renderer->BeginFrame(kW, kH);
    gl.renderer->DrawScene(scene.root);
    Bitmap img;
    ASSERT_TRUE(gl.renderer->ReadPixels(img));
    EXPECT_EQ(Rgb(img, 2, 2), glm::ivec3(0, 255, 0));
    // A GL clear ignores the viewport and is bounded only by the scissor; without one the right
    // half would turn green as well.
    EXPECT_NE(Rgb(img, kW - 2, 2), glm::ivec3(0, 255, 0));
    // The box sits in the middle of the left half and is lit red.
    bool red = false;
    for (int y = kH / 3; y < kH; ++y)
        for (int x = 0; x < kW / 2; ++x) {
            // Lighting changes the shade, so the test looks for a clearly red pixel anywhere in
            // the lower two thirds of the left half. The green limit keeps the clear colour from
            // passing.
            const glm::ivec3 c = Rgb(img, x, y);
            red |= c.r > 120 && c.g < 110 && c.b < 100;
        }
    EXPECT_TRUE(red);
}

TEST_F(GlesRendererTest, QualityLevelsSwitchEffectsOff) {
    Engine engine;
    BoxScene scene(3);
    Node& cam = *scene.root.Find("Camera");
    auto& pass = cam.Attach<PostProcessPass>();
    pass.enabled = true;
    pass.material = std::make_shared<PostProcessMaterial>();
    Node& fx = scene.root.CreateChild("Fx");
    ParticleSystem& ps = fx.Attach<ParticleSystem>();
    // With automatic play off, Emit is the only source of particles, and the count is exactly 40.
    ps.playOnAwake = false;
    ps.Emit(40);
    Trail& trail = fx.Attach<Trail>();
    // Moving the node one unit per step makes the trail lay points. The ten steps add up to only
    // 0.1 s, so the particles are all still there.
    for (int i = 0; i < 10; ++i) {
        fx.SetLocalPosition({0, 1, static_cast<float>(i)});
        RenderModule::StepEffects(scene.root, 0.01f, 0.01f);
    }
    ASSERT_EQ(ps.ParticleCount(), 40);
    ASSERT_GT(trail.Points().size(), 2u);

    struct Seen {
        int drawCalls, particles;
    };
    auto draw = [&](RenderQuality q) {
        gl.renderer->SetQuality(q);
        gl.renderer->BeginFrame(kW, kH);
        gl.renderer->DrawScene(scene.root);
        return Seen{gl.renderer->Stats().drawCalls, gl.renderer->Stats().particles};
    };
    const Seen high = draw(RenderQuality::High), medium = draw(RenderQuality::Medium),
               low = draw(RenderQuality::Low);
    EXPECT_EQ(high.particles, 40);
    // Medium and Low draw every second particle: 40 / 2 = 20. The system itself still holds all
    // 40.
    EXPECT_EQ(medium.particles, 20);
    EXPECT_EQ(low.particles, 20);
    EXPECT_EQ(high.drawCalls, medium.drawCalls + 3);  // the blur, its fading band and the band beyond
    EXPECT_EQ(medium.drawCalls, low.drawCalls);       // trails and shadows batch with particles
}

TEST_F(GlesRendererTest, RadialBlurStreaksTheEdgesAndKeepsTheCentreSharp) {
    // A field of small boxes fills the view with sharp edges everywhere.
    BoxScene scene(0);
    // The camera looks straight down from 12 up on a 20 x 20 grid of boxes, one unit apart and
    // scaled to half, so that gaps and edges alternate all over the picture.
    Node& cam = *scene.root.Find("Camera");
    cam.SetLocalPosition({0, 12, 0});
    cam.SetLocalEulerAngles({90, 0, 0});
    for (int i = 0; i < 400; ++i) {
        Node& b = scene.root.CreateChild("Box");
        b.SetLocalPosition({static_cast<float>(i % 20) - 9.5f, 0, static_cast<float>(i / 20) - 9.5f});
        b.SetLocalScale(glm::vec3(0.5f));
        b.Attach<MeshRenderer>(scene.box, scene.paint);
    }
    auto& pass = cam.Attach<PostProcessPass>();
    pass.enabled = true;
    pass.material = std::make_shared<PostProcessMaterial>();
    pass.material->SetFloat("_BlurWidth", 0.3f);
    auto draw = [&](RenderQuality q) {
        gl.renderer->SetQuality(q);
        gl.renderer->BeginFrame(kW, kH);
        gl.renderer->DrawScene(scene.root);
        Bitmap img;
        EXPECT_TRUE(gl.renderer->ReadPixels(img));
        return img;
    };
    // The scene stands still and has no particles, trails or shadows, so the blur is the only
    // thing that sets the two levels apart.
    const Bitmap sharp = draw(RenderQuality::Medium), blurred = draw(RenderQuality::High);
    gl.renderer->SetQuality(RenderQuality::High);
    // Mean absolute difference per colour channel over a region whose upper bounds are exclusive.
    // The bytes are widened to int before the subtraction, so a negative difference does not wrap
    // around.
    auto difference = [&](int x0, int y0, int x1, int y1) {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 3; ++c) sum += std::abs(sharp.At(x, y)[c] - blurred.At(x, y)[c]);
        return sum / ((x1 - x0) * (y1 - y0) * 3);
    };
    // A radial blur smears along the line to the centre and more so further out, so the middle 16
    // x 16 pixels barely change while strips 24 wide at both sides change clearly.
    EXPECT_LT(difference(kW / 2 - 8, kH / 2 - 8, kW / 2 + 8, kH / 2 + 8), 1.0);  // the centre
    EXPECT_GT(difference(0, 0, 24, kH), 4.0);                                    // the left edge
    EXPECT_GT(difference(kW - 24, 0, kW, kH), 4.0);                              // the right edge
}

}  // namespace

namespace {

// A backdrop that paints the whole frame in one colour becomes the frame's clear colour: the
// picture is the same, and only what lies above it is drawn as quads.
TEST_F(GlesRendererTest, ASolidBackdropIsClearedNotDrawn) {
    // The module is given pointers to these lists and reads them at each Draw. They are declared
    // before it so that they outlive it, and a change made between two draws shows in the next
    // one.
    UIDrawList backdrop, screen;
    backdrop.commands.push_back(Quad({0, 0}, {kW, kH}, {1, 0, 0, 1}));
    backdrop.commands.push_back(Quad({10, 10}, {40, 40}, {0, 0, 1, 1}));
    screen.commands.push_back(Quad({100, 10}, {140, 40}, {0, 1, 0, 1}));
    RenderModule render(std::make_unique<GlesRenderer>(GEARYARD_ASSET_ROOT));
    render.SetFrameSize(kW, kH);
    render.AddUiBackgroundLayer(&backdrop);
    render.AddUiLayer(&screen);
    render.Draw();
    Bitmap img;
    ASSERT_TRUE(render.GetRenderer().ReadPixels(img));
    EXPECT_EQ(Rgb(img, 80, 100), glm::ivec3(255, 0, 0));
    EXPECT_EQ(Rgb(img, 20, 20), glm::ivec3(0, 0, 255));
    EXPECT_EQ(Rgb(img, 120, 20), glm::ivec3(0, 255, 0));
    EXPECT_EQ(render.GetRenderer().Stats().uiQuads, 2) << "the backdrop itself is no quad";
    // A see-through backdrop is drawn as it is, over the default clear.
    backdrop.commands[0].color.a = 0.5f;
    render.Draw();
    ASSERT_TRUE(render.GetRenderer().ReadPixels(img));
    EXPECT_EQ(render.GetRenderer().Stats().uiQuads, 3);
    // Half of the red gives 128; the other 13 are half of the default clear colour, whose red is
    // thus about 26.
    EXPECT_NEAR(Rgb(img, 80, 100).r, 128 + 13, 4);
}

// Behind an opaque screen the scene is still prepared (its draws are made, of one triangle each:
// a software rasteriser would transform all the vertices) but not shown; a see-through screen
// shows it.
TEST_F(GlesRendererTest, AScreenThatHidesTheFrameSparesTheSceneItsPixels) {
    BoxScene scene(3);
    UIDrawList screen;
    screen.commands.push_back(Quad({0, 0}, {kW, kH}, {0, 0, 1, 1}));
    struct Seen {
        int drawCalls;
        int triangles;
        glm::ivec3 center, corner;  // corner: where the hidden scene's warm-up pixel lands
    };
    auto frame = [&](float alpha) {
        screen.commands[0].color.a = alpha;
        RenderModule render(std::make_unique<GlesRenderer>(GEARYARD_ASSET_ROOT));
        render.SetFrameSize(kW, kH);
        render.AddSceneRoot(&scene.root);
        render.AddUiLayer(&screen);
        render.Draw();
        Bitmap img;
        EXPECT_TRUE(render.GetRenderer().ReadPixels(img));
        const FrameStats& stats = render.GetRenderer().Stats();
        Seen seen{stats.drawCalls, stats.triangles, Rgb(img, kW / 2, kH / 2), Rgb(img, 0, kH - 1)};
        return seen;
    };
    const Seen hidden = frame(1.0f), shown = frame(0.5f);
    EXPECT_EQ(hidden.center, glm::ivec3(0, 0, 255));
    EXPECT_EQ(hidden.corner, glm::ivec3(0, 0, 255)) << "the warm-up leaves no pixel of its own";
    EXPECT_EQ(hidden.drawCalls, shown.drawCalls) << "the hidden scene still makes its draws, once";
    EXPECT_EQ(hidden.triangles, 1) << "the boxes' one instanced draw, of one triangle of one box";
    EXPECT_GT(shown.triangles, hidden.triangles);
    EXPECT_NE(shown.center, glm::ivec3(0, 0, 255)) << "the scene shows through a see-through screen";
}

// What lies under an opaque full-frame quad is not drawn: neither the scene's pixels nor the
// interface below it, in its own layer or in those beneath.
TEST_F(GlesRendererTest, NothingIsDrawnUnderAnOpaqueScreen) {
    UIDrawList below, screen;
    below.commands.push_back(Quad({10, 10}, {40, 40}, {1, 0, 0, 1}));
    screen.commands.push_back(Quad({50, 10}, {90, 40}, {1, 0, 0, 1}));
    screen.commands.push_back(Quad({0, 0}, {kW, kH}, {0, 0, 1, 1}));
    screen.commands.push_back(Quad({100, 10}, {140, 40}, {0, 1, 0, 1}));
    RenderModule render(std::make_unique<GlesRenderer>(GEARYARD_ASSET_ROOT));
    render.SetFrameSize(kW, kH);
    render.AddUiLayer(&below);
    render.AddUiLayer(&screen);
    render.Draw();
    Bitmap img;
    ASSERT_TRUE(render.GetRenderer().ReadPixels(img));
    EXPECT_EQ(Rgb(img, 20, 20), glm::ivec3(0, 0, 255));
    EXPECT_EQ(Rgb(img, 60, 20), glm::ivec3(0, 0, 255));
    EXPECT_EQ(Rgb(img, 120, 20), glm::ivec3(0, 255, 0));
    EXPECT_EQ(render.GetRenderer().Stats().uiQuads, 2) << "only the screen and what lies on it";
}

// Under a render scale the picture still fills the whole frame: the scene at a lower resolution,
// the interface either sharp on top of it or scaled with it; a clip rectangle keeps its place.
TEST_F(GlesRendererTest, ARenderScaleStillFillsTheFrame) {
    BoxScene scene(1);
    scene.camera->clearColor = {0, 1, 0, 1};
    UIDrawList ui;
    ui.commands.push_back(Quad({kW - 40.0f, kH - 40.0f}, {kW, kH}, {0, 0, 1, 1}));
    UIDrawCommand clipped = Quad({0, 0}, {kW, 20}, {1, 0, 1, 1});
    clipped.clipMin = {0, 0};
    clipped.clipMax = {kW / 2.0f, 20};
    ui.commands.push_back(clipped);
    for (bool interfaceToo : {false, true}) {
        RenderModule render(std::make_unique<GlesRenderer>(GEARYARD_ASSET_ROOT));
        render.SetFrameSize(kW, kH);
        render.AddSceneRoot(&scene.root);
        render.AddUiLayer(&ui);
        render.GetRenderer().SetRenderScale(0.5f, interfaceToo);
        render.Draw();
        Bitmap img;
        ASSERT_TRUE(render.GetRenderer().ReadPixels(img));
        ASSERT_EQ(img.width, kW);
        EXPECT_EQ(Rgb(img, 4, kH / 2), glm::ivec3(0, 255, 0)) << interfaceToo;
        EXPECT_EQ(Rgb(img, kW - 4, kH / 3), glm::ivec3(0, 255, 0)) << interfaceToo;
        EXPECT_EQ(Rgb(img, kW - 20, kH - 20), glm::ivec3(0, 0, 255)) << interfaceToo;
        EXPECT_EQ(Rgb(img, kW / 4, 10), glm::ivec3(255, 0, 255)) << interfaceToo;
        EXPECT_EQ(Rgb(img, kW * 3 / 4, 10), glm::ivec3(0, 255, 0)) << interfaceToo;
        bool red = false;
        for (int y = kH / 3; y < kH && !red; ++y)
            for (int x = 0; x < kW; ++x) {
                const glm::ivec3 c = Rgb(img, x, y);
                red |= c.r > 120 && c.g < 110 && c.b < 100;
            }
        EXPECT_TRUE(red) << "the box is drawn, " << interfaceToo;
    }
}

}  // namespace

namespace {

// A portrait game in a wide drawable: its frame sits between black bars, its own coordinates
// (clear, quads, clip rectangles) start at the frame's corner, and a read shows the bars too.
TEST_F(GlesRendererTest, APlacedFrameDrawsBetweenBlackBars) {
    constexpr int kGameW = 90, kLeft = 35;
    UIDrawList backdrop, screen;
    backdrop.commands.push_back(Quad({0, 0}, {kGameW, kH}, {0, 0, 1, 1}));
    screen.commands.push_back(Quad({0, 0}, {10, 10}, {1, 0, 0, 1}));
    UIDrawCommand clipped = Quad({0, 0}, {kGameW, kH}, {0, 1, 0, 1});
    clipped.clipMin = {0, 100};
    clipped.clipMax = {kGameW, kH};
    screen.commands.push_back(clipped);
    RenderModule render(std::make_unique<GlesRenderer>(GEARYARD_ASSET_ROOT));
    render.SetFrameSize(kGameW, kH);
    render.SetFramePlacement({kW, kH}, {kLeft, 0});
    render.AddUiBackgroundLayer(&backdrop);
    render.AddUiLayer(&screen);
    // Drawn straight into the window, and through a half-size picture stretched onto its place.
    for (float scale : {1.0f, 0.5f}) {
        render.GetRenderer().SetRenderScale(scale, true);
        render.Draw();
        Bitmap img;
        ASSERT_TRUE(render.GetRenderer().ReadPixels(img));
        ASSERT_EQ(img.width, kW);
        ASSERT_EQ(img.height, kH);
        struct Case {
            const char* what;
            int x, y;
            glm::ivec3 rgb;
        };
        for (const Case& c : {Case{"left bar", 5, 5, {0, 0, 0}}, Case{"right bar", kW - 5, 60, {0, 0, 0}},
                              Case{"the game's top-left quad", kLeft + 4, 4, {255, 0, 0}},
                              Case{"the game's clear", kLeft + 45, 60, {0, 0, 255}},
                              Case{"inside the clip", kLeft + 45, 112, {0, 255, 0}},
                              Case{"the bar beside the clip", kLeft + kGameW + 5, 110, {0, 0, 0}}})
            EXPECT_EQ(Rgb(img, c.x, c.y), c.rgb) << c.what << " at scale " << scale;
    }
}

}  // namespace
