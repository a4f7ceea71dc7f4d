/*
 * Converts the log-category flags between their enum value and configuration JSON, both ways, from
 * one table of names. Read takes a number or a list of names and throws FieldError for other
 * input; Write gives the list form, so flags read as 6 are written as LKRequests and ApplovinMax.
 */
#include "services/QSLogCategories.h"

#include <array>
#include <string_view>
#include <utility>

namespace {

constexpr std::array<std::pair<QSLogCategories, std::string_view>, 3> NAMES = {{
    {QSLogCategories::LKResourceLoad, "LKResourceLoad"},
    {QSLogCategories::LKRequests, "LKRequests"},
    {QSLogCategories::ApplovinMax, "ApplovinMax"},
}};

// Has to cover every flag in NAMES, or Read refuses its number.
constexpr int32_t ALL_FLAGS = 1 | 2 | 4;

}  // namespace

void engine::FieldCodec<QSLogCategories>::Read(const Json& j, QSLogCategories& v, LoadContext&) {
    if (j.is_number_integer()) {
        const auto bits = j.get<int64_t>();
        // Bits outside 7 are refused: 5 & ~7 is 0 and passes, 8 & ~7 is 8 and throws.
        if (bits < 0 || (bits & ~static_cast<int64_t>(ALL_FLAGS)) != 0)
            throw FieldError("unknown flags in " + std::to_string(bits) +
                             " (LKResourceLoad 1, LKRequests 2, ApplovinMax 4)");
        v = static_cast<QSLogCategories>(bits);
        return;
    }
    if (!j.is_array()) throw FieldError("expected a list of flag names or a number");
    QSLogCategories out = QSLogCategories::None;
    for (const Json& item : j) {
        if (!item.is_string()) throw FieldError("expected a list of flag names");
        const std::string name = item.get<std::string>();
        bool found = false;
        for (const auto& [flag, flagName] : NAMES) {
            if (flagName == name) {
                out = out | flag;
                found = true;
            }
        }
        if (!found)
            throw FieldError("unknown flag \"" + name +
                             "\" (expected LKResourceLoad, LKRequests or ApplovinMax)");
    }
    // Set last, so a bad name leaves the caller's value untouched; an empty list gives None.
    v = out;
}

engine::Json engine::FieldCodec<QSLogCategories>::Write(QSLogCategories v) {
    Json out = Json::array();
    for (const auto& [flag, name] : NAMES)
        if (HasFlag(v, flag)) out.push_back(std::string(name));
    return out;
}
