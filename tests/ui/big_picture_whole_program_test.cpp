// ovl as a whole with a webcam whose camera gives a large file every second (3000 x 2000, some
// 5 MB: a good camera's full-quality picture) beside a small one: the main window keeps
// answering the X pings (_NET_WM_PING, timed from outside) while the large pictures arrive and
// are saved, whichever webcam is shown. Work that grows with the file's bytes on the main thread
// shows as late answers at every arrival.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/main_thread_probe.h"
#include "bench/picture_rotation.h"
#include "tests/support/run_program.h"
#include "tests/support/webcam_defs.h"
#include "tests/ui/whole_program_fixture.h"

namespace wholeprogram {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class BigPictureWholeProgram : public WholeProgramTest {};

TEST_F(BigPictureWholeProgram, TheWindowAnswersPingsWhileLargePicturesArriveEverySecond) {
    // Three pictures of fine noise over a test pattern: each differs from the one before, and
    // the noise keeps the file large at high quality.
    const fs::path made = temp_.path() / "made";
    fs::create_directories(made);
    const testsupport::ProgramResult ffmpeg = testsupport::RunProgram(
        {"ffmpeg", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
         "testsrc2=s=3000x2000,noise=alls=100:allf=t+u", "-frames:v", "3", "-q:v", "2", (made / "%d.jpg").string()});
    ASSERT_EQ(ffmpeg.exit_code, 0) << ffmpeg.err;
    std::vector<std::string> pictures;
    for (int i = 1; i <= 3; ++i) pictures.push_back(testsupport::ReadFile(made / (std::to_string(i) + ".jpg")));
    ASSERT_GT(pictures[0].size(), 4u << 20) << "a large file";
    // Served as "current.jpg", the next picture every second. Each has a time of its own, so a
    // conditional request is never answered "not modified".
    const bench::PictureRotation rotation(nginx_->root(), pictures, 1s);
    for (int i = 0; i < 3; ++i)
        fs::last_write_time(nginx_->root() / "frames" / (std::to_string(i) + ".jpg"),
                            fs::file_time_type::clock::now() - std::chrono::minutes(10 * (i + 1)));
    ServePicture("small.jpg", kRed);
    testsupport::WriteWebcamDefs(dataFolder(), {Url("current.jpg"), Url("small.jpg")}, 1);

    ASSERT_TRUE(StartOvl({"-AUTOCAP"}));
    bench::MainThreadProbe probe(xvfb_->display(), ovl_, "Orvello", 30s);
    ASSERT_TRUE(probe.Pinging()) << "no main window to ping";
    // Measured over the next ten large pictures fetched, each saved as it changed.
    const auto arrived = [&] { return Requests("current.jpg"); };
    const auto waitForRequests = [&](int count) {
        const auto deadline = std::chrono::steady_clock::now() + 120s;
        while (arrived() < count && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(50ms);
        return arrived() >= count;
    };
    ASSERT_TRUE(waitForRequests(2)) << OvlLog();
    probe.Reset();
    ASSERT_TRUE(waitForRequests(arrived() + 10)) << OvlLog();
    const double p90 = probe.PercentileMs(0.9), longest = probe.LongestMs();
    Shot("measured");
    const long answers = probe.Answers();
    EXPECT_GT(answers, 50) << "pings answered";
    // Some 2 ms when the main thread has no work that grows with the bytes; a loaded machine
    // leaves room up to here.
    EXPECT_LT(p90, 60.0) << "p90 of the ping round trips; longest " << longest << " ms of " << answers;
    std::printf("ping round trips while large pictures arrive: p90 %.1f ms, longest %.1f ms, %ld answers\n", p90,
                longest, answers);
    StopOvl();
}

}  // namespace
}  // namespace wholeprogram
