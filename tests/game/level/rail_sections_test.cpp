#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/level/deck_path.h"
#include "game/level/hud_camera_script.h"
#include "platform/core/collision.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/drive_controller.h"
#include "platform/vehicle/player_drive_input.h"
#include "tests/support/driving/level_session.h"

namespace game::test {
namespace {

using engine::Vec3;

constexpr int kVehicles = 6;
constexpr int kLevels = 10;
constexpr float kAngles[] = {20, -20, 45, -45};  // degrees from the way the deck goes
constexpr double kStep = 0.02;                   // frames of one physics step each
constexpr int kStepsBefore = 10;                 // held along the deck before it is aimed
constexpr float kSecondsAfterAim = 1.8f;         // of game time: the run-in, the hit, the slide
constexpr float kLaunched = 1.0f;      // metres: a rail that throws the body this high is a ramp
constexpr float kRolledDegrees = 45;   // the body leaning further is not on its wheels
constexpr float kBendDegrees = 0.5f;   // a piece turned further from the last is a bend's
constexpr float kRailReach = 1.5f;     // metres past the deck's edge a rail stands within
constexpr float kBelowDeck = 1.0f;     // metres under the deck's top: the car has fallen
constexpr float kSlideRoom = 10;       // metres of rail past the hit, to slide along
constexpr int kLongestRunUp = 1000;    // steps: a car that takes longer is stuck
constexpr float kCarClearance = 1.5f;  // metres from the car's middle to a rail at the start

// One straight or bend of the driving line: the deck pieces it is made of (flat, with a rail
// either side) and the one in its middle, where the car is aimed.
struct Section {
    bool bend = false;
    std::size_t first = 0, last = 0, middle = 0;
    // The railed stretch it lies in, bends and straights together: a car aimed from a short
    // piece meets its rail further on, and goes on sliding past its end.
    std::size_t railedFirst = 0, railedLast = 0;
};

enum class Aim { AtTheRail, FromTheDeck };

struct SectionHit {
    bool room = true;      // the railed stretch is long enough to aim from
    bool over = false;     // off the deck beside the rail
    bool rolled = false;   // leaned past kRolledDegrees
    bool reached = false;  // the car touched a rail
    float speed = 0;       // m/s when aimed
    float maxTilt = 0;     // degrees of the body's up from the vertical
    float maxLift = 0;     // metres the car rose above where it rides on the deck
    std::string where;     // the piece the car was on when it went over
};

// Rides on the car: counts the rails it touches.
class RailWitness : public engine::Component {
  public:
    int touches = 0;
    void onCollisionEnter(const engine::Collision& c) override {
        if (c.other && c.other->name().rfind("Rail", 0) == 0) ++touches;
    }
};

bool railBeside(engine::PhysicsWorld& physics, const DeckPath& deck, std::size_t i, float side) {
    const DeckPiece& p = deck.piece(i);
    Vec3 mid = (p.start + p.end) * 0.5f + Vec3(0, 0.5f, 0);
    Vec3 across = glm::cross(Vec3(0, 1, 0), deck.forwardOf(i)) * side;  // right for side +1
    engine::RaycastHit hit;
    if (!physics.raycast(mid, across, p.width * 0.5f + kRailReach, hit)) return false;
    return hit.object && hit.object->name().rfind("Rail", 0) == 0;
}

// The straights and bends of the deck that have rails on both sides (bridges have none, ramps
// and kickers are pitched, and a gap's edges are no rail's), each as one run of pieces.
std::vector<Section> railedSections(engine::PhysicsWorld& physics, const DeckPath& deck) {
    std::vector<Section> out;
    auto railed = [&](std::size_t i) {
        const DeckPiece& p = deck.piece(i);
        return p.name.rfind("Road", 0) == 0 && std::abs(p.end.y - p.start.y) < 0.05f &&
               railBeside(physics, deck, i, 1) && railBeside(physics, deck, i, -1);
    };
    auto turned = [&](std::size_t i) {
        if (i == 0) return false;
        float d = std::fmod(std::abs(deck.headingOf(i) - deck.headingOf(i - 1)), 360.0f);
        return std::min(d, 360 - d) > kBendDegrees;
    };
    for (std::size_t i = 0; i < deck.size(); ++i) {
        if (!railed(i)) continue;
        const bool bend = turned(i) && i + 1 < deck.size() && turned(i + 1);
        if (!out.empty() && out.back().last + 1 == i && out.back().bend == bend) {
            out.back().last = i;
        } else {
            out.push_back({bend, i, i, i});
        }
    }
    for (std::size_t k = 0; k < out.size(); ++k) {
        Section& s = out[k];
        s.middle = (s.first + s.last) / 2;
        std::size_t a = k, b = k;
        while (a > 0 && out[a - 1].last + 1 == out[a].first) --a;
        while (b + 1 < out.size() && out[b].last + 1 == out[b + 1].first) ++b;
        s.railedFirst = out[a].first;
        s.railedLast = out[b].last;
    }
    return out;
}

// Vehicle `vehicle` on level `level`: one session, the car set down on each section in turn.
class RailRun {
  public:
    std::string error;
    std::vector<Section> sections;
    DeckPath deck;

