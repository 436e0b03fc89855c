/*
 * Checks two jobs of UIUtility: greying an image with values from a loaded material, and
 * converting positions between world, screen and canvas. The grey test follows the values from the
 * material through the image into its draw command. The projection test compares the form camera
 * with screen points worked out by hand.
 */
#include "UIGameFixture.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIImage.h"

using namespace game;

namespace {

class UIUtilityTest : public uigame::UIGameFixture {};

}  // namespace

TEST_F(UIUtilityTest, GreyGraphicsTakeTheLookOfTheGreyMaterial) {
    engine::Node node("Button");
    auto& image = node.Attach<engine::UIImage>(node);
    auto load = UIUtility::LoadGrayMaterialAsync();
    Frames(3);
    // Stops here if loading failed, since the values checked below come from the material.
    ASSERT_TRUE(UIUtility::IsGrayMaterialLoaded());
    UIUtility::GrayUI(&image, true);
    EXPECT_TRUE(image.Gray());
    // Assets/Game/Material/UIGray.mat: saturation 0, brightness 0.85.
    EXPECT_FLOAT_EQ(image.GraySaturation(), 0.0f);
    EXPECT_FLOAT_EQ(image.GrayBrightness(), 0.85f);
    engine::UIDrawPlacement placement;
    engine::UIDrawList list;
    image.Draw(placement, list);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_TRUE(list.commands[0].gray);
    EXPECT_FLOAT_EQ(list.commands[0].grayBrightness, 0.85f);
    UIUtility::GrayUI(&image, false);
    EXPECT_FALSE(image.Gray());
}

TEST_F(UIUtilityTest, WorldPointsProjectThroughTheFormCameraWhenTheHostSetNoProjection) {
    ASSERT_FALSE(engine::UIScreen::HasWorldToScreen());
    const float w = engine::UIScreen::Width(), h = engine::UIScreen::Height();
    struct Case {
        glm::vec4 viewport;
        glm::vec3 world;
        glm::vec2 screen;
    };
    // World y points up and screen y down, so world (0, 0) maps to (0, h). In the last case the
    // viewport starts at half the width and a quarter of the height: on a 1000 by 800 screen, (10,
    // 20) would become (510, 580).
    for (const Case& c :
         {Case{{0, 0, 1, 1}, {w / 2, h / 2, 50}, {w / 2, h / 2}}, Case{{0, 0, 1, 1}, {0, 0, 50}, {0, h}},
          Case{{0.5f, 0.25f, 0.5f, 0.75f}, {10, 20, 50}, {w / 2 + 10, h - h / 4 - 20}}}) {
        forms->Camera().SetViewport(c.viewport);
        const auto screen = UIUtility::FormCameraWorldToScreen(c.world);
        ASSERT_TRUE(screen.has_value());
        EXPECT_FLOAT_EQ(screen->x, c.screen.x);
        EXPECT_FLOAT_EQ(screen->y, c.screen.y);
    }
    // Back to the full viewport, because the checks below use the same camera.
    forms->Camera().SetViewport({0, 0, 1, 1});
    EXPECT_FALSE(UIUtility::FormCameraWorldToScreen({0, 0, -1}).has_value());  // behind the camera
    // A widget's own world position comes back to where it is on the canvas.
    engine::Node& root = forms->InstanceRect().GetNode();
    // Here root is the node of the form module's rect and hides the fixture's folder path of the
    // same name.
    engine::Node& node = root.CreateChild("Widget");
    auto& rect = node.Attach<engine::RectTransform>(node);
    rect.SetAnchoredPosition({120, -300});
    const glm::vec3 world = UIUtility::UIWorldPosition(rect);
    const glm::vec2 back = UIUtility::WorldPositionToCanvasAnchoredPosition(world);
    // Two routes to one point, over the world position and over the screen position, must agree to
    // within rounding.
    const glm::vec2 direct = UIUtility::ScreenPositionToCanvasAnchoredPosition(rect.ScreenPosition());
    EXPECT_NEAR(back.x, direct.x, 0.01f);
    EXPECT_NEAR(back.y, direct.y, 0.01f);
    root.DetachChild(&node);
}
