#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "platform/core/engine_key.h"
#include "platform/core/routine.h"

namespace engine {

class Component;
struct Time;

// Resumes timed routines. Waiting routines sit in queues ordered by due time, so a frame's
// cost follows the routines that are due, not the number waiting.
class Scheduler {
  public:
    using FaultHandler = std::function<void(Component* owner, std::exception_ptr error)>;

    Scheduler(const Time& time, FaultHandler onFault);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineRef start(Component* owner, Routine routine);
    void stop(const RoutineRef& routine);
    void stopOwner(Component& owner);
    void stopAll();

    std::size_t waitingCount() const;

    // Engine-internal steps (the key is the engine's own).
    // The routine phase of a frame: every routine whose wait is over, in start order.
    void runDue(EngineKey);
    // End of frame: routines waiting for it.
    void runEndOfFrame(EngineKey);
    // Called by the waits.
    void waitGame(EngineKey, RoutineState& s, double seconds);
    void waitReal(EngineKey, RoutineState& s, double seconds);
    void waitEndOfFrame(EngineKey, RoutineState& s);
    void waitNextFrame(EngineKey, RoutineState& s);
    void waitRoutine(EngineKey, RoutineState& s, RoutineState& other);
    void finished(EngineKey, RoutineState& s);

  private:
    struct Entry {
        double due;
        std::uint64_t sequence;
        std::uint64_t frame;  // the frame it started waiting in: never resumed in that frame
        std::uint64_t token;
        std::shared_ptr<RoutineState> state;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
        }
    };
    using Heap = std::priority_queue<Entry, std::vector<Entry>, Later>;

    Entry entryFor(RoutineState& s, double due);
    void collectDue(Heap& heap, double now, std::vector<Entry>& out);
    void resume(const Entry& e);
    void resumeAll(std::vector<Entry>& entries);
    void drainReady();
    void cancel(const std::shared_ptr<RoutineState>& s);

    const Time& m_time;
    FaultHandler m_onFault;
    std::uint64_t m_nextSequence = 1;
    Heap m_game;
    Heap m_real;
    std::vector<Entry> m_nextFrame;
    std::vector<Entry> m_endOfFrame;
    std::vector<Entry> m_ready;
    std::vector<Entry> m_scratch;
    std::vector<Entry> m_deferred;
};

}  // namespace engine
