#include "platform/ads/main_thread_executor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/ads/ad_worker.h"

namespace engine {
namespace {

// Actions handed over from another thread run on the updating thread, once each, in the order
// they were handed over, and not before the update.
TEST(MainThreadExecutor, ActionsFromAnotherThreadRunInOrderInTheNextUpdate) {
    MainThreadExecutor executor;
    std::vector<int> ran;
    std::vector<std::thread::id> where;
    std::thread producer([&] {
        for (int i = 0; i < 10000; ++i)
            executor.executeInUpdate([&, i] {
                ran.push_back(i);
                where.push_back(std::this_thread::get_id());
            });
    });
    producer.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs before the update";
    executor.update();
    ASSERT_EQ(ran.size(), 10000u);
    for (int i = 0; i < 10000; ++i) ASSERT_EQ(ran[static_cast<std::size_t>(i)], i);
    for (auto id : where) ASSERT_EQ(id, std::this_thread::get_id());
    executor.update();
    EXPECT_EQ(ran.size(), 10000u) << "each action runs once";
}

// An action that hands over more work leaves it for the next update, so one update always
// ends.
TEST(MainThreadExecutor, WorkHandedOverDuringAnUpdateWaitsForTheNext) {
    MainThreadExecutor executor;
    std::vector<std::string> ran;
    executor.executeInUpdate([&] {
        ran.push_back("first");
        executor.executeInUpdate([&] { ran.push_back("later"); });
    });
    executor.update();
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    executor.update();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "later"}));
}

// Both workers run work by due time, then in scheduling order, and only once the clock
// reaches it; the native one on a thread of its own.
TEST(AdWorker, RunsDueWorkInOrderWhenTheClockReachesIt) {
    struct Case {
        const char* name;
        std::unique_ptr<AdWorker> worker;
        bool threaded;
    };
    Case cases[] = {{"native", makeAdWorker(), true},
                    {"single-threaded", makeInlineAdWorker(), false}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.worker->threaded(), c.threaded);
        std::vector<std::string> ran;  // written by the worker, read once it has handed back
        std::thread::id ranOn;
        c.worker->schedule(0.5, [&] { ran.push_back("b at 0.5"); });
        c.worker->schedule(0.2, [&] {
            ran.push_back("a at 0.2");
            ranOn = std::this_thread::get_id();
        });
        c.worker->schedule(0.5, [&] { ran.push_back("c at 0.5"); });
        c.worker->advanceTo(0.1);
        EXPECT_TRUE(ran.empty());
        c.worker->advanceTo(0.2);
        EXPECT_EQ(ran, std::vector<std::string>{"a at 0.2"});
        EXPECT_EQ(ranOn != std::this_thread::get_id(), c.threaded);
        c.worker->advanceTo(1);
        EXPECT_EQ(ran, (std::vector<std::string>{"a at 0.2", "b at 0.5", "c at 0.5"}));
    }
}

// Work scheduled when it is already due is taken by the thread at once; an advance made while
// it runs still waits for it, or its event would land in a later frame (a race that showed
// only on a loaded machine).
TEST(AdWorker, AnAdvanceWaitsForWorkTheThreadAlreadyTook) {
    std::unique_ptr<AdWorker> worker = makeAdWorker();
    worker->advanceTo(1);
    std::atomic<bool> started = false;
    std::atomic<bool> finished = false;
    worker->schedule(0.5, [&] {
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        finished = true;
    });
    while (!started) std::this_thread::yield();
    worker->advanceTo(1.1);
    EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace engine
