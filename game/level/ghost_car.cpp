#include "game/level/ghost_car.h"

#include <algorithm>
#include <functional>

#include "game/level/hud_camera_script.h"
#include "game/level/saved_progress.h"
#include "platform/mesh/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/prefs.h"
#include "platform/store/saved_blobs.h"

namespace game {

void GhostCar::describe(ComponentTable<GhostCar>& t) {
    t.field("material", &GhostCar::material);
    t.field("tint", &GhostCar::tint);
}

void GhostCar::onStart() {
    // The level driver's set-up may come after this one in scene order; the level and the car
    // are read at GO, when both are settled.
    m_recording.poses.reserve(GhostRun::kMaxSteps / 4);
}

void GhostCar::loadBest() {
    auto* blobs = engine().service<SavedBlobs>();
    if (!blobs) return;
    const std::string name = ghostFileName(m_level);
    std::optional<std::string> bytes = blobs->load(name);
    if (!bytes) return;
    m_best = GhostRun::decode(*bytes);
    if (!m_best || m_best->poses.empty()) {
        m_best.reset();
        blobs->moveAside(name, "not a recorded drive");
    }
}

void GhostCar::onPhysicsStep() {
    const HudCameraScript* hud = HudCameraScript::instance.get();
    if (!hud || !hud->countdownOver() || !hud->Loader) return;
    GameObject& car = *hud->Loader;
    if (m_level == 0) {
        m_level = hud->levelpref;
        const auto driven = std::find_if(hud->Cars.begin(), hud->Cars.end(),
                                         [&](const Ref<GameObject>& c) { return c.get() == &car; });
        if (driven != hud->Cars.end())
            m_recording.vehicle = static_cast<int>(driven - hud->Cars.begin()) + 1;
    }
    if (m_recordingOpen && !hud->driveOver() && m_recording.poses.size() < GhostRun::kMaxSteps)
        m_recording.poses.push_back({car.transform().position(), car.transform().rotation()});
    ++m_step;
    // Read every step, so that the settings' switch takes effect in the drive it is pressed in.
    const bool wanted = prefs().getInt(saved::kSettingsGhost) == 1;
    if (wanted && !m_loadTried) {
        m_loadTried = true;
        loadBest();
        if (m_best) buildLook(lookOf(*hud, m_best->vehicle));
    }
    if (m_look) m_look->setActive(wanted);
    if (m_best && wanted) {
        // The pose the recorded car reached with the step about to run, which moves the
        // player's car: both are then shown at the same moment of their drives.
        const GhostPose p = m_best->at(m_step);
        transform().setPositionAndRotation(p.position, p.rotation);
    }
}

// The car that set the record, as the level holds it (shown or hidden); the driven one when
// the record names none the level has.
GameObject& GhostCar::lookOf(const HudCameraScript& hud, int vehicle) {
    if (vehicle >= 1 && vehicle <= static_cast<int>(hud.Cars.size()))
        if (GameObject* model = hud.Cars[static_cast<std::size_t>(vehicle - 1)].get())
            return *model;
    return *hud.Loader;
}

void GhostCar::keepRun() {
    m_recordingOpen = false;
    auto* blobs = engine().service<SavedBlobs>();
    if (!blobs || m_level == 0 || m_recording.poses.empty()) return;
    if (Status s = blobs->save(ghostFileName(m_level), m_recording.encode()); !s)
        log().write("The best drive's ghost was not saved: " + s.error());
}

// Every mesh of the car, placed as it sits on the car, drawn in the tint and casting no
// shadow. Wheels keep the pose they had at GO.
void GhostCar::buildLook(GameObject& car) {
    GameObject& look = scene().createObject("Look", &gameObject());
    const Transform& root = car.transform();
    const Quat toCar = glm::inverse(root.rotation());
    // The model may be a car the level keeps hidden: only its parts' own flags count.
    std::function<void(GameObject&, Vec3)> copy = [&](GameObject& part, Vec3 scale) {
        if (&part != &car && !part.activeSelf()) return;
        const auto* filter = part.getComponent<MeshFilter>();
        const auto* shown = part.getComponent<MeshRenderer>();
        if (filter && shown && filter->meshHandle()) {
            GameObject& piece = scene().createObject(part.name(), &look);
            piece.transform().setLocalPosition(
                root.inverseTransformPoint(part.transform().position()));
            piece.transform().setLocalRotation(toCar * part.transform().rotation());
            piece.transform().setLocalScale(scale);
            piece.addComponent<MeshFilter>().setMesh(filter->meshHandle());
            auto& r = piece.addComponent<MeshRenderer>();
            r.material = material;
            r.color = tint;
            r.castShadows = false;
        }
        for (std::size_t i = 0; i < part.childCount(); ++i)
            if (GameObject* c = part.child(i)) copy(*c, scale * c->transform().localScale());
    };
    copy(car, Vec3(1, 1, 1));
    m_look = look.ref();
}

}  // namespace game
