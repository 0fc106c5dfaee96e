/*
 * Splits a URL into the parts an HTTP request needs and escapes text for a request line. ParseURL
 * takes the scheme up to the first ':'. Only when "//" follows does it go on to cut the server
 * part at the first '/' or '?', strip a login up to the last '@', and read a port after the next
 * ':'. Fields it does not find keep the defaults of UrlParts. EncodeRequestTarget decides byte by
 * byte with StandsInRequestLine.
 */
#include "inet/url_parts.h"

#include "inet/engine_text.h"

namespace inet {

namespace {

// Decimal digits up to the first other char (none gives 0), kept to the low 16 bits.
std::uint16_t PortDigits(std::string_view text) {
    std::uint32_t port = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        // Masking at every step wraps the value, so "65537" gives 1 (6553 * 10 + 7 = 65537, and
        // 65537 & 0xFFFF = 1).
        port = (port * 10 + static_cast<std::uint32_t>(c - '0')) & 0xFFFF;
    }
    return static_cast<std::uint16_t>(port);
}

bool StandsInRequestLine(unsigned char c) {
    // Keeps only printable ASCII from '!' to '~'; the listed characters are excluded even though
    // they are printable.
    return c > 0x20 && c < 0x7F && std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) == std::string_view::npos;
}

}  // namespace

UrlParts ParseURL(std::string_view url) {
    UrlParts parts;
    std::string_view rest = url;
    // The first ':' anywhere counts, so "example.com:8080/x" gives the scheme "example.com", and
    // since "8080/x" lacks "//" no server is set.
    if (auto colon = url.find(':'); colon != std::string_view::npos) {
        parts.scheme = std::string(url.substr(0, colon));
        if (CompareTextNoCase(parts.scheme, "https") == 0) parts.port = 443;
        rest = url.substr(colon + 1);
    }
    // Without "//" the result keeps only the scheme, with port and path at their defaults.
    if (!rest.starts_with("//")) return parts;
    rest.remove_prefix(2);

    // The server ends at the path or, without one, at the query: "host?a=/b" is "host".
    std::string_view authority = rest;
    if (auto end = rest.find_first_of("/?"); end != std::string_view::npos) {
        authority = rest.substr(0, end);
        parts.path = std::string(rest.substr(end));
    }
    // The login is everything up to the last '@', so a password may hold ':' or '@'.
    if (auto at = authority.rfind('@'); at != std::string_view::npos) {
        // For "u:p:q@h:8080/x?y", the login is "u:p:q", the user is "u", the password is "p:q",
        // the port is 8080 and the server is "h".
        std::string_view login = authority.substr(0, at);
        authority.remove_prefix(at + 1);
        UrlLogin l;
        if (auto colon = login.find(':'); colon != std::string_view::npos) {
            l.user = std::string(login.substr(0, colon));
            l.password = std::string(login.substr(colon + 1));
        } else {
            l.user = std::string(login);
        }
        parts.login = std::move(l);
    }
    if (auto colon = authority.find(':'); colon != std::string_view::npos) {
        parts.port = PortDigits(authority.substr(colon + 1));
        authority = authority.substr(0, colon);
    }
    parts.server = std::string(authority);
    return parts;
}

std::string EncodeRequestTarget(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    // The size of the input is a lower bound: each escaped byte grows from one character to three.
    encoded.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (StandsInRequestLine(byte)) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            // The byte 0xE9 becomes "%E9" and a blank becomes "%20", taking the high nibble first.
            encoded += kHex[byte & 0xF];
        }
    }
    return encoded;
}

}  // namespace inet
