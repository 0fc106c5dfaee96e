#include "inet/url_parts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "inet/engine_text.h"
#include "inet/http_engine.h"
#include "tests/inet/http_recorder.h"

namespace {

using P = inet::HttpProperty;

struct UrlCase {
    std::string url;
    std::string scheme, server;
    std::uint16_t port;
    std::string path, user, password;
};

void PrintTo(const UrlCase& c, std::ostream* os) { *os << '"' << c.url << '"'; }

class UrlParserTest : public ::testing::TestWithParam<UrlCase> {};

// What the engine holds after URL is set on a fresh engine.
TEST_P(UrlParserTest, TheEngineTakesTheURLApart) {
    const UrlCase& c = GetParam();
    httptest::Recorder events;
    inet::HttpEngine engine(events);
    ASSERT_EQ(0, engine.Set(P::URL, c.url));
    EXPECT_EQ(c.url, engine.Get(P::URL));
    EXPECT_EQ(c.scheme, engine.Get(P::URLScheme));
    EXPECT_EQ(c.server, engine.Get(P::URLServer));
    EXPECT_EQ(c.port, engine.GetNumber(P::URLPort));
    EXPECT_EQ(c.path, engine.Get(P::URLPath));
    EXPECT_EQ(c.user, engine.Get(P::User));
    EXPECT_EQ(c.password, engine.Get(P::Password));
    std::string expected = c.user.empty() && c.password.empty() ? "" : "Basic " + inet::Base64(c.user + ":" + c.password);
    EXPECT_EQ(expected, engine.Get(P::Authorization));
}

INSTANTIATE_TEST_SUITE_P(
    Urls, UrlParserTest,
    ::testing::Values(
        UrlCase{"http://user:pass@cams.example:8080/img.jpg?x=1", "http", "cams.example", 8080, "/img.jpg?x=1", "user",
                "pass"},
        UrlCase{"http://cams.example:99999/a.jpg", "http", "cams.example", 34463, "/a.jpg", "", ""},
        UrlCase{"http://cams.example?a=/b", "http", "cams.example", 80, "?a=/b", "", ""},
        UrlCase{"https://cams.example/x.jpg", "https", "cams.example", 443, "/x.jpg", "", ""},
        UrlCase{"HTTPS://cams.example:8443", "HTTPS", "cams.example", 8443, "/", "", ""},
        UrlCase{"ftp://cams.example/x", "ftp", "cams.example", 80, "/x", "", ""},
        UrlCase{"http://cams.example:/x", "http", "cams.example", 0, "/x", "", ""},
        UrlCase{"http://cams.example:81x/y", "http", "cams.example", 81, "/y", "", ""},
        UrlCase{"http://u:p:w@d@cams.example/", "http", "cams.example", 80, "/", "u", "p:w@d"},
        UrlCase{"http://cam@cams.example/", "http", "cams.example", 80, "/", "cam", ""},
        UrlCase{"cam.jpg", "http", "", 80, "/", "", ""},
        UrlCase{"http:cams.example/cam.jpg", "http", "", 80, "/", "", ""},
        UrlCase{"", "http", "", 80, "/", "", ""}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// What a browser escapes in the request line, and nothing else: an escape already written
// stays as it is.
TEST(RequestTargetTest, BytesThatMayNotStandInTheRequestLineAreEscaped) {
    const struct {
        std::string text, encoded;
    } cases[] = {
        {"/cams/my cam.jpg", "/cams/my%20cam.jpg"},
        {"/a.jpg?t=1&u=a b", "/a.jpg?t=1&u=a%20b"},
        {"/%20already%2Fescaped%", "/%20already%2Fescaped%"},
        {"/Gen\xE8ve\x80\xFF.jpg", "/Gen%E8ve%80%FF.jpg"},
        {"/\x01\t\x1F\x7F", "/%01%09%1F%7F"},
        {"/\"<>\\^`{|}", "/%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"/!$&'()*+,;=:@-._~?#/", "/!$&'()*+,;=:@-._~?#/"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.encoded, inet::EncodeRequestTarget(c.text)) << c.text;
}

class UrlLoginTest : public ::testing::Test {
protected:
    httptest::Recorder events;
    inet::HttpEngine engine{events};

    void Login(const std::string& url) {
        ASSERT_EQ(0, engine.Set(P::URL, url));
        ASSERT_EQ(0, engine.Set(P::User, "cam"));
        ASSERT_EQ(0, engine.Set(P::Password, "secret"));
        ASSERT_EQ("Basic Y2FtOnNlY3JldA==", engine.Get(P::Authorization));
    }
};

TEST_F(UrlLoginTest, TheLoginIsKeptOnTheSameServerAndClearedOnAnother) {
    Login("http://cams.example/a.jpg");
    ASSERT_EQ(0, engine.Set(P::URL, "http://cams.example:8080/b.jpg"));
    EXPECT_EQ("cam", engine.Get(P::User));
    EXPECT_EQ("Basic Y2FtOnNlY3JldA==", engine.Get(P::Authorization));

    ASSERT_EQ(0, engine.Set(P::URL, "http://other.example/a.jpg"));
    EXPECT_EQ("", engine.Get(P::User));
    EXPECT_EQ("", engine.Get(P::Password));
    EXPECT_EQ("", engine.Get(P::Authorization));
}

TEST_F(UrlLoginTest, AURLWithoutServerLeavesNoServerAndNoLogin) {
    Login("http://cams.example/a.jpg");
    ASSERT_EQ(0, engine.Set(P::URL, "b.jpg"));
    EXPECT_EQ("", engine.Get(P::URLServer));
    EXPECT_EQ("", engine.Get(P::Authorization));
    EXPECT_EQ(152, engine.Action(inet::HttpAction::Get));
    EXPECT_EQ("No server specified in URL", engine.LastError());
}

TEST_F(UrlLoginTest, APasswordAloneStillMakesCredentials) {
    ASSERT_EQ(0, engine.Set(P::Password, "pw"));
    EXPECT_EQ("Basic " + inet::Base64(":pw"), engine.Get(P::Authorization));
    ASSERT_EQ(0, engine.Set(P::Password, ""));
    EXPECT_EQ("", engine.Get(P::Authorization));
}

TEST_F(UrlLoginTest, LineBreaksAndNulBytesNeverReachAProperty) {
    ASSERT_EQ(0, engine.Set(P::User, "ca\r\nm"));
    ASSERT_EQ(0, engine.Set(P::Password, std::string("sec\nret\0X-Evil: 1", 17)));
    EXPECT_EQ("cam", engine.Get(P::User));
    EXPECT_EQ("secret", engine.Get(P::Password));
    ASSERT_EQ(0, engine.Set(P::URL, "http://cams.example/a.jpg\r\nX-Evil: 1"));
    EXPECT_EQ("/a.jpgX-Evil: 1", engine.Get(P::URLPath));
    ASSERT_EQ(0, engine.Set(P::PostData, std::string("a\0b\r\n", 5)));
    EXPECT_EQ(std::string("a\0b\r\n", 5), engine.Get(P::PostData));
}

TEST_F(UrlLoginTest, UnknownAndReadOnlyIdsAreRefused) {
    EXPECT_EQ(-1, engine.Set(P::StatusLine, "x"));
    EXPECT_EQ(-1, engine.Set(P::LocalHost, "x"));
    EXPECT_EQ(-1, engine.Set(static_cast<P>(99), "x"));
    EXPECT_EQ(-1, engine.SetNumber(P::SocketHandle, 3));
    EXPECT_EQ(-1, engine.SetNumber(P::Accept, 3));
}

}  // namespace
