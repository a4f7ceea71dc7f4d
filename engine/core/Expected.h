#pragma once
// A value, or the text of why there is none: what a step that can fail hands back, so that its
// caller has the reason in hand rather than in the log. The names are std::expected's, which
// this gives way to once every compiler of the build has it.
#include <concepts>
#include <string>
#include <utility>
#include <variant>

namespace engine {

// The failing side: `return Unexpected{file + ": not a readable image"};`.
struct Unexpected {
    std::string error;
};

template <class T>
class Expected {
public:
    // From anything that converts to a T (a derived type's pointer, nullptr).
    template <std::convertible_to<T> U = T>
    Expected(U&& value) : _state(std::in_place_index<0>, std::forward<U>(value)) {}
    Expected(Unexpected failure) : _state(std::in_place_index<1>, std::move(failure.error)) {}

    bool has_value() const { return _state.index() == 0; }
    explicit operator bool() const { return has_value(); }

    // Only with a value, and error() only without one (else std::bad_variant_access).
    T& value() { return std::get<0>(_state); }
    const T& value() const { return std::get<0>(_state); }
    const std::string& error() const { return std::get<1>(_state); }

private:
    std::variant<T, std::string> _state;
};

}  // namespace engine
