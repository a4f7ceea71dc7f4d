#pragma once
// The size of a PNG image, read from its bytes without decoding the pixels. Read() accepts only
// a whole, well-formed file: the signature, a valid IHDR first, every chunk inside the data with
// a correct CRC, at least one IDAT and IEND last. Anything else gives nothing (the caller then
// decodes the file the ordinary way and reports what fails).
#include <cstddef>
#include <cstdint>
#include <optional>

namespace engine {

struct PngHeader {
    int width = 0, height = 0;

    static std::optional<PngHeader> Read(const uint8_t* data, size_t size);
    // The size the first chunk declares, with no other check: what a decoder would allocate for.
    static std::optional<PngHeader> Declared(const uint8_t* data, size_t size);
};

}  // namespace engine
