/*
 * Checks how anchors, pivots, canvas scaling and layout groups turn into pixel rectangles. The
 * layout tests set a screen size, build a canvas tree, refresh the nodes and then compare their
 * ScreenRect, while the scaler test calls ScaleFactor directly. Anchored positions count y upwards
 * and screen rectangles count it downwards from the top, so the expected y values are flipped: a
 * bar 30 units above the bottom ends at the screen height minus 30 scaled units.
 */
#include <gtest/gtest.h>

#include "UITestTree.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UITree.h"

using namespace engine;
using uitest::AddBox;

namespace {

// Allows half a pixel for rounding on each side; the label tells which case or widget failed.
void ExpectRect(const UIRect& r, glm::vec2 min, glm::vec2 max, const char* what) {
    EXPECT_NEAR(r.min.x, min.x, 0.5f) << what;
    EXPECT_NEAR(r.min.y, min.y, 0.5f) << what;
    EXPECT_NEAR(r.max.x, max.x, 0.5f) << what;
    EXPECT_NEAR(r.max.y, max.y, 0.5f) << what;
}

}  // namespace

TEST(CanvasScalerTest, MatchBlendsWidthAndHeightLogarithmically) {
    Node n;
    CanvasScaler scaler(n);
    struct Case {
        glm::vec2 screen;
        float match;
        float factor;
    };
    // Match 0 follows the width ratio to 1080, match 1 the height ratio to 1920. The last case
    // tells a logarithmic blend from a linear one: ratios 2 and 1 at 0.5 give the square root of
    // 2, where a plain average would give 1.5.
    for (auto c : {Case{{1080, 1920}, 0, 1}, Case{{540, 960}, 0.5f, 0.5f}, Case{{1080, 2340}, 0, 1},
                   Case{{1080, 2340}, 1, 2340.0f / 1920}, Case{{1536, 2048}, 1, 2048.0f / 1920},
                   Case{{2160, 1920}, 0.5f, 1.41421356f}}) {
        scaler.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler.ScaleFactor(c.screen), c.factor, 1e-4f) << c.screen.x << "x" << c.screen.y;
    }
}

// A bottom bar, a top-right badge and a centred panel at a 9:19.5 phone and a 3:4 tablet.
TEST(RectLayoutTest, PhoneAndTabletPlaceAnchoredWidgets) {
    struct Case {
        const char* name;
        glm::vec2 screen;
        float match;
        glm::vec2 canvasSize;  // in canvas units
        float scale;           // pixels per unit
    };
    // The tablet is scaled by its height, 2048 / 1920, so its 1536 pixels of width make 1440
    // canvas units.
    for (auto c : {Case{"phone 9:19.5", {1080, 2340}, 0, {1080, 2340}, 1.0f},
                   Case{"tablet 3:4 matched by height", {1536, 2048}, 1, {1440, 1920}, 2048.0f / 1920}}) {
        uitest::ScreenScope screen(c.screen.x, c.screen.y);
        Node root("Canvas");
        uitest::MakeCanvas(root, 0, c.match);
        Node& bar = root.CreateChild("Bar");
        auto& barRt = bar.Attach<RectTransform>(bar);
        // The anchors span the full width but share one y, so the size delta is added to the width
        // and is itself the height.
        barRt.SetAnchors({0, 0}, {1, 0});
        barRt.SetPivot({0.5f, 0});
        barRt.SetSizeDelta({-40, 200});  // 20 units in from each side
        barRt.SetAnchoredPosition({0, 30});
        // The centre is 60 units in from the top right corner and half the size is 40, so the
        // badge lies 20 to 100 units from both edges.
        Node& badge = AddBox(root, "Badge", {1, 1}, {-60, -60}, {80, 80});
        Node& panel = AddBox(root, "Panel", {0.5f, 0.5f}, {0, 0}, {800, 600});
        UITree::RefreshLayout(bar);
        UITree::RefreshLayout(badge);
        UITree::RefreshLayout(panel);

        EXPECT_NEAR(RectTransform::Of(root)->Rect().Width(), c.canvasSize.x, 0.5f) << c.name;
        EXPECT_NEAR(RectTransform::Of(root)->Rect().Height(), c.canvasSize.y, 0.5f) << c.name;
        const float s = c.scale;
        const glm::vec2 px = c.screen;
        ExpectRect(barRt.ScreenRect(), {20 * s, px.y - 230 * s}, {px.x - 20 * s, px.y - 30 * s}, c.name);
        ExpectRect(RectTransform::Of(badge)->ScreenRect(), {px.x - 100 * s, 20 * s}, {px.x - 20 * s, 100 * s},
                   c.name);
        ExpectRect(RectTransform::Of(panel)->ScreenRect(), px * 0.5f - glm::vec2(400, 300) * s,
                   px * 0.5f + glm::vec2(400, 300) * s, c.name);
    }
}

