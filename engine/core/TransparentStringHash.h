#pragma once
// Hash for string-keyed unordered maps looked up by string_view without making a string (with
// std::equal_to<>). It hashes as std::hash<std::string> does, so a map keeps its layout.
#include <cstddef>
#include <functional>
#include <string_view>

namespace engine {

struct TransparentStringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace engine
