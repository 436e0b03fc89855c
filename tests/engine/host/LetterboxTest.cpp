/*
 * Checks how a window is fitted with a portrait game area, and how window points are turned into
 * points of that area.
 */
#include <gtest/gtest.h>

#include "engine/host/Letterbox.h"

using engine::Letterbox;

namespace {

// Windows wider than 3:4 get a centred area of that shape. At 720x500 the width is 500 * 3 / 4 =
// 375 and the left bar (720 - 375) / 2, rounded down to 172. An empty window still gets a size of
// one by one, never zero.
TEST(LetterboxTest, WideWindowsKeepAPortraitAreaOfTheFullHeight) {
    struct Case {
        glm::ivec2 window, origin, size;
        bool landscape;
    };
    for (const Case& c :
         {Case{{720, 1280}, {0, 0}, {720, 1280}, false},
          Case{{768, 1024}, {0, 0}, {768, 1024}, false},  // a tablet: used whole
          Case{{720, 1600}, {0, 0}, {720, 1600}, false},  // a tall phone
          Case{{1000, 800}, {200, 0}, {600, 800}, true}, Case{{720, 500}, {172, 0}, {375, 500}, true},
          Case{{2400, 1080}, {795, 0}, {810, 1080}, true},  // a phone held sideways
          Case{{0, 0}, {0, 0}, {1, 1}, false}}) {
        const Letterbox box = Letterbox::Fit(c.window);
        EXPECT_EQ(box.origin, c.origin) << c.window.x << "x" << c.window.y;
        EXPECT_EQ(box.size, c.size) << c.window.x << "x" << c.window.y;
        EXPECT_EQ(box.landscape, c.landscape) << c.window.x << "x" << c.window.y;
    }
}

TEST(LetterboxTest, WindowPointsBecomeGamePointsAndGlCountsFromTheBottom) {
    const Letterbox box = Letterbox::Fit({1000, 800});
    EXPECT_TRUE(box.Boxed());
    EXPECT_EQ(box.ToGame({200, 0}), glm::vec2(0, 0));
    // The area starts at 200 and is 600 wide, so window column 799 is its last, 599.
    EXPECT_EQ(box.ToGame({799, 400}), glm::vec2(599, 400));
    EXPECT_LT(box.ToGame({100, 400}).x, 0) << "a press on a bar lies outside the game";
    EXPECT_EQ(box.GlOrigin(), glm::ivec2(200, 0));
    EXPECT_FALSE(Letterbox::Fit({720, 1280}).Boxed());
}

}  // namespace
