#include "game/race/car/CarCaterpillarBandMovementView.h"

#include "engine/render/MeshRenderer.h"
#include "game/cars/CarModelEntity.h"
#include "game/race/car/CarMovementProperty.h"

namespace game {

void CarCaterpillarBandMovementView::OnEntityUpdate(float dt, float) {
    const CarMovementProperty* movement = Movement();
    CarEntity* car = Car();
    if (!movement || !car) return;
    textureOffset += movement->forwardSpeed * dt * 0.2f;
    CarModelEntity* model = car->LoadedModel();
    if (!model) return;
    // Each band has a material of its own, so the scroll moves only this car's treads.
    for (engine::MeshRenderer* band : model->CaterpillarBandMeshRenderers())
        if (band && band->material) band->material->textureOffset = glm::vec2(0, textureOffset);
}

}  // namespace game
