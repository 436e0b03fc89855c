/*
 * Feeds LabelCheck::Check hand-made draw lists and painted frames, then looks at which labels it
 * reports and whether it found glyphs for each. Text builds the commands, Frame paints strokes at
 * chosen points and Measure replaces real font metrics, so where glyphs belong follows from plain
 * arithmetic.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/figures/LabelCheck.h"

using app::LabelCheck;
using engine::UIDrawCommand;

namespace {

constexpr int kW = 200, kH = 120;

UIDrawCommand Text(const std::string& text, glm::vec2 lo, glm::vec2 hi, float size = 30) {
    UIDrawCommand c;
    c.kind = UIDrawCommand::Kind::Text;
    c.text = text;
    c.min = lo;
    c.max = hi;
    c.fontSize = size;
    c.align = UIDrawCommand::Align::TopLeft;
    return c;
}

// Ten pixels a character, twenty high.
glm::vec2 Measure(const std::string& text, const std::string&, float) {
    // The font size is ignored: "RACE" measures 40 by 20 at any size.
    return {10.0f * static_cast<float>(text.size()), 20.0f};
}

// A dark frame with glyph-like white strokes where the drawn labels lie.
engine::Bitmap Frame(const std::vector<glm::ivec2>& strokes) {
    engine::Bitmap b;
    b.width = kW;
    b.height = kH;
    b.pixels.assign(static_cast<size_t>(kW) * kH * 4, 30);
    // A point {12, 10} paints columns 12, 15 and so on to 39 over rows 14 to 25, which lies inside
    // the 40 by 20 box of "RACE" placed at {10, 10}.
    for (glm::ivec2 at : strokes)
        for (int y = at.y + 4; y < at.y + 16; ++y)
            for (int x = at.x; x < at.x + 30; x += 3) std::fill_n(b.At(x, y), 3, 240);
    return b;
}

TEST(LabelCheckTest, LabelsWithoutGlyphsOnTheFrameAreMissingAndOthersAreLeftOut) {
    engine::UIDrawList list;
    list.commands.push_back(Text("RACE", {10, 10}, {100, 40}));
    list.commands.push_back(Text("48.7K", {110, 10}, {190, 40}));  // not drawn
    list.commands.push_back(Text("tiny", {10, 50}, {60, 70}, 8));  // too small to judge
    list.commands.push_back(Text("under", {10, 80}, {80, 100}));   // a window covers it
    UIDrawCommand panel;
    panel.min = {0, 75};
    panel.max = {100, 110};
    // Pushed after "under", whose box from {10, 80} to {80, 100} lies wholly inside this one.
    list.commands.push_back(panel);
    UIDrawCommand scrolled = Text("row 39", {110, 80}, {190, 100});
    scrolled.clipMin = {100, 0};
    // The clip ends at row 85, leaving 5 of the label's 20 rows.
    scrolled.clipMax = {200, 85};  // scrolled out of its view
    list.commands.push_back(scrolled);
    UIDrawCommand faded = Text("fading", {110, 50}, {190, 70});
    faded.color.a = 0.3f;
    list.commands.push_back(faded);

    const auto labels = LabelCheck::Check(list, Frame({{12, 10}}), {0, 0}, {kW, kH}, Measure);
    // Six texts go in and four are left out; the assert also keeps the indexing below in range.
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "RACE");
    EXPECT_TRUE(labels[0].drawn);
    EXPECT_EQ(labels[1].text, "48.7K");
    EXPECT_FALSE(labels[1].drawn);
}

TEST(LabelCheckTest, ALetterboxedFrameIsReadAtItsOrigin) {
    engine::UIDrawList list;
    list.commands.push_back(Text("BUY", {0, 0}, {60, 30}));
    // The label's {0, 0} lands at {50, 20} on the frame, so strokes there count, while strokes at
    // the frame's own corner must not.
    EXPECT_TRUE(LabelCheck::Check(list, Frame({{50, 20}}), {50, 20}, {100, 100}, Measure)[0].drawn);
    EXPECT_FALSE(LabelCheck::Check(list, Frame({{0, 0}}), {50, 20}, {100, 100}, Measure)[0].drawn);
}

}  // namespace
