#include "engine/picture_writer.h"

#include <utility>

namespace engine {

PictureWriter::PictureWriter(TemporaryWrite write, std::size_t mostBytesWaiting)
    : FWrite(std::move(write)), FMostBytesWaiting(mostBytesWaiting) {}

PictureWriter::~PictureWriter() {
    {
        std::lock_guard lock(FJobsLock);
        FEnding = true;
    }
    FJobAdded.notify_one();
    WaitFor();
}

void PictureWriter::Write(PictureWriteJob job) {
    const std::size_t size = job.bytes.size();
    {
        std::unique_lock lock(FJobsLock);
        const auto roomFor = [&] { return FBytesWaiting == 0 || FBytesWaiting + size <= FMostBytesWaiting; };
        if (!roomFor()) {
            ++FRoomWaits;
            FRoomMade.wait(lock, roomFor);
        }
        FBytesWaiting += size;
        FJobs.push_back(std::move(job));
    }
    FJobAdded.notify_one();
}

void PictureWriter::Execute() {
    for (;;) {
        PictureWriteJob job;
        {
            std::unique_lock lock(FJobsLock);
            FJobAdded.wait(lock, [this] { return !FJobs.empty() || FEnding; });
            if (FJobs.empty()) return;
            job = std::move(FJobs.front());
            FJobs.pop_front();
        }
        std::optional<TemporaryPictureFile> file;
        try {
            file = FWrite(job.folder, job.bytes);
        } catch (...) {
            // Not written ahead: the step that saves the picture writes it itself.
        }
        try {
            job.written(std::move(file));
        } catch (...) {
            // The continuation's own failure; the next job goes on.
        }
        {
            std::lock_guard lock(FJobsLock);
            FBytesWaiting -= job.bytes.size();
        }
        FRoomMade.notify_all();
    }
}

}  // namespace engine
