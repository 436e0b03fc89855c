/*
 * Maps a car level to its sprite path through the vehicle table and applies that sprite to an
 * image.
 */
#include "game/garage/slots/CarIcons.h"

#include "engine/ui/UIImage.h"
#include "game/data/tables/VehicleTable.h"
#include "game/runtime/assets/AssetPathUtility.h"

namespace game {

std::string CarIcons::SpritePath(int carLevel) {
    const VehicleTable::Row* row = VehicleTable::Find(carLevel);
    return row ? AssetPathUtility::GetSpritePath("Car/" + row->Icon()) : std::string();
}

void CarIcons::Apply(engine::UIImage& image, int carLevel) {
    image.SetSprite(SpritePath(carLevel));
    // Clears a tint left by earlier use without undoing a fade.
    image.SetColor({1, 1, 1, image.Color().a});
}

}  // namespace game