    RailRun(int level, int vehicle) : m_level(level), m_vehicle(vehicle) { open(); }

    // The car at `speed` turned `angle` degrees to a rail (positive: the rail on the right)
    // where a line at that angle from the deck's middle meets it by section `s`'s middle piece,
    // then held at full throttle without steering. Aimed at the rail, the angle is the one it
    // meets the rail at; from the deck, it is the angle to the deck where the car starts, and
    // on a bend the car then meets the outer rail more steeply, or the inner one not at all.
    SectionHit hit(const Section& s, Aim aim, float angle, float speed) {
        SectionHit r;
        if (!m_car && !open()) return r;
        const std::size_t i = s.middle;
        const float halfWidth = deck.piece(i).width * 0.5f;
        const float run = halfWidth / std::tan(glm::radians(std::abs(angle)));
        const float railedFrom = deck.startOf(s.railedFirst);
        const float railedTo = deck.startOf(s.railedLast) + deck.lengthOf(s.railedLast);
        const float hitAt = std::max(deck.startOf(i) + deck.lengthOf(i) * 0.5f, railedFrom + run);
        if (hitAt > railedTo - kSlideRoom) {
            r.room = false;
            return r;
        }
        const engine::Quat turn(Vec3(0, glm::radians(angle), 0));  // positive: to the right
        Vec3 start = deck.pointAt(hitAt - run);
        Vec3 heading = turn * deck.forwardOf(deck.pieceAt(hitAt - run));
        if (aim == Aim::AtTheRail) {
            const Vec3 along = deck.forwardOf(deck.pieceAt(hitAt));
            const Vec3 right = glm::cross(Vec3(0, 1, 0), along);  // as the deck's lateral counts
            const Vec3 railPoint =
                deck.pointAt(hitAt) + right * (angle > 0 ? halfWidth : -halfWidth);
            heading = turn * along;
            start = railPoint - heading * (halfWidth / std::sin(glm::radians(std::abs(angle))));
            start.y = deck.pointAt(hitAt).y;
        }
        start.y += m_rideHeight;
        const DeckPath::Fix startFix =
            deck.locate(start, s.railedFirst, 2 + s.railedLast - s.railedFirst);
        if (startFix.piece < s.railedFirst ||
            std::abs(startFix.lateral) > halfWidth - kCarClearance) {
            r.room = false;
            return r;
        }
        const Vec3 way = deck.forwardOf(startFix.piece);
        auto* body = m_car->getComponent<engine::Rigidbody>();
        auto* drive = m_car->getComponent<engine::DriveController>();
        // Held on the spot along the deck at speed for a few steps, so that the drive (its
        // gear, its wheels' spin) is that of a car driving there, then aimed.
        for (int n = 0; n < kStepsBefore; ++n) {
            place(start, way, way * speed, *body);
            if (!step(*drive)) return r;
        }
        place(start, heading, heading * speed, *body);
        r.speed = speed;
        const int touchesBefore = m_witness->touches;
        std::size_t hint = s.first;
        for (int n = 0; n < int(kSecondsAfterAim / kStep); ++n) {
            if (!step(*drive)) {
                r.over = true;  // fell into the fall-out: "Game Over"
                r.where = deck.piece(hint).name;
                return r;
            }
            const Vec3 p = m_car->transform().position();
            DeckPath::Fix fix = deck.locate(p, hint > 2 ? hint - 2 : 0, 8);
            if (fix.piece > s.railedLast || fix.piece < s.railedFirst) break;  // past the rails
            hint = fix.piece;
            float tilt = glm::degrees(std::acos(
                std::clamp(glm::dot(m_car->transform().up(), Vec3(0, 1, 0)), -1.0f, 1.0f)));
            r.maxTilt = std::max(r.maxTilt, tilt);
            r.maxLift = std::max(r.maxLift, fix.height - m_rideHeight);
            r.reached = m_witness->touches > touchesBefore;
            // The car's middle past the deck's edge is past the rail, which stands outside it;
            // below the deck it has fallen. (Between two pieces of a bend a car on the deck
            // may lie just off either piece's length: that is not off the deck.)
            if (fix.height < -kBelowDeck || std::abs(fix.lateral) > fix.halfWidth) {
                r.over = true;
                r.where = deck.piece(fix.piece).name;
                return r;
            }
        }
        r.rolled = r.maxTilt > kRolledDegrees;
        return r;
    }

