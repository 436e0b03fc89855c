#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Bitmap.h"
#include "engine/render/RenderQuality.h"

namespace engine {

class Node;
struct UIDrawList;

// What the last frame cost.
struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int meshInstances = 0;
    int particles = 0;
    int uiQuads = 0;
};

// Draws frames: scenes seen through their cameras, then interface layers on top. The GLES
// backend draws into the current GL context; the null backend draws nothing (headless).
class Renderer {
public:
    virtual ~Renderer() = default;

    // A frame of the given drawable size in pixels.
    virtual void BeginFrame(int width, int height) = 0;
    // Every enabled camera under root, by depth, draws the nodes under root its mask includes.
    virtual void DrawScene(const Node& root) = 0;
    virtual void DrawUi(const UIDrawList& list) = 0;
    virtual void EndFrame() = 0;
    // Builds what scenes need (shader programs) ahead of their first frame; the launch calls it
    // behind the loading screen so start-up pays only for the interface.
    virtual void WarmUp() {}
    // Blocks until the frame is really drawn (benchmarks; frames are otherwise pipelined).
    virtual void WaitIdle() {}
    // The finished frame, top row first. False when the backend holds no pixels.
    virtual bool ReadPixels(Bitmap& out) = 0;

    // Size of a text as it would be drawn, in pixels (for layout).
    virtual glm::vec2 MeasureText(const std::string& text, const std::string& font, float fontSize) = 0;

    virtual bool IsNull() const = 0;
    const FrameStats& Stats() const { return stats; }
    RenderQuality Quality() const { return quality; }
    void SetQuality(RenderQuality value) { quality = value; }
    // Scenes drawn while this is set are covered by the interface: a backend may prepare them
    // (uploads, shader builds) without shading their pixels.
    void SetSceneHidden(bool value) { sceneHidden = value; }
    // The colour BeginFrame clears to.
    static constexpr glm::vec4 kDefaultClearColor{0.1f, 0.1f, 0.12f, 1.0f};
    void SetClearColor(const glm::vec4& value) { clearColor = value; }
    glm::ivec2 FrameSize() const { return frameSize; }
    // Where the frame lies in a larger drawable (a portrait game in a wide window), its origin
    // counted from the drawable's bottom-left corner as GL does; the rest of the drawable is
    // cleared black. A zero drawable means the frame is the whole drawable.
    void SetFramePlacement(glm::ivec2 drawableSize, glm::ivec2 originFromBottomLeft) {
        drawable = drawableSize;
        frameOrigin = originFromBottomLeft;
    }
    bool FramePlaced() const { return drawable.x > 0 && drawable.y > 0 && drawable != frameSize; }
    // Draws the scenes (and, with `interfaceToo`, the interface) into a picture of `scale` times
    // the frame's width and height, stretched over the frame at its end: a slow device shades
    // fewer pixels. 1 draws every pixel. Clamped to [0.5, 1].
    void SetRenderScale(float scale, bool interfaceToo) {
        renderScale = scale < 0.5f ? 0.5f : scale > 1.0f ? 1.0f : scale;
        interfaceScaled = interfaceToo;
    }
    float RenderScale() const { return renderScale; }
    bool InterfaceScaled() const { return interfaceScaled && renderScale < 1.0f; }

protected:
    FrameStats stats;
    RenderQuality quality = RenderQuality::High;
    bool sceneHidden = false;
    glm::vec4 clearColor = kDefaultClearColor;
    glm::ivec2 frameSize{0};
    glm::ivec2 drawable{0};
    glm::ivec2 frameOrigin{0};
    float renderScale = 1.0f;
    bool interfaceScaled = false;
};

}  // namespace engine
