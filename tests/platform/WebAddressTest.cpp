/*
 * Runs webAddressFault over a table of addresses and checks that it gives no fault for the
 * acceptable ones and a non-empty reason for the others.
 */
#include <gtest/gtest.h>

#include "platform/WebAddress.h"

namespace toy {
namespace {

TEST(WebAddress, AcceptsOnlyAbsoluteHttpAndHttpsAddressesWithAHost) {
    struct Case {
        const char* url;
        bool ok;
    };
    // The refused ports sit at the edges: 0, and 65536, one past the largest 16-bit number. An
    // empty port after the colon is refused too, while leaving out both is fine.
    const Case cases[] = {
        {"http://example.com/", true},
        {"https://example.com", true},
        {"HtTpS://Example.COM:443/a/b?c=d#e", true},
        {"http://127.0.0.1:8080/", true},
        {"http://[::1]:8080/", true},
        {"http://user@example.com/", true},
        {"", false},
        {"example.com/", false},
        {"127.0.0.1:8080/", false},
        {"file:///etc/passwd", false},
        {"ftp://example.com/", false},
        {"gopher://example.com/", false},
        {"javascript:alert(1)", false},
        {"httpx://example.com/", false},
        {"http:example.com", false},
        {"http://", false},
        {"http:///path", false},
        {"http://:80/", false},
        {"http://example.com:/", false},
        {"http://example.com:0/", false},
        {"http://example.com:65536/", false},
        {"http://example.com:8o/", false},
        {"http://[::1/", false},
        {"http://exa mple.com/", false},
        {"http://example.com/\n", false},
        {" http://example.com/", false},
    };
    for (const auto& c : cases) {
        auto fault = webAddressFault(c.url);
        // No value means the address is acceptable, hence the negation; on a mismatch the reason
        // is printed beside the address.
        EXPECT_EQ(!fault.has_value(), c.ok) << '"' << c.url << "\" " << fault.value_or("");
        if (fault) {
            EXPECT_FALSE(fault->empty());
        }
    }
}

}  // namespace
}  // namespace toy
