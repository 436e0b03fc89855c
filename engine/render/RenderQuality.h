#pragma once

namespace engine {

// Graphic quality levels, numbered as the game saves them. Lower levels switch effects off:
// Medium drops the full-screen radial blur and half the drawn particles, Low also drops trails
// and blob shadows. Simulation never depends on the level, so headless runs stay the same.
enum class RenderQuality : int { Low = 1, Medium = 2, High = 3 };

struct RenderFeatures {
    bool radialBlur = true;
    bool trails = true;
    bool blobShadows = true;
    int particleStride = 1;  // draw every n-th particle

    static RenderFeatures For(RenderQuality quality) {
        RenderFeatures f;
        if (quality <= RenderQuality::Medium) {
            f.radialBlur = false;
            f.particleStride = 2;
        }
        if (quality <= RenderQuality::Low) {
            f.trails = false;
            f.blobShadows = false;
        }
        return f;
    }
};

}  // namespace engine
