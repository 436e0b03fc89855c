/*
 * Gives the interface static access to the Screen module. Reads go through Facts, which falls back
 * to a default Screen when none is found; setters go through Writable, which throws instead. The
 * module is looked up again on each call, so no reference to it is kept here.
 */
#include "engine/ui/UIScreen.h"

#include <algorithm>
#include <stdexcept>

#include "engine/platform/Screen.h"

namespace engine {
namespace {

// What the interface reads when no engine runs (a widget test with no host): the default phone.
const Screen& Facts() {
    static const Screen defaults;
    const Screen* screen = Screen::Find();
    return screen ? *screen : defaults;
}

Screen& Writable() {
    if (Screen* screen = Screen::Find()) return *screen;
    throw std::logic_error("no screen to set: the running engine has no Screen module");
}

}  // namespace

float UIScreen::Width() { return static_cast<float>(std::max(1, Facts().width)); }
float UIScreen::Height() { return static_cast<float>(std::max(1, Facts().height)); }

void UIScreen::SetSize(float width, float height) {
    // The casts drop the fraction before the minimum of 1 applies: 1079.9 gives 1079, and 0.5
    // gives 1.
    Writable().SetSize(std::max(1, static_cast<int>(width)), std::max(1, static_cast<int>(height)));
}

glm::vec4 UIScreen::SafeArea() {
    const Screen::Rect& r = Facts().safeArea;
    return {r.x, r.y, r.width, r.height};
}

void UIScreen::SetSafeArea(const glm::vec4& area) { Writable().safeArea = {area.x, area.y, area.z, area.w}; }

void UIScreen::ResetSafeArea() { Writable().safeArea = {0, 0, Width(), Height()}; }

void UIScreen::SetWorldToScreen(WorldToScreenFunction function) {
    Writable().SetWorldToScreen(std::move(function));
}

std::optional<glm::vec3> UIScreen::WorldToScreen(const glm::vec3& world) {
    return Facts().WorldToScreen(world);
}

bool UIScreen::HasWorldToScreen() { return Facts().HasWorldToScreen(); }

// Unlike the setters, does nothing when there is no screen.
void UIScreen::Reset() {
    if (Screen* screen = Screen::Find()) screen->Reset();
}

}  // namespace engine
