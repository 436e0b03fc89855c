#pragma once

namespace game {

class CarEntity;

// The car steers outward with its edge within 0.1 m of the road's edge (its model loaded).
bool IsCarTowardsRoadEdgeOutside(const CarEntity* car);

}  // namespace game
