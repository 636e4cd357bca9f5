#pragma once

// One level of "GamePlay" driven headless by the human-like driver through the keyboard's
// keys, with frames of jittered length (8 to 50 ms, from the run's seed), until the level
// stores its outcome or the car falls out. Says how the drive ended and, when it went wrong,
// where and how. Shared by the level tests and the table of every level and vehicle.

#include <cstdint>
#include <string>

#include "platform/core/math.h"

namespace game::test {

enum class DriveEnd {
    Finished,     // through the finish, and the level stored its completion
    FellAtJump,   // left the deck at a gap: short, long or off the landing
    BrushedRail,  // left the deck beside a rail it had just touched
    OffBridge,    // off the side of a narrow deck without rails
    OffSide,      // off the side of a deck, touching no rail on the way
    CrashZone,    // into a fail volume
    Stuck,        // the budget ran out with the car making no headway
    TimeUp,       // the budget ran out on the way
    NoStart,      // the level could not be set up
};

const char* describe(DriveEnd end);

struct HumanDriveOptions {
    int level = 1;
    int vehicle = 1;
    std::uint64_t seed = 1;
    // Seconds of game time between lines of a trace on stdout (0: none), for tuning.
    double traceEvery = 0;
    // Off: the car takes no dents (its crash deformation is switched off), to tell a fault of
    // the dented body from one of the rails or the driving.
    bool dents = true;
};

struct HumanDriveResult {
    DriveEnd end = DriveEnd::NoStart;
    std::string error;  // with NoStart
    // Where it went wrong: the deck piece last driven on and the metres along the track, the
    // car's place, its speed and its angle to the deck (or to the rail it touched), degrees.
    std::string piece;
    float distance = 0;
    engine::Vec3 position{0, 0, 0};
    float speed = 0;
    float angle = 0;
    float trackLength = 0;  // metres of deck and gaps from the spawn to the end
    int lifts = 0;          // times the driver pressed the lift button
    int railHits = 0;       // times the car touched a rail
    double gameSeconds = 0;
    int frames = 0;
    std::string outcome;  // what the level stored under "GameOver"
};

HumanDriveResult driveLikeAPerson(const std::string& contentDir, const HumanDriveOptions& options);

}  // namespace game::test
