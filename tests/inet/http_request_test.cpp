// The request as it goes on the wire, byte for byte, read by a scripted peer.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "inet/engine_text.h"
#include "inet/http_engine.h"
#include "tests/inet/http_recorder.h"
#include "tests/support/loopback_peer.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::string_literals;
using P = inet::HttpProperty;
using Peer = testsupport::LoopbackPeer;

const std::string kMsie = "Mozilla/4.0 (compatible; MSIE 6.0; Win32)";

// Points the engine at the peer, either directly or as its proxy.
void Direct(inet::HttpEngine& e, std::uint16_t port, const std::string& path) {
    ASSERT_EQ(0, e.Set(P::URL, "http://127.0.0.1:" + std::to_string(port) + path));
}
// The engine connects to the peer as the proxy, so the URL's host need not resolve; it only shows
// up in the absolute request line and the Host header.
void ThroughProxy(inet::HttpEngine& e, std::uint16_t port, const std::string& url) {
    ASSERT_EQ(0, e.Set(P::ProxyServer, Peer::host()));
    ASSERT_EQ(0, e.SetNumber(P::ProxyPort, port));
    ASSERT_EQ(0, e.Set(P::URL, url));
}

// Each case is one instantiation: name gives the test's suffix, setup configures the engine
// against the peer's port, and expected holds the head plus any body.
struct HeadCase {
    std::string name;
    inet::HttpAction action;
    std::function<void(inet::HttpEngine&, std::uint16_t port)> setup;
    std::string expected;  // everything the peer receives
};

// Lets gtest print a failing case by its name instead of dumping the bytes of its std::function.
void PrintTo(const HeadCase& c, std::ostream* os) { *os << c.name; }

class RequestHeadTest : public ::testing::TestWithParam<HeadCase> {};

TEST_P(RequestHeadTest, GoesOutByteForByte) {
    const HeadCase& c = GetParam();
    // The body length is whatever follows the blank line: for PostWithABody, expected.size() -
    // headEnd is 5, and for the head-only cases it is 0.
    std::size_t headEnd = c.expected.find("\r\n\r\n") + 4;
    // The script reads the head up to the blank line, then exactly the body, and only then replies
    // and closes, so a request longer than expected shows up as a mismatch rather than a lost
    // tail.
    Peer peer({Peer::ReceiveUntil("\r\n\r\n"), Peer::ReceiveBytes(c.expected.size() - headEnd),
               Peer::Send("HTTP/1.0 200 OK\r\n\r\n"), Peer::Close()});
    httptest::Recorder events;
    inet::HttpEngine engine(events);
    engine.SetTimeout(10000);  // a broken case fails instead of hanging
    c.setup(engine, peer.port());
    ASSERT_EQ(0, engine.Action(c.action)) << engine.LastError();
    // Waiting for the client to close ensures Received holds every byte the engine wrote before
    // the comparison.
    ASSERT_TRUE(peer.WaitClientClosed());
    EXPECT_EQ(c.expected, peer.Received());
    // A matching status line shows the engine also read the peer's reply, so the exchange
    // completed end to end.
    EXPECT_EQ("HTTP/1.0 200 OK", engine.Get(P::StatusLine));
}

// A GET of url through the peer as proxy, with no User-Agent.
HeadCase ProxyGet(std::string name, std::string url, std::string expected) {
    // The User-Agent is cleared because the DefaultUserAgent case shows the engine otherwise adds
    // its own, which would clutter the proxy heads.
    return {std::move(name), inet::HttpAction::Get,
            [url](auto& e, auto port) {
                ASSERT_EQ(0, e.Set(P::UserAgent, ""));
                ThroughProxy(e, port, url);
            },
            std::move(expected)};
}

// This is the Proxy-Authorization value the login case expects, in the same Basic form the engine
// builds from User and Password.
const std::string kProxyLogin = "Basic " + inet::Base64("proxyuser:proxypass");

