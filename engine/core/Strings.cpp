/*
 * Builds changed copies of text by comparing bytes directly, so the C locale plays no part.
 */
#include "engine/core/Strings.h"

namespace engine {

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string Trim(std::string_view text) {
    constexpr std::string_view BLANKS = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) return {};
    // A non-blank exists here, so the last one is found too: " ab\n" has first 1 and last 2,
    // giving length 2.
    return std::string(text.substr(first, text.find_last_not_of(BLANKS) - first + 1));
}

}  // namespace engine
