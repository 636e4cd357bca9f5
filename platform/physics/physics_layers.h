#pragma once

#include <cstdint>

namespace engine {

// Collision layers: each collider sits on one of 32 layers; which layers meet is a matrix on
// the PhysicsWorld, and ray casts take a mask of layers.
inline constexpr int kDefaultLayer = 0;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
// What a ray sees unless told otherwise: everything but the ignore-raycast layer.
inline constexpr std::uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);

// Whether a ray cast sees trigger volumes. By default it passes through them.
enum class QueryTriggers { Ignore, Collide };

}  // namespace engine
