/*
 * Tries the text as a hex colour first, then as a name. A name's table entry is itself a hex
 * string and goes through the same ParseHexColor, so both forms are decoded alike.
 */
#include "engine/render/HtmlColor.h"

#include <cctype>

#include "engine/assets/FieldCodecs.h"

namespace engine {

namespace {
struct NamedColor {
    std::string_view name;
    const char* hex;
};
constexpr NamedColor NAMES[] = {
    {"red", "#FF0000"},       {"cyan", "#00FFFF"},   {"blue", "#0000FF"},    {"darkblue", "#0000A0"},
    {"lightblue", "#ADD8E6"}, {"purple", "#800080"}, {"yellow", "#FFFF00"},  {"lime", "#00FF00"},
    {"fuchsia", "#FF00FF"},   {"white", "#FFFFFF"},  {"silver", "#C0C0C0"},  {"grey", "#808080"},
    {"gray", "#808080"},      {"black", "#000000"},  {"orange", "#FFA500"},  {"brown", "#A52A2A"},
    {"maroon", "#800000"},    {"green", "#008000"},  {"olive", "#808000"},   {"navy", "#000080"},
    {"teal", "#008080"},      {"aqua", "#00FFFF"},   {"magenta", "#FF00FF"},
};

// Only `a` is lowered, so `b` must already be lower case, as the entries of NAMES are. The cast
// matters because tolower is undefined for negative char values.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}
}  // namespace

bool ParseHtmlColor(std::string_view text, Color& out) {
    if (ParseHexColor(text, out)) return true;
    for (const NamedColor& n : NAMES)
        if (SameLetters(text, n.name)) return ParseHexColor(n.hex, out);
    return false;
}

}  // namespace engine
