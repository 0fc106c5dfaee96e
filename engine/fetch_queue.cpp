/*
 * Implements the wait list and the two fetch queues of twebcamqueues. Each method locks only the
 * container it touches, copies the wake-up hook it needs while locked, and calls that copy once
 * the lock is released. MoveDueHead is the one path that holds both locks, taking FWaitLock and
 * then FQueueLock, so a due webcam goes from the wait list into its queue within one locked step.
 */
#include "engine/fetch_queue.h"

#include "engine/webcam.h"

#include <algorithm>

namespace engine {
namespace {

// Erase-remove drops every entry for this webcam, not only the first; a webcam that is not in the
// queue leaves it unchanged.
void Remove(std::deque<twebcam*>& queue, twebcam* webcam) {
    queue.erase(std::remove(queue.begin(), queue.end(), webcam), queue.end());
}

// The caller must check first that the queue is not empty, since front() on an empty deque is
// undefined.
twebcam* PopFront(std::deque<twebcam*>& queue) {
    twebcam* head = queue.front();
    queue.pop_front();
    return head;
}

}  // namespace

void twebcamqueues::SetWakeUps(std::function<void()> onQueued, std::function<void()> onNewHead) {
    // Both locks are needed because the hooks are read under either one: FOnQueued under
    // FQueueLock, FOnNewHead under FWaitLock.
    std::scoped_lock lock(FWaitLock, FQueueLock);
    FOnQueued = std::move(onQueued);
    FOnNewHead = std::move(onNewHead);
}

bool twebcamqueues::QueueLocked(twebcam& webcam) {
    if (!webcam.FRunning || webcam.FStopping) return false;
    (webcam.Favourite() ? FFavouriteQueue : FNormalQueue).push_back(&webcam);
    return true;
}

bool twebcamqueues::Queue(twebcam& webcam) {
    std::function<void()> wake;
    {
        std::lock_guard lock(FQueueLock);
        if (!QueueLocked(webcam)) return false;
        // A copy is taken so that a SetWakeUps running at the same time cannot replace the
        // function while it is being called outside the lock.
        wake = FOnQueued;
    }
    if (wake) wake();
    return true;
}

void twebcamqueues::Unqueue(twebcam& webcam) {
    std::lock_guard lock(FQueueLock);
    Remove(FNormalQueue, &webcam);
    Remove(FFavouriteQueue, &webcam);
}

void twebcamqueues::AddToWaitList(twebcam& webcam) { AddToWaitList(webcam, webcam.FDueTime); }

void twebcamqueues::AddToWaitList(twebcam& webcam, platform::TDateTime until) {
    std::function<void()> wake;
    {
        std::lock_guard lock(FWaitLock);
        if (InsertLocked(until, webcam)) wake = FOnNewHead;
    }
    // A wake-up of a scheduler that is about to sleep is kept for that sleep: none is lost.
    if (wake) wake();
}

bool twebcamqueues::InsertLocked(platform::TDateTime at, twebcam& webcam) {
    // upper_bound finds the first entry that is due strictly later, so a webcam goes behind those
    // due at the same time. Example: inserting 7 into times 5, 7, 7, 9 puts it at index 3, before
    // the 9.
    const auto place = std::upper_bound(FWaitList.begin(), FWaitList.end(), at,
                                        [](platform::TDateTime d, const auto& entry) { return d < entry.first; });
    // Only an insert at the front makes the earliest due time sooner, so only then must the
    // sleeping scheduler be woken to shorten its wait.
    const bool newHead = place == FWaitList.begin();
    FWaitList.insert(place, {at, &webcam});
    return newHead;
}

void twebcamqueues::RemoveFromWaitList(twebcam& webcam) {
    std::lock_guard lock(FWaitLock);
    std::erase_if(FWaitList, [&](const auto& entry) { return entry.second == &webcam; });
}

twebcam* twebcamqueues::TakeNext(bool normalFirst, std::atomic<twebcam*>* holder, std::atomic<bool>* idle) {
    std::lock_guard lock(FQueueLock);
    std::deque<twebcam*>& first = normalFirst ? FNormalQueue : FFavouriteQueue;
    std::deque<twebcam*>& second = normalFirst ? FFavouriteQueue : FNormalQueue;
    twebcam* webcam = !first.empty() ? PopFront(first) : !second.empty() ? PopFront(second) : nullptr;
    // The flag is set under the same lock that Queue holds, so a webcam queued after an empty look
    // is always followed by a wake-up.
    if (idle) *idle = webcam == nullptr;
    if (webcam) {
        webcam->FBusy = true;
        if (holder) holder->store(webcam);
    }
    return webcam;
}

twebcamqueues::Step twebcamqueues::MoveDueHead(platform::TDateTime now, twebcam*& moved,
                                               const std::function<void(twebcam&)>& whileQueued) {
    std::function<void()> wake;
    {
        std::lock_guard waitLock(FWaitLock);
        // A head whose time equals now is not due yet and gives NotDue.
        if (FWaitList.empty() || !(now > FWaitList.front().first)) return Step::NotDue;
        twebcam* head = FWaitList.front().second;
        FWaitList.erase(FWaitList.begin());
        if (!head->FRunning || head->FStopping) return Step::Dropped;
        moved = head;
        // The list time may be the end of a pause rather than the due time. When the webcam's own
        // due time is still ahead, it is put back under that time.
        if (!(now > head->FDueTime)) {
            head->FStatus = kStatusWaiting;
            InsertLocked(head->FDueTime, *head);
            if (whileQueued) whileQueued(*head);
            return Step::Waiting;
        }
        // Taken while the wait lock is still held, keeping the order FWaitLock before FQueueLock.
        std::lock_guard queueLock(FQueueLock);
        head->FStatus = kStatusQueued;  // before any fetch thread can take it and set its own
        QueueLocked(*head);
        wake = FOnQueued;
        if (whileQueued) whileQueued(*head);
    }
    if (wake) wake();
    return Step::Moved;
}

std::optional<std::chrono::milliseconds> twebcamqueues::TimeToNextDue(platform::TDateTime now,
                                                                      std::chrono::milliseconds longest) const {
    std::lock_guard lock(FWaitLock);
    if (FWaitList.empty()) return std::nullopt;
    // Rounded up and one more: the head is taken once now is strictly later than its due time.
    const double ms = (FWaitList.front().first - now) * platform::kSecondsPerDay * 1000.0;
    // The list time is in days, so it is converted to milliseconds. Example: 2.3 ms left gives 3
    // ms, after which now is strictly past the head's time.
    if (ms < 0) return std::chrono::milliseconds(0);
    if (ms >= static_cast<double>(longest.count())) return longest;
    return std::chrono::milliseconds(static_cast<long long>(ms) + 1);
}

void twebcamqueues::Clear() {
    {
        // The two locks are held one after the other, never together.
        std::lock_guard lock(FWaitLock);
        FWaitList.clear();
    }
    std::lock_guard lock(FQueueLock);
    FNormalQueue.clear();
    FFavouriteQueue.clear();
}

int twebcamqueues::QueuedCount() const {
    std::lock_guard lock(FQueueLock);
    return static_cast<int>(FNormalQueue.size() + FFavouriteQueue.size());
}

int twebcamqueues::WaitingCount() const {
    std::lock_guard lock(FWaitLock);
    return static_cast<int>(FWaitList.size());
}

std::vector<twebcam*> twebcamqueues::NormalQueue() const {
    std::lock_guard lock(FQueueLock);
    // The copy is made under the lock, so the caller can walk it without holding the lock.
    return {FNormalQueue.begin(), FNormalQueue.end()};
}

std::vector<twebcam*> twebcamqueues::FavouriteQueue() const {
    std::lock_guard lock(FQueueLock);
    return {FFavouriteQueue.begin(), FFavouriteQueue.end()};
}

std::vector<twebcam*> twebcamqueues::WaitList() const {
    std::lock_guard lock(FWaitLock);
    std::vector<twebcam*> list;
    for (const auto& entry : FWaitList) list.push_back(entry.second);
    return list;
}

}  // namespace engine
