#include <gtest/gtest.h>

#include "engine/render/Camera.h"

using namespace engine;

// Left-handed: the camera looks along +z, +x is to the right of the picture, +y up.
TEST(CameraTest, ProjectsTheWorldLeftHanded) {
    Node node;
    node.SetLocalPosition({0, 0, -10});
    Camera cam;
    const glm::vec2 screen(200, 100);
    struct Case {
        glm::vec3 world;
        bool right, below, center;
    };
    for (auto c : {Case{{0, 0, 0}, false, false, true}, Case{{3, 0, 0}, true, false, false},
                   Case{{0, -3, 0}, false, true, false}}) {
        const glm::vec3 s = cam.WorldToScreen(node, c.world, screen);
        EXPECT_GT(s.z, 0);
        if (c.center) {
            EXPECT_NEAR(s.x, 100, 1e-3f);
            EXPECT_NEAR(s.y, 50, 1e-3f);
        }
        if (c.right) {
            EXPECT_GT(s.x, 100);
        }
        if (c.below) {
            EXPECT_GT(s.y, 50);  // screen y grows downwards
        }
    }
    EXPECT_LT(cam.WorldToScreen(node, {0, 0, -20}, screen).z, 0);  // behind
}

TEST(CameraTest, ViewportOffsetsTheProjection) {
    Node node;
    Camera cam;
    cam.viewport = {0.5f, 0.0f, 0.5f, 1.0f};  // right half
    const glm::vec3 s = cam.WorldToScreen(node, {0, 0, 5}, {200, 100});
    EXPECT_NEAR(s.x, 150, 1e-3f);
}
