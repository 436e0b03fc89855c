/*
 * Puts name components on the match's computer cars and takes their labels off again, working on
 * the list CommonUtility returns; without a list neither step does anything.
 */
#include "game/flow/procedures/RaceProcedureSteps.h"

#include "game/race/car/CarEntity.h"
#include "game/race_flow/car_presentation/CarNameBillboardLoader.h"
#include "game/race_flow/common/CarNameAndRegion.h"
#include "game/runtime/common/CommonUtility.h"

namespace game {

void RaceProcedureSteps::PresentAis() {
    const auto* ais = CommonUtility::GetCurrentMatchAis();
    if (!ais) return;
    for (CarEntity* car : *ais) {
        // A car that already has a component keeps it, so the step can run again without adding a
        // second one.
        if (!car->ContainComponent(EntityComponentID::CarNameAndRegion))
            car->AddComponent<CarNameAndRegion>();
        if (!car->ContainComponent(EntityComponentID::CarNameBillboardLoader))
            car->AddComponent<CarNameBillboardLoader>();
    }
}

void RaceProcedureSteps::RemoveAiNameLabels() {
    const auto* ais = CommonUtility::GetCurrentMatchAis();
    if (!ais) return;
    for (CarEntity* car : *ais) car->RemoveComponent(EntityComponentID::CarNameBillboardLoader);
}

}  // namespace game