TEST(RectLayoutTest, ScaleAndRotationApplyAroundThePivot) {
    uitest::ScreenScope screen(1080, 1920);
    Node root;
    uitest::MakeCanvas(root);
    Node& box = AddBox(root, "Box", {0.5f, 0.5f}, {0, 0}, {200, 100});
    box.SetLocalScale({0.5f, 0.5f, 1});
    UITree::RefreshLayout(box);
    ExpectRect(RectTransform::Of(box)->ScreenRect(), {490, 935}, {590, 985}, "half scale");

    // The scale is put back first, so the turn is measured at full size: half extents of 100 and
    // 50 swap, giving 540 ± 50 by 960 ± 100.
    box.SetLocalScale({1, 1, 1});
    box.SetLocalEulerAngles({0, 0, 90});
    UITree::RefreshLayout(box);
    ExpectRect(RectTransform::Of(box)->ScreenRect(), {490, 860}, {590, 1060}, "quarter turn");
    // A point right of the centre in local space lands above it on screen (turned anticlockwise).
    const glm::vec2 p = RectTransform::Of(box)->LocalToScreenPoint({50, 0});
    EXPECT_NEAR(p.x, 540, 0.01f);
    EXPECT_NEAR(p.y, 910, 0.01f);
}

TEST(RectLayoutTest, StretchWithInsetsAndOffsets) {
    uitest::ScreenScope screen(1080, 1920);
    Node root;
    uitest::MakeCanvas(root);
    Node& child = root.CreateChild("Inset");
    auto& rt = child.Attach<RectTransform>(child);
    // The order is left, bottom, right, top. The right and top insets become negative offsets, and
    // on screen the top inset of 40 is the minimum y while the bottom one gives 1920 - 20 = 1900.
    rt.SetStretch(10, 20, 30, 40);
    EXPECT_EQ(rt.OffsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(rt.OffsetMax(), glm::vec2(-30, -40));
    rt.Refresh();
    ExpectRect(rt.ScreenRect(), {10, 40}, {1050, 1900}, "inset");
}

TEST(LayoutGroupTest, VerticalStacksFromTheTopAndFitsItsHeight) {
    uitest::ScreenScope screen(1080, 1920);
    Node root;
    uitest::MakeCanvas(root);
    Node& list = root.CreateChild("List");
    auto& listRt = list.Attach<RectTransform>(list);
    listRt.SetAnchors({0, 1}, {1, 1});
    listRt.SetPivot({0.5f, 1});
    // The height of 10 is a placeholder that the fitted height of 175 replaces.
    listRt.SetSizeDelta({0, 10});
    auto& group = list.Attach<VerticalLayoutGroup>(list);
    group.SetPadding({20, 20, 10, 10});
    group.SetSpacing(5);
    group.SetFitContentHeight(true);
    Node& a = AddBox(list, "A", {0.5f, 0.5f}, {0, 0}, {100, 100});
    Node& hidden = AddBox(list, "Hidden", {0.5f, 0.5f}, {0, 0}, {100, 999});
    // An inactive child takes up neither its 999 of height nor a spacing.
    hidden.SetActive(false);
    Node& b = AddBox(list, "B", {0.5f, 0.5f}, {0, 0}, {100, 50});
    // The later child is refreshed first, so its place may not depend on the earlier one having
    // been refreshed.
    UITree::RefreshLayout(b);
    UITree::RefreshLayout(a);
    EXPECT_NEAR(listRt.Rect().Height(), 10 + 100 + 5 + 50 + 10, 0.01f);
    // The group widens the child from 100 to 1080 - 2 x 20 = 1040 but keeps its height. The next
    // one starts at 10 + 100 + 5 = 115.
    ExpectRect(RectTransform::Of(a)->ScreenRect(), {20, 10}, {1060, 110}, "first");
    ExpectRect(RectTransform::Of(b)->ScreenRect(), {20, 115}, {1060, 165}, "second");
}

TEST(LayoutGroupTest, GridFillsRowsAndCentresTheBlock) {
    uitest::ScreenScope screen(1080, 1920);
    Node root;
    uitest::MakeCanvas(root);
    Node& grid = AddBox(root, "Grid", {0.5f, 0.5f}, {0, 0}, {1000, 800});
    auto& g = grid.Attach<GridLayoutGroup>(grid);
    g.SetCellSize({200, 150});
    g.SetSpacing({20, 30});
    g.SetColumnCount(3);
    // The 1 x 1 size is replaced by the cell size. Five slots in three columns leave the second
    // row short.
    for (int i = 0; i < 5; ++i) AddBox(grid, "Slot" + std::to_string(i), {0.5f, 0.5f}, {0, 0}, {1, 1});
    UITree::RefreshLayout(*grid.Child(4));
    // Block width 3 x 200 + 2 x 20 = 640, centred in 1000: starts 180 in from the grid's left (40).
    struct Case {
        int index;
        glm::vec2 min;
    };
    // Columns step by 200 + 20 and rows by 150 + 30, from the grid's top at 560. Slot 3 starts at
    // 220 like slot 0: the short row is not centred by itself.
    for (auto c : {Case{0, {220, 560}}, Case{2, {660, 560}}, Case{3, {220, 740}}, Case{4, {440, 740}}}) {
        UITree::RefreshLayout(*grid.Child(c.index));
        ExpectRect(RectTransform::Of(*grid.Child(c.index))->ScreenRect(), c.min, c.min + glm::vec2(200, 150),
                   ("slot " + std::to_string(c.index)).c_str());
    }
}
