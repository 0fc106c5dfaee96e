#include "platform/dispatch.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::Dispatcher;

auto Deadline() { return std::chrono::steady_clock::now() + 10s; }

bool Readable(int fd, int waitMs = 0) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, waitMs) == 1;
}

TEST(Dispatch, SynchronizeRunsOnTheMainThreadAndReturnsAfterIt) {
    Dispatcher& main = Dispatcher::Main();
    ASSERT_TRUE(main.IsMainThread());
    std::atomic<bool> ranOnMain{false}, sawEffect{false}, done{false};
    int effect = 0;  // written on the main thread, read by the worker after Synchronize
    std::thread worker([&] {
        EXPECT_FALSE(main.IsMainThread());
        main.Synchronize([&] {
            ranOnMain = main.IsMainThread();
            effect = 42;
        });
        sawEffect = effect == 42;
        done = true;
        main.Wake();
    });
    EXPECT_TRUE(main.WaitUntil([&] { return done.load(); }, 10ms, Deadline()));
    worker.join();
    EXPECT_TRUE(ranOnMain);
    EXPECT_TRUE(sawEffect);
}

TEST(Dispatch, SynchronizeOnTheMainThreadRunsAtOnce) {
    bool ran = false;
    platform::Synchronize([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(Dispatch, AnExceptionReachesTheCallingThread) {
    std::atomic<bool> caught{false}, done{false};
    std::thread worker([&] {
        try {
            platform::Synchronize([] { throw std::runtime_error("from main"); });
        } catch (const std::runtime_error& e) {
            caught = std::string(e.what()) == "from main";
        }
        done = true;
    });
    EXPECT_TRUE(Dispatcher::Main().WaitUntil([&] { return done.load(); }, 5ms, Deadline()));
    worker.join();
    EXPECT_TRUE(caught);
}

TEST(Dispatch, TheDescriptorIsReadableExactlyWhileCallsArePending) {
    Dispatcher& main = Dispatcher::Main();
    main.ProcessMessages();
    EXPECT_FALSE(Readable(main.EventFd()));
    int ran = 0;
    main.Post([&] { ++ran; });
    main.Post([&] { ++ran; });
    EXPECT_TRUE(Readable(main.EventFd()));
    EXPECT_EQ(main.ProcessMessages(), 2);
    EXPECT_EQ(ran, 2);
    EXPECT_FALSE(Readable(main.EventFd()));
}

// Held posts queue without waking the loop; a Synchronize call wakes it for them too, and the
// hold's end wakes it for what is still queued. Nothing is lost or reordered.
TEST(Dispatch, HeldPostsWaitForTheHoldsEndOrASynchronizeCall) {
    Dispatcher& main = Dispatcher::Main();
    main.ProcessMessages();
    std::vector<int> order;  // main thread only
    main.HoldPosts();
    main.Post([&] { order.push_back(1); });
    main.Post([&] { order.push_back(2); });
    EXPECT_FALSE(Readable(main.EventFd())) << "held posts wake nothing";
    std::atomic<bool> done{false};
    std::thread worker([&] {
        main.Synchronize([&] { order.push_back(3); });
        done = true;
    });
    EXPECT_TRUE(Readable(main.EventFd(), 10000)) << "a Synchronize call is never held";
    EXPECT_EQ(main.ProcessMessages(), 3);
    worker.join();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));

    main.Post([&] { order.push_back(4); });
    EXPECT_FALSE(Readable(main.EventFd())) << "still held after the drain";
    main.ReleasePosts();
    EXPECT_TRUE(Readable(main.EventFd())) << "the hold's end signals the held post";
    EXPECT_EQ(main.ProcessMessages(), 1);
    EXPECT_FALSE(Readable(main.EventFd()));
    main.Post([&] { order.push_back(5); });
    EXPECT_TRUE(Readable(main.EventFd())) << "released: a post signals again";
    EXPECT_EQ(main.ProcessMessages(), 1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(done);
}

// One wake-up serves the calls that arrive while the drain runs as well, in their order.
TEST(Dispatch, ADrainAlsoServesTheCallsQueuedWhileItRuns) {
    Dispatcher& main = Dispatcher::Main();
    std::vector<int> order;  // main thread only
    std::atomic<bool> secondRan{false};
    std::thread second;
    std::thread first([&] {
        main.Synchronize([&] {
            order.push_back(1);
            second = std::thread([&] {
                main.Synchronize([&] {
                    order.push_back(2);
                    secondRan = true;
                });
            });
            // Returns once the second call is queued: the descriptor turned readable again.
            const auto until = Deadline();
            while (!Readable(main.EventFd()) && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(1ms);
            order.push_back(3);
        });
    });
    const auto until = Deadline();
    while (!Readable(main.EventFd()) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(main.ProcessMessages(), 2);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
    EXPECT_TRUE(secondRan);
    EXPECT_FALSE(Readable(main.EventFd()));
    main.WaitUntil([&] { return secondRan.load(); }, 1ms, Deadline());  // a failed drain must not hang the test
    first.join();
    second.join();
}

// A main loop that drains only when the descriptor turns readable, as Qt's does, serves every
// call of many threads that queue them at once: no call is left queued with nothing to tell.
TEST(Dispatch, EveryQueuedCallKeepsTheDescriptorReadableUntilADrainTakesIt) {
    Dispatcher& main = Dispatcher::Main();
    constexpr int kThreads = 8, kCalls = 2000;
    int ran = 0;  // main thread only
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kCalls; ++i) main.Synchronize([&] { ++ran; });
        });
    bool signalled = true;
    while (ran < kThreads * kCalls && signalled) {
        signalled = Readable(main.EventFd(), 10000);
        main.ProcessMessages();
    }
    if (!signalled) main.WaitUntil([&] { return ran == kThreads * kCalls; }, 1ms, Deadline());  // lets them go
    for (std::thread& thread : threads) thread.join();
    EXPECT_TRUE(signalled);
    EXPECT_EQ(ran, kThreads * kCalls);
}

TEST(Dispatch, WaitUntilKeepsDrainingManyThreadsUntilDone) {
    constexpr int kThreads = 8, kCalls = 50;
    std::atomic<int> finished{0};
    int total = 0;  // main thread only
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kCalls; ++i) platform::Synchronize([&] { ++total; });
            ++finished;
        });
    EXPECT_TRUE(Dispatcher::Main().WaitUntil([&] { return finished == kThreads; }, 5ms, Deadline()));
    for (auto& t : threads) t.join();
    EXPECT_EQ(total, kThreads * kCalls);
}

