#pragma once

#include "platform/mesh/mesh_data.h"
#include "platform/vehicle/vehicle_profile.h"

namespace engine {

// The meshes of a vehicle, in the vehicle's frame: origin on the ground under the body's
// centre, +z forward. The body is lofted from cross-sections close enough together that dents
// show, with wheel arches that clear the tyres at the top of their travel, bumpers, a grille,
// the roof and the window pillars; the glass is a mesh of its own so it takes its own material.

MeshData buildVehicleBody(const VehicleProfile& profile);
// The cabin's windows, tinted from the profile's cabin colour and lighter towards the roof,
// where they mirror the sky.
MeshData buildVehicleGlass(const VehicleProfile& profile);
// One wheel, centred on its axle (along x): a tyre, and a rim with five spokes on its +x face,
// the outer face of a right-hand wheel; the left-hand ones are its mirror image.
MeshData buildVehicleWheel(const VehicleBody& body);

// Where a lamp sits on the body: its centre, its turn about the vertical (degrees, following
// the rounded nose or tail) and its size. These are the right-hand lamps; the left ones mirror
// them (x and the turn negated).
struct LampPlacement {
    Vec3 position{0, 0, 0};
    float yaw = 0;
    Vec3 size{0, 0, 0};
};
LampPlacement headlightPlacement(const VehicleProfile& profile);
LampPlacement taillightPlacement(const VehicleProfile& profile);
// A lamp of its placement's size, centred on its origin: its own mesh, not a scaled box, so a
// dent moves its corners by the same metres as the body's around it.
MeshData buildVehicleLamp(const LampPlacement& lamp);

}  // namespace engine
