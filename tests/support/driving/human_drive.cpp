#include "tests/support/driving/human_drive.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/game_runtime.h"
#include "game/level/deck_path.h"
#include "game/level/hud_camera_script.h"
#include "platform/core/collision.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"
#include "platform/vehicle/drive_controller.h"
#include "tests/support/driving/human_driver.h"
#include "tests/support/driving/level_session.h"

namespace game::test {

using engine::Vec3;

namespace {

constexpr double kShortestFrame = 0.008;  // seconds
constexpr double kLongestFrame = 0.050;
constexpr double kLongestDrive = 20 * 60;  // seconds of game time, whatever the budget says
// A rail touched this long before the car left the deck is what sent it off.
constexpr double kRailBlame = 2.0;
// Metres before a lip and after a landing edge where leaving the deck is the jump's doing.
constexpr float kJumpBefore = 8;
constexpr float kJumpAfter = 15;
constexpr float kNarrowDeck = 6;  // metres: a bridge
constexpr float kNoHeadway = 20;  // metres made in the last stretch of a drive that is stuck
constexpr double kHeadwaySeconds = 15;

struct RailTouch {
    double time = 0;
    Vec3 position{0, 0, 0};
    float speed = 0;
    float angle = 0;  // degrees between the car's way and the rail
    std::string rail;
    Vec3 railAt{0, 0, 0};  // the rail's centre
};

// What the car meets, kept outside the scene, which a fall-out replaces.
struct DriveRecord {
    std::vector<RailTouch> rails;
    bool failZone = false;
    std::string lastHit;  // what the car last bumped into, for traces
};

float levelAngle(Vec3 a, Vec3 b) {
    a.y = b.y = 0;
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-4f || lb < 1e-4f) return 0;
    float c = std::clamp(std::abs(glm::dot(a, b)) / (la * lb), 0.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

// Rides on the car: notes each rail it touches and a fail volume entered.
class DriveWitness : public engine::Component {
  public:
    DriveRecord* record = nullptr;

    void onCollisionEnter(const engine::Collision& c) override {
        if (c.other) record->lastHit = c.other->name();
        if (!c.other || c.other->name().rfind("Rail", 0) != 0) return;
        auto* body = getComponent<engine::Rigidbody>();
        Vec3 v = body ? body->velocity() : Vec3(0);
        RailTouch t;
        t.time = time().time;
        t.position = transform().position();
        t.speed = glm::length(v);
        t.angle = levelAngle(v, c.other->transform().forward());
        t.rail = c.other->name();
        t.railAt = c.other->transform().position();
        record->rails.push_back(std::move(t));
    }
    void onTriggerEnter(engine::GameObject& other) override {
        if (other.tag() == "Fail") record->failZone = true;
    }
};

// The last moment the car was on the deck.
struct OnDeck {
    DeckPath::Fix fix;
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    double time = 0;
};

// Why a drive that fell off ended so, from where the car last was on the deck.
void explainFall(const DeckPath& deck, const OnDeck& last, const DriveRecord& record,
                 HumanDriveResult& r) {
    const std::size_t i = last.fix.piece;
    r.piece = deck.piece(i).name;
    r.distance = last.fix.distance;
    r.position = last.position;
    r.speed = glm::length(last.velocity);
    r.angle = levelAngle(last.velocity, deck.forwardOf(i));
    const float pieceEnd = deck.startOf(i) + deck.lengthOf(i);
    const bool beforeLip = deck.gapAfter(i) && pieceEnd - last.fix.distance < kJumpBefore;
    const bool afterLanding =
        i > 0 && deck.gapAfter(i - 1) && last.fix.distance - deck.startOf(i) < kJumpAfter;
    if (beforeLip || afterLanding) {
        r.end = DriveEnd::FellAtJump;
        return;
    }
    // Off the end of a wide deck beside the narrow one that goes on from it: the bridge missed.
    const bool missedBridge = i + 1 < deck.size() && deck.piece(i + 1).width < kNarrowDeck &&
                              last.fix.along > 0.9f &&
                              std::abs(last.fix.lateral) > deck.piece(i + 1).width * 0.5f;
    if (deck.piece(i).width < kNarrowDeck || missedBridge) {
        r.end = DriveEnd::OffBridge;
        return;
    }
    // A rail touched just before, on the side the car went over, is what sent it off.
    for (auto it = record.rails.rbegin(); it != record.rails.rend(); ++it) {
        if (it->time < last.time - kRailBlame) break;
        float side = deck.locate(it->railAt, i).lateral;
        if ((side > 0) != (last.fix.lateral > 0)) continue;
        r.end = DriveEnd::BrushedRail;
        r.piece += " by " + it->rail;
        r.position = it->position;
        r.speed = it->speed;
        r.angle = it->angle;
        return;
    }
    r.end = DriveEnd::OffSide;
}

}  // namespace

const char* describe(DriveEnd end) {
    switch (end) {
        case DriveEnd::Finished:
            return "finished";
        case DriveEnd::FellAtJump:
            return "fell at a jump";
        case DriveEnd::BrushedRail:
            return "left the deck by brushing a rail";
        case DriveEnd::OffBridge:
            return "off a bridge";
        case DriveEnd::OffSide:
            return "off the side, touching no rail";
        case DriveEnd::CrashZone:
            return "crash zone";
        case DriveEnd::Stuck:
            return "stuck";
        case DriveEnd::TimeUp:
            return "time up";
        case DriveEnd::NoStart:
            return "no start";
    }
    return "?";
}

HumanDriveResult driveLikeAPerson(const std::string& contentDir, const HumanDriveOptions& options) {
    HumanDriveResult r;
    auto session = openLevel(contentDir, {options.level, options.vehicle, 0}, r.error);
    if (!session) return r;
    engine::Engine& engine = session->engine();
    engine::Input& input = session->runtime->input();
    engine::Prefs& prefs = *session->prefs;
    auto* level = engine.scene().findFirst<HudCameraScript>();
    if (!level || options.vehicle < 1 || std::size_t(options.vehicle) > level->Cars.size()) {
        r.error = "GamePlay has no level driver or no such vehicle";
        return r;
    }
    engine::GameObject& car = *level->Cars.at(std::size_t(options.vehicle - 1));
    DriveRecord record;
    car.addComponent<DriveWitness>().record = &record;
    if (!options.dents)
        for (const auto& c : car.components())
            if (c->typeName() == "MeshDamage") c->setEnabled(false);

    DriverDice frames(options.seed ^ 0xF00Du);
    std::unique_ptr<DeckPath> deck;
    std::unique_ptr<HumanDriver> driver;
    std::optional<OnDeck> lastOnDeck;
    std::vector<std::pair<double, float>> headway;  // (game time, metres along) once a second
    double now = 0;
    double nextTrace = 0;
    while (now < kLongestDrive) {
        input.beginFrame();
        auto* drive = car.getComponent<engine::DriveController>();
        if (driver && drive) {
            const engine::Transform& pose = car.transform();
            auto* body = car.getComponent<engine::Rigidbody>();
            DriverSight sight;
            sight.time = engine.time().time;
            sight.position = pose.position();
            sight.velocity = body ? body->velocity() : Vec3(0);
            sight.forward = pose.forward();
            sight.up = pose.up();
            sight.speed = drive->forwardSpeed();
            sight.wheelsOnGround = drive->wheelsOnGround();
            // A turn about +Y takes +Z towards +X: the heading grows, the car turns right.
            sight.yawRate = body ? body->angularVelocity().y : 0.0f;
            sight.go = level->GoText && level->GoText->text == "GO";
            sight.go = sight.go || (level->controls && level->controls->activeSelf());
            DriverKeys keys = driver->drive(sight);
            if (options.traceEvery > 0 && sight.time >= nextTrace) {
                nextTrace = sight.time + options.traceEvery;
                const DeckPath::Fix& f = driver->fix();
                std::printf(
                    "t %6.2f  %-8s %6.1f m  aside %5.1f of %4.1f  above %4.1f  tilt %3.0f  speed "
                    "%5.1f  wants "
                    "%5.1f  steer %5.2f  wheels %d  keys %2d %2d%s  rails %zu  hit %s\n",
                    sight.time, deck->piece(f.piece).name.c_str(), f.distance, f.lateral,
                    f.halfWidth, f.height,
                    glm::degrees(std::acos(std::clamp(sight.up.y, -1.0f, 1.0f))), sight.speed,
                    driver->wantedSpeed(), driver->wantedSteer(), sight.wheelsOnGround, keys.steer,
                    keys.pedal, keys.lift ? " lift" : "", record.rails.size(),
                    record.lastHit.c_str());
            }
            input.setKey("Left", keys.steer < 0);
            input.setKey("Right", keys.steer > 0);
            input.setKey("Up", keys.pedal > 0);
            input.setKey("Down", keys.pedal < 0);
            if (keys.lift) level->ResetCar1();
        }
        const double dt = frames.between(kShortestFrame, kLongestFrame);
        engine.frame(dt);
        now += dt;
        ++r.frames;
        if (engine.scene().name() != "GamePlay") break;  // fell out: "Game Over"
        if (!driver) {
            // The set-up frame has placed the chosen car at the spawn.
            const LevelInfo* info = level->activeLevel();
            deck = std::make_unique<DeckPath>(
                info ? DeckPath::ofLevel(*info, car.transform().position()) : DeckPath());
            drive = car.getComponent<engine::DriveController>();
            if (deck->empty() || !drive) {
                r.error = "the level has no deck or the car no drive controller";
                return r;
            }
            CarFeel feel;
            feel.wheelbase = drive->body().wheelbase;
            feel.grip = drive->handling().grip;
            feel.topSpeed = drive->handling().topSpeed;
            feel.maxSteer = drive->handling().maxSteerAngle;
            feel.highSpeedSteer = drive->handling().highSpeedSteerAngle;
            feel.steerSpeed = drive->handling().steerSpeed;
            driver = std::make_unique<HumanDriver>(*deck, feel, options.seed);
            r.trackLength = deck->length();
        }
        DeckPath::Fix fix = deck->locate(car.transform().position(), driver->fix().piece);
        if (fix.onDeck()) {
            auto* body = car.getComponent<engine::Rigidbody>();
            lastOnDeck = OnDeck{fix, car.transform().position(), body ? body->velocity() : Vec3(0),
                                engine.time().time};
        }
        if (headway.empty() || engine.time().time - headway.back().first >= 1)
            headway.emplace_back(engine.time().time, driver->fix().distance);
        if (!prefs.getString("GameOver").empty()) break;
    }
    r.gameSeconds = engine.time().time;
    r.outcome = prefs.getString("GameOver");
    r.railHits = int(record.rails.size());
    r.lifts = driver ? driver->lifts() : 0;
    if (!deck) {
        r.error = "the level did not start";
        return r;
    }
    if (r.outcome == "LevelComplete") {
        r.end = DriveEnd::Finished;
    } else if (record.failZone) {
        r.end = DriveEnd::CrashZone;
        if (lastOnDeck) {
            explainFall(*deck, *lastOnDeck, record, r);
            r.end = DriveEnd::CrashZone;
        }
    } else if (r.outcome == "Crash" && lastOnDeck) {
        explainFall(*deck, *lastOnDeck, record, r);
    } else {
        // Out of time (or of the longest drive): stuck when the last stretch made no headway.
        float made = 0;
        for (auto it = headway.rbegin(); it != headway.rend(); ++it)
            if (headway.back().first - it->first <= kHeadwaySeconds)
                made = headway.back().second - it->second;
        r.end = made < kNoHeadway ? DriveEnd::Stuck : DriveEnd::TimeUp;
        if (lastOnDeck) {
            r.piece = deck->piece(lastOnDeck->fix.piece).name;
            r.distance = lastOnDeck->fix.distance;
            r.position = lastOnDeck->position;
        }
    }
    return r;
}

}  // namespace game::test
