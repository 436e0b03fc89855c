#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// Headless backend: accepts every frame and draws nothing. Text measures as a fixed share of
// the font size per character so layouts are the same on every machine.
class NullRenderer final : public Renderer {
public:
    void BeginFrame(int width, int height) override;
    void DrawScene(const Node&) override {}
    void DrawUi(const UIDrawList&) override {}
    void EndFrame() override {}
    bool ReadPixels(Bitmap&) override { return false; }
    glm::vec2 MeasureText(const std::string& text, const std::string& font, float fontSize) override;
    bool IsNull() const override { return true; }
};

}  // namespace engine
