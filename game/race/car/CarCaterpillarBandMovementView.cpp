#include "game/race/car/CarCaterpillarBandMovementView.h"

#include "engine/render/MeshRenderer.h"
#include "game/race/car/CarMovementProperty.h"
#include "game/race_flow/car_presentation/CarModelEntity.h"

namespace game {

void CarCaterpillarBandMovementView::OnEntityUpdate(float dt, float) {
    const CarMovementProperty* movement = Movement();
    CarEntity* car = Car();
    if (!movement || !car) return;
    textureOffset += movement->forwardSpeed * dt * 0.2f;
    CarModelEntity* model = car->LoadedModel();
    if (!model) return;
    // Our renderer has no texture offset: the bands shade with the scroll instead.
    const float shade = 0.85f + 0.15f * (textureOffset - static_cast<float>(static_cast<int>(textureOffset)));
    for (engine::MeshRenderer* band : model->CaterpillarBandMeshRenderers())
        if (band) band->tint = glm::vec4(shade, shade, shade, 1);
}

}  // namespace game
