// The level benchmark: each level of "GamePlay" driven headless by the autopilot with the
// everyday car, at the game's fixed 1/60 s frames, on this one thread. Prints how many seconds
// of game are simulated per second of real time (the goal is 200 or more) and the mean and
// worst time of a whole frame (physics, every component, the widgets), each level the median
// of five rounds with its slowest and fastest.
//   bench_level              the ten levels with vehicle 1
//   bench_level --all        every level with every vehicle: time left of the budget
//   bench_level --drive L V [N]  one drive, with a line every N frames (30; for tuning a level)

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/game/level/level_drive.h"

namespace {

using game::test::driveLevel;
using game::test::DriveOptions;
using game::test::DriveResult;

constexpr int kLevels = 10;

// The game's content folder, or the one $STUNT_DRIVE_CONTENT_DIR names (a level being tuned).
std::string contentDir() {
    const char* chosen = std::getenv("STUNT_DRIVE_CONTENT_DIR");
    return chosen && *chosen ? chosen : GAME_CONTENT_DIR;
}

// Prints what the traced car bumps into, with the contact's height against the car's.
class CollisionPrinter : public engine::Component {
  public:
    void onCollisionEnter(const engine::Collision& c) override {
        engine::Vec3 p = c.contacts.empty() ? engine::Vec3(0) : c.contacts[0].point;
        engine::Vec3 n = c.contacts.empty() ? engine::Vec3(0) : c.contacts[0].normal;
        engine::Vec3 local = transform().inverseTransformPoint(p);
        std::printf(
            "t %6.2f  hit %s  closing %.1f m/s  at %.2f %.2f %.2f on the car  normal %.2f %.2f "
            "%.2f\n",
            time().time, c.other ? c.other->path().c_str() : "?", glm::length(c.relativeVelocity),
            local.x, local.y, local.z, n.x, n.y, n.z);
    }
};
constexpr int kVehicles = 6;

const char* outcome(const DriveResult& r) {
    if (!r.error.empty()) return "error";
    if (!r.reachedEnd) return "NOT FINISHED";
    return r.shareLeft() >= 0.15f ? "ok" : "TOO SLOW";
}

// Rounds over all ten levels: other work on the machine slows some drives, and a level's
// median and slowest round tell a slow level from a busy moment.
constexpr int kRounds = 5;

int speed() {
    std::vector<DriveResult> runs[kLevels];
    for (int round = 0; round < kRounds; ++round) {
        for (int level = 1; level <= kLevels; ++level) {
            DriveResult r = driveLevel(contentDir(), {level, 1, 0, 0, nullptr});
            if (!r.error.empty()) {
                std::printf("level %d: %s\n", level, r.error.c_str());
                return 1;
            }
            runs[level - 1].push_back(std::move(r));
        }
    }
    std::printf(
        "level  vehicle  game s  real s  game/real (slowest..fastest of %d)  load ms  set-up "
        "frame ms  mean frame us  worst frame us  worst after 1 s us\n",
        kRounds);
    double game = 0, real = 0, worst = 0, steady = 0, slowest = 1e30;
    double slowestMedian = 1e30;
    int slowestLevel = 0, slowestRoundLevel = 0;
    long frames = 0;
    for (int level = 1; level <= kLevels; ++level) {
        std::vector<DriveResult>& rs = runs[level - 1];
        std::sort(rs.begin(), rs.end(), [](const DriveResult& a, const DriveResult& b) {
            return a.wallSeconds < b.wallSeconds;
        });
        const DriveResult& r = rs[rs.size() / 2];
        double simulated = r.frames / 60.0;
        double low = simulated / rs.back().wallSeconds, high = simulated / rs.front().wallSeconds;
        if (low < slowest) slowestRoundLevel = level;
        slowest = std::min(slowest, low);
        if (simulated / r.wallSeconds < slowestMedian) {
            slowestMedian = simulated / r.wallSeconds;
            slowestLevel = level;
        }
        std::printf(
            "%5d  %7d  %6.1f  %6.3f  %8.0fx (%4.0f..%4.0f)  %7.1f  %15.2f  %13.1f  %14.1f  "
            "%18.1f\n",
            level, 1, simulated, r.wallSeconds, simulated / r.wallSeconds, low, high,
            r.loadSeconds * 1e3, r.firstFrameSeconds * 1e3, r.wallSeconds / r.frames * 1e6,
            r.worstFrameSeconds * 1e6, r.worstSteadySeconds * 1e6);
        game += simulated;
        real += r.wallSeconds;
        frames += r.frames;
        worst = std::max(worst, r.worstFrameSeconds);
        steady = std::max(steady, r.worstSteadySeconds);
    }
    std::printf(
        "all    %7d  %6.1f  %6.3f  %8.0fx  (goal 200x; slowest single drive %.0fx)  mean frame "
        "%.1f us, worst %.1f us, worst after the first second %.1f us (a 1/60 s frame is %.0f "
        "us)\n",
        1, game, real, game / real, slowest, real / frames * 1e6, worst * 1e6, steady * 1e6,
        1e6 / 60);
    // The goal holds for every level on every run, so the figure to hold against it is the
    // slowest level's, not the mean of all ten (which a few fast levels lift).
    std::printf(
        "slowest level: %d at a median of %.0fx; slowest round of all: level %d at %.0fx "
        "(goal >= 200x on every run: %s)\n",
        slowestLevel, slowestMedian, slowestRoundLevel, slowest,
        slowest >= 200         ? "met"
        : slowestMedian >= 200 ? "met at the median only"
                               : "NOT met");
    return 0;
}

int table() {
    std::printf("level  vehicle  left s / budget s  share left  checkpoints  resets  outcome\n");
    int bad = 0;
    for (int level = 1; level <= kLevels; ++level) {
        for (int vehicle = 1; vehicle <= kVehicles; ++vehicle) {
            DriveResult r = driveLevel(contentDir(), {level, vehicle, 0, 0, nullptr});
            std::printf("%5d  %7d  %7.1f / %5.0f     %8.0f%%  %6d / %d  %6d  %s %s\n", level,
                        vehicle, r.timeLeft, r.budget, r.shareLeft() * 100, r.checkpoints,
                        r.checkpointCount, r.resets, outcome(r),
                        r.reachedEnd ? ""
                                     : (std::to_string(int(r.distance)) + " of " +
                                        std::to_string(int(r.lineLength)) + " m")
                                           .c_str());
            bad += std::string(outcome(r)) != "ok";
        }
    }
    std::printf("%d drives short of the goal (end point reached with 15%% of the budget left)\n",
                bad);
    return bad == 0 ? 0 : 1;
}

int trace(int level, int vehicle, int every) {
    DriveOptions options{level, vehicle, 0, 5, nullptr};
    int frame = 0;
    options.afterFrame = [&frame, every](engine::Engine& engine, const game::Autopilot& a,
                                         const engine::DriveController& d) {
        if (frame == 0)
            const_cast<engine::GameObject&>(d.gameObject()).addComponent<CollisionPrinter>();
        if (++frame % every) return;
        engine::Vec3 p = d.transform().position();
        engine::Vec3 up = d.transform().up();
        std::printf(
            "t %6.2f  at %7.1f of %6.0f m  speed %5.1f  throttle %5.2f brake %4.2f steer %5.2f  "
            "wheels %d  "
            "pos %7.1f %6.2f %7.1f  up %.2f  pitch %.3f  resets %d\n",
            engine.time().time, a.distanceAlongLine(), a.lineLength(), d.forwardSpeed(),
            d.throttleInput, d.brakeInput, d.steerInput, d.wheelsOnGround(), p.x, p.y, p.z, up.y,
            d.transform().forward().y, a.resets());
    };
    DriveResult r = driveLevel(contentDir(), options);
    std::printf("%s; %.1f s left of %.0f, checkpoints %d / %d, resets %d\n",
                r.error.empty() ? outcome(r) : r.error.c_str(), r.timeLeft, r.budget, r.checkpoints,
                r.checkpointCount, r.resets);
    return r.reachedEnd ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--all") return table();
    if ((args.size() == 3 || args.size() == 4) && args[0] == "--drive")
        return trace(std::atoi(args[1].c_str()), std::atoi(args[2].c_str()),
                     args.size() == 4 ? std::max(1, std::atoi(args[3].c_str())) : 30);
    if (!args.empty()) {
        std::fprintf(stderr, "bench_level [--all | --drive LEVEL VEHICLE [FRAMES]]\n");
        return 2;
    }
    return speed();
}
