/*
 * Tests the small screen and widget components on node trees built by hand. Most tests set a
 * screen size, attach a component to a canvas or box, wake it or run updates, and then read back
 * the layout, colour or sprite. The pointer tests send clicks and drags through PointerInput and
 * record which node hears them. Screen size and safe area are global, so each test that depends on
 * them sets or resets them first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIFormModule.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UITestTree.h"
#include "engine/ui/UITree.h"
#include "game/runtime/common/BackGroundColor.h"
#include "game/runtime/common/CameraAdapter.h"
#include "game/runtime/common/CommonUtility.h"
#include "game/runtime/common/EmptyButton.h"
#include "game/runtime/common/MultiClickInvoker.h"
#include "game/runtime/common/PropagateEventTrigger.h"
#include "game/runtime/common/RectTransformNotchAdapter.h"
#include "game/runtime/common/RecttransformRotate.h"
#include "game/runtime/common/ToggleButton.h"
#include "game/runtime/ui/CanvasAdapter.h"
#include "game/runtime/ui/UIFormBase.h"
#include "game/runtime/ui/UIUtility.h"

using namespace game;

namespace {

using uitest::ScreenScope;

// Turns a bare node into a canvas root and returns it, so calls can be chained. With match 0 the
// scale follows the width: on a screen 1080 pixels wide one canvas unit is one pixel, which is why
// many numbers below read the same in both.
engine::Node& Canvas(engine::Node& n, float match = 0) {
    n.Attach<engine::RectTransform>(n);
    n.Attach<engine::Canvas>(n);
    n.Attach<engine::CanvasScaler>(n).SetMatchWidthOrHeight(match);
    return n;
}

// At position {0, 0} the box sits in the middle of its parent, which is where the pointer tests
// click at (540, 960).
engine::Node& Box(engine::Node& parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
    engine::Node& n = parent.CreateChild(name);
    auto& rt = n.Attach<engine::RectTransform>(n);
    rt.SetAnchoredPosition(pos);
    rt.SetSizeDelta(size);
    return n;
}

}  // namespace

TEST(CameraAdapterTest, WideScreensGetACentredNineBySixteenColumn) {
    struct Case {
        const char* name;
        glm::vec2 screen;
        glm::vec4 viewport;
    };
    // The column is height * 9 / 16 wide. For the tablet that is 2048 * 9 / 16 = 1152 of 1536
    // pixels, a share of 0.75, with (1 - 0.75) / 2 = 0.125 left free on each side. Screens of 9:16
    // or narrower keep the full viewport.
    for (auto c :
         {Case{"9:19.5 phone", {1080, 2340}, {0, 0, 1, 1}}, Case{"9:16 phone", {1080, 1920}, {0, 0, 1, 1}},
          Case{"3:4 tablet", {1536, 2048}, {0.125f, 0, 0.75f, 1}},
          Case{"landscape 16:9", {1920, 1080}, {0.341797f, 0, 0.316406f, 1}}}) {
        const glm::vec4 v = CameraAdapter::Viewport(c.screen.x, c.screen.y);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(v[i], c.viewport[i], 1e-5f) << c.name << " component " << i;
        ScreenScope screen(c.screen.x, c.screen.y);
        engine::Node camera;
        auto& cam = camera.Attach<engine::UICamera>();
        // The same numbers must come out of the component, which applies them to the camera on its
        // node when it wakes.
        camera.Attach<CameraAdapter>(camera).EnsureAwake();
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(cam.Viewport()[i], c.viewport[i], 1e-5f) << c.name;
    }
}

TEST(CameraAdapterTest, ACanvasDrawnThroughTheNarrowedCameraLaysOutInTheColumn) {
    ScreenScope screen(1536, 2048);
    engine::Node camera;
    auto& cam = camera.Attach<engine::UICamera>();
    camera.Attach<CameraAdapter>(camera).EnsureAwake();
    engine::Node root;
    Canvas(root).Get<engine::Canvas>()->SetWorldCamera(&cam);
    engine::UITree::RefreshLayout(root);
    const engine::UIRect r = engine::RectTransform::Of(root)->ScreenRect();
    // The column starts at 0.125 * 1536 = 192 and ends at 1344. Those 1152 pixels still measure
    // 1080 canvas units, because the canvas scales to the camera's column and not to the whole
    // screen.
    EXPECT_NEAR(r.min.x, 192, 0.01f);
    EXPECT_NEAR(r.max.x, 1344, 0.01f);
    EXPECT_NEAR(engine::RectTransform::Of(root)->Rect().Width(), 1080, 0.01f);
}

TEST(NotchAdapterTest, InsetsThePanelByTheUnsafeBands) {
    ScreenScope screen(1080, 2340);
    engine::Node root;
    Canvas(root);
    engine::Node& panel = Box(root, "Panel", {0, 0}, {500, 500});
    auto& adapter = panel.Attach<RectTransformNotchAdapter>(panel);

    adapter.EnsureAwake();  // no notch: untouched
    EXPECT_EQ(engine::RectTransform::Of(panel)->SizeDelta(), glm::vec2(500, 500));
    EXPECT_FALSE(CommonUtility::ScreenHaveNotch());

    // 90 px cut at the bottom (home bar), 130 px at the top (notch).
    engine::UIScreen::SetSafeArea({0, 90, 1080, 2340 - 90 - 130});
    EXPECT_TRUE(CommonUtility::ScreenHaveNotch());
    // The safe area changed after the adapter woke, so it has to be applied again by hand.
    adapter.Adapt();
    auto* rt = engine::RectTransform::Of(panel);
    // The panel gives up its fixed 500 x 500 size: it is stretched over its parent and then pulled
    // in by the offsets.
    EXPECT_EQ(rt->AnchorMin(), glm::vec2(0, 0));
    EXPECT_EQ(rt->AnchorMax(), glm::vec2(1, 1));
    EXPECT_NEAR(rt->OffsetMin().y, 90, 0.01f);
    EXPECT_NEAR(rt->OffsetMax().y, -130, 0.01f);
    EXPECT_NEAR(rt->OffsetMin().x, 0, 0.01f);
    rt->Refresh();
    // Offsets count upwards but screen rectangles count down from the top. The notch therefore
    // shows as min.y = 130, and the home bar as max.y = 2340 - 90 = 2250.
    EXPECT_NEAR(rt->ScreenRect().min.y, 130, 0.01f);
    EXPECT_NEAR(rt->ScreenRect().max.y, 2250, 0.01f);
}

TEST(CanvasAdapterTest, WideScreensMatchHeightAndTellTheFormNextFrame) {
    struct Probe final : UIFormBase {
        using UIFormBase::UIFormBase;
        void OnCanvasScalarMatchChangedComplete() override { ++told; }
        int told = 0;
    };
    for (auto [w, h, matched] : {std::tuple{1080.0f, 2340.0f, false}, std::tuple{1536.0f, 2048.0f, true}}) {
        // A new engine for each screen size, so a notice still queued from one case cannot reach
        // the next.
        engine::Engine engine;
        ScreenScope screen(w, h);
        engine::Node root;
        Canvas(root);
        auto& probe = root.Attach<Probe>(root);
        root.Attach<CanvasAdapter>(root).EnsureAwake();
        EXPECT_EQ(root.Get<engine::CanvasScaler>()->MatchWidthOrHeight(), matched ? 1.0f : 0.0f) << w;
        // The form is not told while the adapter wakes, but in a later frame. Two frames are run
        // so that a notice sent twice would also show up.
        EXPECT_EQ(probe.told, 0);
        engine.Frame(1.0f / 60);
        engine.Frame(1.0f / 60);
        EXPECT_EQ(probe.told, matched ? 1 : 0) << w;
    }
}

TEST(RecttransformRotateTest, TurnsByItsSpeedAndPicksANewRandomAngleOnEachEnable) {
    engine::Engine engine(7);
    ScreenScope screen(1080, 1920);
    engine::Node root;
    Canvas(root);
    engine::Node& wheel = Box(root, "Wheel", {0, 0}, {100, 100});
    auto& rotate = wheel.Attach<RecttransformRotate>(wheel);
    rotate.rotateSpeed = 90;
    engine::Node& shine = Box(root, "Shine", {0, 0}, {100, 100});
    auto& random = shine.Attach<RecttransformRotate>(shine);
    random.randomInitialRotation = true;
    // Without any turning of its own, the angle of this node changes solely through the random
    // start.
    random.rotateSpeed = 0;

    engine::UITree::UpdateBehaviours(0.5f, 0.5f);
    EXPECT_NEAR(wheel.LocalEulerAngles().z, 45, 1e-3f);
    std::vector<float> angles{shine.LocalEulerAngles().z};
    engine::UITree::UpdateBehaviours(0.5f, 0.5f);
    EXPECT_NEAR(wheel.LocalEulerAngles().z, 90, 1e-3f);
    EXPECT_FLOAT_EQ(shine.LocalEulerAngles().z, angles.back()) << "only on enable, not every frame";

    // Hidden and shown again, or switched off and on: each time a new start angle.
    shine.SetActive(false);
    // This update runs while the node is hidden; otherwise hiding and showing would both fall
    // between two updates.
    engine::UITree::UpdateBehaviours(0.1f, 0.1f);
    shine.SetActive(true);
    engine::UITree::UpdateBehaviours(0.1f, 0.1f);
    angles.push_back(shine.LocalEulerAngles().z);
    random.SetEnabled(false);
    engine::UITree::UpdateBehaviours(0.1f, 0.1f);
    random.SetEnabled(true);
    engine::UITree::UpdateBehaviours(0.1f, 0.1f);
    angles.push_back(shine.LocalEulerAngles().z);
    for (float angle : angles) {
        EXPECT_GE(angle, 0);
        EXPECT_LT(angle, 360);
    }
    EXPECT_NE(angles[0], angles[1]);
    EXPECT_NE(angles[1], angles[2]);
    // The updates add up to 0.5 + 0.5 + 4 * 0.1 = 1.4 s, and 1.4 * 90 = 126 degrees.
    EXPECT_NEAR(wheel.LocalEulerAngles().z, 126, 1e-3f) << "the plain wheel just kept turning";
}

TEST(BackGroundColorTest, SetAndResetPaintTheBackgroundAndDoNothingWithoutOne) {
    BackGroundColor::SetColor({1, 0, 0, 1});  // no instance yet
    engine::Engine engine;
    ScreenScope screen(1080, 1920);
    auto& module = engine.AddModule<engine::UIFormModule>(engine::FramePhase::Forms);
    // The colour given at creation is the one ResetColor goes back to.
    auto& bg = BackGroundColor::CreateInstance(module, {0.1f, 0.2f, 0.3f, 1});
    EXPECT_EQ(BackGroundColor::instance, &bg);
    BackGroundColor::SetColor({0, 0, 0, 1});
    EXPECT_EQ(bg.BgImage()->Color(), glm::vec4(0, 0, 0, 1));
    BackGroundColor::ResetColor();
    EXPECT_EQ(bg.BgImage()->Color(), glm::vec4(0.1f, 0.2f, 0.3f, 1));
    engine.Frame(1.0f / 60);
    // A backdrop: drawn behind the 3D scene, not over it.
    EXPECT_TRUE(module.DrawList().commands.empty());
    // Stops the test here if the list is empty, because front() on an empty list is undefined.
    ASSERT_FALSE(module.BackgroundDrawList().commands.empty());
    EXPECT_EQ(module.BackgroundDrawList().commands.front().max, glm::vec2(1080, 1920));
}

TEST(ToggleButtonTest, ShowsTheSpriteOfItsStateAndForwardsClicks) {
    engine::Node n;
    n.Attach<engine::RectTransform>(n);
    auto& image = n.Attach<engine::UIImage>(n);
    auto& button = n.Attach<engine::Button>(n);
    auto& toggle = n.Attach<ToggleButton>(n);
    toggle.activeSprite = "Assets/Game/UI/Sprites/sound_on.png";
    toggle.deActiveSprite = "Assets/Game/UI/Sprites/sound_off.png";
    // The sprite follows the value passed in, not a flip of the previous state.
    toggle.Toggle(false);
    EXPECT_EQ(image.Sprite(), toggle.deActiveSprite);
    toggle.Toggle(true);
    EXPECT_EQ(image.Sprite(), toggle.activeSprite);
    int clicks = 0;
    toggle.OnClick([&] { ++clicks; });
    button.Click();
    EXPECT_EQ(clicks, 1);
}

class PropagateEventTriggerTest : public ::testing::Test {
protected:
    engine::Engine engine;
    // Created from the engine, so it must be declared after it.
    engine::PointerInput& input = engine.AddModule<engine::PointerInput>(engine::FramePhase::Input);
    engine::Node root;
    std::vector<std::string> log;
    void SetUp() override {
        // Other tests change the global screen size; the fixed click positions below rely on the
        // default one.
        engine::UIScreen::Reset();
        Canvas(root);
    }
};

TEST_F(PropagateEventTriggerTest, UnhandledKindsGoToTheNearestHandlingAncestor) {
    // A scroll view holding a slot: the slot takes its taps, drags still scroll the view.
    engine::Node& view = Box(root, "View", {0, 0}, {600, 600});
    view.Attach<EmptyButton>(view);
    auto& scroll = view.Attach<engine::ScrollRect>(view);
    // Without inertia the content stops where the drag ends, so the distance can be checked
    // exactly.
    scroll.SetInertia(false);
    engine::Node& content = Box(view, "Content", {0, 0}, {600, 1200});
    scroll.SetContent(&content);
    engine::Node& slot = Box(content, "Slot", {0, 0}, {200, 200});
    slot.Attach<EmptyButton>(slot);
    // The slot listens for clicks alone. A press finds no listener there and goes up to the view,
    // which logs it, while the click stays with the slot.
    UIUtility::AddPropagateEventListener(&slot, engine::UIEventKind::PointerClick,
                                         [&](engine::PointerEventData&) { log.push_back("slot click"); });
    UIUtility::AddEventListener(&view, engine::UIEventKind::PointerDown,
                                [&](engine::PointerEventData&) { log.push_back("view down"); });
    engine::UITree::UpdateBehaviours(0, 0);
    const float before = engine::RectTransform::Of(content)->AnchoredPosition().y;

    input.Click({540, 960});
    input.Drag({540, 960}, {540, 860}, 4);
    // The drag belongs to the slot's trigger, which hands it to the scroll view; the release over
    // the slot still counts as its tap.
    EXPECT_EQ(log, (std::vector<std::string>{"view down", "slot click", "view down", "slot click"}));
    // The pointer moves from y 960 to 860, which is 100 pixels up the screen, and the content's
    // upward position grows by the same 100.
    EXPECT_NEAR(engine::RectTransform::Of(content)->AnchoredPosition().y - before, 100, 0.01f);

    // Stopping propagation keeps everything at the slot.
    log.clear();
    // Now the press and the drag end at the slot although it has no listener for them. The view
    // logs nothing, and the content stays at 100 instead of moving on to 200.
    slot.Get<PropagateEventTrigger>()->isStopAllEventPropagate = true;
    input.Drag({540, 960}, {540, 860}, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"slot click"}));
    EXPECT_NEAR(engine::RectTransform::Of(content)->AnchoredPosition().y - before, 100, 0.01f);

    UIUtility::RemoveAllEventListener(&slot);
    EXPECT_TRUE(slot.Get<PropagateEventTrigger>()->Entries().empty());
}

TEST_F(PropagateEventTriggerTest, MultiClickInvokerCountsTapsOnItsWidgetInUnscaledTime) {
    engine::Node& secret = Box(root, "Secret", {0, 0}, {200, 200});
    secret.Attach<EmptyButton>(secret);
    auto& invoker = secret.Attach<MultiClickInvoker>(secret);
    int fired = 0;
    invoker.onClick = [&] { ++fired; };
    // With the scale at 0, scaled time stands still, so the gap between taps can be measured only
    // in unscaled time.
    engine.GetTime().SetTimeScale(0);  // slow motion does not stretch the series
    input.Click({540, 960});
    engine.Frame(0.05f);
    input.Click({540, 960});
    // Two taps 0.05 s apart complete a series and fire once. The count then starts over, so the
    // next tap is the first of a new series.
    EXPECT_EQ(fired, 1);
    engine.Frame(0.5f);
    input.Click({540, 960});
    input.Click({100, 100});  // off the widget: not a click of it
    EXPECT_EQ(invoker.clickCount, 1);
    engine.Frame(0.5f);
    input.Click({540, 960});  // too late: ends the series
    EXPECT_EQ(fired, 1);
    // A tap that comes 0.5 s after the first is not taken as the start of another series: the
    // count drops to 0, not 1.
    EXPECT_EQ(invoker.clickCount, 0);
}
