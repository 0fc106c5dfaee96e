/*
 * Builds and tears down the fetch threads, the scheduler and the picture writer, runs the start,
 * pause and stop operations over 1-based indices, hands queued webcams to fetch threads, replaces
 * threads that end unasked, and keeps the grid's display map. Fetch threads take webcams through
 * GetNextWebcam, and queueing wakes one idle thread through the wake-ups that ConnectScheduler
 * installs. A freed webcam leaves a null slot in FList and waits in a retired list until no thread
 * is busy with it. FAlive lets calls posted to the main thread do nothing once destruction has
 * begun.
 */
#include "engine/webcam_manager.h"

#include "engine/categories.h"
#include "engine/messages.h"
#include "engine/timer_thread.h"
#include "engine/webcam.h"
#include "platform/dispatch.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

// The pause between starting one thread and the next, spent pumping main-thread messages.
constexpr std::chrono::milliseconds kResumeStagger(10);

}  // namespace

// Example: ThreadCount 2 gives 4 threads and FNormalFirst max(2, 0) = 2, while ThreadCount 30
// gives 30 threads, of which threads 1..3 prefer the normal queue. The proxy counts as enabled
// only when it is switched on and has a host.
twebcammanager::twebcammanager(const std::string& DataFolder, int ThreadCount, const TExtra1Rec& extra1,
                               const TConfigRec& config, WebcamManagerServices services)
    : FThreadCount(std::clamp(ThreadCount, 4, 64)),
      FNormalFirst(std::max(2, FThreadCount / 10)),
      FDataFolder(DataFolder),
      FProxyEnabled(config.UseProxy != 0 && !config.ProxyHost.empty()),
      FProxyHost(config.ProxyHost.str()),
      FProxyPort(config.ProxyPort),
      FProxyUser(extra1.ProxyUser.str()),
      FProxyPassword(extra1.ProxyPassword.str()),
      FServices(std::move(services)) {
    // Both services are called later without a check, so a missing one is refused before anything
    // is built.
    if (!FServices.fetchWorkers || !FServices.decodePicture)
        throw std::invalid_argument("twebcammanager needs a fetch worker factory and a picture decoder");
    if (FDataFolder.empty() || FDataFolder.back() != '/') FDataFolder += '/';
    FSettings.Assign(config, extra1);
    CategoryManager = std::make_unique<tcategorymanager>();
    // The writer exists before the fetch threads that give it jobs.
    FPictureWriter = FServices.pictureWriter ? FServices.pictureWriter() : std::make_unique<PictureWriter>();
    FTimerThread = MakeScheduler();
    for (int i = 1; i <= FThreadCount; ++i) FThreads.push_back(FServices.fetchWorkers(*this, i));
    // This runs last, so the queues' wake-ups only reach threads that already exist.
    ConnectScheduler();
}

// FAlive is cleared first, so a replacement already posted to the main thread does nothing. The
// scheduler is ended and the wake-ups are reconnected without it before it is freed. Idle fetch
// threads are woken so that they see their termination.
twebcammanager::~twebcammanager() {
    *FAlive = false;
    StopAll();
    FTimerThread->Terminate();
    FTimerThread->WaitFor();
    FQueues.SetWakeUps([this] { WakeIdleThread(); }, nullptr);
    FTimerThread.reset();
    for (auto& thread : FThreads) {
        thread->Terminate();
        if (thread->FIdle) thread->WakeFromIdle();
    }
    for (auto& thread : FThreads) thread->WaitFor();
    FThreads.clear();
    // Every job is done and its step posted; the stops above already waited for each one.
    FPictureWriter.reset();
    for (auto& stream : FRetiredStreams) stream->WaitFor();
    FRetiredStreams.clear();
    FRetiredWebcams.clear();  // no thread is left to hold one
    // Each remaining webcam goes through FreeWebcam, which stops it and retires it.
    for (int i = 0; i < FList.Count(); ++i) FreeWebcam(i);
    FList.Clear();
    FThumbnails.clear();
    CategoryManager.reset();
}

template <typename Fn>
void twebcammanager::ForEachWebcam(Fn fn) const {
    // Skips the null slots that deletes leave behind.
    for (int i = 0; i < FList.Count(); ++i)
        if (twebcam* webcam = FList.Get(i)) fn(*webcam);
}

void twebcammanager::CountThreadStates(int& inHeader, int& inPicture) const {
    // Threads in state 1 count into inHeader and threads in state 2 into inPicture; other states
    // count in neither.
    inHeader = inPicture = 0;
    for (const auto& thread : FThreads) {
        const int state = thread->FState;
        inHeader += state == 1;
        inPicture += state == 2;
    }
}

