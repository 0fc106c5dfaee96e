/*
 * Drives one HTTP request over the inherited TCP connection. Set and SetNumber store properties in
 * texts_, postData_ and the port fields, and writing a nonzero Action value runs a request
 * synchronously. Dispatch wraps each action in an ActionScope and a fresh deadline. RunAction
 * chooses GET or HEAD (PlainRequest) or POST or PUT (BodyRequest). OpenRequest checks the server
 * and scheme, points the connection at the proxy or at the URL's server, and builds the head. The
 * body path sends the post data and the attached file, then AwaitReply reads the reply until the
 * server disconnects.
 */
#include "inet/http_engine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "inet/engine_errors.h"
#include "inet/engine_text.h"
#include "inet/http_errors.h"
#include "inet/url_parts.h"
#include "inet/winsock_binding.h"
#include "platform/fd_io.h"

namespace inet {

const char* const HttpEngine::kDefaultUserAgent = "Portivo HTTP Component - http://www.portivo.example/";

namespace {

using P = HttpProperty;

// ResetHeaders restores this port, and a proxied request target names the port only when the URL's
// port differs from it.
constexpr std::uint16_t kDefaultPort = 80;
constexpr std::string_view kDefaultScheme = "http";
// Wait steps after an action, at most, for the notices the socket still has queued; the drain
// ends as soon as nothing is pending.
constexpr int kDrainSteps = 100;

// Values that go out inside one header line (or the request line).
bool SingleLine(P id) {
    // Set strips CR and LF only from the values listed here. OtherHeaders, AttachedFile and the
    // path properties keep theirs, so OtherHeaders can hold several lines.
    switch (id) {
    case P::Accept:
    case P::Authorization:
    case P::ContentType:
    case P::FromHeader:
    case P::HttpVersion:
    case P::IfModifiedSince:
    case P::Password:
    case P::Pragma:
    case P::ProxyServer:
    case P::Referer:
    case P::URL:
    case P::URLPath:
    case P::URLScheme:
    case P::URLServer:
    case P::User:
    case P::UserAgent:
        return true;
    default:
        return false;
    }
}

// Everything from the first NUL on is dropped. A text without a NUL stays whole, because find
// gives npos and substr up to npos takes the rest.
std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// Removes CR and LF anywhere in the text, not only at its end, so "a\r\nb" becomes "ab" and the
// value cannot start a second header line.
std::string WithoutLineBreaks(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (char c : text)
        if (c != '\r' && c != '\n') line += c;
    return line;
}

// The extra header text ends in exactly one CRLF: trailing "\n" and "\r\n" are removed,
// then one pair is added. Nothing is left of a text that held only line ends.
std::string NormaliseOtherHeaders(std::string_view text) {
    // Trace for "a\r\n\n": the last two chars are "\n\n", so one "\n" goes, then "\r\n" goes,
    // leaving "a", and the result is "a\r\n".
    for (;;) {
        if (text.ends_with("\r\n"))
            text.remove_suffix(2);
        else if (text.ends_with('\n'))
            text.remove_suffix(1);
        else
            break;
    }
    return text.empty() ? std::string() : std::string(text) + "\r\n";
}

bool StartsWithHostField(std::string_view headers) {
    // True only when the text starts with "host:" in any letter case, with no blank before the
    // colon. OpenRequest then leaves out its own Host line.
    return headers.size() >= 5 && CompareTextNoCase(headers.substr(0, 4), "host") == 0 && headers[4] == ':';
}

// Opens a file for reading and tells its size; false when it cannot be read.
bool OpenForReading(const std::string& name, int& fd, std::uint64_t& size) {
    // O_CLOEXEC keeps the descriptor out of child processes started by this one.
    fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // Only regular files pass, so a directory or device never announces a size. On failure the
    // descriptor is already closed, so the caller owns fd only after true.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        fd = -1;
        return false;
    }
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

}  // namespace

// The empty URL goes through SetURL like any later URL, so the URL-derived fields and urlPort_
// start as ParseURL makes them.
HttpEngine::HttpEngine(HttpEngineEvents& events) : events_(events) {
    Text(P::HttpVersion).Set("HTTP/1.0");
    Text(P::UserAgent).Set(kDefaultUserAgent);
    SetURL("");
}

HttpEngine::~HttpEngine() = default;

// ---- properties

int HttpEngine::Set(P id, std::string_view value) {
    // Post data is kept byte for byte, NULs and line breaks included, because it goes out as the
    // body and its length feeds Content-Length.
    if (id == P::PostData) {
        postData_.assign(value);
        return 0;
    }
    // Every other value ends at its first NUL. A single-line value is then copied into line
    // without CR and LF, and line keeps that copy alive while value points at it.
    value = UpToNul(value);
    std::string line;
    if (SingleLine(id)) {
        line = WithoutLineBreaks(value);
        value = line;
    }
    int code = 0;
    switch (id) {
    case P::Accept:
    case P::AttachedFile:
    case P::Authorization:
    case P::ContentType:
    case P::FromHeader:
    case P::HttpVersion:
    case P::IfModifiedSince:
    case P::OtherHeaders:
    case P::Pragma:
    case P::ProxyServer:
    case P::Referer:
    case P::URLPath:
    case P::URLScheme:
    case P::URLServer:
    case P::UserAgent:
        code = Text(id).Set(value);
        break;
    case P::User:
    case P::Password:
        code = Text(id).Set(value);
        // The Authorization text depends on both login parts, so a successful change to either
        // rebuilds it at once.
        if (!code) code = RebuildAuthorization();
        break;
    case P::URL:
        code = SetURL(value);
        break;
    case P::LocalFile:
        SetLocalFile(std::string(value));
        break;
    case P::WinsockPath:
        winsock::SetPath(std::string(value));
        break;
    // Unknown or read-only ids return -1 without touching the stored error text.
    default:
        return -1;
    }
    return SetError(code);
}

int HttpEngine::SetNumber(P id, std::uint32_t value) {
    switch (id) {
    case P::Action:
        // Only the low byte selects the action, so 0x1FF dispatches 0xFF.
        return Dispatch(value & 0xFF);
    case P::ProxyPort:
        // Values above 65535 keep only their low 16 bits, so 65616 becomes 80.
        proxyPort_ = static_cast<std::uint16_t>(value);
        return 0;
    case P::URLPort:
        urlPort_ = static_cast<std::uint16_t>(value);
        return 0;
    case P::WinsockLoaded:
        SetWinsockLoaded(value != 0);
        return 0;
    default:
        return -1;
    }
}

std::string HttpEngine::Get(P id) {
    switch (id) {
    case P::LocalHost:
        return GetLocalHost();
    case P::LocalFile:
        return LocalFile();
    case P::PostData:
        return postData_;
    case P::WinsockInfo:
        return winsock::Info();
    case P::WinsockPath:
        return winsock::Path();
    case P::WinsockStatus:
        return winsock::Status();
    default:
        break;
    }
    // Any other id reads its stored text by index. Index 0 and ids outside texts_ give an empty
    // string.
    int index = static_cast<int>(id);
    return index > 0 && index < static_cast<int>(std::size(texts_)) ? texts_[index].str() : std::string();
}

std::int64_t HttpEngine::GetNumber(P id) const {
    switch (id) {
    case P::Action:
        return currentAction_;
    case P::ProxyPort:
        return proxyPort_;
    case P::URLPort:
        return urlPort_;
    case P::SocketHandle:
        return Socket();
    case P::WinsockLoaded:
        return WinsockLoaded() ? 1 : 0;
    case P::MaxSockets:
        return winsock::MaxSockets();
    case P::MaxUdpDatagram:
        return winsock::MaxUdpDatagram();
    default:
        return 0;
    }
}

// ---- URL and login

int HttpEngine::SetURL(std::string_view url) {
    UrlParts parts = ParseURL(url);
    // A URL that names no server leaves none: the request then fails with 152 instead of
    // going to the server of an earlier URL.
    std::string server = parts.server.value_or(std::string());
    // A change from one set server to a different one drops the user, password and Authorization,
    // so one server's login is never sent to the next. The same server keeps them.
    if (!TextEmpty(P::URLServer) && Text(P::URLServer).view() != server) ClearLogin();
    urlPort_ = parts.port;
    int code = Text(P::URL).Set(url);
    if (!code) code = Text(P::URLScheme).Set(parts.scheme);
    if (!code) code = Text(P::URLPath).Set(parts.path);
    if (!code) code = Text(P::URLServer).Set(server);
    // A login in the URL replaces the user, but the password only when the URL gives one. An
    // earlier password for the same server therefore survives a URL that has only a user.
    if (!code && parts.login) {
        if (parts.login->password) code = Text(P::Password).Set(*parts.login->password);
        if (!code) code = Text(P::User).Set(parts.login->user);
        if (!code) code = RebuildAuthorization();
    }
    return code;
}

void HttpEngine::ClearLogin() {
    Text(P::User).Clear();
    Text(P::Password).Clear();
    Text(P::Authorization).Clear();
}

int HttpEngine::RebuildAuthorization() {
    Text(P::Authorization).Clear();
    // With both parts empty there is no Authorization line. An empty user with a password still
    // gives one, built from ":" and the password.
    if (TextEmpty(P::User) && TextEmpty(P::Password)) return 0;
    return Text(P::Authorization).Set("Basic " + Base64(Get(P::User) + ":" + Get(P::Password)));
}

// ---- actions

int HttpEngine::Dispatch(std::uint32_t action) {
    // An action started while another runs, for example from an event handler, is refused with the
    // busy code. Action 0 is always let through, because it stops the running one.
    if (running_ && action != 0) {
        SetLastError(kTextHttpBusy);
        return kErrHttpBusy;
    }
    // The scope makes requests made before this call not count, and keeps a nested call from
    // forgetting the outer action's requests.
    ActionScope scope(*this);
    SetDeadline();
    ClearInterruptRequest();
    ClearLastError();
    Text(P::StatusLine).Clear();
    int result = 0;
    if (action == 0) {
        if (currentAction_ != 0) Interrupt();  // the running wait ends with 301
        currentAction_ = 0;
        // The connection is closed whether or not an action was running.
        Connect(false);
    } else {
        result = RunAction(action);
    }
    // An exception kept in handlerError_ is cleared and rethrown only once no action runs. It
    // therefore leaves through the outermost Dispatch rather than from inside a wait.
    if (handlerError_ && !running_) std::rethrow_exception(std::exchange(handlerError_, nullptr));
    return SetError(result);
}

int HttpEngine::RunAction(std::uint32_t action) {
    // However the action ends (an exception from a timer of this thread included), the
    // connection is closed and the engine is idle again.
    struct Finish {
        HttpEngine& engine;
        ~Finish() {
            if (engine.Socket() != platform::kNoSocket) engine.Connect(false);
            engine.currentAction_ = 0;
            engine.running_ = false;
        }
    } finish{*this};
    currentAction_ = static_cast<std::uint8_t>(action);
    running_ = true;
    ClearInterrupted();
    int result = 0;
    switch (static_cast<HttpAction>(action)) {
    case HttpAction::Get:
        result = PlainRequest("GET");
        break;
    case HttpAction::Head:
        result = PlainRequest("HEAD");
        break;
    case HttpAction::Post:
        result = BodyRequest("POST");
        break;
    case HttpAction::Put:
        result = BodyRequest("PUT");
        break;
    case HttpAction::ResetHeaders:
        result = ResetHeaders();
        break;
    // Unknown actions do nothing and end with 0, but still pass through the close and drain below.
    default:
        break;
    }
    // A request can return early with the socket still open, for example after a send error, so it
    // is closed here before the drain.
    if (Socket() != platform::kNoSocket) Connect(false);
    // Each WaitStep(0) handles one queued notice. The drain stops when the loop is idle, on an
    // interrupt or the deadline, or after kDrainSteps steps.
    for (int step = 0; step < kDrainSteps; ++step)
        if (!WaitStep(0)) break;
    // An interrupt taken during the action or the drain replaces any other result with
    // kErrInterrupted.
    if (Interrupted()) {
        ClearInterrupted();
        result = kErrInterrupted;
    }
    return result;
}

int HttpEngine::ResetHeaders() {
    // UserAgent, HttpVersion, ProxyServer and proxyPort_ are kept. URLScheme goes back to "http"
    // and urlPort_ back to 80.
    for (P id : {P::URL, P::URLServer, P::URLPath, P::ContentType, P::User, P::Password, P::Authorization, P::Accept,
                 P::FromHeader, P::IfModifiedSince, P::Referer, P::Pragma, P::OtherHeaders, P::StatusLine,
                 P::AttachedFile})
        Text(id).Clear();
    postData_.clear();
    SetLocalFile({});
    urlPort_ = kDefaultPort;
    return Text(P::URLScheme).Set(kDefaultScheme);
}

// Checks the URL, chooses the peer and builds the request head up to its last header
// line (without the blank line).
int HttpEngine::OpenRequest(std::string_view method, std::string& head) {
    // The reply parser's state and the error codes start afresh for each request, so nothing from
    // the previous reply carries over.
    phase_ = Phase::StatusLine;
    bodyBytes_ = 0;
    headLine_.clear();
    headBytes_ = 0;
    headLines_ = 0;
    replyError_ = 0;
    receiveError_ = 0;
    fileError_ = 0;
    if (int code = SetEOL("\n")) return code;
    if (TextEmpty(P::URLServer)) {
        SetLastError(kTextNoServer);
        return kErrNoServer;
    }
    // Through a proxy any scheme may go out, because the proxy gets the full URL. Without one,
    // only "http" in any letter case is accepted.
    const bool proxy = !TextEmpty(P::ProxyServer);
    if (!proxy && CompareTextNoCase(Text(P::URLScheme).view(), kDefaultScheme) != 0) {
        SetLastError(kTextBadScheme);
        return kErrBadScheme;
    }
    // The connection goes to ProxyServer and proxyPort_ when a proxy is set, otherwise to the
    // URL's server and urlPort_.
    int code = SetRemoteHost(Get(proxy ? P::ProxyServer : P::URLServer));
    if (!code) code = SetRemotePort(proxy ? proxyPort_ : urlPort_);
    if (code) return code;

    std::string_view other = Text(P::OtherHeaders).view();
    head.clear();
    head.reserve(256 + other.size());
    head.append(method).append(" ");
    if (proxy) {
        head.append(EncodeRequestTarget(Text(P::URLScheme).view())).append("://");
        head.append(EncodeRequestTarget(Text(P::URLServer).view()));
        if (urlPort_ != kDefaultPort) head.append(":").append(std::to_string(urlPort_));
    }
    head.append(EncodeRequestTarget(Text(P::URLPath).view())).append(" ").append(Text(P::HttpVersion).view());
    // The Host line carries the server name only, never the port.
    if (!StartsWithHostField(other)) head.append("\r\nHost: ").append(Text(P::URLServer).view());
    static constexpr std::pair<P, std::string_view> kFixedHeaders[] = {
        {P::Authorization, "Authorization: "}, {P::Accept, "Accept: "},   {P::FromHeader, "From: "},
        {P::UserAgent, "User-Agent: "},        {P::IfModifiedSince, "If-Modified-Since: "},
        {P::Referer, "Referer: "},             {P::Pragma, "Pragma: "},
    };
    // Each fixed header is added only when its text is non-empty. Each starts with CRLF, and the
    // single CRLF after the loop ends the last line written.
    for (const auto& [id, name] : kFixedHeaders)
        if (!TextEmpty(id)) head.append("\r\n").append(name).append(Text(id).view());
    head.append("\r\n");
    if (!other.empty()) {
        // The stored OtherHeaders text is rewritten to end in exactly one CRLF, so it appends as
        // whole lines. A text made only of line ends becomes empty and adds nothing.
        if (int code = Text(P::OtherHeaders).Set(NormaliseOtherHeaders(other))) return code;
        head.append(Text(P::OtherHeaders).view());
    }
    return 0;
}

int HttpEngine::PlainRequest(std::string_view method) {
    std::string head;
    if (int code = OpenRequest(method, head)) return code;
    // The blank line ends the head; GET and HEAD send no body.
    head.append("\r\n");
    if (int code = ConnectAndWait()) return code;
    if (int code = SendAll(head.data(), head.size())) return code;
    return AwaitReply();
}

int HttpEngine::BodyRequest(std::string_view method) {
    std::string head;
    if (int code = OpenRequest(method, head)) return code;
    // OpenRequest's head already ends in CRLF, so Content-Type follows as its own line.
    if (!TextEmpty(P::ContentType)) head.append("Content-Type: ").append(Text(P::ContentType).view()).append("\r\n");
    std::uint64_t fileSize = 0;
    const std::string attached = Get(P::AttachedFile);
    if (!attached.empty()) {
        int fd = -1;
        // The file is opened here only to learn its size for Content-Length; Upload opens it again
        // to send it.
        if (!OpenForReading(attached, fd, fileSize)) {
            SetLastError(kTextOpenAttached);
            return kErrFileAccess;
        }
        close(fd);
    }
    // Content-Length counts the post data plus the file, so 10 bytes of post data and a 2000-byte
    // file give 2010. The second CRLF is the blank line that ends the head.
    head.append("Content-Length: ").append(std::to_string(postData_.size() + fileSize)).append("\r\n\r\n");
    if (int code = ConnectAndWait()) return code;
    // With no body at all, the head goes out alone and no transfer events fire.
    if (postData_.empty() && attached.empty()) {
        if (int code = SendAll(head.data(), head.size())) return code;
        return AwaitReply();
    }
    Fire([&] { events_.StartTransfer(kDirectionOut); });
    // The post data goes out in the same send as the head.
    head.append(postData_);
    int code = SendAll(head.data(), head.size());
    if (!code && !attached.empty()) code = Upload(fileSize);
    Fire([&] { events_.EndTransfer(kDirectionOut); });
    // EndTransfer fires even after a failed send. A failure is returned without waiting for a
    // reply.
    return code ? code : AwaitReply();
}

// Sends the attached file in chunks, reporting each and stopping as soon as a reply with
// a failure status has come in. Exactly the announced length is sent.
int HttpEngine::Upload(std::uint64_t size) {
    int fd = -1;
    std::uint64_t now = 0;
    // The size found now is not used: the announced size bounds the loop, so a file that grew
    // since is cut at that length.
    if (!OpenForReading(Get(P::AttachedFile), fd, now)) {
        SetLastError(kTextReadAttached);
        return kErrFileAccess;
    }
    char chunk[kUploadChunk];
    int code = 0;
    for (std::uint64_t sent = 0; sent < size && !code;) {
        // Each chunk is at most kUploadChunk bytes. With 4096-byte chunks, 10000 bytes go as 4096,
        // 4096 and 1808.
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof chunk, size - sent));
        if (!platform::PreadAll(fd, chunk, n, static_cast<off_t>(sent))) {  // the file shrank or failed
            SetLastError(kTextReadAttached);
            code = kErrFileAccess;
            break;
        }
        code = SendAll(chunk, n);
        if (code) break;
        sent += n;
        Fire([&] { events_.Transfer(kDirectionOut, static_cast<std::int64_t>(sent), {}); });
        code = StatusCheck(0);
    }
    close(fd);
    return code;
}

int HttpEngine::AwaitReply() {
    // Reading starts only once the whole request is out. Connect posts a read notice, so reply
    // data queued during the send is handed up now, and StatusCheck then judges the result of the
    // wait for the disconnect.
    SetAcceptData(true);
    return StatusCheck(WaitDisconnect());
}

}  // namespace inet
