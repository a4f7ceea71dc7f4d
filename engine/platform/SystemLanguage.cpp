/*
 * Turns a locale name into a SystemLanguage by cutting off the codeset and modifier, lower-casing
 * the rest and splitting it at the first '_' or '-'. The leading part is looked up in a fixed
 * table, except "zh", where the parts after it choose among the Chinese values. The environment
 * function only picks the variable to read and hands its text to the same path.
 */
#include "engine/platform/SystemLanguage.h"

#include <cstdlib>
#include <string>

#include "engine/core/Strings.h"

namespace engine {

namespace {

// One table row. `iso` must be lower case, since it is compared with lower-cased text, and several
// codes may share a language.
struct Code {
    std::string_view iso;
    SystemLanguage language;
};

// ISO 639-1 codes, with the older ones some systems still report (iw, in).
constexpr Code CODES[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
};

// `rest` keeps its leading separator, because a part counts only when one stands before it. An
// empty `rest` gives plain Chinese.
SystemLanguage Chinese(const std::string& rest) {
    // rest: what follows "zh", e.g. "_cn", "-hant-tw", "_tw"
    auto has = [&](std::string_view part) {
        // Only whole parts match: "cn" is not found in "_cnx". A failed hit does not end the
        // search, so "_cnx_cn" still matches at its second part.
        for (size_t pos = 0; (pos = rest.find(part, pos)) != std::string::npos; pos += part.size()) {
            const size_t end = pos + part.size();
            const bool startsPart = pos > 0 && (rest[pos - 1] == '_' || rest[pos - 1] == '-');
            const bool endsPart = end == rest.size() || rest[end] == '_' || rest[end] == '-';
            if (startsPart && endsPart) return true;
        }
        return false;
    };
    // Simplified is tested first, so "zh_Hans_HK" is simplified although "hk" alone would mean
    // traditional.
    if (has("hans") || has("cn") || has("sg")) return SystemLanguage::ChineseSimplified;
    if (has("hant") || has("tw") || has("hk") || has("mo")) return SystemLanguage::ChineseTraditional;
    return SystemLanguage::Chinese;
}

}  // namespace

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
    // Drop the codeset and modifier: "ca_ES.UTF-8@valencia" -> "ca_es".
    const size_t cut = locale.find_first_of(".@");
    // Without a '.' or '@', `cut` is npos and substr takes the whole text. "zh-Hant_TW.UTF-8"
    // becomes "zh-hant_tw", then language "zh" and rest "-hant_tw".
    const std::string name = AsciiLower(locale.substr(0, cut));
    const size_t sep = name.find_first_of("_-");
    const std::string language = name.substr(0, sep);
    // substr(npos) would throw, so a bare "zh" passes an empty string instead.
    if (language == "zh") return Chinese(sep == std::string::npos ? std::string() : name.substr(sep));
    // The whole code has to be equal, so "fil" does not match "fi", and "C", lower-cased to "c",
    // falls through to Unknown.
    for (const Code& c : CODES)
        if (c.iso == language) return c.language;
    return SystemLanguage::Unknown;
}

SystemLanguage SystemLanguageFromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // An empty variable counts as unset. The first one with text decides even if it names no
        // language: LC_ALL=C with LANG=fr_FR.UTF-8 gives Unknown.
        if (value && *value) return SystemLanguageFromLocale(value);
    }
    return SystemLanguage::Unknown;
}

}  // namespace engine
