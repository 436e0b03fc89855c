/*
 * Flattens widget trees into draw commands with UITree::BuildDrawList and checks their order,
 * which widgets are left out, and the pixel values they carry. The call takes no root: canvases
 * are found without being passed in, so a tree takes part merely by being alive, and the local
 * nodes of a test keep it apart from the next. Sizes are given in canvas units and come out as
 * screen pixels.
 */
#include <gtest/gtest.h>

#include "UITestTree.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITree.h"
#include "engine/ui/WorldAnchor.h"

using namespace engine;
using uitest::AddBox;

namespace {

// Gives one name per command in drawing order, back to front: the string for a text command, the
// sprite for others.
std::vector<std::string> DrawnSprites() {
    UIDrawList list;
    UITree::BuildDrawList(list);
    std::vector<std::string> out;
    for (const auto& c : list.commands)
        out.push_back(c.kind == UIDrawCommand::Kind::Text ? c.text : c.sprite);
    return out;
}

UIImage& AddImage(Node& parent, const std::string& name, glm::vec2 pos = {0, 0},
                  glm::vec2 size = {100, 100}) {
    Node& n = AddBox(parent, name, {0.5f, 0.5f}, pos, size);
    auto& img = n.Attach<UIImage>(n);
    // The sprite is named after the node, so expected lists can be read as node names.
    img.SetSprite(name);
    return img;
}

}  // namespace

