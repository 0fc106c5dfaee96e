// The settings store with the quick bar's key: replacing a key of a thousand buttons whole (the
// bar's save as the program ends, to stay well under a second), reading a key of a hundred
// thousand values (the bar's start, to grow with the count alone), and the save beside another
// file's unwritten data (a session manager sends SIGKILL 2 s after SIGTERM, whatever else the
// disk has to write). The last benchmark writes ORVELLO_BENCH_BALLAST_MB (default 1536) MB
// without flushing them into the store's file system, times the save beside them against the
// save on a quiet disk (medians), the first save from the layout of one file per value, and one
// flush of the whole file system (the anchor: what the save cost when it flushed that way).
// Its last line is the ratio beside / quiet.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/settings_store.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kKey = "Software\\Quenmark\\Orvello2\\QuickBar";
using Clock = std::chrono::steady_clock;

std::vector<platform::StoredValue> Names(int count) {
    std::vector<platform::StoredValue> values;
    for (int i = 0; i < count; ++i) values.push_back({std::to_string(i), platform::ValueType::String, "Cam" + std::to_string(i)});
    values.push_back({"DOROZADATA", platform::ValueType::Binary, std::string(84, '\0')});
    return values;
}

void BM_ReplaceKeyOfAThousandButtons(benchmark::State& state) {
    const testsupport::TempDir store;
    setenv("XDG_CONFIG_HOME", store.path().c_str(), 1);
    const std::vector<platform::StoredValue> values = Names(1000);
    for (auto _ : state) platform::SettingsKey::ReplaceKey(kKey, values);
}
BENCHMARK(BM_ReplaceKeyOfAThousandButtons)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadAllOfAHundredThousandValues(benchmark::State& state) {
    const testsupport::TempDir store;
    setenv("XDG_CONFIG_HOME", store.path().c_str(), 1);
    platform::SettingsKey::ReplaceKey(kKey, Names(100000));
    for (auto _ : state) benchmark::DoNotOptimize(platform::SettingsKey(kKey, false).ReadAll());
}
BENCHMARK(BM_ReadAllOfAHundredThousandValues)->Unit(benchmark::kMillisecond)->Iterations(2);

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

template <typename Step>
double MillisecondsOf(Step step) {
    const auto start = Clock::now();
    step();
    return Milliseconds(Clock::now() - start);
}

// The middle of several saves: one held up by the other programs of a busy machine moves it little.
double MedianSave(const std::vector<platform::StoredValue>& values) {
    std::vector<double> times;
    for (int i = 0; i < 9; ++i) times.push_back(MillisecondsOf([&] { platform::SettingsKey::ReplaceKey(kKey, values); }));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The system's data not yet written to disk ("Dirty" of /proc/meminfo).
long DirtyMegabytes() {
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    long kilobytes = 0;
    while (std::getline(meminfo, line))
        if (std::sscanf(line.c_str(), "Dirty: %ld kB", &kilobytes) == 1) return kilobytes / 1024;
    return -1;
}

// Written and left to the kernel to write back, as a program copying a large file does.
bool WriteUnflushed(const std::string& path, long megabytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::string block(1 << 20, 'b');
    bool ok = true;
    for (long i = 0; i < megabytes && ok; ++i) ok = ::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size());
    return ::close(fd) == 0 && ok;
}

void BM_SaveBesideUnwrittenData(benchmark::State& state) {
    const char* setting = std::getenv("ORVELLO_BENCH_BALLAST_MB");
    const long ballastMb = setting ? std::atol(setting) : 1536;
    for (auto _ : state) {
        const testsupport::TempDir store;
        setenv("XDG_CONFIG_HOME", store.path().c_str(), 1);
        const std::vector<platform::StoredValue> values = Names(1000);
        platform::SettingsKey::ReplaceKey(kKey, values);
        const double quiet = MedianSave(values);

        const std::string ballast = (store.path() / "ballast").string();
        if (!WriteUnflushed(ballast, ballastMb)) {
            ::unlink(ballast.c_str());
            state.SkipWithError("cannot write the unflushed data");
            return;
        }
        const long dirtyBefore = DirtyMegabytes();
        const double beside = MedianSave(values);
        // The first save of a key stored one file per value, as earlier versions left it.
        {
            platform::SettingsKey::DeleteKey(kKey);
            platform::SettingsKey key(kKey, true);
            for (const platform::StoredValue& value : values) {
                std::ofstream((key.folder() / (value.name + (value.type == platform::ValueType::Binary ? ".bin" : ".sz")))) << value.bytes;
            }
        }
        const double fromFiles = MillisecondsOf([&] { platform::SettingsKey::ReplaceKey(kKey, values); });
        const long dirtyAfter = DirtyMegabytes();
        const int storeFd = ::open(store.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const double flushAll = MillisecondsOf([&] { ::syncfs(storeFd); });
        ::close(storeFd);
        ::unlink(ballast.c_str());

        state.counters["quiet_ms"] = quiet;
        state.counters["beside_ms"] = beside;
        state.counters["from_files_ms"] = fromFiles;
        state.counters["flush_all_ms"] = flushAll;
        std::printf("unwritten data of the system: %ld MB before the saves, %ld MB after (%ld MB written beside)\n",
                    dirtyBefore, dirtyAfter, ballastMb);
        std::printf("save of 1000 buttons: quiet %.1f ms, beside the unwritten data %.1f ms, first save from one file "
                    "per value beside it %.1f ms; one flush of the whole file system (anchor) %.0f ms\n",
                    quiet, beside, fromFiles, flushAll);
        std::printf("save beside %ld MB unwritten / quiet save: %.1f / %.1f ms = %.2f\n", ballastMb, beside, quiet,
                    quiet > 0 ? beside / quiet : 0.0);
    }
}
BENCHMARK(BM_SaveBesideUnwrittenData)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
