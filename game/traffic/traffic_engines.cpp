#include "game/traffic/traffic_engines.h"

#include <algorithm>

#include "game/traffic/way_points_driver.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"

namespace game {

namespace {
// The camera that renders changes when the view does (chase, in-car, finish); finding it walks
// the scene, so it is looked up again a few times a second, or at once when it is hidden.
constexpr float kLookupSeconds = 0.25f;
}  // namespace

void TrafficEngines::describe(ComponentTable<TrafficEngines>& t) {
    t.field("voices", &TrafficEngines::voices);
    t.field("range", &TrafficEngines::range);
    t.field("fullRange", &TrafficEngines::fullRange);
    t.field("volume", &TrafficEngines::volume);
    t.field("idlePitch", &TrafficEngines::idlePitch);
    t.field("topPitch", &TrafficEngines::topPitch);
    t.field("listener", &TrafficEngines::listener);
}

void TrafficEngines::collect(GameObject& object) {
    if (auto* driver = object.getComponent<WayPointsDriver>()) {
        // The engine is the vehicle's own source or the first one on a child.
        AudioSource* source = object.getComponent<AudioSource>();
        for (std::size_t i = 0; !source && i < object.childCount(); ++i)
            source = object.child(i)->getComponent<AudioSource>();
        if (source) m_cars.push_back({Ref<WayPointsDriver>(driver), Ref<AudioSource>(source)});
        return;
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) collect(*object.child(i));
}

void TrafficEngines::onStart() {
    m_cars.clear();
    collect(gameObject());
    m_ranked.reserve(m_cars.size());
}

bool TrafficEngines::listenerAt(Vec3& where) {
    if (Transform* t = listener.get()) {
        where = t->position();
        return true;
    }
    m_sinceLookup += time().unscaledDeltaTime;
    if (!m_camera || !m_camera->isActiveAndEnabled() || m_sinceLookup >= kLookupSeconds) {
        m_sinceLookup = 0;
        Camera* shown = Camera::shown(scene());
        m_camera = Ref<Camera>(shown);
    }
    if (!m_camera) return false;
    where = m_camera->transform().position();
    return true;
}

float TrafficEngines::loudnessAt(float metres) const {
    if (metres >= range) return 0;
    if (metres <= fullRange) return volume;
    // Falls with the distance as a point source does, from `volume` at fullRange, and eased to
    // nothing at `range` so that a car leaving earshot does not cut out.
    const float fade = (range - metres) / (range - fullRange);
    return volume * (fullRange / metres) * std::min(1.0f, 2 * fade);
}

void TrafficEngines::onUpdate() {
    Vec3 ear;
    const bool hearing = listenerAt(ear);
    m_ranked.clear();
    for (Car& car : m_cars) {
        WayPointsDriver* driver = car.driver.get();
        AudioSource* engine = car.engine.get();
        if (!driver || !engine) continue;
        if (hearing && driver->gameObject().activeInHierarchy()) {
            car.distance = glm::length(driver->transform().position() - ear);
            if (car.distance < range) {
                m_ranked.push_back(&car);
                continue;
            }
        }
        if (engine->isPlaying()) engine->stop();
    }
    const auto heard = std::min<std::size_t>(m_ranked.size(), std::size_t(std::max(0, voices)));
    std::partial_sort(m_ranked.begin(), m_ranked.begin() + std::ptrdiff_t(heard), m_ranked.end(),
                      [](const Car* a, const Car* b) { return a->distance < b->distance; });
    for (std::size_t i = heard; i < m_ranked.size(); ++i) {
        if (AudioSource* engine = m_ranked[i]->engine.get(); engine->isPlaying()) engine->stop();
    }
    for (std::size_t i = 0; i < heard; ++i) {
        Car& car = *m_ranked[i];
        AudioSource& engine = *car.engine;
        const WayPointsDriver& driver = *car.driver;
        const float limit = driver.speedLimit > 0 ? driver.speedLimit : 1;
        const float revs = std::clamp(driver.speed() / limit, 0.0f, 1.0f);
        engine.pitch = idlePitch + (topPitch - idlePitch) * revs;
        engine.volume = loudnessAt(car.distance);
        // A car keeps its loop while it stays among the nearest: no restart, no click.
        if (!engine.isPlaying()) engine.play();
    }
}

void TrafficEngines::onDisable() {
    for (Car& car : m_cars)
        if (AudioSource* engine = car.engine.get(); engine && engine->isPlaying()) engine->stop();
}

}  // namespace game