TEST(UIDrawListTest, BackToFrontBySortingOrderThenTreeOrder) {
    uitest::ScreenScope screen(1080, 1920);
    // Front is created before Back but has the higher sorting order, so creation order cannot
    // explain the expected result.
    Node front("Front"), back("Back");
    uitest::MakeCanvas(front, 10);
    uitest::MakeCanvas(back, 5);
    AddImage(front, "front-a");
    UIImage& b = AddImage(front, "front-b");
    AddImage(b.GetNode(), "front-b-child");
    AddImage(back, "back-a");
    // A nested canvas with its own order draws above both roots.
    Node& popup = AddBox(back, "Popup", {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto& popupCanvas = popup.Attach<Canvas>(popup);
    popupCanvas.SetOverrideSorting(true);
    popupCanvas.SetSortingOrder(20);
    AddImage(popup, "popup");
    // A nested canvas without override sorting keeps its parent's place.
    Node& inline_ = AddBox(back, "Inline", {0.5f, 0.5f}, {0, 0}, {10, 10});
    // If the 99 counted, this would be drawn above the popup's 20. Instead it comes straight after
    // "back-a".
    inline_.Attach<Canvas>(inline_).SetSortingOrder(99);
    AddImage(inline_, "inline");

    EXPECT_EQ(DrawnSprites(),
              (std::vector<std::string>{"back-a", "inline", "front-a", "front-b", "front-b-child", "popup"}));
}

TEST(UIDrawListTest, InactiveDisabledAndFadedWidgetsAreSkipped) {
    uitest::ScreenScope screen(1080, 1920);
    Node root;
    uitest::MakeCanvas(root);
    AddImage(root, "shown");
    AddImage(root, "inactive").GetNode().SetActive(false);
    // Switches off the image component alone and leaves its node active, unlike the line before.
    AddImage(root, "disabled").SetEnabled(false);
    UIImage& faded = AddImage(root, "faded");
    faded.GetNode().Attach<CanvasGroup>(faded.GetNode()).SetAlpha(0);
    UIImage& half = AddImage(root, "half");
    half.GetNode().Attach<CanvasGroup>(half.GetNode()).SetAlpha(0.5f);
    half.SetColor({1, 1, 1, 0.5f});

    UIDrawList list;
    UITree::BuildDrawList(list);
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[0].sprite, "shown");
    EXPECT_EQ(list.commands[1].sprite, "half");
    // The group's alpha multiplies the image's own: 0.5 x 0.5.
    EXPECT_FLOAT_EQ(list.commands[1].color.a, 0.25f);
}

TEST(UIDrawListTest, CommandsCarryScreenPixelsFillsTextAndClip) {
    uitest::ScreenScope screen(540, 960);  // half the reference: 0.5 pixels per unit
    Node root;
    uitest::MakeCanvas(root);
    UIImage& bar = AddImage(root, "bar", {0, 0}, {400, 40});
    bar.SetType(UIImage::Type::Filled);
    bar.SetFillMethod(UIImage::FillMethod::Horizontal);
    bar.SetFillAmount(1.5f);  // clamped
    bar.SetCornerRadius(20);
    bar.SetGray(true);
    Node& mask = AddBox(root, "Mask", {0.5f, 0.5f}, {0, 0}, {200, 200});
    mask.Attach<RectMask>(mask);
    // Three times as wide as the mask, so the clip checked below has to come from the mask and not
    // from the label.
    Node& label = AddBox(mask, "Label", {0.5f, 0.5f}, {0, 0}, {600, 100});
    auto& text = label.Attach<Text>(label);
    text.SetText("1.23K");
    text.SetFont("display");
    text.SetFontSize(64);
    text.SetOutlineWidth(4);

    UIDrawList list;
    UITree::BuildDrawList(list);
    // The mask has no image or text and adds no command of its own, leaving the bar and the label.
    ASSERT_EQ(list.commands.size(), 2u);
    const UIDrawCommand& img = list.commands[0];
    // 400 x 40 units become 200 x 20 pixels around the centre {270, 480}. Corner radius, font size
    // and outline width are halved in the same way.
    EXPECT_EQ(img.min, glm::vec2(170, 470));
    EXPECT_EQ(img.max, glm::vec2(370, 490));
    EXPECT_EQ(img.fill, UIDrawCommand::FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(img.fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(img.cornerRadius, 10.0f);
    EXPECT_TRUE(img.gray);
    EXPECT_EQ(img.clipMax, img.clipMin);  // not clipped
    const UIDrawCommand& txt = list.commands[1];
    EXPECT_EQ(txt.kind, UIDrawCommand::Kind::Text);
    EXPECT_EQ(txt.font, "display");
    EXPECT_FLOAT_EQ(txt.fontSize, 32.0f);
    EXPECT_FLOAT_EQ(txt.outlineWidth, 2.0f);
    // The mask's 200 units are 100 pixels, so the clip is the centre plus and minus 50.
    EXPECT_EQ(txt.clipMin, glm::vec2(220, 430));
    EXPECT_EQ(txt.clipMax, glm::vec2(320, 530));
}

TEST(UIDrawListTest, WorldAnchorFollowsTheProjectionAndHidesBehindTheCamera) {
    uitest::ScreenScope screen(1080, 1920);
    UIScreen::SetWorldToScreen([](const glm::vec3& w) -> std::optional<glm::vec3> {
        return glm::vec3(540 + w.x * 100, 960 - w.y * 100, w.z);
    });
    Node root;
    uitest::MakeCanvas(root);
    UIImage& label = AddImage(root, "label", {0, 0}, {100, 40});
    auto& anchor = label.GetNode().Attach<WorldAnchor>(label.GetNode());
    anchor.SetWorldPosition({1, 2, 10});
    anchor.SetScreenOffset({0, -30});

    UIDrawList list;
    UITree::BuildDrawList(list);
    ASSERT_EQ(list.commands.size(), 1u);
    // The point projects to {640, 760} and the offset lifts it by 30 pixels to 730. Taking off
    // half of 100 x 40 gives {590, 710}.
    EXPECT_EQ(list.commands[0].min, glm::vec2(590, 710));

    anchor.SetWorldPosition({1, 2, -5});  // behind the camera
    list.Clear();
    UITree::BuildDrawList(list);
    EXPECT_TRUE(list.commands.empty());
    UIScreen::Reset();
}
