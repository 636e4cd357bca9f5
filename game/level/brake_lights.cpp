#include "game/level/brake_lights.h"

namespace game {

namespace {

constexpr float kPressed = 0.05f;   // pedal travel that counts as pressed
constexpr float kRollingOn = 0.5f;  // m/s forward under which "back" is reverse, not a brake

bool isBraking(const DriveController& d) {
    if (d.brakeInput > kPressed || d.handbrakeInput) return true;
    return d.driverControl && d.throttleInput < -kPressed && d.forwardSpeed() > kRollingOn;
}

}  // namespace

void BrakeLights::describe(ComponentTable<BrakeLights>& t) {
    t.field("car", &BrakeLights::car);
    t.field("lamps", &BrakeLights::lamps);
    t.field("lit", &BrakeLights::lit);
}

void BrakeLights::onStart() {
    m_unlit.clear();
    for (const Ref<MeshRenderer>& lamp : lamps) m_unlit.push_back(lamp->material);
}

void BrakeLights::onUpdate() {
    const bool braking = isBraking(*car);
    if (braking == m_braking) return;
    m_braking = braking;
    for (std::size_t i = 0; i < lamps.size() && i < m_unlit.size(); ++i)
        lamps[i]->material = braking ? lit : m_unlit[i];
}

}  // namespace game
