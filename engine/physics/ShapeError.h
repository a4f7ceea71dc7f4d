#pragma once
#include <string>
#include <utility>

namespace engine {

// Why a collider's data made no shape. Fixed texts are kept as pointers: a reshape that fails
// at every step (a box a tween has scaled flat) then costs no allocation.
class ShapeError {
public:
    ShapeError() = default;
    ShapeError(const char* fixed) : _fixed(fixed) {}  // NOLINT: a literal reads as an error
    ShapeError(std::string text) : _text(std::move(text)), _made(true) {}  // NOLINT: as above

    bool empty() const { return !_fixed && !_made; }
    std::string Text() const { return _fixed ? std::string(_fixed) : _text; }

private:
    const char* _fixed = nullptr;
    std::string _text;
    bool _made = false;
};

}  // namespace engine
