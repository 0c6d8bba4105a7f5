#pragma once
// The raycast vehicle under a car, for the platform's own .cpp files and the benchmarks (Bullet inside).
#include <memory>
#include "platform/physics/PhysicsInternal.h"

namespace dp {

class CarController;

// The car's wheels, springs and grip on `chassis`, read from the controller's tuning; added to no world yet.
std::unique_ptr<btRaycastVehicle> BuildCarVehicle(const CarController& car, btRigidBody& chassis,
                                                  btVehicleRaycaster& raycaster);

} // namespace dp
