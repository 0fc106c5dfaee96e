#pragma once
// The anchor of the whole-program runs: the bare pipeline that any program fetching these
// webcams must run, in this process, with as many threads as ovl has fetch threads, at ovl's
// pace (the webcams' turns due one after another, every webcam once a refresh period), against
// the same nginx and the same pictures. A picture turn is a libcurl GET into memory (HTTP/1.0,
// a new connection for every request), one libjpeg-turbo quarter-size colour decode (a
// decompressor kept by each thread), and the bytes written under a temporary name and renamed
// into the webcam's folder. A not-modified turn is libcurl's conditional GET answered 304.
// The CPU counted is the workers' own (their threads' user + system time), so neither this
// benchmark's other threads nor its children count.

#include <curl/curl.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/cpu_usage.h"
#include "engine/jpeg_decoder.h"
#include "tests/engine/jpeg_library_decoder.h"

namespace bench {

struct BarePipelineSetup {
    std::string prefix;                 // the URLs are prefix + i + ".jpg"
    int webcams = 0;
    int threads = 16;
    double refreshSeconds = 1;
    std::chrono::seconds window{10};
    long modifiedSince = 0;             // > 0: conditional GETs, expected to be answered 304
    std::filesystem::path folder;       // picture turns: one folder per webcam below it
};

struct BarePipelineFigures {
    long turns = 0, pictures = 0, notModified = 0, failures = 0;
    double cpuSeconds = 0;
    // CPU per picture, or per 304 of a conditional run; 0 when none came.
    double MsPerTurn() const {
        const long counted = pictures > 0 ? pictures : notModified;
        return counted > 0 ? cpuSeconds * 1000.0 / static_cast<double>(counted) : 0;
    }
};

namespace bare {

inline std::size_t Append(char* data, std::size_t size, std::size_t n, void* body) {
    static_cast<std::string*>(body)->append(data, size * n);
    return size * n;
}

// Writes the bytes under a temporary name in folder and renames the file to name.
inline bool WriteAndRename(const std::string& folder, const std::string& name, const std::string& bytes) {
    std::string temporary = folder + ".bare-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = ::fchmod(fd, 0644) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temporary.c_str(), (folder + name).c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

}  // namespace bare

// Runs the pipeline for the setup's window and gives its figures.
inline BarePipelineFigures RunBarePipeline(const BarePipelineSetup& setup) {
    using Clock = std::chrono::steady_clock;
    const bool conditional = setup.modifiedSince > 0;
    if (!conditional)
        for (int i = 0; i < setup.webcams; ++i) std::filesystem::create_directories(setup.folder / ("cam" + std::to_string(i)));
    // Turn k is due at k / rate seconds from the start: every webcam once a refresh period.
    const double rate = setup.webcams / setup.refreshSeconds;
    const auto start = Clock::now() + std::chrono::milliseconds(100);
    const auto end = start + setup.window;
    std::atomic<long> next{0}, pictures{0}, notModified{0}, failures{0};
    std::atomic<long long> cpuNanoseconds{0};
    const auto worker = [&] {
        CURL* curl = curl_easy_init();
        if (!curl) return;
        std::string body;
        curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
        curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, bare::Append);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        if (conditional) {
            curl_easy_setopt(curl, CURLOPT_TIMECONDITION, CURL_TIMECOND_IFMODSINCE);
            curl_easy_setopt(curl, CURLOPT_TIMEVALUE, setup.modifiedSince);
        }
        testpictures::LibraryDecoder decoder;
        std::vector<unsigned char> decoded(640 * 480 * 3);
        const engine::JpegDecodeOptions quarter{4, false, true};
        const double cpuStart = ThreadCpuSeconds();
        for (;;) {
            const long turn = next++;
            const auto due = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(turn / rate));
            if (due >= end) break;
            std::this_thread::sleep_until(due);
            const int webcam = static_cast<int>(turn % setup.webcams);
            const std::string url = setup.prefix + std::to_string(webcam) + ".jpg";
            curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
            body.clear();
            long status = 0;
            if (curl_easy_perform(curl) != CURLE_OK || curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) {
                ++failures;
                continue;
            }
            if (status == 304) {
                ++notModified;
                continue;
            }
            if (status != 200 || body.empty()) {
                ++failures;
                continue;
            }
            try {
                decoder.Decode(body, quarter, decoded.data(), decoded.size());
            } catch (const std::exception&) {
                ++failures;
                continue;
            }
            const std::string folder = (setup.folder / ("cam" + std::to_string(webcam))).string() + "/";
            if (bare::WriteAndRename(folder, std::to_string(turn) + ".jpg", body)) ++pictures;
            else ++failures;
        }
        cpuNanoseconds += static_cast<long long>((ThreadCpuSeconds() - cpuStart) * 1e9);
        curl_easy_cleanup(curl);
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < setup.threads; ++i) threads.emplace_back(worker);
    for (std::thread& t : threads) t.join();
    BarePipelineFigures figures;
    figures.turns = std::min<long>(next.load(), static_cast<long>(rate * static_cast<double>(setup.window.count())));
    figures.pictures = pictures;
    figures.notModified = notModified;
    figures.failures = failures;
    figures.cpuSeconds = static_cast<double>(cpuNanoseconds.load()) / 1e9;
    if (!conditional) std::filesystem::remove_all(setup.folder);
    return figures;
}

}  // namespace bench
