/*
 * Picks a random name and, independently of it, a random flag each time the component attaches to
 * its owner.
 */
#include "game/race_flow/common/CarNameAndRegion.h"

#include "game/data/tables/AINamesTable.h"
#include "game/race_flow/common/RegionFlagSprites.h"

namespace game {

void CarNameAndRegion::OnComponentAttach() {
    EntityComponentBase::OnComponentAttach();
    name = AINamesTable::GetRandomName();
    region = RegionFlagSprites::GetRandomFlagSpriteName();
}

}  // namespace game