// Converts the 1-based index to a list position. A null result is a slot emptied by a delete, and
// every caller checks for it.
twebcam* twebcammanager::Checked(int i) const {
    if (i < 1 || i > Count()) throw std::out_of_range(LoadMessage(kMsgOutOfRange));
    return FList.Get(i - 1);
}

void twebcammanager::StartWebcam(int i) {
    if (!FThreadsStarted) ResumeThreads();
    if (twebcam* webcam = Checked(i)) webcam->Start();
}

void twebcammanager::StopWebcam(int i) {
    if (twebcam* webcam = Checked(i)) webcam->Stop();
}

void twebcammanager::PauseWebcam(int i) {
    if (twebcam* webcam = Checked(i)) webcam->Pause();
}

void twebcammanager::StartAll() {
    for (int i = 1; i <= Count(); ++i) StartWebcam(i);
}

void twebcammanager::StartSelected() {
    // The selection mark and the favourite flag are tested here; StartWebcam then does the range
    // check and the start for each index.
    for (int i = 1; i <= Count(); ++i)
        if (const twebcam* w = FList.Get(i - 1); w && w->FSelected) StartWebcam(i);
}

void twebcammanager::StartFavourites() {
    for (int i = 1; i <= Count(); ++i)
        if (const twebcam* w = FList.Get(i - 1); w && w->Favourite()) StartWebcam(i);
}

void twebcammanager::StopSelected() {
    // Every selected webcam is paused before any of them is stopped.
    ForEachWebcam([](twebcam& w) {
        if (w.FSelected) w.Pause();
    });
    ForEachWebcam([](twebcam& w) {
        if (w.FSelected) w.Stop();
    });
}

void twebcammanager::StopAll() {
    ForEachWebcam([](twebcam& w) { w.Pause(); });
    // Between the two passes the main thread runs its pending messages. The sweep afterwards frees
    // the retired webcams that are no longer busy.
    platform::ProcessMessages();
    ForEachWebcam([](twebcam& w) { w.Stop(); });
    SweepRetired();
}

void twebcammanager::ResumeThreads() {
    // FThreadsStarted also tells ReplaceFetchThread and ReplaceScheduler whether a new thread must
    // be resumed.
    if (FThreadsStarted) return;
    FThreadsStarted = true;
    FPictureWriter->Resume();  // before the fetch threads, which give it jobs
    FTimerThread->Resume();
    platform::SleepPumping(kResumeStagger);
    for (auto& thread : FThreads) {
        thread->Resume();
        platform::SleepPumping(kResumeStagger);
    }
}

void twebcammanager::QueueWebcam(twebcam& webcam) { FQueues.Queue(webcam); }

bool twebcammanager::GetNextWebcam(int ThreadIndex, twebcam*& webcam, std::atomic<bool>* idle) {
    // An index outside 1..FThreadCount gets no holder slot, so the webcam it takes is recorded in
    // no thread's FWebcam.
    std::atomic<twebcam*>* holder =
        ThreadIndex >= 1 && ThreadIndex <= FThreadCount ? &FThreads[ThreadIndex - 1]->FWebcam : nullptr;
    webcam = FQueues.TakeNext(ThreadIndex <= FNormalFirst, holder, idle);
    return webcam != nullptr;
}

void twebcammanager::WakeIdleThread() {
    // The lock stops ReplaceFetchThread from swapping a slot during the scan. The exchange claims
    // the idle flag, so one call wakes at most one thread.
    std::lock_guard lock(FThreadsLock);
    for (auto& thread : FThreads) {
        if (thread->FIdle.exchange(false)) {
            thread->WakeFromIdle();
            return;
        }
    }
}

void twebcammanager::FetchThreadEnded(int Index) {
    // The alive flag is captured by value, so the posted call can run after the manager is gone
    // and then do nothing.
    platform::Dispatcher::Main().Post([this, alive = FAlive, Index] {
        if (*alive) ReplaceFetchThread(Index);
    });
}

void twebcammanager::ReplaceFetchThread(int Index) {
    if (Index < 1 || Index > FThreadCount) return;
    std::unique_ptr<tfetchworker>& slot = FThreads[static_cast<std::size_t>(Index - 1)];
    // Only a thread that finished without being told to terminate is replaced.
    if (!slot->Finished() || slot->Terminated()) return;
    std::unique_ptr<tfetchworker> fresh;
    try {
        fresh = FServices.fetchWorkers(*this, Index);
    } catch (...) {
        return;  // the ended thread keeps the slot; it holds no webcam
    }
    std::unique_ptr<tfetchworker> ended;
    {
        // The swap happens under FThreadsLock, so WakeIdleThread never sees a slot mid-change. The
        // ended thread is waited for outside the lock.
        std::lock_guard lock(FThreadsLock);
        ended = std::exchange(slot, std::move(fresh));
    }
    ended->WaitFor();
    // Before ResumeThreads has run, the new thread stays suspended and is started later with the
    // others.
    if (FThreadsStarted) {
        slot->Resume();
        platform::SleepPumping(kResumeStagger);
    }
}