    // The speed the car reaches at full throttle from the spawn down the level's first piece.
    float straightSpeed() {
        if (!m_car && !open()) return 0;
        auto* drive = m_car->getComponent<engine::DriveController>();
        // Up to the point where the first straight's rail cases turn (kHitBeforeEnd there).
        const float until = deck.lengthOf(0) - 15;
        for (int n = 0; deck.locate(m_car->transform().position()).distance < until; ++n)
            if (n > kLongestRunUp || !step(*drive)) return 0;
        return glm::length(m_car->getComponent<engine::Rigidbody>()->velocity());
    }

  private:
    int m_level, m_vehicle;
    std::unique_ptr<LevelSession> m_session;
    engine::GameObject* m_car = nullptr;
    HudCameraScript* m_levelDriver = nullptr;
    RailWitness* m_witness = nullptr;
    float m_rideHeight = 0;  // metres the car's origin stands over the deck at the spawn

    engine::Engine& engine() { return m_session->engine(); }

    bool open() {
        m_car = nullptr;
        m_session = openLevel(TEST_CONTENT_DIR, {m_level, m_vehicle, 0}, error);
        if (!m_session) return false;
        engine::Engine& e = engine();
        (*m_session->runtime).autopilot().on = false;
        // The level's traffic stays home: a car met on the way is not a rail.
        if (engine::GameObject* traffic =
                e.scene().find("Levels/Level" + std::to_string(m_level) + "/Traffic"))
            traffic->setActive(false);
        e.frame(kStep);  // the set-up: the chosen car stands on the spawn
        m_levelDriver = e.scene().findFirst<HudCameraScript>();
        const LevelInfo* info = m_levelDriver ? m_levelDriver->activeLevel() : nullptr;
        if (!info || !m_levelDriver->Loader) {
            error = "no level driver or car";
            return false;
        }
        m_car = &*m_levelDriver->Loader;
        m_car->getComponent<engine::PlayerDriveInput>()->setEnabled(false);
        m_witness = &m_car->addComponent<RailWitness>();
        // Rails are tried on a car as it leaves the garage: its dents, the pads' pushes and
        // the finish (which takes the car from the driver) belong to other tests.
        for (const auto& c : m_car->components())
            if (c->typeName() == "MeshDamage" || c->typeName() == "Force") c->setEnabled(false);
        const Vec3 spawn = m_car->transform().position();
        deck = DeckPath::ofLevel(*info, spawn);
        if (deck.empty()) {
            error = "no deck";
            return false;
        }
        DeckPath::Fix fix = deck.locate(spawn);
        m_rideHeight = fix.height;
        sections = railedSections(*e.service<engine::PhysicsWorld>(), deck);
        return true;
    }

