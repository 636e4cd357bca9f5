#pragma once

#include <vector>

#include "platform/core/component_table.h"
#include "platform/core/engine.h"

namespace engine {
class AudioSource;
class Camera;
}  // namespace engine

namespace game {

using namespace engine;

class WayPointsDriver;

// The engines of a group of traffic: every waypoint vehicle under this object carries an
// AudioSource whose own clip is its engine loop, and each frame only the `voices` vehicles
// nearest the listener within `range` sound, quieter with distance and higher with speed. A
// level's thirty cars then start three voices, not thirty, and a car across the map is silent.
class TrafficEngines : public Component {
  public:
    static void describe(ComponentTable<TrafficEngines>& t);

    std::int32_t voices = 3;  // engines heard at once at most
    float range = 45;         // metres beyond which a vehicle is not heard
    float fullRange = 6;      // metres within which it sounds at `volume`
    float volume = 0.35f;     // the nearest engine's loudness: under the player's own
    float idlePitch = 0.7f;   // standing still
    float topPitch = 1.25f;   // at the vehicle's speed limit
    Ref<Transform> listener;  // where the sound is heard; unset: the camera that renders

    void onStart() override;
    void onUpdate() override;
    void onDisable() override;

    // The loudness of an engine `metres` from the listener, before the audio's volumes.
    float loudnessAt(float metres) const;

  private:
    struct Car {
        Ref<WayPointsDriver> driver;
        Ref<AudioSource> engine;
        float distance = 0;
    };
    void collect(GameObject& object);
    bool listenerAt(Vec3& where);

    std::vector<Car> m_cars;
    std::vector<Car*> m_ranked;  // reused each frame
    Ref<Camera> m_camera;        // the listener found last, looked up again once hidden
    float m_sinceLookup = 0;     // seconds of real time
};

}  // namespace game
