#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/gles/RadialBlurPass.h"

using engine::gles::RadialBlurPass;

namespace {

// Whether p lies in one of the ring's triangles.
bool Covered(const std::vector<RadialBlurPass::RingVertex>& v, const std::vector<unsigned short>& idx,
             glm::vec2 p) {
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::vec2 a = v[idx[i]].uv, b = v[idx[i + 1]].uv, c = v[idx[i + 2]].uv;
        const auto side = [&](glm::vec2 e0, glm::vec2 e1) {
            return (e1.x - e0.x) * (p.y - e0.y) - (e1.y - e0.y) * (p.x - e0.x);
        };
        const float d0 = side(a, b), d1 = side(b, c), d2 = side(c, a);
        if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0)) return true;
    }
    return false;
}

// The composite covers the whole picture except a hole around the centre where the streaks
// would not show, and fades from nothing at the hole to the full blur further out.
TEST(RadialBlurPassTest, TheRingSparesTheSharpCentreAndCoversTheRest) {
    struct Case {
        glm::vec2 center;
        float width;
    };
    for (const Case& c : {Case{{0.5f, 0.5f}, 0.06f}, {{0.5f, 0.62f}, 0.3f}, {{0.1f, 0.9f}, 0.06f}}) {
        std::vector<RadialBlurPass::RingVertex> ring;
        std::vector<unsigned short> indices;
        RadialBlurPass::BuildRing(c.center, c.width, {720, 1280}, ring, indices);
        ASSERT_FALSE(indices.empty());
        EXPECT_FALSE(Covered(ring, indices, c.center)) << c.width;
        for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(1, 1)}) {
            if (glm::length(corner - c.center) < 0.45f)
                continue;  // a corner near the centre may lie in the hole
            EXPECT_TRUE(Covered(ring, indices, corner)) << c.width << " at " << corner.x << "," << corner.y;
        }
        float innermost = 1, outermost = 0;
        for (const auto& v : ring) {
            const float r = glm::length(v.uv - c.center);
            if (r < glm::length(ring.front().uv - c.center) + 1e-5f)
                innermost = std::min(innermost, 1 - v.alpha);
            outermost = std::max(outermost, v.alpha);
            EXPECT_GE(v.alpha, 0.0f);
            EXPECT_LE(v.alpha, 1.0f);
        }
        EXPECT_FLOAT_EQ(innermost, 1.0f) << "no blur at the hole's edge";
        EXPECT_FLOAT_EQ(ring.back().alpha, 1.0f) << "the full blur outside";
    }
}

}  // namespace
