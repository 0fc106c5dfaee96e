/*
 * Implements the request helpers that the fetch and stream threads share. ThreadHttp stores the
 * component and its interrupt handle under one lock, so another thread only ever signals through
 * the handle. SetUpPictureRequest fills a component's headers, proxy and login from the manager
 * and the webcam's record. Watched arms a loop timer around a blocking action and aborts the
 * action once it is halted, quiet or overdue; the two public wrappers differ only in whether a
 * failure is thrown or returned. UnusableAddress and RequestErrorEntry work on the failure text
 * afterwards.
 */
#include "engine/picture_request.h"

#include "engine/list_text.h"
#include "engine/logs.h"
#include "engine/webcam_folder.h"
#include "engine/webcam_manager.h"
#include "inet/extra_header_line.h"
#include "inet/http_errors.h"
#include "platform/message_loop.h"

#include <algorithm>

namespace engine {
namespace {

constexpr const char* kDefaultUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Win32)";

}  // namespace

// The component is built outside the lock, then its handle and the component are swapped in one
// locked step, so an Interrupt from another thread uses the new component's handle once this
// returns.
void ThreadHttp::Renew() {
    auto http = std::make_unique<inet::TtvxHTTP>();
    std::lock_guard lock(lock_);
    interrupt_ = http->InterruptHandle();
    http_ = std::move(http);
}

// The action is aborted before the lock is taken because AbortAction works on the component, not
// on interrupt_. The handle is cleared under the lock, so a later Interrupt finds nothing and does
// nothing.
void ThreadHttp::Free() {
    AbortAction(http_.get());
    std::lock_guard lock(lock_);
    interrupt_.reset();
    http_.reset();
}

// Only the shared handle is touched, never http_, so the caller need not know which component is
// current.
void ThreadHttp::Interrupt() {
    std::lock_guard lock(lock_);
    if (interrupt_) interrupt_->Request();
}

void SetRequestProxy(inet::TtvxHTTP& http, const std::string& host, std::uint16_t port, const std::string& user,
                     const std::string& password) {
    if (host.empty()) return;
    http.SetProxyServer(host);
    http.SetProxyPort(port);
    // The component's own user and password are borrowed only to compute the Authorization value
    // for the proxy line, then emptied again.
    if (user.empty()) return;
    http.SetUser(user);
    http.SetPassword(password);
    http.ExtraHeaders().push_back("Proxy-Authorization: " + http.Authorization());
    http.SetUser("");
    http.SetPassword("");
}

void SetUpPictureRequest(inet::TtvxHTTP& http, const twebcammanager& manager, const TWebcamDefRec& rec,
                         const std::string& webcamFolder, const std::string& userAgent,
                         std::initializer_list<const char*> firstLines, const std::string& url) {
    // firstLines go in before any other extra header, and the addhead.txt lines are appended last.
    for (const char* line : firstLines) http.ExtraHeaders().push_back(line);
    if (manager.FProxyEnabled)
        SetRequestProxy(http, manager.FProxyHost, static_cast<std::uint16_t>(manager.FProxyPort), manager.FProxyUser,
                        manager.FProxyPassword);
    const std::string link = rec.LinkURL.str();
    http.SetReferer(AsciiUpper(std::string_view(link).substr(0, 4)) == "HTTP" ? link : std::string());
    http.SetAccept("*/*");
    http.SetUserAgent(userAgent.empty() ? kDefaultUserAgent : userAgent);
    http.SetURL(url);
    // Without SendLogin both are set empty, so a reused component keeps no earlier login.
    http.SetUser(rec.SendLogin ? rec.UserName.str() : std::string());
    http.SetPassword(rec.SendLogin ? rec.Password.str() : std::string());
    if (!webcamFolder.empty())
        for (std::string& line : inet::SendableHeaderLines(ReadTextLines(webcamFolder + "addhead.txt")))
            http.ExtraHeaders().push_back(std::move(line));
}

namespace {

// Runs perform while the watch's timer ticks inside the request's wait, on this thread.
template <typename Perform>
void Watched(inet::TtvxHTTP& http, RequestWatch& watch, const std::function<bool()>& halted, Perform perform) {
    platform::MessageLoop& loop = platform::MessageLoop::Current();
    // The tick is a tenth of the quiet limit, kept between 1 and 25 ms: a 100 ms limit gives 10
    // ms, a 2 s limit gives 25 ms, and a zero limit gives 1 ms.
    const auto tick = std::clamp(watch.quietLimit / 10, std::chrono::milliseconds(1), std::chrono::milliseconds(25));
    // lastData starts now, so the quiet limit counts from the start of this action and not from an
    // earlier request's data.
    watch.lastData = std::chrono::steady_clock::now();
    const platform::TimerId timer = loop.SetTimer(tick, [&http, &watch, &halted] {
        const auto now = std::chrono::steady_clock::now();
        // This timer only ever sets overDeadline, so after the action returns the caller can tell
        // a deadline end from a quiet or halted one.
        if (now >= watch.deadline) watch.overDeadline = true;
        if (watch.overDeadline || now - watch.lastData >= watch.quietLimit || halted()) AbortAction(&http);
    });
    // The timer is killed on both paths because it captures http, watch and halted by reference
    // and must not fire after this frame ends.
    try {
        perform();
    } catch (...) {
        loop.KillTimer(timer);
        throw;
    }
    loop.KillTimer(timer);
}

}  // namespace

void RunWatchedAction(inet::TtvxHTTP& http, inet::TtvxhttpActions action, RequestWatch& watch,
                      const std::function<bool()>& halted) {
    Watched(http, watch, halted, [&] { http.SetAction(action); });
}

std::string PerformWatchedAction(inet::TtvxHTTP& http, inet::TtvxhttpActions action, RequestWatch& watch,
                                 const std::function<bool()>& halted) {
    std::string failure;
    Watched(http, watch, halted, [&] { failure = http.PerformAction(action); });
    return failure;
}

bool UnusableAddress(const std::string& failure) {
    // A failure counts only when its text starts with the code's number followed by ": "; rfind
    // from position 0 works as a prefix test.
    for (int code : {inet::kErrNoServer, inet::kErrBadScheme})
        if (failure.rfind(std::to_string(code) + ": ", 0) == 0) return true;
    return false;
}

void AbortAction(inet::TtvxHTTP* http) {
    if (!http) return;
    // Setting the idle action is what ends a running one. Exceptions are swallowed so that Free
    // and the timer callback never throw from here.
    try {
        if (http->Action() != inet::httpIdle) http->SetAction(inet::httpIdle);
    } catch (...) {
    }
}

std::vector<std::string> RequestErrorEntry(const std::string& name, const std::string& prefix,
                                           const std::string& text, const std::string& url,
                                           const std::vector<std::string>& headerLines) {
    std::vector<std::string> entry;
    entry.push_back(ErrorEntryHead(name) + prefix + text);
    entry.push_back("URL was " + url);
    entry.insert(entry.end(), headerLines.begin(), headerLines.end());
    // The " " line closes the entry, after the head from ErrorEntryHead, the URL and the header
    // lines.
    entry.push_back(" ");
    return entry;
}

}  // namespace engine
