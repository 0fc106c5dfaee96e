#pragma once
// The anchor of the not-modified runs: a libcurl client in a process of its own (this benchmark
// program run again with --conditional-fetches) making conditional GETs (If-Modified-Since) of
// the same URLs one after another, against the same nginx, as the program asks: HTTP/1.0, one
// request per connection (the server closes each). The client takes its CPU time in-process,
// its own thread's user + system time around each round of fetches (so neither its start nor
// its exit counts), and gives the median round's CPU per fetch answered 304: a round slowed by
// a burst of other work on a shared machine moves the median little.

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/access_log.h"
#include "bench/cpu_usage.h"
#include "tests/support/run_program.h"

namespace bench {

constexpr int kConditionalRounds = 7;  // the anchor fetches every URL this often

// The median of values (the upper one of the two middle values of an even count); 0 when empty.
inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The anchor's client: conditional GETs of prefix + i + ".jpg" for i < webcams, rounds times;
// prints how many were answered 304 and the median round's CPU in ms per fetch answered 304.
inline int ConditionalFetches(const std::string& prefix, int webcams, int rounds, long modified) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* curl = curl_easy_init();
    if (!curl) return 1;
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    curl_easy_setopt(curl, CURLOPT_TIMECONDITION, CURL_TIMECOND_IFMODSINCE);
    curl_easy_setopt(curl, CURLOPT_TIMEVALUE, modified);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t n, void*) { return size * n; });
    long notModified = 0;
    std::vector<double> msPerFetch;
    for (int round = 0; round < rounds; ++round) {
        long answered = 0;
        const double start = ThreadCpuSeconds();
        for (int i = 0; i < webcams; ++i) {
            const std::string url = prefix + std::to_string(i) + ".jpg";
            curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
            long status = 0;
            if (curl_easy_perform(curl) == CURLE_OK &&
                curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK)
                answered += status == 304;
        }
        const double seconds = ThreadCpuSeconds() - start;
        notModified += answered;
        if (answered > 0) msPerFetch.push_back(seconds * 1000.0 / static_cast<double>(answered));
    }
    curl_easy_cleanup(curl);
    curl_global_cleanup();
    std::printf("%ld %.6f\n", notModified, Median(msPerFetch));
    return 0;
}

// The client's own run, when this process was started as one.
inline std::optional<int> ConditionalFetchesMain(int argc, char** argv) {
    if (argc != 6 || std::string(argv[1]) != "--conditional-fetches") return std::nullopt;
    return ConditionalFetches(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atol(argv[5]));
}

struct CurlAnchor {
    long fetches = 0;     // answered 304, counted in the server's log
    long ownCount = 0;    // by the client's own count
    double msPerFetch = 0;  // the median round's; 0 when the log and the client disagree
};

// Runs the client on prefix + i + ".jpg", last modified at modified (seconds since 1970).
inline CurlAnchor MeasureCurl(const AccessLog& log, const std::string& prefix, int webcams, long modified) {
    const auto from = log.Mark();
    const testsupport::ProgramResult fetching =
        testsupport::RunProgram({"/proc/self/exe", "--conditional-fetches", prefix, std::to_string(webcams),
                                 std::to_string(kConditionalRounds), std::to_string(modified)});
    CurlAnchor anchor;
    anchor.fetches = log.CountByStatus(from, log.Mark())[304];
    double ms = 0;
    std::istringstream(fetching.out) >> anchor.ownCount >> ms;
    // Fetches the server did not answer 304 would make the client's figure no anchor.
    if (anchor.fetches > 0 && anchor.fetches == anchor.ownCount) anchor.msPerFetch = ms;
    return anchor;
}

}  // namespace bench
