#include "engine/ui/UiScreen.h"

#include <algorithm>

namespace engine {
namespace {

struct ScreenState {
    float width = 1080;
    float height = 1920;
    bool hasSafeArea = false;
    glm::vec4 safeArea{0.0f};
    UiScreen::WorldToScreenFunction worldToScreen;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

float UiScreen::Width() { return State().width; }
float UiScreen::Height() { return State().height; }

void UiScreen::SetSize(float width, float height) {
    State().width = std::max(1.0f, width);
    State().height = std::max(1.0f, height);
}

glm::vec4 UiScreen::SafeArea() {
    const ScreenState& s = State();
    return s.hasSafeArea ? s.safeArea : glm::vec4(0, 0, s.width, s.height);
}

void UiScreen::SetSafeArea(const glm::vec4& area) {
    State().safeArea = area;
    State().hasSafeArea = true;
}

void UiScreen::ResetSafeArea() { State().hasSafeArea = false; }

void UiScreen::SetWorldToScreen(WorldToScreenFunction function) {
    State().worldToScreen = std::move(function);
}

std::optional<glm::vec3> UiScreen::WorldToScreen(const glm::vec3& world) {
    if (!State().worldToScreen) return std::nullopt;
    return State().worldToScreen(world);
}

bool UiScreen::HasWorldToScreen() { return static_cast<bool>(State().worldToScreen); }

void UiScreen::Reset() { State() = ScreenState{}; }

}  // namespace engine
