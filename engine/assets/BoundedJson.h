#pragma once
// JSON text read with a bound on nesting. Copying, comparing and walking a parsed value recurse
// once per level, so text nested thousands deep would overflow the stack long after parsing;
// it is refused while it is read instead. Every JSON the engine and the game read from a file,
// a setting, a stored value or an answer goes through here.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Far above any file of ours (the deepest nests 14 levels), far below what the stack can take.
constexpr int MAX_JSON_DEPTH = 256;

// The text nests deeper than MAX_JSON_DEPTH; what() says how deep it got. A JSON library error,
// so that code catching the library's errors for bad text catches this one too.
class JsonTooDeep : public nlohmann::json::exception {
public:
    explicit JsonTooDeep(const std::string& what) : nlohmann::json::exception(ERROR_ID, what.c_str()) {}
    static constexpr int ERROR_ID = 901;
};

namespace bounded_json {

// The ordinary DOM builder, counting open objects and arrays.
template <class J>
class DepthSax : public nlohmann::detail::json_sax_dom_parser<J> {
public:
    using Base = nlohmann::detail::json_sax_dom_parser<J>;
    DepthSax(J& root, bool allowExceptions) : Base(root, allowExceptions) {}

    bool start_object(std::size_t n) { return Enter() && Base::start_object(n); }
    bool start_array(std::size_t n) { return Enter() && Base::start_array(n); }
    bool end_object() {
        --_depth;
        return Base::end_object();
    }
    bool end_array() {
        --_depth;
        return Base::end_array();
    }

private:
    bool Enter() {
        if (++_depth > MAX_JSON_DEPTH)
            throw JsonTooDeep("JSON nested " + std::to_string(_depth) + " levels deep (at most " +
                              std::to_string(MAX_JSON_DEPTH) + ")");
        return true;
    }
    int _depth = 0;
};

}  // namespace bounded_json

// As J::parse(text): throws the library's parse_error for text that is not JSON, and JsonTooDeep.
template <class J = nlohmann::json>
J ReadJson(std::string_view text) {
    J result;
    bounded_json::DepthSax<J> sax(result, true);
    J::sax_parse(text, &sax);
    return result;
}

// As J::parse(text, nullptr, false): a discarded value for text that is not JSON or nests too deep.
template <class J = nlohmann::json>
J ReadJsonOrDiscarded(std::string_view text) {
    J result;
    try {
        bounded_json::DepthSax<J> sax(result, false);
        if (!J::sax_parse(text, &sax)) return J(nlohmann::detail::value_t::discarded);
    } catch (const JsonTooDeep&) {
        return J(nlohmann::detail::value_t::discarded);
    }
    return result;
}

}  // namespace engine
