/*
 * Checks that greying an image copies the loaded material's values into it and on into its draw
 * command, and that it can be undone.
 */
#include "UiGameFixture.h"

#include "engine/ui/UiImage.h"

using namespace game;

namespace {

class GrayUITest : public uigame::UiGameFixture {};

}  // namespace

TEST_F(GrayUITest, GreyGraphicsTakeTheLookOfTheGreyMaterial) {
    engine::Node node("Button");
    auto& image = node.Attach<engine::UiImage>(node);
    auto load = UIUtility::LoadGrayMaterialAsync();
    // The material loads asynchronously, so frames must pass before GrayUI can take values from
    // it.
    Frames(3);
    ASSERT_TRUE(UIUtility::IsGrayMaterialLoaded());
    UIUtility::GrayUI(&image, true);
    EXPECT_TRUE(image.Gray());
    // Assets/Game/Material/UIGray.mat: saturation 0, brightness 0.85.
    EXPECT_FLOAT_EQ(image.GraySaturation(), 0.0f);
    EXPECT_FLOAT_EQ(image.GrayBrightness(), 0.85f);
    engine::UiDrawPlacement placement;
    engine::UiDrawList list;
    image.Draw(placement, list);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_TRUE(list.commands[0].gray);
    EXPECT_FLOAT_EQ(list.commands[0].grayBrightness, 0.85f);
    UIUtility::GrayUI(&image, false);
    EXPECT_FALSE(image.Gray());
}