// In the proxy cases, :8080 stays in the absolute URL while :80 is dropped and https gains :443;
// each time, Host carries only the host name.
INSTANTIATE_TEST_SUITE_P(
    Heads, RequestHeadTest,
    ::testing::Values(
        HeadCase{"MinimalGet", inet::HttpAction::Get,
                 [](auto& e, auto port) {
                     // An empty User-Agent leaves that header out, so the head is only the request
                     // line and Host.
                     ASSERT_EQ(0, e.Set(P::UserAgent, ""));
                     Direct(e, port, "/cam.jpg");
                 },
                 "GET /cam.jpg HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n"},
        HeadCase{"DefaultUserAgent", inet::HttpAction::Head, [](auto& e, auto port) { Direct(e, port, ""); },
                 "HEAD / HTTP/1.0\r\nHost: 127.0.0.1\r\nUser-Agent: Portivo HTTP Component - "
                 "http://www.portivo.example/\r\n\r\n"},
        HeadCase{"FetchThreadConditionalGet", inet::HttpAction::Get,
                 [](auto& e, auto port) {
                     Direct(e, port, "/cam.jpg?t=1");
                     ASSERT_EQ(0, e.Set(P::Referer, "http://cams.example/"));
                     ASSERT_EQ(0, e.Set(P::Accept, "*/*"));
                     ASSERT_EQ(0, e.Set(P::UserAgent, kMsie));
                     // Extra header lines go out after the fixed headers, in the order given, each
                     // ending in CRLF.
                     ASSERT_EQ(0, e.Set(P::OtherHeaders, "Pragma: no-cache\r\nIf-Modified-Since: Tue, 01 Dec "
                                                         "2026 10:00:00 GMT\r\n"));
                 },
                 "GET /cam.jpg?t=1 HTTP/1.0\r\nHost: 127.0.0.1\r\nAccept: */*\r\nUser-Agent: " + kMsie +
                     "\r\nReferer: http://cams.example/\r\nPragma: no-cache\r\nIf-Modified-Since: Tue, 01 Dec 2026 "
                     "10:00:00 GMT\r\n\r\n"},
        HeadCase{"EveryFixedHeaderInItsPlace", inet::HttpAction::Get,
                 [](auto& e, auto port) {
                     Direct(e, port, "/a");
                     // The values are set in exactly the reverse of the order they appear on the
                     // wire, so a head that merely echoed the order of the calls would fail.
                     for (auto [id, v] : std::vector<std::pair<P, std::string>>{{P::Pragma, "no-cache"},
                                                                                 {P::Referer, "r"},
                                                                                 {P::IfModifiedSince, "d"},
                                                                                 {P::UserAgent, "ua"},
                                                                                 {P::FromHeader, "me@x"},
                                                                                 {P::Accept, "*/*"},
                                                                                 {P::Authorization, "Basic eA=="}})
                         ASSERT_EQ(0, e.Set(id, v));
                 },
                 "GET /a HTTP/1.0\r\nHost: 127.0.0.1\r\nAuthorization: Basic eA==\r\nAccept: */*\r\nFrom: "
                 "me@x\r\nUser-Agent: ua\r\nIf-Modified-Since: d\r\nReferer: r\r\nPragma: no-cache\r\n\r\n"},
        ProxyGet("ProxyWithPort8080", "http://cams.example:8080/img.jpg?x=1",
                 "GET http://cams.example:8080/img.jpg?x=1 HTTP/1.0\r\nHost: cams.example\r\n\r\n"),
        ProxyGet("ProxyWithPort80", "http://cams.example:80/img.jpg",
                 "GET http://cams.example/img.jpg HTTP/1.0\r\nHost: cams.example\r\n\r\n"),
        ProxyGet("HttpsThroughAProxy", "https://cams.example/img.jpg",
                 "GET https://cams.example:443/img.jpg HTTP/1.0\r\nHost: cams.example\r\n\r\n"),
        HeadCase{"WebcamLoginAndProxyLogin", inet::HttpAction::Get,
                 [](auto& e, auto port) {
                     // As the fetch thread does it: the proxy login becomes an extra header, then
                     // the webcam's login is set.
                     ThroughProxy(e, port, "http://cams.example/a.jpg");
                     ASSERT_EQ(0, e.Set(P::User, "proxyuser"));
                     ASSERT_EQ(0, e.Set(P::Password, "proxypass"));
                     // With User and Password set, Get(Authorization) yields the Basic value,
                     // which is copied into an extra Proxy-Authorization line.
                     ASSERT_EQ(0, e.Set(P::OtherHeaders, "Proxy-Authorization: " + e.Get(P::Authorization) + "\r\n"));
                     // The expected head carries a single Authorization, the webcam's, so clearing
                     // and then setting the login replaces the proxy login rather than adding to
                     // it.
                     ASSERT_EQ(0, e.Set(P::User, ""));
                     ASSERT_EQ(0, e.Set(P::Password, ""));
                     ASSERT_EQ(0, e.Set(P::UserAgent, kMsie));
                     ASSERT_EQ(0, e.Set(P::User, "cam"));
                     ASSERT_EQ(0, e.Set(P::Password, "secret"));
                 },
                 "GET http://cams.example/a.jpg HTTP/1.0\r\nHost: cams.example\r\nAuthorization: Basic "
                 "Y2FtOnNlY3JldA==\r\nUser-Agent: " + kMsie + "\r\nProxy-Authorization: " + kProxyLogin + "\r\n\r\n"},
        HeadCase{"BlanksInTheURLGoOutEscaped", inet::HttpAction::Get,
                 [](auto& e, auto port) {
                     ASSERT_EQ(0, e.Set(P::UserAgent, ""));
                     // Blanks become %20, the bytes E9 become %E9, and | becomes %7C, while the
                     // existing %20 is kept as is rather than turned into %2520.
                     Direct(e, port, "/my cam/\xE9t\xE9|1.jpg?q=a b&r=%20");
                 },
                 "GET /my%20cam/%E9t%E9%7C1.jpg?q=a%20b&r=%20 HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n"},
        ProxyGet("BlanksEscapedInTheProxyForm", "http://cams.example:8080/my cam.jpg",
                 "GET http://cams.example:8080/my%20cam.jpg HTTP/1.0\r\nHost: cams.example\r\n\r\n"),
        HeadCase{"HostInOtherHeaders", inet::HttpAction::Get,
                 [](auto& e, auto port) {
                     ASSERT_EQ(0, e.Set(P::UserAgent, ""));
                     Direct(e, port, "/p");
                     // Because a host line is given here, the engine's own Host is left out; the
                     // bare LF line and the trailing blank line are dropped, and X-A goes out with
                     // CRLF.
                     ASSERT_EQ(0, e.Set(P::OtherHeaders, "host: virtual.example\r\nX-A: 1\n\n\r\n"));
                 },
                 "GET /p HTTP/1.0\r\nhost: virtual.example\r\nX-A: 1\r\n\r\n"},
        HeadCase{"LineBreaksRemovedFromSingleLineValues", inet::HttpAction::Get,
                 [](auto& e, auto port) {
                     Direct(e, port, "/p");
                     // Line breaks are removed rather than rejected: ua plus CRLF plus X-Evil: 1
                     // goes out as the single line uaX-Evil: 1, so no extra header appears.
                     ASSERT_EQ(0, e.Set(P::UserAgent, "ua\r\nX-Evil: 1"));
                     ASSERT_EQ(0, e.Set(P::Referer, "\nref"));
                     ASSERT_EQ(0, e.Set(P::FromHeader, "me\r"));
                 },
                 "GET /p HTTP/1.0\r\nHost: 127.0.0.1\r\nFrom: me\r\nUser-Agent: uaX-Evil: 1\r\nReferer: ref\r\n\r\n"},
        HeadCase{"PostWithABody", inet::HttpAction::Post,
                 [](auto& e, auto port) {
                     ASSERT_EQ(0, e.Set(P::UserAgent, ""));
                     Direct(e, port, "/form");
                     ASSERT_EQ(0, e.Set(P::ContentType, "application/x-www-form-urlencoded"));
                     // The length-5 constructor keeps the embedded NUL, and Content-Length counts
                     // all 5 bytes, NUL included.
                     ASSERT_EQ(0, e.Set(P::PostData, std::string("a=\0&b", 5)));
                 },
                 "POST /form HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Type: "
                 "application/x-www-form-urlencoded\r\nContent-Length: 5\r\n\r\na=\0&b"s},
        HeadCase{"PutWithoutBody", inet::HttpAction::Put,
                 [](auto& e, auto port) {
                     ASSERT_EQ(0, e.Set(P::UserAgent, ""));
                     // A PUT without a body still sends Content-Length: 0.
                     Direct(e, port, "/f");
                 },
                 "PUT /f HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n"}),
    [](const auto& info) { return info.param.name; });

