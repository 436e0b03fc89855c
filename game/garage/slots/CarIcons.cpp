#include "game/garage/slots/CarIcons.h"

#include <filesystem>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/resources/ResourceManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiImage.h"
#include "game/data/tables/VehicleTable.h"
#include "game/runtime/assets/AssetPathUtility.h"

namespace game {
namespace {

std::unordered_map<int, bool>& Rendered() {
    static std::unordered_map<int, bool> rendered;
    return rendered;
}

std::string RenderedPath(int carLevel) {
    const VehicleTable::Row* row = VehicleTable::Find(carLevel);
    return row ? AssetPathUtility::GetSpritePath("Car/" + row->Icon()) : std::string();
}

bool HasRendered(int carLevel) {
    auto it = Rendered().find(carLevel);
    if (it != Rendered().end()) return it->second;
    bool found = false;
    const std::string path = RenderedPath(carLevel);
    if (!path.empty() && engine::Engine::Exists())
        if (auto* resources = engine::Engine::Current().Get<engine::ResourceManager>())
            found = std::filesystem::exists(std::filesystem::path(resources->AssetRoot()) / path);
    Rendered()[carLevel] = found;
    return found;
}

}  // namespace

std::string CarIcons::SpritePath(int carLevel) {
    if (HasRendered(carLevel)) return RenderedPath(carLevel);
    return AssetPathUtility::GetSpritePath("car");
}

glm::vec4 CarIcons::Tint(int carLevel) {
    if (HasRendered(carLevel)) return glm::vec4(1.0f);
    // Hues walk round the colour wheel; every ten levels the paint gets deeper.
    const float hue = std::fmod(static_cast<float>(carLevel - 1) * 0.137f, 1.0f);
    const float value = 1.0f - 0.12f * static_cast<float>(((carLevel - 1) / 10) % 4);
    const glm::vec3 k(1.0f, 2.0f / 3.0f, 1.0f / 3.0f);
    const glm::vec3 p = glm::abs(glm::fract(glm::vec3(hue) + k) * 6.0f - glm::vec3(3.0f));
    const glm::vec3 rgb = value * glm::mix(glm::vec3(1.0f), glm::clamp(p - glm::vec3(1.0f), 0.0f, 1.0f), 0.75f);
    return glm::vec4(rgb, 1.0f);
}

void CarIcons::Apply(engine::UiImage& image, int carLevel) {
    image.SetSprite(SpritePath(carLevel));
    const float alpha = image.Color().a;
    glm::vec4 tint = Tint(carLevel);
    tint.a = alpha;
    image.SetColor(tint);
}

void CarIcons::Reset() { Rendered().clear(); }

}  // namespace game
