/*
 * Converts identifiers and phrases between spellings, and parses colours. Case changes run through
 * MapFirst or MapAll, which decode one UTF-8 character at a time, map its code point and encode it
 * again, while bytes that are not valid UTF-8 pass through unchanged. Word boundaries are found by
 * ASCII letters only, and the public conversions are built on one another, with
 * AddSpacesToSentence as the splitting step.
 */
#include "foundation/QsStringExtensions.h"

#include <locale.h>
#include <wctype.h>

#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/HtmlColor.h"

using engine::Color;

namespace {

// Plain ASCII ranges, independent of the locale; the bytes of multi-byte characters never match.
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// One character of a UTF-8 text: its code point and its length in bytes (0: not valid UTF-8).
struct Utf8Char {
    char32_t code = 0;
    size_t length = 0;
};

// `at` must lie inside the text. The lead byte gives the length and the top bits of the code, and
// each further byte adds six bits.
Utf8Char DecodeAt(const std::string& text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) return {lead, 1};
    if ((lead & 0xE0) == 0xC0)
        length = 2, code = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, code = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, code = lead & 0x07;
    else
        return {};
    // A sequence cut off by the end of the text is rejected before its missing bytes are read.
    if (at + length > text.size()) return {};
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {};
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // Smallest code point that needs each length, indexed by length. The bytes C0 80 decode to 0,
    // below 0x80 for length 2, so this overlong form is refused.
    static constexpr char32_t SHORTEST[] = {0, 0, 0x80, 0x800, 0x10000};
    // Surrogates and values above 0x10FFFF are not characters in UTF-8 either.
    if (code < SHORTEST[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    return {code, length};
}

// Inverse of DecodeAt: U+00E9 takes two bytes, 0xC0 | 3 = C3 and 0x80 | 0x29 = A9.
std::string Encode(char32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// Unicode letter case, whatever locale the process runs in; ASCII only where the C library
// has no UTF-8 locale.
locale_t Unicode() {
    // Created on first use and kept for the life of the process. A null result is kept as well,
    // and sends Upper and Lower to their ASCII branch.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return unicode;
}

char32_t Upper(char32_t c) {
    if (locale_t u = Unicode()) return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), u));
    // The cast keeps only the low byte, so U+0161 looks like 'a' (0x61); the c < 0x80 test stops
    // it from being mapped.
    return IsLower(static_cast<char>(c)) && c < 0x80 ? c - 'a' + 'A' : c;
}

char32_t Lower(char32_t c) {
    if (locale_t u = Unicode()) return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), u));
    return IsUpper(static_cast<char>(c)) && c < 0x80 ? c - 'A' + 'a' : c;
}

// `text` with the character at byte `at` mapped; a byte that starts no valid character stays.
// Returns the length of that character (1 for such a byte) through `length`.
std::string MapAt(const std::string& text, size_t at, char32_t (*map)(char32_t), size_t& length) {
    const Utf8Char c = DecodeAt(text, at);
    length = c.length ? c.length : 1;
    if (!c.length) return text.substr(at, 1);
    return Encode(map(c.code));
}

std::string MapFirst(const std::string& text, char32_t (*map)(char32_t)) {
    if (text.empty()) return "";
    size_t length = 0;
    std::string first = MapAt(text, 0, map, length);
    // The rest is cut by the source length, since the mapped character may take a different number
    // of bytes.
    return first + text.substr(length);
}

std::string MapAll(const std::string& text, char32_t (*map)(char32_t)) {
    std::string out;
    // `length` is at least 1 after each MapAt, so the loop advances even over invalid bytes.
    for (size_t at = 0, length = 0; at < text.size(); at += length) out += MapAt(text, at, map, length);
    return out;
}

}  // namespace

Color QsStringExtensions::ToColor(const std::string& text, Color fallback) {
    Color c;
    if (engine::ParseHtmlColor(text, c)) return c;
    engine::Log::Warning("\"" + text + "\" is not a colour");
    return fallback;
}

std::string QsStringExtensions::ToCapitalize(const std::string& text) { return MapFirst(text, Upper); }

std::string QsStringExtensions::AddSpacesToSentence(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // A space goes only between a lower-case and an upper-case letter: "GameStarted" is split,
        // "HTMLText" is not.
        if (i + 1 < text.size() && IsLower(text[i]) && IsUpper(text[i + 1])) out += ' ';
    }
    return out;
}

std::string QsStringExtensions::ToCamelCase(const std::string& text) {
    if (text.empty()) return "";
    // Splitting first lets both input forms share one path. Repeated spaces yield empty words,
    // which add nothing to the result.
    std::istringstream words(AddSpacesToSentence(text));
    std::string word, out;
    while (std::getline(words, word, ' ')) out += ToCapitalize(word);
    return MapFirst(out, Lower);
}

std::string QsStringExtensions::EnumToString(const std::string& text) {
    if (text.empty()) return "";
    // Spaces must be inserted before lowering, which erases the boundaries: "GameStarted", "Game
    // Started", "game started", "Game started".
    return ToCapitalize(MapAll(AddSpacesToSentence(text), Lower));
}
