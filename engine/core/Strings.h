#pragma once
// Text helpers for the ASCII parts of what the engine reads: file names, locale names, URL
// schemes, system files. Prefix and suffix tests are std::string_view's own starts_with and
// ends_with.
#include <string>
#include <string_view>

namespace engine {

// `text` with A-Z as a-z; every other byte (UTF-8 sequences included) as it is.
std::string AsciiLower(std::string_view text);

// `text` without the blanks at either end (space, tab, CR, LF, form feed, vertical tab).
std::string Trim(std::string_view text);

}  // namespace engine
