#pragma once

namespace engine {

// How Rigidbody::addForce reads its vector.
enum class ForceMode {
    Force,           // newtons, acting over the next physics step (depends on mass)
    Acceleration,    // metres per second squared, over the next physics step (ignores mass)
    Impulse,         // newton seconds, at once (depends on mass)
    VelocityChange,  // metres per second, at once (ignores mass)
};

}  // namespace engine