std::unique_ptr<ttimerthread> twebcammanager::MakeScheduler() {
    std::unique_ptr<ttimerthread> scheduler =
        FServices.scheduler ? FServices.scheduler(*this) : std::make_unique<ttimerthread>(*this);
    // The handler captures the raw scheduler, so it checks the thread that ended rather than
    // whatever FTimerThread holds by then. A termination that was asked for is not reported.
    scheduler->OnTerminate = [this, self = scheduler.get()] {
        if (!self->Terminated()) SchedulerEnded();
    };
    return scheduler;
}

void twebcammanager::ConnectScheduler() {
    // Queueing wakes an idle fetch thread, and the wait list wakes the scheduler. The scheduler
    // pointer is captured now, so this must run again whenever FTimerThread changes.
    FQueues.SetWakeUps([this] { WakeIdleThread(); }, [timer = FTimerThread.get()] { timer->WakeUp(); });
}

void twebcammanager::SchedulerEnded() {
    platform::Dispatcher::Main().Post([this, alive = FAlive] {
        if (*alive) ReplaceScheduler();
    });
}

void twebcammanager::ReplaceScheduler() {
    if (!FTimerThread->Finished() || FTimerThread->Terminated()) return;
    std::unique_ptr<ttimerthread> fresh;
    try {
        fresh = MakeScheduler();
    } catch (...) {
        return;  // for want of memory only; the ended one keeps its place
    }
    const std::unique_ptr<ttimerthread> ended = std::exchange(FTimerThread, std::move(fresh));
    ConnectScheduler();  // under the queues' locks: no wake-up reaches the ended one after this
    ended->WaitFor();
    if (FThreadsStarted) FTimerThread->Resume();
}

void twebcammanager::AbortFetch(twebcam& webcam) {
    webcam.FStopping = true;
    // The holder is checked and interrupted while no thread can take its next webcam, so the
    // interrupt never lands on the request of the webcam a thread takes after letting go.
    FQueues.WhileNoneIsTaken([&] {
        // Holders are found by comparing each thread's FWebcam slot with this webcam's address.
        for (auto& thread : FThreads)
            if (thread->FWebcam == &webcam) thread->InterruptRequest(webcam);
    });
}

bool twebcammanager::HolderIsWaitingForMain(const twebcam& webcam) const {
    if (HandedOverStepRunning(webcam)) return true;
    for (const auto& thread : FThreads)
        if (thread->FWebcam == &webcam && platform::Dispatcher::Main().IsServing(thread->ThreadId())) return true;
    return false;
}

void twebcammanager::ClearDisplaySlots() {
    // A value of -1 in both fields means the webcam has no cell and its own cell shows no webcam.
    ForEachWebcam([](twebcam& w) { w.FDisplayCell = w.FCellWebcam = -1; });
    FDisplayedCount = 0;
}

void twebcammanager::SetDisplaySlot(int i, int Cell) {
    // After a delete the freed webcams' slots stay empty until the reload; a filter that runs
    // meanwhile must pass over them.
    if (twebcam* webcam = Checked(i)) {
        // Example: a move from no cell (-1) to cell 3 adds one, from cell 2 to -1 subtracts one,
        // and from cell 2 to cell 5 leaves the count unchanged.
        FDisplayedCount += (Cell >= 0) - (webcam->FDisplayCell >= 0);
        webcam->FDisplayCell = Cell;
    }
    // The reverse entry lives in the webcam whose list position equals the cell. It is set even
    // when webcam i's own slot is empty.
    if (Cell < 0 || Cell >= Count()) return;
    if (twebcam* holder = FList.Get(Cell)) holder->FCellWebcam = i - 1;
}

int twebcammanager::FillDisplayMap(const std::function<bool(const twebcam&)>& passes) {
    // The cells given so far are all below the position reached, so a webcam's own cell entry
    // is cleared before any webcam is put into it.
    const int count = FList.Count();
    int cell = 0;
    for (int position = 0; position < count; ++position) {
        twebcam* webcam = FList.Get(position);
        if (!webcam) continue;
        webcam->FCellWebcam = -1;
        if (!passes(*webcam)) {
            webcam->FDisplayCell = -1;
            continue;
        }
        // Example: at positions 0, 1 and 2 with position 1 failing, position 0 gets cell 0 and
        // position 2 gets cell 1. The webcam at position 1 then records that cell 1 shows position
        // 2. Empty slots take no cell.
        webcam->FDisplayCell = cell;
        if (twebcam* holder = FList.Get(cell)) holder->FCellWebcam = position;
        ++cell;
    }
    FDisplayedCount = cell;
    return cell;
}

