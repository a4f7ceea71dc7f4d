#include "foundation/QsStringExtensions.h"

#include <cctype>
#include <sstream>
#include <utility>

#include "engine/assets/FieldCodecs.h"
#include "engine/core/Log.h"

using engine::Color;

namespace {
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
}  // namespace

Color QsStringExtensions::ToColor(const std::string& text, Color fallback) {
    Color c;
    if (engine::ParseHexColor(text, c)) return c;
    static const std::pair<const char*, Color> names[] = {
        {"red", Color::red()},     {"green", Color::green()}, {"blue", Color::blue()},   {"white", Color::white()},
        {"black", Color::black()}, {"yellow", Color::yellow()}, {"gray", Color::gray()}, {"grey", Color::gray()},
        {"clear", Color::clear()}, {"cyan", Color(0, 1, 1)},  {"magenta", Color(1, 0, 1)},
    };
    std::string lower;
    for (char ch : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const auto& [name, value] : names)
        if (lower == name) return value;
    engine::Log::Warning("\"" + text + "\" is not a colour");
    return fallback;
}

std::string QsStringExtensions::ToCapitalize(const std::string& text) {
    if (text.empty()) return "";
    std::string out = text;
    out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

std::string QsStringExtensions::AddSpacesToSentence(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (i + 1 < text.size() && IsLower(text[i]) && IsUpper(text[i + 1])) out += ' ';
    }
    return out;
}

std::string QsStringExtensions::ToCamelCase(const std::string& text) {
    if (text.empty()) return "";
    std::istringstream words(AddSpacesToSentence(text));
    std::string word, out;
    while (std::getline(words, word, ' ')) out += ToCapitalize(word);
    if (!out.empty()) out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[0])));
    return out;
}

std::string QsStringExtensions::EnumToString(const std::string& text) {
    if (text.empty()) return "";
    std::string out = AddSpacesToSentence(text);
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ToCapitalize(out);
}