TEST(Dispatch, WaitUntilGivesUpAtItsDeadline) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Dispatcher::Main().WaitUntil([] { return false; }, 5ms, start + 30ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
}

TEST(Dispatch, ANestedDrainRunsCallsThatArriveMeanwhile) {
    // A call that itself waits (a stop inside an event handler) keeps serving other threads.
    std::atomic<bool> second{false}, done{false};
    std::thread worker([&] {
        platform::Synchronize([&] {
            std::thread inner([&] {
                platform::Synchronize([&] { second = true; });
            });
            Dispatcher::Main().WaitUntil([&] { return second.load(); }, 5ms, Deadline());
            inner.join();
        });
        done = true;
    });
    EXPECT_TRUE(Dispatcher::Main().WaitUntil([&] { return done.load(); }, 5ms, Deadline()));
    worker.join();
    EXPECT_TRUE(second);
}

TEST(Dispatch, TheForeignPumpRunsWithEveryDrain) {
    int pumped = 0;
    Dispatcher::Main().SetForeignPump([&] { ++pumped; });
    platform::ProcessMessages();
    platform::SleepPumping(5ms);
    Dispatcher::Main().SetForeignPump(nullptr);
    EXPECT_GE(pumped, 2);
}

// A pause of the main thread keeps handling the GUI toolkit's events throughout, not only at
// its two ends: no call arrives to wake it, yet the pump runs every few milliseconds.
TEST(Dispatch, APauseRunsTheForeignPumpThroughout) {
    int pumped = 0;
    Dispatcher::Main().SetForeignPump([&] { ++pumped; });
    platform::SleepPumping(300ms);
    Dispatcher::Main().SetForeignPump(nullptr);
    EXPECT_GE(pumped, 5);  // some thirty on a quiet machine
}

// A backlog of posted calls, each taking a while (pictures that piled up while the main thread
// was held elsewhere), is served a slice at a time: the toolkit's events get their turn between
// slices, the calls left keep their order ahead of those queued since, and the descriptor stays
// readable for them.
TEST(Dispatch, ABacklogIsServedASliceAtATimeInOrder) {
    Dispatcher& main = Dispatcher::Main();
    constexpr int kCalls = 60;
    std::vector<int> order;  // main thread only
    const auto work = [] {
        for (const auto until = std::chrono::steady_clock::now() + 1ms; std::chrono::steady_clock::now() < until;) {
        }
    };
    for (int i = 0; i < kCalls; ++i)
        main.Post([&order, work, i] {
            work();
            order.push_back(i);
        });
    int pumped = 0;
    main.SetForeignPump([&] { ++pumped; });
    const int first = main.ProcessMessages();
    main.Post([&order] { order.push_back(static_cast<int>(order.size())); });  // queued after the backlog was taken
    EXPECT_GE(first, 1);
    EXPECT_LT(first, kCalls) << "one drain served the whole backlog";
    EXPECT_TRUE(Readable(main.EventFd())) << "the calls left are signalled";
    int drains = 1;
    for (const auto until = Deadline(); static_cast<int>(order.size()) <= kCalls && std::chrono::steady_clock::now() < until;
         ++drains)
        main.ProcessMessages();
    main.SetForeignPump(nullptr);
    ASSERT_EQ(static_cast<int>(order.size()), kCalls + 1);
    for (int i = 0; i <= kCalls; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    EXPECT_GE(drains, 3);
    EXPECT_EQ(pumped, drains);
}

}  // namespace
