#pragma once

#include <memory>
#include <string>

namespace engine {
class Node;
class Renderer;
class Window;
}  // namespace engine

namespace car_models {

// Renders car model prefabs to square PNG icons with a transparent background: three-quarter
// front view, fitted to the frame, with a soft ground shadow. One offscreen GL context serves
// every icon.
class CarIconRenderer {
public:
    static constexpr int kIconSize = 256;

    explicit CarIconRenderer(const std::string& assetRoot);
    ~CarIconRenderer();

    // Throws std::runtime_error when the prefab cannot be read or the PNG not written.
    void Render(const std::string& prefabPath, const std::string& pngPath);

private:
    std::string assetRoot;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::Node> stage;
};

}  // namespace car_models
