#pragma once

#include <string>

#include "platform/core/asset.h"
#include "platform/core/math.h"
#include "platform/core/record_table.h"
#include "platform/core/result.h"

namespace engine {

// How a vehicle drives. Units: kilograms, kilowatts, metres, seconds, degrees.
struct VehicleHandling {
    float mass = 1200;                   // kg
    float power = 70;                    // kW at the driven wheels
    float topSpeed = 40;                 // m/s; the engine stops pushing there
    float reverseSpeed = 8;              // m/s
    std::string drive = "front";         // "front", "rear" or "all"
    float grip = 1.2f;                   // tyre friction coefficient
    float brakeDeceleration = 8;         // m/s² at full brake, on top of drag
    float dragCoefficient = 0.4f;        // N per (m/s)²: air drag = this × speed²
    float rollingResistance = 0.015f;    // fraction of the weight
    float suspensionStiffness = 25;      // per unit of mass: N per metre per kg
    float suspensionCompression = 2.5f;  // damping while compressing, per unit of mass
    float suspensionRelaxation = 3.5f;   // damping while extending, per unit of mass
    float suspensionTravel = 0.25f;      // m, rest length of the springs
    float antiRoll = 0.6f;               // 0..1: share of a roll the anti-roll bars resist
    float maxSteerAngle = 35;            // degrees at standstill
    float highSpeedSteerAngle = 6;       // degrees at top speed
    float steerSpeed = 180;              // degrees per second the wheels turn
    float centerOfMassHeight = 0.45f;    // m above the ground contact level of the body's origin

    static void describe(RecordTable<VehicleHandling>& t);
};

// The body's shape, from which its meshes (body, glass, lamps, wheels) and wheel layout are
// built. Metres.
struct VehicleBody {
    float length = 4.2f;
    float width = 1.8f;
    float height = 0.7f;  // the lower body
    float groundClearance = 0.25f;
    float noseLength = 0.9f;  // how far back the bonnet slopes
    float noseDrop = 0.25f;   // how much it slopes
    float tailLength = 0.4f;
    float tailDrop = 0.15f;
    float cabinLength = 2.0f;
    float cabinHeight = 0.6f;
    float cabinOffset = -0.2f;    // z of the cabin's centre
    float cabinTaper = 0.15f;     // share of the width the roof loses on each side
    float windshieldRake = 0.5f;  // share of the cabin height the roof's front edge moves back
    float rearRake = 0.3f;
    float wheelRadius = 0.33f;
    float wheelWidth = 0.22f;
    float wheelbase = 2.5f;
    float track = 1.55f;                      // between the wheels' centres, across
    int detail = 40;                          // cross-sections along the length of the body, about
    float bedLength = 0;                      // a pickup's open bed behind the cabin; 0 for none
    Color color{0.8f, 0.1f, 0.1f, 1};         // the paint
    Color cabinColor{0.15f, 0.2f, 0.25f, 1};  // the windows' tint

    static void describe(RecordTable<VehicleBody>& t);
};

struct VehicleProfile {
    std::string name;         // the file's name: "car1"
    std::string displayName;  // shown in the garage
    VehicleHandling handling;
    VehicleBody body;

    std::string bodyMeshName() const { return name; }
    std::string wheelMeshName() const { return name + "_wheel"; }
    std::string glassMeshName() const { return name + "_glass"; }
    std::string headlightMeshName() const { return name + "_headlight"; }
    std::string taillightMeshName() const { return name + "_taillight"; }

    // The file's fields: all but the name.
    static void describe(RecordTable<VehicleProfile>& t);
};

struct VehicleProfileKind {
    static constexpr const char* kFolder = "vehicles";
    static constexpr const char* kExtension = ".json";
    static constexpr const char* kWhat = "vehicle profile";
};
using VehicleProfileAsset = Asset<VehicleProfileKind>;

// Reads a profile file's text: {"displayName", "handling": {...}, "body": {...}}. Every field
// of handling and body must be given; a wrong one is named with the file, the field and the
// value expected: `car3.json: handling.grip = -1, expected a number from 0.3 to 3`.
Result<VehicleProfile> parseVehicleProfile(const std::string& text, const std::string& fileName);
Result<VehicleProfile> loadVehicleProfile(const std::string& path);
// Checks a handling record given by a scene file or by code, with the same messages.
Status validateHandling(const VehicleHandling& h, const std::string& where);

// Metres from `speed` (m/s) to standstill at full brake on flat ground, with air drag and
// rolling resistance helping the brakes.
float predictedStoppingDistance(const VehicleHandling& h, float speed);

inline constexpr float kGravity = 9.81f;

// How far a wheel's centre can rise above its resting height: the drive controller hangs each
// wheel so that its quarter of the car's weight sags the spring to the resting height, which
// leaves the rest of the travel for bumps before the spring is fully compressed.
float wheelRise(const VehicleHandling& h);

}  // namespace engine
