// Checking an address before the toy fetches it.
#include "platform/WebAddress.h"

#include <cctype>

namespace toy {

namespace {

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

// Tests run from the front of the URL to the back and the first that fails gives the message, so
// later steps may rely on earlier ones. Path, query and fragment are only scanned for spaces and
// control characters.
std::optional<std::string> webAddressFault(std::string_view url) {
    const std::string quoted = "\"" + std::string(url) + "\"";
    if (url.empty()) return "empty web address";
    for (char ch : url) {
        // Where char is signed, a UTF-8 byte would be negative and count as below 0x20 without
        // this cast.
        auto u = static_cast<unsigned char>(ch);
        if (u <= 0x20 || u == 0x7f) return "web address " + quoted + " contains a space or control character";
    }
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return "web address " + quoted + " has no scheme";
    std::string_view scheme = url.substr(0, colon);
    if (!sameLetters(scheme, "http") && !sameLetters(scheme, "https"))
        return "web address " + quoted + " is not http or https";
    // A colon at the very end leaves an empty substr, not an exception. Past this test, colon + 3
    // is at most the length.
    if (url.substr(colon + 1, 2) != "//") return "web address " + quoted + " has no host";

    std::string_view rest = url.substr(colon + 3);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // User info goes first, or its colon would be taken for the port's: "a:b@host:80" becomes
    // "host:80".
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority, port;
    if (!authority.empty() && authority.front() == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return "web address " + quoted + " has an unclosed IPv6 host";
        // The brackets stay in the host, so that comparing its size with the authority's below
        // still tells whether anything follows it.
        host = authority.substr(0, close + 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return "web address " + quoted + " has a malformed host";
            port = after.substr(1);
        }
    } else if (std::size_t c = authority.find(':'); c != std::string_view::npos) {
        host = authority.substr(0, c);
        port = authority.substr(c + 1);
    }
    if (host.empty() || host == "[]") return "web address " + quoted + " has no host";
    if (authority.size() > host.size()) {  // a port was written, so it must be one
        // "host:" ends up here with an empty port. Five digits at most keep the value within
        // 99999, so it can't overflow.
        if (port.empty() || port.size() > 5) return "web address " + quoted + " has a malformed port";
        long value = 0;
        for (char ch : port) {
            if (!std::isdigit(static_cast<unsigned char>(ch))) return "web address " + quoted + " has a malformed port";
            value = value * 10 + (ch - '0');
        }
        if (value < 1 || value > 65535) return "web address " + quoted + " has a port out of range";
    }
    return std::nullopt;
}

}  // namespace toy
