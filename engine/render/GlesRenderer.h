#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

namespace gles {
struct SceneItems;
}

// The OpenGL ES 3.0 backend. Needs a current GL context (the window or the offscreen host
// makes one). Meshes sharing a mesh and a material draw as one instanced call; the interface,
// particles, trails, billboards and shadows draw as batched quads from one atlas of pictures and
// texts. The passes live in gles/. Throws std::runtime_error when its shaders do not build.
class GlesRenderer final : public Renderer {
public:
    explicit GlesRenderer(std::string assetRoot);
    ~GlesRenderer() override;

    void BeginFrame(int width, int height) override;
    void DrawScene(const Node& root) override;
    void DrawUi(const UIDrawList& list) override;
    void EndFrame() override;
    void WaitIdle() override;
    void WarmUp() override;
    bool ReadPixels(Bitmap& out) override;
    glm::vec2 MeasureText(const std::string& text, const std::string& font, float fontSize) override;
    bool IsNull() const override { return false; }

    // A picture made in code, used wherever `name` is given as a texture or sprite path.
    void SetTexture(const std::string& name, const Bitmap& image);

    // How the atlas's two sides are used, for long-run reports.
    struct AtlasSideUse {
        int entries = 0;
        int rows = 0, rowsUsed = 0;
        float filled = 0;  // share of the side's texels under live entries
        uint64_t evictions = 0;
        uint64_t flushes = 0;    // room taken from the frame being drawn
        float busiestFrame = 0;  // the largest share of the side one frame drew from
    };
    struct AtlasUse {
        AtlasSideUse pictures, texts;
        int unplacedTexts = 0;  // drawn from a texture of their own
    };
    AtlasUse Atlas() const;

private:
    void ClearFrameIfPending();
    glm::ivec2 DrawOrigin() const;
    void WarmScaled(const gles::SceneItems& items);

    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
