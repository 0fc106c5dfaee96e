#pragma once
// The picture writer: a few threads of the manager's that write the still pictures the fetch
// threads prepared under temporary names, taking them in the order given. A create or a write
// that waits on a slow disk then holds up only the pictures behind it, never the fetch of other
// webcams, and a burst of pictures does not pile up behind one create. Each job's continuation
// runs on a writing thread once its file is written (or could not be), and every job given is
// done before the writer ends: none is dropped.
//
// Threads: Write from any thread but the writer's own; the writer never waits on the main
// thread (its continuations only Post), so a stop that waits for a webcam's pending picture
// while draining the main queue always ends.

#include "engine/picture_folder.h"
#include "platform/thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The writing threads: enough that a create waiting on the disk leaves others to go on.
inline constexpr int kPictureWriterThreads = 4;

// How long a thread that wrote a job waits for the next before it sleeps until woken; a job
// given meanwhile waits at most this long.
inline constexpr std::chrono::milliseconds kPictureWriterLinger{3};

class PictureWriter final {
public:
    // Its threads are created with their start gates closed, as the manager's other threads.
    explicit PictureWriter(TemporaryWrite write = &TemporaryPictureFile::Write,
                           std::size_t mostBytesWaiting = kMostPictureBytesWaiting, int threads = kPictureWriterThreads);
    // Does every job still waiting, then ends the threads.
    ~PictureWriter();
    PictureWriter(const PictureWriter&) = delete;
    PictureWriter& operator=(const PictureWriter&) = delete;

    // Starts the threads; before the first Write.
    void Resume();

    // Queues the job. While the jobs not yet done hold more than the bound with this one, waits
    // for the writer to make room; a job is always let in when none waits, however large.
    void Write(PictureWriteJob job);
    // How many times Write had to wait for room.
    int RoomWaits() const { return FRoomWaits.load(); }

private:
    class Worker;
    // A writing thread's loop: the next job, until the end is asked and none is left.
    void RunJobs();

    const TemporaryWrite FWrite;
    const std::size_t FMostBytesWaiting;
    std::atomic<int> FRoomWaits{0};

    std::mutex FJobsLock;  // guards the five fields below
    std::condition_variable FJobAdded;   // a job queued that no writing or lingering thread will take, or the end asked
    std::condition_variable FLingerEnd;  // the end asked, for the lingering threads
    std::condition_variable FRoomMade;   // a job done: its bytes no longer count
    std::deque<PictureWriteJob> FJobs;
    std::size_t FBytesWaiting = 0;  // of the queued jobs and those being written
    int FWriting = 0;               // threads writing a job now
    int FLingering = 0;             // threads lingering after a job
    bool FEnding = false;

    std::vector<std::unique_ptr<platform::Thread>> FWorkers;
};

}  // namespace engine
