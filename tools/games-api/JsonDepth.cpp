/*
 * Measures nesting with a streaming parse that builds no document: each opening bracket raises a
 * counter, each closing one lowers it, and scalars pass through untouched.
 */
#include "JsonDepth.h"

#include <nlohmann/json.hpp>
#include <string>

namespace gamesapi {

namespace {

// Reads the document as events, keeping only the depth; stops at the first level too deep.
class DepthCheck : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit DepthCheck(int limit) : _limit(limit) {}
    bool tooDeep = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return Open(); }
    bool key(string_t&) override { return true; }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    bool Open() {
        // With a limit of 2, `[[[` counts 1, 2, 3 and the third returns false, which ends the
        // parse and leaves the flag set; `[[],[]]` peaks at 2 and passes.
        tooDeep = ++_depth > _limit;
        return !tooDeep;
    }
    bool Close() {
        --_depth;
        return true;
    }

    const int _limit;
    int _depth = 0;
};

}  // namespace

bool NestedDeeperThan(std::string_view text, int limit) {
    DepthCheck check(limit);
    // The parse result is dropped because false also means a syntax error, which the caller's own
    // parse reports.
    nlohmann::json::sax_parse(text.begin(), text.end(), &check, nlohmann::json::input_format_t::json, false);
    return check.tooDeep;
}

}  // namespace gamesapi
