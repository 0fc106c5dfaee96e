#include "engine/webcam_workers.h"

#include "engine/webcam.h"
#include "engine/webcam_manager.h"
#include "platform/dispatch.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Main thread only: the webcams whose handed-over steps are running, innermost last.
std::vector<const twebcam*> gRunningSteps;

// Handed-over steps posted and not yet run, of every worker. Each holds a picture's bytes and
// decoded rows; past this many a worker waits for the main thread to catch up, so a main thread
// that falls behind (a big list's first pictures, a moment's stall) holds a bounded backlog.
// The steps still with the picture writer are bounded by its own count of bytes.
std::atomic<int> gStepsWaiting{0};
constexpr int kMostStepsWaiting = 32;

// Main thread: clears the busy flag, then reschedules the webcam.
void Release(twebcam& webcam) {
    webcam.FBusy = false;
    try {
        webcam.ScheduleNext();
    } catch (...) {
        // The rescheduling's own failure; the busy flag is already clear.
    }
}

// Any thread: posts the handed-over step, which runs it and then lets go of the webcam.
// Queued behind the turn's status reports: the webcam's calls keep their order. A stop of the
// webcam waits for its busy flag while draining, so the call runs before the webcam can be freed.
void PostStep(twebcam& webcam, std::function<void()> step) {
    ++gStepsWaiting;
    platform::Dispatcher::Main().Post([&webcam, step = std::move(step)] {
        --gStepsWaiting;
        gRunningSteps.push_back(&webcam);
        try {
            step();
        } catch (...) {
            // The step's own failure ends it; the webcam is let go all the same.
        }
        gRunningSteps.pop_back();
        // A webcam stopped meanwhile is only let go, as at the end of any turn.
        if (webcam.FRunning) Release(webcam);
        else webcam.FBusy = false;
    });
}

}  // namespace

bool HandedOverStepRunning(const twebcam& webcam) {
    return std::find(gRunningSteps.begin(), gRunningSteps.end(), &webcam) != gRunningSteps.end();
}

tfetchworker::tfetchworker(twebcammanager& manager, int index)
    : platform::Thread(Priority::Normal), FIndex(index), FManager(manager) {}

bool tfetchworker::WaitForWork(twebcam*& webcam) {
    FWebcam = nullptr;
    while (!Terminated()) {
        // The idle flag goes up in the same locked step that found the queues empty, and a
        // webcam queued after it clears the flag and wakes this thread, a wake-up kept until
        // the sleep below: the thread sleeps until there is work, with no wake-up lost.
        if (FManager.GetNextWebcam(FIndex, webcam, &FIdle)) return true;
        IdleWait();
    }
    return false;
}

void tfetchworker::EndTurn(twebcam& webcam) {
    FState = 0;
    if (std::exchange(FHandedOver, false) || FLetGo.exchange(false)) return;
    if (Terminated() || !webcam.FRunning) {
        webcam.FBusy = false;
        return;
    }
    Synchronize([this, &webcam] { LetGo(webcam); });
}

bool tfetchworker::LetGoOnMain(twebcam& webcam) {
    if (Terminated() || !webcam.FRunning) return false;
    FLetGo = true;
    LetGo(webcam);
    return true;
}

void tfetchworker::LetGo(twebcam& webcam) {
    // No interrupt meant for the webcam's next holder can reach this thread from here on.
    FWebcam = nullptr;
    Release(webcam);
}

void tfetchworker::HandOver(twebcam& webcam, std::function<void()> step, std::optional<PictureWriteJob> write) {
    // An interrupt takes the queue lock, as the next webcam is taken under it: once this
    // thread no longer holds the webcam, no interrupt meant for it can reach the next turn.
    FWebcam = nullptr;
    FState = 0;
    FHandedOver = true;
    if (write) {
        // The step is posted by the writer once the file is written; meanwhile this thread goes
        // on with its next webcam, and the webcam stays busy.
        write->written = [written = std::move(write->written), &webcam,
                          step = std::move(step)](std::optional<TemporaryPictureFile> file) mutable {
            written(std::move(file));
            PostStep(webcam, std::move(step));
        };
        FManager.Writer().Write(std::move(*write));
    } else {
        PostStep(webcam, std::move(step));
    }
    // The queue runs in order: once this empty call has run, so has every step posted before.
    if (gStepsWaiting.load() > kMostStepsWaiting) Synchronize([] {});
}

void tfetchworker::RunTurns() {
    twebcam* webcam = nullptr;
    while (WaitForWork(webcam)) {
        if (webcam->FRunning) {
            try {
                Turn(*webcam);
            } catch (...) {
                TurnFailed();
            }
        }
        EndTurn(*webcam);
    }
}

}  // namespace engine
