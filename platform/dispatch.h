#pragma once
// The main thread's queue of calls from other threads. A thread that must act on the main
// thread hands it a call and, with Synchronize, blocks until the call has run there. The main
// thread drains the queue from its event loop (the Qt adapter watches EventFd()), from
// ProcessMessages, and from every wait of its own (WaitUntil), so a thread blocked in
// Synchronize can never deadlock a main thread that waits for it.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform {

class Dispatcher {
public:
    // The one dispatcher of the process; its main thread is the thread that ran static
    // initialisation (the thread of main()).
    static Dispatcher& Main();

    Dispatcher();
    ~Dispatcher();
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    bool IsMainThread() const;

    // Runs fn on the main thread and returns when it has run; an exception it throws is
    // rethrown here. On the main thread fn runs at once.
    void Synchronize(std::function<void()> fn);

    // Queues fn for the main thread and returns at once.
    void Post(std::function<void()> fn);

    // Main thread: runs the calls pending now and those queued while they run, in order, for
    // at most a few milliseconds after the first of them ran (the rest stay queued, first in
    // line), then the foreign pump, when one is set; returns how many calls ran.
    int ProcessMessages();

    // Main thread: drains calls until done() is true; checks done() at least every `poll`
    // and whenever Wake() is called. Returns false when the deadline passed first.
    bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds poll,
                   std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());

    // Main thread: whether a call of that thread is running now (perhaps deeper in the stack,
    // below a nested wait). Such a thread is blocked until the call returns, so waiting for it
    // from inside the call would never end.
    bool IsServing(std::thread::id caller) const;

    // Makes a running WaitUntil look at its condition now.
    void Wake();

    // Readable while calls are pending; for an event loop to watch. While posts are held, the
    // posted calls alone leave it unreadable.
    int EventFd() const { return FEventFd; }

    // Main thread, for an event loop that would rather serve posted calls in batches: from
    // HoldPosts until ReleasePosts, a posted call is queued without making the descriptor
    // readable, so a stream of posts wakes the loop once per hold, not once per drain. A
    // Synchronize call is never held, and takes the held posts with it; so does any drain.
    void HoldPosts();
    void ReleasePosts();

    // Extra work every drain does on the main thread, such as processing the GUI toolkit's
    // own events during a wait. Set once at start-up on the main thread.
    void SetForeignPump(std::function<void()> pump);

private:
    struct Call {
        std::function<void()> fn;
        std::thread::id caller;
        // Its caller waits on these alone, so a drain wakes only the threads whose calls it
        // ran, and none of them takes the queue's lock again to learn that its call ran.
        std::mutex doneLock;  // guards done and error
        std::condition_variable ran;
        bool done = false;
        std::exception_ptr error;
    };

    // Takes the lock itself. holdable: a post, which a hold keeps from signalling.
    void Enqueue(std::shared_ptr<Call> call, bool holdable = false);
    // The pending calls, taken in one locked step.
    std::deque<std::shared_ptr<Call>> TakePending(bool firstOfDrain);
    void ConsumeSignal();  // reads the descriptor's count
    void Signal();         // makes the descriptor readable
    // Runs the batch's calls in order until the slice ends (it starts once the first call of
    // the drain ran); returns how many ran.
    std::size_t RunCalls(std::deque<std::shared_ptr<Call>>& batch,
                         std::optional<std::chrono::steady_clock::time_point>& sliceEnd);
    // The batch's calls from done on, back at the head of the queue.
    void Requeue(std::deque<std::shared_ptr<Call>>& batch, std::size_t done);

    mutable std::mutex FQueueLock;            // guards FPending, FWoken, FPostsHeld and FSignalOwed
    std::condition_variable FWakeMain;        // a call arrived or Wake() was called
    std::deque<std::shared_ptr<Call>> FPending;
    bool FWoken = false;
    bool FPostsHeld = false;   // between HoldPosts and ReleasePosts
    bool FSignalOwed = false;  // calls are pending that a hold kept from signalling
    std::function<void()> FForeignPump;       // main thread only
    std::vector<std::thread::id> FServing;    // main thread only: callers of the running calls
    int FEventFd = -1;
};

// Shorthands for the main dispatcher.
inline void Synchronize(std::function<void()> fn) { Dispatcher::Main().Synchronize(std::move(fn)); }
inline int ProcessMessages() { return Dispatcher::Main().ProcessMessages(); }
inline bool IsMainThread() { return Dispatcher::Main().IsMainThread(); }

// Main thread: a pause that keeps draining the calls of other threads, and runs the foreign
// pump at least every 10 ms.
void SleepPumping(std::chrono::milliseconds duration);

}  // namespace platform
