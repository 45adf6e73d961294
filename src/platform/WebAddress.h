#pragma once
// Which addresses the toy may fetch.
#include <optional>
#include <string>
#include <string_view>

namespace toy {

// Why `url` is not an address the toy may fetch, or nullopt when it is one:
// an absolute http or https URL with a host, no whitespace or control
// characters, and a numeric port in range if it names one. Anything else
// (another scheme, no scheme, no host) is refused before any network access.
std::optional<std::string> webAddressFault(std::string_view url);

}  // namespace toy
