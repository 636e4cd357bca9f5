#include "game/interactions/force.h"

#include <algorithm>
#include <string>

#include "game/level/smooth_follow.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "platform/vehicle/drive_controller.h"

namespace game {

Ref<Force> Force::instance;

namespace {

constexpr float kPushCameraStep = 0.2f;   // distance added to the chase camera per push frame
constexpr float kEaseCameraStep = 0.05f;  // distance taken off per frame while closing in
constexpr float kCameraRest = 5;          // closing in stops at the first distance at or below
constexpr float kFailCameraCeiling = 20;  // the fail camera climbs while at or below this height
constexpr float kTunedFrame = 1.0f / 60;  // the frame the per-frame steps were tuned at
constexpr float kPushSeconds = 0.1f;      // a pad pushes for this much game time
constexpr float kPushEpsilon = 1e-4f;

// A component the object must carry, as a handle: a missing one ends the step with the
// engine's line naming it, instead of a crash.
template <class T>
Ref<T> required(T* found, const char* name) {
    Ref<T> ref(found);
    ref.setName(name);
    return ref;
}

Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
    Vec3 gap = to - from;
    float length = glm::length(gap);
    if (length <= maxStep || length == 0) return to;
    return from + gap / length * maxStep;
}

}  // namespace

void Force::describe(ComponentTable<Force>& t) {
    t.field("forceenter", &Force::forceenter);
    t.field("cam", &Force::cam);
    t.field("ForcePulse", &Force::ForcePulse);
    t.field("camrcc", &Force::camrcc);
    t.field("camanim", &Force::camanim);
    t.field("rb", &Force::rb);
    t.field("prefab", &Force::prefab);
    t.field("speed", &Force::speed);
    t.field("TargetPos", &Force::TargetPos);
    t.field("CoinsCollect", &Force::CoinsCollect);
    t.field("coinstext", &Force::coinstext);
    t.field("cameraFollow", &Force::cameraFollow);
    t.field("end", &Force::end);
    t.field("BoxHit", &Force::BoxHit);
    t.field("CoinsPickClip", &Force::CoinsPickClip);
    t.operation("playBoxSound", &Force::playBoxSound);
    t.operation("playCoinSound", &Force::playCoinSound);
    t.operation("levelCrash", &Force::levelCrash);
}

void Force::onCreate() { instance = Ref<Force>(this); }

void Force::onStart() {
    GameObject* endPoint = session().sessionEndPoint();
    end = endPoint ? endPoint->ref() : Ref<GameObject>();
    showCoins();
    rb = Ref<Rigidbody>(getComponent<Rigidbody>());
}

void Force::showCoins() { coinstext->setText(std::to_string(CoinsCollect)); }

void Force::onPhysicsStep() {
    // The pad's push goes with the physics steps of its tenth of a second, not with the
    // frames: a push per frame gave a faster car the higher the frame rate. Each step pushes
    // a 60 fps frame's push scaled by the step's share of such a frame, so the total is the
    // six frames' worth the pad was tuned with, at any frame rate.
    if (m_pushLeft <= kPushEpsilon) return;
    const float dt = time().deltaTime;
    rb->addForce(transform().forward() * ForcePulse * (dt / kTunedFrame), ForceMode::Acceleration);
    m_pushLeft -= dt;
}

void Force::onUpdate() {
    // The camera's pull-back and easing are per frame of 1/60 s; other frame lengths take
    // their share, so the camera moves the same at any frame rate.
    const float share = time().deltaTime / kTunedFrame;
    if (forceenter) SmoothFollow::instance->distance += kPushCameraStep * share;
    if (cam) {
        SmoothFollow& follow = *SmoothFollow::instance;
        if (follow.distance > kCameraRest) {
            follow.distance -= kEaseCameraStep * share;
        } else {
            cam = false;
        }
    }
}

void Force::onTriggerEnter(GameObject& other) {
    // Each tag on its own, in this order; the tag is read once, before any reaction runs.
    const std::string tag = other.tag();
    // Once the drive has its outcome, what the car still rolls into neither ends it again nor
    // pays; pads and boxes stay the physical things they are.
    const bool over = session().driveOver();
    if (tag == "Force") enterForce();
    if (tag == "Finish" && !over) enterFinish();
    if (tag == "Box") enterBox(other);
    if (tag == "Coin" && !over) enterCoin(other);
    if (tag == "Fail" && !over) enterFail();
}

void Force::enterForce() {
    log().write("enter");
    // A pad entered while another still pushes does not lengthen the push: the first pad's
    // tenth of a second ends it, as its routine ends `forceenter`.
    if (!forceenter) m_pushLeft = kPushSeconds;
    forceenter = true;
    start(ForceRoutine());
}