// An https URL with no proxy is refused with 153 before any connection is made, which is why no
// event is recorded for it.
TEST(RequestRefusalTest, HttpsWithoutAProxyAndNoServerSendNothing) {
    httptest::Recorder events;
    inet::HttpEngine engine(events);
    // Nothing listens there: a connection attempt would fail with 10061, not with 153.
    std::string port = std::to_string(testsupport::ClosedLoopbackPort());
    ASSERT_EQ(0, engine.Set(P::URL, "https://127.0.0.1:" + port + "/a.jpg"));
    EXPECT_EQ(153, engine.Action(inet::HttpAction::Get));
    EXPECT_EQ("Specified URLScheme is invalid.", engine.LastError());
    EXPECT_TRUE(events.events.empty());
    // The same port over plain http does try to connect, and the refusal comes back as 10061 with
    // its message.
    ASSERT_EQ(0, engine.Set(P::URL, "http://127.0.0.1:" + port + "/a.jpg"));
    EXPECT_EQ(10061, engine.Action(inet::HttpAction::Get));
    EXPECT_EQ("[10061] Connection refused", engine.LastError());
    // Clearing the server alone is enough to fail with 152.
    ASSERT_EQ(0, engine.Set(P::URLServer, ""));
    EXPECT_EQ(152, engine.Action(inet::HttpAction::Get));
    EXPECT_EQ("No server specified in URL", engine.LastError());
    // Only the http attempt leaves an event; the 153 and 152 refusals add none.
    EXPECT_EQ(std::vector<std::string>{"Connected 10061 [10061] Connection refused"}, events.events);
    // After these failed actions, the Action property reads back as 0.
    EXPECT_EQ(0, engine.GetNumber(P::Action));
}

