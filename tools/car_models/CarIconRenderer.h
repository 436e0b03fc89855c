#pragma once

#include <memory>
#include <string>
#include <vector>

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

    // The frame is the icon size times the supersampling unless given.
    explicit CarIconRenderer(const std::string& assetRoot, int frameWidth = 0, int frameHeight = 0);
    ~CarIconRenderer();

    // Throws std::runtime_error when the prefab cannot be read or the PNG not written.
    void Render(const std::string& prefabPath, const std::string& pngPath);
    // The models side by side on a stretch of road, seen from behind and above as the race
    // camera sees them, at the frame size (to judge them as a player does).
    void RenderRoad(const std::vector<std::string>& prefabPaths, const std::string& pngPath);

private:
    // Mesa and the display libraries keep allocations for the life of the process: leak checks
    // of sanitized builds pause while the GL context lives.
    struct LeakCheckPause {
        LeakCheckPause();
        ~LeakCheckPause();
    };

    engine::Node& Load(const std::string& prefabPath, engine::Node& parent);

    LeakCheckPause pause;
    std::string assetRoot;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::Node> stage;
    int frameWidth, frameHeight;
};

}  // namespace car_models
