// Frame and routine costs of the engine core, printed with their goals.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_internals.h"
#include "platform/store/prefs.h"

using namespace engine;

namespace {

// Answers reads with zero, an empty string or the given default and drops writes, so no store work
// enters the figures.
class NullPrefs : public Prefs {
  public:
    std::int32_t getInt(std::string_view) const override { return 0; }
    std::int32_t getInt(std::string_view, std::int32_t d) const override { return d; }
    float getFloat(std::string_view) const override { return 0; }
    std::string getString(std::string_view) const override { return {}; }
    void setInt(std::string_view, std::int32_t) override {}
    void setFloat(std::string_view, float) override {}
    void setString(std::string_view, std::string_view) override {}
    std::vector<Entry> entries() const override { return {}; }
};

// Overrides both hooks with empty bodies, so that the frame figure shows the cost of reaching them
// and not of work inside.
class Empty : public Component {
  public:
    void onUpdate() override {}
    void onLateUpdate() override {}
};

// Supplies the two kinds of routine measured: sleep() waits once and ends, while tick() never ends
// and waits again for the next frame each time it is resumed.
class Sleeper : public Component {
  public:
    Routine sleep(double s) { co_await WaitSeconds{s}; }
    Routine tick() {
        for (;;) co_await WaitNextFrame{};
    }
};

double nowNs() {
    return std::chrono::duration<double, std::nano>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The median of `rounds` timings of `body`, in nanoseconds.
double medianNs(int rounds, const std::function<void()>& body) {
    std::vector<double> t;
    for (int i = 0; i < rounds; ++i) {
        double a = nowNs();
        body();
        t.push_back(nowNs() - a);
    }
    // The round counts used are odd, so this is the true middle: index 1000 of 2001. There must be
    // at least one round.
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// The engine is built from the three members before it, so it has to stay last: it is then also
// destroyed first.
struct World {
    Log log;
    NullPrefs prefs;
    ComponentRegistry registry;
    Engine engine{log, prefs, registry, ""};
    World() { log.setEchoToStderr(false); }
};

// The value and the goal must be in the same unit: 1 us against a goal of 2 prints 0.50. A missed
// goal is only shown and does not change the exit code.
void report(const char* what, double value, const char* unit, double goal) {
    std::printf("%-58s %10.3f %s   goal < %.0f %s   (%.2f of goal)\n", what, value, unit, goal,
                unit, value / goal);
}

}  // namespace

int main() {
    {
        World w;
        Sleeper& s = w.engine.scene().createObject("S").addComponent<Sleeper>();
        // The waits run from 1,000,000 seconds up, each one second longer than the last, so none
        // ends during the run.
        for (int i = 0; i < 10000; ++i) s.start(s.sleep(1e6 + i));
        // One untimed frame first, to keep what the fresh routines need at the start out of the
        // figure.
        w.engine.frame(1.0 / 60);
        // Runs the routine phase alone, without the rest of a frame.
        double ns = medianNs(2001, [&] { EngineInternals::runDue(w.engine.scheduler()); });
        report("routine phase, 10,000 routines waiting, none due", ns / 1000.0, "us", 2);
    }
    {
        World w;
        Sleeper& s = w.engine.scene().createObject("S").addComponent<Sleeper>();
        const int n = 10000;
        for (int i = 0; i < n; ++i) s.start(s.tick());
        w.engine.frame(1.0 / 60);
        double ns = medianNs(201, [&] {
            // No whole frame runs here, so the count is moved on by hand to make the routines that
            // wait for the next frame due again.
            w.engine.time().frameCount++;
            EngineInternals::runDue(w.engine.scheduler());
        });
        // The time of a pass is shared among its routines: 800,000 ns over 10,000 is the goal of
        // 80 ns.
        report("one resumed routine (10,000 due each frame)", ns / n, "ns", 80);
    }
    {
        World w;
        w.registry.add<Empty>("Empty");
        for (int i = 0; i < 1000; ++i) {
            // Printed rather than "O" + to_string(i): on that GCC 12's optimiser warns of a
            // memcpy overlap that cannot happen (a false -Wrestrict, an error with -Werror).
            char name[16];
            std::snprintf(name, sizeof name, "O%d", i);
            GameObject& o = w.engine.scene().createObject(name);
            for (int c = 0; c < 3; ++c) o.addComponent<Empty>();
        }
        w.engine.frame(1.0 / 60);
        // Each frame has 3,000 components with two hooks each, so the goal of 100 us leaves about
        // 17 ns for a hook.
        double ns = medianNs(2001, [&] { w.engine.frame(1.0 / 60); });
        report("whole frame, 1,000 objects x 3 components, empty hooks", ns / 1000.0, "us", 100);
    }
    return 0;
}
