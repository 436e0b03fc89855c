/*
 * Static access to the current Screen's size and safe area, plus one replaceable function that
 * projects world points to the screen. The projection is process-wide state, empty until
 * SetWorldToScreen is called.
 */
#include "engine/ui/UiScreen.h"

#include <algorithm>

#include "engine/platform/Screen.h"

namespace engine {
namespace {

UiScreen::WorldToScreenFunction& Projection() {
    static UiScreen::WorldToScreenFunction function;
    return function;
}

}  // namespace

// Held to at least 1, so a caller may divide by the size.
float UiScreen::Width() { return static_cast<float>(std::max(1, Screen::Current().width)); }
float UiScreen::Height() { return static_cast<float>(std::max(1, Screen::Current().height)); }

void UiScreen::SetSize(float width, float height) {
    // Fractions are cut off before the clamp: 1279.9 becomes 1279, and 0.5 becomes 0 and then 1.
    Screen::Current().SetSize(std::max(1, static_cast<int>(width)), std::max(1, static_cast<int>(height)));
}

glm::vec4 UiScreen::SafeArea() {
    const Screen::Rect& r = Screen::Current().safeArea;
    return {r.x, r.y, r.width, r.height};
}

void UiScreen::SetSafeArea(const glm::vec4& area) {
    Screen::Current().safeArea = {area.x, area.y, area.z, area.w};
}

// Uses the size at the time of the call, so set the size first.
void UiScreen::ResetSafeArea() { Screen::Current().safeArea = {0, 0, Width(), Height()}; }

void UiScreen::SetWorldToScreen(WorldToScreenFunction function) { Projection() = std::move(function); }

std::optional<glm::vec3> UiScreen::WorldToScreen(const glm::vec3& world) {
    if (!Projection()) return std::nullopt;
    return Projection()(world);
}

bool UiScreen::HasWorldToScreen() { return static_cast<bool>(Projection()); }

void UiScreen::Reset() {
    // Drops both the screen values and the projection; WorldToScreen then answers nullopt.
    Screen::Current() = Screen{};
    Projection() = nullptr;
}

}  // namespace engine
