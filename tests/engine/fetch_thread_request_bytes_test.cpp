// The bytes a web server receives from a fetch thread's turn, when the webcam's addhead.txt and
// picture URL hold what could split or break the request.

#include "tests/engine/fetch_thread_fixture.h"
#include "tests/support/loopback_peer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::LoopbackPeer;
using namespace std::chrono_literals;

class FetchThreadRequestBytesTest : public enginetest::FetchThreadFixture {};

// One request, whole: the lines of addhead.txt that are no plain header line are left out (an
// empty line would end the head and let the rest go out as a second request), and a blank in
// the URL goes out escaped.
TEST_F(FetchThreadRequestBytesTest, OnlySendableExtraLinesAndAnEscapedURLGoOut) {
    LoopbackPeer peer({LoopbackPeer::ReceiveUntil("\r\n\r\n"), LoopbackPeer::Send("HTTP/1.0 500 No\r\n\r\n"),
                       LoopbackPeer::Close()});
    Add("http://127.0.0.1:" + std::to_string(peer.port()) + "/my cam.jpg?q=a b", 60);
    testsupport::WriteFile(Folder() / "addhead.txt", "X-First: 1\n"
                                                     "\n"
                                                     "GET /smuggled HTTP/1.0\n"
                                                     "Host: evil.example\n"
                                                     "\r\n"
                                                     "X-Cr: a\rInjected: b\n"
                                                     "X-Long: " + std::string(100000, 'x') + "\n"
                                                     "X-Last: 2\r\n");
    manager_->StartWebcam(1);
    ASSERT_TRUE(WaitFor([&] { return peer.WaitScriptDone(0ms) && peer.WaitClientClosed(0ms); }));
    manager_->StopWebcam(1);
    EXPECT_EQ(peer.Received(), "GET /my%20cam.jpg?q=a%20b HTTP/1.0\r\n"
                               "Host: 127.0.0.1\r\n"
                               "Accept: */*\r\n"
                               "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Win32)\r\n"
                               "Referer: http://example.org/cam.html\r\n"
                               "Pragma: no-cache\r\n"
                               "X-First: 1\r\n"
                               "Host: evil.example\r\n"
                               "X-Last: 2\r\n"
                               "\r\n");
}

}  // namespace
