#include "platform/dispatch.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

namespace platform {
namespace {

// Captured during static initialisation, which runs on the thread of main().
const std::thread::id gMainThreadId = std::this_thread::get_id();

// The longest a drain goes on taking calls that arrived while it ran, so that a stream of
// calls still leaves the toolkit's events (painting, input) their turn.
constexpr std::chrono::milliseconds kDrainSlice(10);

}  // namespace

Dispatcher& Dispatcher::Main() {
    static Dispatcher dispatcher;
    return dispatcher;
}

Dispatcher::Dispatcher() : FEventFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (FEventFd < 0) throw std::runtime_error("eventfd failed");
}

Dispatcher::~Dispatcher() { close(FEventFd); }

bool Dispatcher::IsMainThread() const { return std::this_thread::get_id() == gMainThreadId; }

void Dispatcher::Enqueue(std::shared_ptr<Call> call, bool holdable) {
    bool signal;
    {
        std::lock_guard lock(FQueueLock);
        const bool first = FPending.empty();
        FPending.push_back(std::move(call));
        FWakeMain.notify_all();
        if (holdable && FPostsHeld) {
            FSignalOwed = FSignalOwed || first;
            signal = false;
        } else {
            signal = first || FSignalOwed;
            FSignalOwed = false;
        }
    }
    // The descriptor turns readable with the first pending call, written outside the lock so
    // that the main thread taking a batch never waits for this system call.
    if (signal) Signal();
}

void Dispatcher::HoldPosts() {
    std::lock_guard lock(FQueueLock);
    FPostsHeld = true;
}

void Dispatcher::ReleasePosts() {
    bool signal;
    {
        std::lock_guard lock(FQueueLock);
        FPostsHeld = false;
        signal = std::exchange(FSignalOwed, false);
    }
    if (signal) Signal();
}

void Dispatcher::Synchronize(std::function<void()> fn) {
    if (IsMainThread()) {
        fn();
        return;
    }
    auto call = std::make_shared<Call>();
    call->fn = std::move(fn);
    call->caller = std::this_thread::get_id();
    Enqueue(call);
    std::unique_lock lock(call->doneLock);
    call->ran.wait(lock, [&] { return call->done; });
    // Take the exception out under the lock: from here on this thread is its only owner, so
    // the main thread's release of the call never races with the caller's handling of it.
    const std::exception_ptr error = std::move(call->error);
    lock.unlock();
    if (error) std::rethrow_exception(error);
}

void Dispatcher::Post(std::function<void()> fn) {
    auto call = std::make_shared<Call>();
    call->fn = std::move(fn);
    Enqueue(std::move(call), true);
}

// The descriptor's count is read where no call can lose its signal to the read: before the
// first take of a drain (whatever was signalled by then is queued by then), and after a take
// that found calls (a call queued since is found by the next take, which follows such a take).
// A signal written after the read for a call already taken leaves the descriptor readable with
// nothing queued, until the first take of the next drain.
std::deque<std::shared_ptr<Dispatcher::Call>> Dispatcher::TakePending(bool firstOfDrain) {
    if (firstOfDrain) ConsumeSignal();
    std::deque<std::shared_ptr<Call>> batch;
    {
        std::lock_guard lock(FQueueLock);
        batch.swap(FPending);
        FSignalOwed = false;  // the held calls are taken
    }
    if (!firstOfDrain && !batch.empty()) ConsumeSignal();
    return batch;
}

void Dispatcher::ConsumeSignal() {
    std::uint64_t count = 0;
    [[maybe_unused]] ssize_t n = read(FEventFd, &count, sizeof count);
}

void Dispatcher::Signal() {
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = write(FEventFd, &one, sizeof one);
}

int Dispatcher::ProcessMessages() {
    // Under load the next call is often queued before the last one returns: it is served in
    // the same wake-up, in order, until the queue is empty or the slice is used up. The slice
    // starts once the first call ran, so what that call left queued is served however long it
    // took; calls past the slice, even of one batch (posted pictures pile up while the thread
    // is held elsewhere), wait for the next drain at the head of the queue, so that a backlog
    // still leaves the toolkit's events (painting, input) their turn every slice.
    std::optional<std::chrono::steady_clock::time_point> sliceEnd;
    int ran = 0;
    for (auto batch = TakePending(true); !batch.empty(); batch = TakePending(false)) {
        const std::size_t done = RunCalls(batch, sliceEnd);
        ran += static_cast<int>(done);
        if (done < batch.size()) {
            Requeue(batch, done);
            break;
        }
        if (std::chrono::steady_clock::now() >= *sliceEnd) {
            // The calls left for the next drain may have lost their signal to the last read.
            if (std::lock_guard lock(FQueueLock); !FPending.empty()) Signal();
            break;
        }
    }
    if (FForeignPump) FForeignPump();
    return ran;
}

std::size_t Dispatcher::RunCalls(std::deque<std::shared_ptr<Call>>& batch,
                                 std::optional<std::chrono::steady_clock::time_point>& sliceEnd) {
    std::size_t done = 0;
    for (auto& call : batch) {
        if (sliceEnd && std::chrono::steady_clock::now() >= *sliceEnd) break;
        std::exception_ptr error;
        FServing.push_back(call->caller);
        try {
            call->fn();
        } catch (...) {
            error = std::current_exception();
        }
        FServing.pop_back();
        {
            std::lock_guard lock(call->doneLock);
            call->error = std::move(error);
            call->done = true;
        }
        call->ran.notify_one();  // the batch's reference keeps the call alive until here
        ++done;
        if (!sliceEnd) sliceEnd = std::chrono::steady_clock::now() + kDrainSlice;
    }
    return done;
}

// The calls of a batch from done on go back before those queued since, in their order.
void Dispatcher::Requeue(std::deque<std::shared_ptr<Call>>& batch, std::size_t done) {
    {
        std::lock_guard lock(FQueueLock);
        FPending.insert(FPending.begin(), std::make_move_iterator(batch.begin() + static_cast<std::ptrdiff_t>(done)),
                        std::make_move_iterator(batch.end()));
    }
    Signal();
}

bool Dispatcher::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds poll,
                           std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        // Look at the condition before draining, so calls queued just before it became true
        // (a thread's last report) still run before the wait returns.
        const bool finished = done();
        const int ran = ProcessMessages();
        if (finished) return true;
        if (ran > 0) continue;  // the calls may have made it true
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        const auto until = deadline - now < poll ? deadline : now + poll;
        std::unique_lock lock(FQueueLock);
        FWakeMain.wait_until(lock, until, [&] { return FWoken || !FPending.empty(); });
        FWoken = false;
    }
}

bool Dispatcher::IsServing(std::thread::id caller) const {
    return std::find(FServing.begin(), FServing.end(), caller) != FServing.end();
}

void Dispatcher::Wake() {
    std::lock_guard lock(FQueueLock);
    FWoken = true;
    FWakeMain.notify_all();
}

void Dispatcher::SetForeignPump(std::function<void()> pump) { FForeignPump = std::move(pump); }

void SleepPumping(std::chrono::milliseconds duration) {
    // The drains run the foreign pump: a window mapped or uncovered during the pause (the
    // splash, on a busy display) is painted within this, not only when the pause ends.
    constexpr std::chrono::milliseconds kPumpEvery(10);
    Dispatcher::Main().WaitUntil([] { return false; }, std::min(duration, kPumpEvery),
                                 std::chrono::steady_clock::now() + duration);
}

}  // namespace platform
