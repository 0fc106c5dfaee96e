#pragma once
// A thread of its own for work the main thread hands over and does not wait for: one job at a
// time, and of those handed over meanwhile only the latest (an older one is dropped unrun).
// The job reports back itself, by posting to the main thread. The destructor waits for the
// running job, never for a dropped one.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace ui {

class LatestJobThread {
public:
    LatestJobThread();
    ~LatestJobThread();
    LatestJobThread(const LatestJobThread&) = delete;
    LatestJobThread& operator=(const LatestJobThread&) = delete;

    // Main thread: job runs on the thread, after the running one, in place of any still waiting.
    void Submit(std::function<void()> job);

private:
    void Run();

    std::mutex lock_;  // guards next_ and stop_
    std::condition_variable wake_;
    std::function<void()> next_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace ui
