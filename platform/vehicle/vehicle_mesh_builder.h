#pragma once

#include "platform/mesh/mesh_data.h"
#include "platform/vehicle/vehicle_profile.h"

namespace engine {

// The low-poly body (lower body and cabin) of a vehicle, in the vehicle's frame: origin on the
// ground under the body's centre, +z forward. Faces are finely gridded so dents show.
MeshData buildVehicleBody(const VehicleBody& body);
// One wheel, centred on its axle (along x).
MeshData buildVehicleWheel(const VehicleBody& body);

}  // namespace engine
