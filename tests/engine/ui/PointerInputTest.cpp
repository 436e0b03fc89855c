/*
 * Sends synthetic presses, moves, drags and typed text through PointerInput into small widget
 * trees and checks which widget reacts and in what order. The fixture adds the module to an Engine
 * and sets a 1080 x 1920 screen, where one canvas unit is one pixel. Button clicks and Listen
 * triggers append to one shared log, so the order of its entries is the order of delivery. Widget
 * positions are offsets from the parent's anchor with y up, while pointer positions are pixels
 * from the top left with y down, so the canvas centre is {540, 960}.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestTree.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UITree.h"

using namespace engine;
using uitest::AddBox;

namespace {

class PointerInputTest : public ::testing::Test {
protected:
    Engine engine;
    uitest::ScreenScope screen{1080, 1920};
    // Initialised from engine, so engine has to stay declared above it.
    PointerInput& input = engine.AddModule<PointerInput>(FramePhase::Input);
    std::vector<std::string> log;

    Button& AddButton(Node& parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
        Node& n = AddBox(parent, name, {0.5f, 0.5f}, pos, size);
        n.Attach<UIImage>(n);
        auto& b = n.Attach<Button>(n);
        // The name is captured by copy because callers pass literals: the temporary string behind
        // the reference is gone by the time a click runs the listener.
        b.AddClickListener([this, name] { log.push_back(name); });
        return b;
    }
    // Logs every event of the given kinds that reaches the node.
    EventTrigger& Listen(Node& n, std::initializer_list<UIEventKind> kinds) {
        // The listeners hold the node by reference, so it must live as long as its trigger does.
        // An entry reads as node name, colon, kind, for example "Pad:PointerDown".
        auto& trigger = n.Attach<EventTrigger>(n);
        for (UIEventKind k : kinds)
            trigger.AddListener(
                k, [this, &n, k](PointerEventData&) { log.push_back(n.Name() + ":" + UIEventKindName(k)); });
        return trigger;
    }
};

}  // namespace

TEST_F(PointerInputTest, ClickGoesToTheTopmostWidgetBySortingOrderThenSiblingOrder) {
    Node low("Low"), high("High");
    uitest::MakeCanvas(low, 0);
    uitest::MakeCanvas(high, 10);
    AddButton(low, "low-first", {0, 0}, {400, 400});
    AddButton(low, "low-second", {0, 0}, {400, 400});
    // The low buttons span x 340 to 740 and this one 740 to 940.
    AddButton(high, "high", {300, 0}, {200, 200});  // right of the centre only

    input.Click({540, 960});  // both low buttons overlap here; the later sibling is on top
    input.Click({840, 960});  // the higher canvas covers the low buttons' right part
    EXPECT_EQ(log, (std::vector<std::string>{"low-second", "high"}));
    // x = 740 is the right edge of both low buttons (540 + 200) and the left edge of the high one
    // (840 - 100), so three hits require both edges to count as inside.
    EXPECT_EQ(UITree::RaycastAll({740, 960}).size(), 3u);
}

TEST_F(PointerInputTest, ReleaseGoesToThePressedWidgetAndClicksOnlyOnIt) {
    Node root;
    uitest::MakeCanvas(root);
    Button& a = AddButton(root, "a", {-300, 0}, {200, 200});
    AddButton(root, "b", {300, 0}, {200, 200});
    input.PointerDown(1, {240, 960});
    EXPECT_TRUE(a.IsPressed());
    input.PointerUp(1, {840, 960});  // released over b: neither clicks
    EXPECT_FALSE(a.IsPressed());
    EXPECT_TRUE(log.empty());
    input.PointerDown(1, {240, 960});
    // Ten pixels right and five down of the press, still within a, which spans x 140 to 340, so
    // the small shift does not cost the click.
    input.PointerUp(1, {250, 965});
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(PointerInputTest, NonInteractableButtonsAndBlockingGroups) {
    Node root;
    uitest::MakeCanvas(root);
    Button& under = AddButton(root, "under", {0, 0}, {400, 400});
    Button& over = AddButton(root, "over", {0, 0}, {200, 200});
    over.SetInteractable(false);
    input.Click({540, 960});  // the disabled button still takes the touch
    EXPECT_TRUE(log.empty());

    over.GetNode().Attach<CanvasGroup>(over.GetNode()).SetBlocksRaycasts(false);
    input.Click({540, 960});  // now the touch passes through it
    EXPECT_EQ(log, (std::vector<std::string>{"under"}));

    // The group alone disables the button here, as the button's own interactable flag was never
    // changed. The log is not cleared, so a size of 1 means this last click added nothing.
    under.GetNode().Attach<CanvasGroup>(under.GetNode()).SetInteractable(false);
    input.Click({540, 960});
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(PointerInputTest, DragEventsCarryDeltaAndGoToTheDragTarget) {
    Node root;
    uitest::MakeCanvas(root);
    Node& pad = AddBox(root, "Pad", {0.5f, 0.5f}, {0, 0}, {600, 600});
    pad.Attach<HitArea>(pad);
    std::vector<glm::vec2> deltas;
    auto& trigger = Listen(pad, {UIEventKind::PointerDown, UIEventKind::BeginDrag, UIEventKind::EndDrag,
                                 UIEventKind::PointerUp, UIEventKind::PointerClick});
    // Drag is left out of the Listen kinds above and handled here, so the drag steps fill deltas
    // and stay out of the log.
    trigger.AddListener(UIEventKind::Drag, [&](PointerEventData& e) {
        deltas.push_back(e.delta);
        EXPECT_EQ(e.pointerId, 3);
    });

    input.PointerDown(3, {540, 960});
    input.PointerMove(3, {544, 960});   // under the drag threshold
    input.PointerMove(3, {560, 960});   // begins the drag
    input.PointerMove(3, {1000, 100});  // leaves the pad: still its drag
    input.PointerUp(3, {1000, 100});
    // PointerUp comes before EndDrag. PointerClick is listened for as well but must not appear
    // after this drag.
    EXPECT_EQ(log,
              (std::vector<std::string>{"Pad:PointerDown", "Pad:BeginDrag", "Pad:PointerUp", "Pad:EndDrag"}));
    ASSERT_EQ(deltas.size(), 2u);
    // Deltas run from the previous move, not from the press: 560 - 544 = 16, so the 4 pixels under
    // the threshold are not made up later. The next is {1000 - 560, 100 - 960}.
    EXPECT_EQ(deltas[0], glm::vec2(16, 0));
    EXPECT_EQ(deltas[1], glm::vec2(440, -860));
    EXPECT_FALSE(input.IsPointerDown(3));
}

TEST_F(PointerInputTest, TwoPointersAreIndependent) {
    Node root;
    uitest::MakeCanvas(root);
    AddButton(root, "left", {-300, 0}, {200, 200});
    AddButton(root, "right", {300, 0}, {200, 200});
    input.PointerDown(0, {240, 960});
    input.PointerDown(1, {840, 960});
    EXPECT_EQ(input.PointerDownCount(), 2);
    input.PointerUp(1, {840, 960});
    input.PointerUp(0, {240, 960});
    // The pointers are released in the reverse order of their presses, which shows that clicks
    // follow the releases.
    EXPECT_EQ(log, (std::vector<std::string>{"right", "left"}));
}

TEST_F(PointerInputTest, UnhandledKindsTravelToTheNearestAncestorThatHandlesThem) {
    Node root;
    uitest::MakeCanvas(root);
    Node& panel = AddBox(root, "Panel", {0.5f, 0.5f}, {0, 0}, {800, 800});
    // The panel listens for PointerDown too, yet logs none: the row is nearer to the icon and
    // takes it first.
    Listen(panel, {UIEventKind::PointerDown, UIEventKind::Drag, UIEventKind::BeginDrag});
    Node& row = AddBox(panel, "Row", {0.5f, 0.5f}, {0, 0}, {600, 200});
    Listen(row, {UIEventKind::PointerDown, UIEventKind::PointerClick});
    Node& icon = AddBox(row, "Icon", {0.5f, 0.5f}, {0, 0}, {100, 100});
    icon.Attach<UIImage>(icon);

    // Two steps of 130 pixels each. The first passes the threshold and yields both BeginDrag and
    // Drag, the second another Drag. The icon is what gets hit, but it has no trigger of its own.
    input.Drag({540, 960}, {540, 700}, 2);
    input.Click({540, 960});
    // The row takes the presses and the click, the panel the drag.
    EXPECT_EQ(log, (std::vector<std::string>{"Row:PointerDown", "Panel:BeginDrag", "Panel:Drag", "Panel:Drag",
                                             "Row:PointerDown", "Row:PointerClick"}));
}

TEST_F(PointerInputTest, ScrollViewDragScrollsAndCancelsTheButtonPress) {
    Node root;
    uitest::MakeCanvas(root);
    Node& view = AddBox(root, "View", {0.5f, 0.5f}, {0, 0}, {600, 400});
    view.Attach<HitArea>(view);
    auto& scroll = view.Attach<ScrollRect>(view);
    // Without inertia the positions checked below depend on the pointer moves alone.
    scroll.SetInertia(false);
    Node& content = view.CreateChild("Content");
    auto& contentRt = content.Attach<RectTransform>(content);
    contentRt.SetAnchors({0, 1}, {1, 1});
    contentRt.SetPivot({0.5f, 1});
    // Content of 1000 in a view of 400 leaves 600 units to scroll, the divisor in the normalized
    // position.
    contentRt.SetSizeDelta({0, 1000});
    scroll.SetContent(&content);
    Button& item = AddButton(content, "item", {0, 0}, {600, 300});
    RectTransform::Of(item.GetNode())->SetAnchors({0.5f, 1}, {0.5f, 1});
    // Puts the top of the 300 high button level with the top of the content, so it covers y 760 to
    // 1060 on screen and the press at 900 lands on it.
    RectTransform::Of(item.GetNode())->SetAnchoredPosition({0, -150});
    UITree::UpdateBehaviours(0, 0);

    EXPECT_FLOAT_EQ(scroll.NormalizedPosition().y, 1.0f);
    input.PointerDown(0, {540, 900});
    EXPECT_TRUE(item.IsPressed());
    input.PointerMove(0, {540, 850});
    input.PointerMove(0, {540, 700});  // content moves up by 200 units
    // The drag has passed from the button to the scroll view above it, which ends the press, so
    // the release below logs no click.
    EXPECT_FALSE(item.IsPressed());
    input.PointerUp(0, {540, 700});
    EXPECT_TRUE(log.empty());
    EXPECT_NEAR(contentRt.AnchoredPosition().y, 200, 0.01f);
    EXPECT_NEAR(scroll.NormalizedPosition().y, 1.0f - 200.0f / 600.0f, 1e-4f);

    // The view's top is at y 760, so this press is above it. It still hits the item, which has
    // scrolled to y 560 to 860 and has no mask over it here. 200 + 700 = 900 would pass the limit
    // of 600.
    input.Drag({540, 700}, {540, 0}, 4);  // far past the end: clamped
    EXPECT_NEAR(contentRt.AnchoredPosition().y, 600, 0.01f);
    EXPECT_NEAR(scroll.NormalizedPosition().y, 0.0f, 1e-4f);
    scroll.SetNormalizedPosition({0, 1});
    EXPECT_NEAR(contentRt.AnchoredPosition().y, 0, 0.01f);
}

TEST_F(PointerInputTest, ToggleFlipsAndTextInputKeepsItsLimit) {
    Node root;
    uitest::MakeCanvas(root);
    Node& t = AddBox(root, "Toggle", {0.5f, 0.5f}, {-300, 0}, {200, 100});
    t.Attach<UIImage>(t);
    auto& toggle = t.Attach<Toggle>(t);
    Node& check = AddBox(t, "Check", {0.5f, 0.5f}, {0, 0}, {50, 50});
    toggle.SetCheckNode(&check);
    std::vector<bool> changes;
    toggle.AddValueChangedListener([&](bool on) { changes.push_back(on); });
    // Handing over the check node applies the toggle's initial off state to it.
    EXPECT_FALSE(check.ActiveSelf());
    input.Click({240, 960});
    input.Click({240, 960});
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    Node& f = AddBox(root, "Name", {0.5f, 0.5f}, {300, 0}, {400, 100});
    f.Attach<UIImage>(f);
    auto& field = f.Attach<InputField>(f);
    Node& label = AddBox(f, "Text", {0.5f, 0.5f}, {0, 0}, {400, 100});
    auto& text = label.Attach<Text>(label);
    field.SetTextComponent(&text);
    field.SetCharacterLimit(5);
    std::vector<std::string> ended;
    field.AddEndEditListener([&](const std::string& s) { ended.push_back(s); });

    // Had this been kept, it would have filled the limit of five before the real input.
    input.TypeText("ignored");  // nothing focused
    input.Click({840, 960});
    EXPECT_TRUE(field.IsFocused());
    input.TypeText("Zoë");
    // "Zoë" takes three of the five places, so just "Ra" still fits.
    input.TypeText("Racer");
    EXPECT_EQ(field.GetText(), "ZoëRa");  // five characters, six bytes
    EXPECT_EQ(text.GetText(), "ZoëRa");
    input.Backspace();
    input.Backspace();
    // The third backspace removes "ë" with both its bytes, not half of the character.
    input.Backspace();
    EXPECT_EQ(field.GetText(), "Zo");
    input.Click({240, 960});  // tapping elsewhere ends the edit
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Zo"}));
}

TEST_F(PointerInputTest, DestroyingThePressedWidgetMidPressIsSafe) {
    Node root;
    uitest::MakeCanvas(root);
    Button& b = AddButton(root, "gone", {0, 0}, {200, 200});
    input.PointerDown(0, {540, 960});
    // The returned owner is dropped at once, so b refers to a dead button from here on. The
    // release must find no target, and the checks may not read b.
    root.DetachChild(&b.GetNode());  // destroys it
    input.PointerUp(0, {540, 960});
    EXPECT_TRUE(log.empty());
}

TEST_F(PointerInputTest, AWidgetHiddenMidPressHearsNoMoreOfThatPointer) {
    Node root;
    uitest::MakeCanvas(root);
    Node& pad = AddBox(root, "Pad", {0.5f, 0.5f}, {0, 0}, {600, 600});
    pad.Attach<HitArea>(pad);
    Listen(pad, {UIEventKind::PointerDown, UIEventKind::BeginDrag, UIEventKind::Drag, UIEventKind::PointerUp,
                 UIEventKind::EndDrag, UIEventKind::PointerClick});
    input.PointerDown(0, {540, 960});
    // 60 pixels are past the threshold, so this move logs both BeginDrag and Drag.
    input.PointerMove(0, {600, 960});
    pad.SetActive(false);  // its form closed
    input.PointerMove(0, {700, 960});
    input.PointerUp(0, {700, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"Pad:PointerDown", "Pad:BeginDrag", "Pad:Drag"}));
    // The pad hears no PointerUp or EndDrag, yet the input still clears its own record of the
    // pointer.
    EXPECT_FALSE(input.IsPointerDown(0));

    log.clear();
    pad.SetActive(true);
    input.PointerDown(0, {540, 960});
    root.SetActive(false);  // a hidden ancestor hides it too
    input.PointerUp(0, {540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"Pad:PointerDown"}));
}
