#include "engine/picture_writer.h"

#include <utility>

namespace engine {

class PictureWriter::Worker final : public platform::Thread {
public:
    explicit Worker(PictureWriter& writer) : FWriter(writer) {}
    ~Worker() override { WaitFor(); }

private:
    void Execute() override { FWriter.RunJobs(); }
    PictureWriter& FWriter;
};

PictureWriter::PictureWriter(TemporaryWrite write, std::size_t mostBytesWaiting, int threads)
    : FWrite(std::move(write)), FMostBytesWaiting(mostBytesWaiting) {
    for (int i = 0; i < threads; ++i) FWorkers.push_back(std::make_unique<Worker>(*this));
}

PictureWriter::~PictureWriter() {
    {
        std::lock_guard lock(FJobsLock);
        FEnding = true;
    }
    FJobAdded.notify_all();
    FLingerEnd.notify_all();
    for (auto& worker : FWorkers) worker->WaitFor();
}

void PictureWriter::Resume() {
    for (auto& worker : FWorkers) worker->Resume();
}

void PictureWriter::Write(PictureWriteJob job) {
    const std::size_t size = job.bytes.size();
    bool wake = false;
    {
        std::unique_lock lock(FJobsLock);
        const auto roomFor = [&] { return FBytesWaiting == 0 || FBytesWaiting + size <= FMostBytesWaiting; };
        if (!roomFor()) {
            ++FRoomWaits;
            FRoomMade.wait(lock, roomFor);
        }
        FBytesWaiting += size;
        FJobs.push_back(std::move(job));
        // A thread that is writing, or lingers after a job, takes the next job itself: another
        // is woken only when more jobs wait than those threads (a create waiting on the disk,
        // a burst).
        wake = FJobs.size() > static_cast<std::size_t>(FWriting + FLingering);
    }
    if (wake) FJobAdded.notify_one();
}

void PictureWriter::RunJobs() {
    std::unique_lock lock(FJobsLock);
    for (bool wrote = false;; wrote = true) {
        // After a job, the jobs that come within the linger are taken without a wake-up: under a
        // steady stream of pictures a thread sleeps once per linger, not once per picture.
        if (wrote && FJobs.empty() && !FEnding) {
            ++FLingering;
            FLingerEnd.wait_for(lock, kPictureWriterLinger, [this] { return FEnding; });
            --FLingering;
        }
        FJobAdded.wait(lock, [this] { return !FJobs.empty() || FEnding; });
        if (FJobs.empty()) return;
        PictureWriteJob job = std::move(FJobs.front());
        FJobs.pop_front();
        ++FWriting;
        lock.unlock();
        std::optional<TemporaryPictureFile> file;
        try {
            file = FWrite(job.folder, job.bytes);
        } catch (...) {
            // Not written ahead: the step that saves the picture writes it itself.
        }
        const std::size_t size = job.bytes.size();
        try {
            job.written(std::move(file));
        } catch (...) {
            // The continuation's own failure; the next job goes on.
        }
        lock.lock();
        --FWriting;
        FBytesWaiting -= size;
        FRoomMade.notify_all();
    }
}

}  // namespace engine
