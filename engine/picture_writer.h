#pragma once
// The picture writer: one thread of the manager's that writes the still pictures the fetch
// threads prepared under temporary names, one at a time in the order given. A create or a write
// that waits on a slow disk then holds up only the pictures behind it, never the fetch of other
// webcams. Each job's continuation runs on the writer's thread once its file is written (or
// could not be), and every job given is done before the writer ends: none is dropped.
//
// Threads: Write from any thread but the writer's own; the writer never waits on the main
// thread (its continuations only Post), so a stop that waits for a webcam's pending picture
// while draining the main queue always ends.

#include "engine/picture_folder.h"
#include "platform/thread.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes bytes under a temporary name in a folder: TemporaryPictureFile::Write, or a stand-in.
using TemporaryWrite = std::function<std::optional<TemporaryPictureFile>(const std::string& folder, std::string_view bytes)>;

// One picture to write: the bytes must stay valid until written has run (its captures hold them).
struct PictureWriteJob {
    std::string folder;  // ending in '/'
    std::string_view bytes;
    // On the writer's thread, with the file, or none when it could not be written.
    std::function<void(std::optional<TemporaryPictureFile>)> written;
};

// The picture bytes of the waiting jobs past which Write waits: each job holds a whole picture
// (and its caller's decoded rows), so a disk that stalls holds a bounded backlog.
inline constexpr std::size_t kMostPictureBytesWaiting = std::size_t{48} << 20;

class PictureWriter final : private platform::Thread {
public:
    // Created with its start gate closed, as the manager's other threads.
    explicit PictureWriter(TemporaryWrite write = &TemporaryPictureFile::Write,
                           std::size_t mostBytesWaiting = kMostPictureBytesWaiting);
    // Does every job still waiting, then ends the thread.
    ~PictureWriter() override;

    // Starts the thread; before the first Write.
    using platform::Thread::Resume;

    // Queues the job. While the jobs not yet done hold more than the bound with this one, waits
    // for the writer to make room; a job is always let in when none waits, however large.
    void Write(PictureWriteJob job);
    // How many times Write had to wait for room.
    int RoomWaits() const { return FRoomWaits.load(); }

private:
    void Execute() override;

    const TemporaryWrite FWrite;
    const std::size_t FMostBytesWaiting;
    std::atomic<int> FRoomWaits{0};

    std::mutex FJobsLock;  // guards the three fields below
    std::condition_variable FJobAdded;  // a job queued, or the end asked
    std::condition_variable FRoomMade;  // a job done: its bytes no longer count
    std::deque<PictureWriteJob> FJobs;
    std::size_t FBytesWaiting = 0;  // of the queued jobs and the one being written
    bool FEnding = false;
};

}  // namespace engine
