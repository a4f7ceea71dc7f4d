/*
 * Converts enum values to names and back by walking a table that DF_ENUM_NAMES attaches to the
 * enum.
 */
#pragma once
// Names of an enum's values, for reading and writing them by name.
#include <initializer_list>
#include <string_view>
#include <utility>

namespace engine {

template <class E>
struct EnumNames {
    // Stays false for an enum without a table, which keeps the enum FieldCodec from matching it.
    static constexpr bool declared = false;
};

}  // namespace engine

// The arguments are pairs such as {Mode::On, "On"}. The list is static, so its pairs outlive the
// call even though Table returns the list by value.
#define DF_ENUM_NAMES(Enum, ...)                                                            \
    template <>                                                                             \
    struct engine::EnumNames<Enum> {                                                        \
        static constexpr bool declared = true;                                              \
        static std::initializer_list<std::pair<Enum, std::string_view>> Table() {          \
            static const std::initializer_list<std::pair<Enum, std::string_view>> t = {__VA_ARGS__}; \
            return t;                                                                       \
        }                                                                                   \
    }

namespace engine {

template <class E>
std::string_view EnumToString(E value) {
    for (const auto& [v, n] : EnumNames<E>::Table())
        if (v == value) return n;
    // Empty when the table lacks the value.
    return {};
}

template <class E>
bool EnumFromString(std::string_view name, E& out) {
    for (const auto& [v, n] : EnumNames<E>::Table())
        if (n == name) {
            out = v;
            return true;
        }
    // On failure out keeps its old value.
    return false;
}

}  // namespace engine
