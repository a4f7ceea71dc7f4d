#pragma once
#include <string>
#include <string_view>

namespace engine {

// Percent-encodes every byte of `value` except the unreserved characters (A-Z a-z 0-9 - . _ ~),
// with upper-case hex digits: "a b&c" gives "a%20b%26c". Text is taken as bytes, so UTF-8 comes
// out as one escape per byte. For values put into a query or a path segment.
[[nodiscard]] std::string UrlEncode(std::string_view value);

}  // namespace engine
