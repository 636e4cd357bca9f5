#include <memory>

#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/scenario/builtin_commands.h"
#include "platform/scenario/scenario_commands.h"
#include "platform/scenario/scenario_context.h"
#include "platform/scenario/value_text.h"

namespace engine {

namespace {

// Frames run on a clock of whole frames, so a sum of frame lengths may fall a hair short of
// the seconds it stands for.
constexpr double kClockSlack = 1e-9;

// How a condition that a wait watches stands before a frame.
struct Probe {
    enum class State { Holds, NotYet, Error } state = State::NotYet;
    std::string got;  // what was seen instead, for the failure message
    static Probe holds() { return {State::Holds, {}}; }
    static Probe notYet(std::string got) { return {State::NotYet, std::move(got)}; }
    static Probe error(std::string message) { return {State::Error, std::move(message)}; }
};

// Runs frames until `probe` holds; fails once more than `maxSeconds` of real time have passed
// without it. The condition is checked before each frame, so one that holds already costs none.
Step waitUntil(Engine& engine, double maxSeconds, std::string expected,
               std::function<Probe()> probe) {
    const double start = engine.time().realTime;
    auto check = [&engine, start, maxSeconds, expected = std::move(expected),
                  probe = std::move(probe)]() {
        Probe p = probe();
        if (p.state == Probe::State::Holds) return Step::done();
        if (p.state == Probe::State::Error) return Step::error(p.got);
        if (engine.time().realTime - start >= maxSeconds - kClockSlack)
            return Step::failed("expected " + expected + ", got " + p.got);
        return Step::keepWaiting();
    };
    Step first = check();
    if (first.kind() != Step::Kind::Wait) return first;
    return Step::wait(std::move(check));
}

}  // namespace

void addWaitCommands(ScenarioCommands& commands) {
    commands.registerCommand(
        "frames", "N", [](ScenarioContext&, const std::vector<std::string>& a) {
            int n = *parseInt32(a[0]);
            if (n == 0) return Step::done();
            auto left = std::make_shared<int>(n);
            return Step::wait([left] { return --*left == 0 ? Step::done() : Step::keepWaiting(); });
        });

    commands.registerCommand(
        "wait", "SECONDS", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
            double seconds = *parseNumber(a[0]);
            Engine& engine = ctx.engine();
            const double start = engine.time().realTime;
            auto passed = [&engine, start, seconds] {
                return engine.time().realTime - start >= seconds - kClockSlack;
            };
            if (passed()) return Step::done();
            return Step::wait([passed] { return passed() ? Step::done() : Step::keepWaiting(); });
        });

    commands.registerCommand(
        "load", "SCENE", [](ScenarioContext& ctx, const std::vector<std::string>& a) {
            Engine& engine = ctx.engine();
            const std::string& name = a[0];
            if (engine.scenes().indexOf(name) < 0)
                return Step::error("scene \"" + name + "\" is not in the build list");
            engine.scenes().load(name);
            // The load takes effect at the end of the next frame; the next line sees the new scene.
            return Step::wait([&engine, name] {
                if (engine.scene().name() == name) return Step::done();
                return Step::error("scene \"" + name + "\" was not loaded (the log says why)");
            });
        });

    commands.registerCommand(
        "wait-until-active", "TARGET true|false MAX-SECONDS",
        [](ScenarioContext& ctx, const std::vector<std::string>& a) {
            const std::string& target = a[0];
            bool want = *parseBool(a[1]);
            bool shownOnly = ScenarioContext::findsShownOnly(target);
            std::string expected =
                target + (want ? " shown" : " hidden") + " within " + a[2] + " s";
            return waitUntil(
                ctx.engine(), *parseNumber(a[2]), expected, [&ctx, target, want, shownOnly] {
                    auto found = ctx.findTarget(target);
                    if (!found) {
                        // Forms that see only shown objects find nothing once the object is hidden;
                        // an object named by path may not exist yet when the wait is for it to
                        // show.
                        if (shownOnly) return want ? Probe::notYet(found.error()) : Probe::holds();
                        return want ? Probe::notYet(found.error()) : Probe::error(found.error());
                    }
                    bool shown = (*found)->activeInHierarchy();
                    if (shown == want) return Probe::holds();
                    return Probe::notYet(shown ? "shown" : "hidden");
                });
        });

    commands.registerCommand(
        "wait-until-scene", "NAME MAX-SECONDS",
        [](ScenarioContext& ctx, const std::vector<std::string>& a) {
            Engine& engine = ctx.engine();
            const std::string& name = a[0];
            if (engine.scenes().indexOf(name) < 0)
                return Step::error("scene \"" + name + "\" is not in the build list");
            std::string expected = "scene \"" + name + "\" within " + a[1] + " s";
            return waitUntil(engine, *parseNumber(a[1]), expected, [&engine, name] {
                if (engine.scene().name() == name) return Probe::holds();
                return Probe::notYet("\"" + engine.scene().name() + "\"");
            });
        });
}

}  // namespace engine