Routine Force::ForceRoutine() {
    co_await WaitSeconds{0.1};
    forceenter = false;
    start(speedchange());
}

Routine Force::speedchange() {
    co_await WaitSeconds{2};
    cam = true;
}

void Force::enterFinish() {
    session().holdBudget();
    session().hideDrivingControls();
    takeTheWheel();
    SmoothFollow::instance->target = nullptr;
    start(camswitch());
}

Routine Force::camswitch() {
    co_await WaitSeconds{1};
    camrcc->setActive(false);
    camanim->setActive(true);
    start(levelcomplete());
}

Routine Force::levelcomplete() {
    co_await WaitSeconds{4};
    session().finishDrive();
}

void Force::enterBox(GameObject& box) {
    box.setActive(false);
    playBoxSound();
    GameObject& broken =
        scene().spawn(*prefab, box.transform().position(), box.transform().rotation());
    // Templates wait hidden in the scene; the broken copy is meant to be seen.
    broken.setActive(true);
}

void Force::enterCoin(GameObject& coin) {
    std::erase_if(m_flying, [](const Ref<GameObject>& c) { return !c; });
    // A coin on its way is still a trigger; entering it again collects nothing more.
    for (const Ref<GameObject>& c : m_flying)
        if (c.get() == &coin) return;
    tempcoin = coin.ref();
    playCoinSound();
    m_flying.push_back(coin.ref());
    start(Coin(coin.ref()));
}

std::size_t Force::coinsInFlight() const {
    return static_cast<std::size_t>(std::count_if(
        m_flying.begin(), m_flying.end(), [](const Ref<GameObject>& c) { return bool(c); }));
}

Routine Force::Coin(Ref<GameObject> coin) {
    coin.setName("coin");
    // Both ends are read afresh on every pass, so a moving counter is chased.
    for (Vec3 to = coinTarget(); glm::distance(coin->transform().position(), to) > 1;
         to = coinTarget()) {
        Transform& t = coin->transform();
        t.setPosition(moveTowards(t.position(), to, speed * time().deltaTime));
        co_await WaitEndOfFrame{};
    }
    // Coins that arrive before the outcome is stored are paid; later ones are not.
    if (!session().driveOver()) {
        CoinsCollect = CoinsCollect + 1;
        showCoins();
    }
    scene().destroy(*coin);
}

Vec3 Force::coinTarget() {
    // The counter's point rides in front of the outside camera. The in-vehicle view hides that
    // camera, which then stays where it was left; the point is carried over to the view that
    // is shown, at the same place in front of its lens, so coins still fly to the counter.
    Transform& point = *TargetPos;
    Transform* lens = point.parent();
    // Finding the shown camera walks the scene, so it waits until the point is hidden.
    if (point.gameObject().activeInHierarchy() || !lens) return point.position();
    Camera* shown = Camera::shown(scene());
    if (!shown) return point.position();
    return shown->transform().transformPoint(lens->inverseTransformPoint(point.position()));
}

void Force::takeTheWheel() {
    Ref<DriveController> drive = required(getComponent<DriveController>(), "DriveController");
    drive->driverControl = false;
    drive->brakeInput = 1;
}

void Force::enterFail() {
    session().holdBudget();
    SmoothFollow::instance->target = nullptr;
    session().hideDrivingControls();
    start(FailCam());
    // The car lies in the fail zone's bed for the fail sequence; with the controls gone it is
    // not the player's to drive out again.
    if (getComponent<DriveController>()) takeTheWheel();
}

Routine Force::FailCam() {
    while (!SmoothFollow::instance->target) {
        Transform& camera = cameraFollow->transform();
        Vec3 p = camera.position();
        if (p.y <= kFailCameraCeiling) {
            // Towards the world's x = 0, not the camera's own x.
            float factor = std::clamp(0.5f * time().deltaTime, 0.0f, 1.0f);
            camera.setPosition(glm::mix(p, Vec3(0, p.y + 10, p.z), factor));
        }
        co_await WaitEndOfFrame{};
        if (end) cameraFollow->transform().lookAt(end->transform());
        session().showFailedPicture();
        invoke("levelCrash", 4);
    }
}

void Force::levelCrash() { session().failDrive(); }

DriveSession& Force::session() {
    DriveSession* found = scene().findFirst<DriveSession>();
    if (!found) engine::throwEmptyReference("session", "DriveSession");
    return *found;
}

void Force::playBoxSound() {
    required(getComponent<AudioSource>(), "AudioSource")->playOneShot(BoxHit);
}

void Force::playCoinSound() {
    required(getComponent<AudioSource>(), "AudioSource")->playOneShot(CoinsPickClip);
}

}  // namespace game