// Nothing listens on the port, so a connection attempt would fail with a different code; getting
// 302 with no events shows that the attached file is opened before connecting.
TEST(RequestRefusalTest, AMissingAttachedFileFailsBeforeAnythingIsSent) {
    testsupport::TempDir temp;
    httptest::Recorder events;
    inet::HttpEngine engine(events);
    ASSERT_EQ(0, engine.Set(P::URL, "http://127.0.0.1:" + std::to_string(testsupport::ClosedLoopbackPort()) + "/u"));
    ASSERT_EQ(0, engine.Set(P::AttachedFile, (temp.path() / "missing.jpg").string()));
    EXPECT_EQ(302, engine.Action(inet::HttpAction::Post));
    EXPECT_EQ("Can't open attached file for reading.", engine.LastError());
    EXPECT_TRUE(events.events.empty());
}

// Every request property is given a value first, so that each one the reset clears is shown to
// change.
TEST(RequestPropertiesTest, ResetClearsTheRequestAndKeepsTheSettings) {
    httptest::Recorder events;
    inet::HttpEngine engine(events);
    for (P id : {P::Accept, P::AttachedFile, P::ContentType, P::FromHeader, P::IfModifiedSince, P::LocalFile,
                 P::OtherHeaders, P::PostData, P::Pragma, P::Referer, P::User, P::Password})
        ASSERT_EQ(0, engine.Set(id, "v"));
    ASSERT_EQ(0, engine.Set(P::URL, "https://cams.example:8443/a.jpg"));
    ASSERT_EQ(0, engine.Set(P::UserAgent, "ua"));
    ASSERT_EQ(0, engine.Set(P::ProxyServer, "proxy.example"));
    ASSERT_EQ(0, engine.SetNumber(P::ProxyPort, 3128));
    ASSERT_EQ(0, engine.Set(P::HttpVersion, "HTTP/1.1"));

    // The reset clears the URL and its parts, returning the scheme to http and the port to 80, and
    // it also clears Authorization and StatusLine, while the User-Agent, proxy and HTTP version
    // stay as set.
    ASSERT_EQ(0, engine.Action(inet::HttpAction::ResetHeaders));
    for (P id : {P::Accept, P::AttachedFile, P::Authorization, P::ContentType, P::FromHeader, P::IfModifiedSince,
                 P::LocalFile, P::OtherHeaders, P::PostData, P::Pragma, P::Referer, P::User, P::Password, P::URL,
                 P::URLServer, P::URLPath, P::StatusLine})
        EXPECT_EQ("", engine.Get(id)) << static_cast<int>(id);
    EXPECT_EQ("http", engine.Get(P::URLScheme));
    EXPECT_EQ(80, engine.GetNumber(P::URLPort));
    EXPECT_EQ("ua", engine.Get(P::UserAgent));
    EXPECT_EQ("proxy.example", engine.Get(P::ProxyServer));
    EXPECT_EQ(3128, engine.GetNumber(P::ProxyPort));
    EXPECT_EQ("HTTP/1.1", engine.Get(P::HttpVersion));
}

}  // namespace