    void place(Vec3 at, Vec3 heading, Vec3 velocity, engine::Rigidbody& body) {
        m_car->transform().setPositionAndRotation(at, engine::lookRotation(heading));
        body.setVelocity(velocity);
        body.setAngularVelocity({0, 0, 0});
    }

    // One physics step at full throttle; false once the scene has gone ("Game Over").
    bool step(engine::DriveController& drive) {
        m_levelDriver->mytime = 1000;  // the budget never ends a run
        drive.throttleInput = 1;
        drive.steerInput = 0;
        engine().frame(kStep);
        if (engine().scene().name() == "GamePlay") return true;
        m_car = nullptr;
        return false;
    }
};

struct Case {
    int level;
    int vehicle;
};

class RailSections : public ::testing::TestWithParam<Case> {};

// Each vehicle on each level, at full throttle without steering into the rails of every
// straight and bend of the deck, at 20° and 45° either way, aimed both ways: the car stays on
// the deck and on its wheels every time, and no rail throws it up off the deck. The speed is the
// one the car reaches at full throttle down the level's first straight. One test per level and
// vehicle, so that ctest runs them side by side; each prints its table (the most the body
// leaned, per case), a dash for a case with no room.
TEST_P(RailSections, KeepTheCarOnTheDeckFromEveryStraightAndBend) {
    const Case c = GetParam();
    RailRun run(c.level, c.vehicle);
    ASSERT_TRUE(run.error.empty()) << run.error;
    const float speed = run.straightSpeed();
    ASSERT_TRUE(run.error.empty()) << run.error;
    ASSERT_GT(speed, 10.0f) << "the car drives down the first straight";
    ASSERT_GE(run.sections.size(), 4u) << "straights and bends with rails";
    std::string table = "level " + std::to_string(c.level) + " vehicle " +
                        std::to_string(c.vehicle) + " at " + std::to_string(int(speed)) +
                        " m/s; degrees of lean aimed at the rail | from the deck\n";
    int cases = 0;
    for (const Section& s : run.sections) {
        const std::string name = run.deck.piece(s.middle).name;
        char line[64];
        std::snprintf(line, sizeof line, "  %-8s %-7s", s.bend ? "bend" : "straight", name.c_str());
        table += line;
        for (Aim aim : {Aim::AtTheRail, Aim::FromTheDeck}) {
            table += aim == Aim::AtTheRail ? "" : " |";
            for (float angle : kAngles) {
                SCOPED_TRACE(name +
                             (aim == Aim::AtTheRail ? " aimed at the rail" : " from the deck") +
                             " at " + std::to_string(int(angle)) + "°");
                const SectionHit h = run.hit(s, aim, angle, speed);
                ASSERT_TRUE(run.error.empty()) << run.error;
                if (!h.room) {
                    table += "     -";
                    continue;
                }
                ++cases;
                std::snprintf(line, sizeof line, " %4.0f%s", h.maxTilt,
                              h.over      ? "!"
                              : h.rolled  ? "R"
                              : h.reached ? " "
                                          : "~");
                table += line;
                EXPECT_FALSE(h.over) << "off the deck at " << h.where;
                EXPECT_FALSE(h.rolled) << "leaned " << h.maxTilt << "°";
                EXPECT_LT(h.maxLift, kLaunched) << "the rail threw the car up";
                // Aimed at it, the car meets the rail; from the deck, the inside of a bend
                // may turn away from it.
                if (aim == Aim::AtTheRail) {
                    EXPECT_TRUE(h.reached) << "never met the rail";
                }
            }
        }
        table += "\n";
    }
    std::printf("%s  (%d cases; ! off the deck, R rolled, ~ no rail met)\n", table.c_str(), cases);
}

std::vector<Case> everyLevelAndVehicle() {
    std::vector<Case> out;
    for (int level = 1; level <= kLevels; ++level)
        for (int vehicle = 1; vehicle <= kVehicles; ++vehicle) out.push_back({level, vehicle});
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, RailSections, ::testing::ValuesIn(everyLevelAndVehicle()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return "Level" + std::to_string(info.param.level) + "Vehicle" +
                                    std::to_string(info.param.vehicle);
                         });

}  // namespace
}  // namespace game::test
