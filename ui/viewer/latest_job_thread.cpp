/*
 * Runs jobs on a single thread started at construction. Submit overwrites the one waiting slot
 * next_ and wakes Run, which empties the slot under the lock and runs the job outside it, so a
 * later Submit never waits for a running job.
 */
#include "ui/viewer/latest_job_thread.h"

#include <utility>

namespace ui {

LatestJobThread::LatestJobThread() : thread_([this] { Run(); }) {}

LatestJobThread::~LatestJobThread() {
    {
        std::lock_guard hold(lock_);
        stop_ = true;
        // Dropping the waiting job lets the join wait only for a running one.
        next_ = nullptr;
    }
    wake_.notify_all();
    thread_.join();
}

void LatestJobThread::Submit(std::function<void()> job) {
    {
        std::lock_guard hold(lock_);
        next_ = std::move(job);
    }
    wake_.notify_all();
}

void LatestJobThread::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock hold(lock_);
            wake_.wait(hold, [this] { return stop_ || next_; });
            if (stop_) return;
            job = std::exchange(next_, nullptr);
        }
        try {
            job();
        } catch (...) {
            // A job reports its own failures; the thread goes on.
        }
    }
}

}  // namespace ui
