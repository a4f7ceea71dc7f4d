#pragma once
// Categories of diagnostic logs, as flags; QSConfig.activeLogs holds the ones switched on.
// In a configuration file the flags are written as a list of names, ["LKRequests", "ApplovinMax"],
// or as their number.
#include <cstdint>

#include "engine/assets/LoadContext.h"
#include "engine/assets/TypeRegistry.h"

enum class QSLogCategories : int32_t {
    None = 0,
    LKResourceLoad = 1,
    LKRequests = 2,   // the request client's logs
    ApplovinMax = 4,  // verbose logging of the ad-mediation SDK
};

constexpr QSLogCategories operator|(QSLogCategories a, QSLogCategories b) {
    return static_cast<QSLogCategories>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr QSLogCategories operator&(QSLogCategories a, QSLogCategories b) {
    return static_cast<QSLogCategories>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
// Whether every flag of `flag` is set in `set`.
constexpr bool HasFlag(QSLogCategories set, QSLogCategories flag) { return (set & flag) == flag; }

template <>
struct engine::FieldCodec<QSLogCategories> {
    static constexpr bool supported = true;
    static void Read(const Json& j, QSLogCategories& v, LoadContext& ctx);
    static Json Write(QSLogCategories v);
};