int twebcammanager::GetCellWebcam(int Cell) const {
    if (Cell < 0 || Cell >= Count()) return -1;
    const twebcam* webcam = FList.Get(Cell);
    // Returns the shown webcam's 1-based index. It returns 0 when the cell's slot is empty or the
    // cell shows nothing (FCellWebcam -1), and -1 outside the list.
    return webcam ? webcam->FCellWebcam + 1 : 0;
}

void twebcammanager::StatusChanged(int Index, int Status) {
    twebcam* webcam = FList.Get(Index);
    if (!webcam) return;
    // The status is stored before the event fires, so the handler reads the new value. Reports for
    // freed positions are dropped.
    webcam->FStatus = static_cast<std::uint8_t>(Status);
    if (OnStatusChange) OnStatusChange(Index, Status);
}

twebcam& twebcammanager::AppendWebcam(const TWebcamDefRec& rec, const TWebcamDef1Rec& rec2, bool isNew) {
    const int position = Count();
    auto onStatus = [this](int index, int status) { StatusChanged(index, status); };
    auto onStream = [this](int index, const std::string& file, const std::string* stream, std::uint8_t kind,
                           twebcampicture* picture,
                           int score) { StreamPictureArrived(index, file, stream, kind, picture, score); };
    auto onPicture = [this](int index, const std::string& file, const std::string* stream, std::uint8_t kind,
                            twebcampicture* picture,
                            int score) { PictureArrived(index, file, stream, kind, picture, score); };
    // The webcam is built before anything else changes, so a constructor that throws leaves the
    // list, the thumbnails and the URL index as they were.
    std::unique_ptr<twebcam> webcam =
        isNew ? twebcam::CreateNew(*this, onStatus, onStream, onPicture, rec2, rec, position, FDataFolder)
              : std::make_unique<twebcam>(*this, onStatus, onStream, onPicture, rec2, rec, position, FDataFolder);
    FThumbnails.emplace_back();
    FUrlIndex.Add(rec.PictureURL.view(), position);
    FDisplayedCount += webcam->FDisplayCell >= 0;  // shown in its own position's cell until a filter runs
    FList.Add(webcam.get());
    // From here the webcam is reached through its FList slot, and FreeWebcam moves the pointer
    // back into FRetiredWebcams.
    return *webcam.release();
}

void twebcammanager::PictureUrlChanged(int position, std::string_view oldUrl, std::string_view newUrl) {
    FUrlIndex.Remove(oldUrl, position);
    FUrlIndex.Add(newUrl, position);
}

void twebcammanager::FreeWebcam(int position) {
    twebcam* webcam = FList.Get(position);
    if (!webcam) return;
    webcam->Stop();
    // The URL is read from the current record, and PictureUrlChanged keeps the index in step with
    // that record.
    FUrlIndex.Remove(webcam->Rec().PictureURL.view(), position);
    FDisplayedCount -= webcam->FDisplayCell >= 0;
    FSelection.erase(position);
    ++FWebcamGeneration;
    // The slot is nulled rather than removed, so the other webcams keep their positions until a
    // reload.
    FList.Put(position, nullptr);
    FThumbnails.at(static_cast<std::size_t>(position)).reset();
    FRetiredWebcams.emplace_back(webcam);
    // The sweep frees the webcam at once unless a fetch thread still has its busy flag set. Later
    // sweeps in StopAll and FreeWebcam try again.
    SweepRetired();
}

void twebcammanager::RetireStreamThread(std::unique_ptr<tstreamworker> thread) {
    FRetiredStreams.push_back(std::move(thread));
}

void twebcammanager::SweepRetired() {
    std::erase_if(FRetiredWebcams, [](const auto& webcam) { return !webcam->FBusy; });
    // Retired stream threads are freed only once they have finished.
    std::erase_if(FRetiredStreams, [](const auto& stream) { return stream->Finished(); });
}

std::unique_ptr<tstreamworker> twebcammanager::CreateStreamThread(twebcam& webcam) {
    if (!FServices.streamWorkers) throw std::logic_error("no stream worker for streaming webcams");
    return FServices.streamWorkers(webcam, *this);
}

std::unique_ptr<twebcampicture> twebcammanager::DecodePicture(std::string bytes) const {
    return FServices.decodePicture(std::move(bytes));
}

}  // namespace engine
