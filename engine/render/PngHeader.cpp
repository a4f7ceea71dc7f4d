/*
 * Walks the chunk structure of PNG bytes and takes the dimensions from IHDR; zlib serves only for
 * the chunk checksums, so no image data is inflated. Both entry points keep no state and return
 * nullopt for what they reject. Read checks each chunk up to IEND, so its cost grows with the
 * file, while Declared looks at the first 24 bytes alone.
 */
#include "engine/render/PngHeader.h"

#include <zlib.h>

#include <cstring>

namespace engine {

namespace {
constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint32_t MAX_SIDE = 1u << 15;  // larger images take the ordinary decoding path

// PNG chunks carry zlib's CRC-32 of their type and data.
uint32_t Crc32(const uint8_t* data, size_t size) { return static_cast<uint32_t>(crc32_z(0, data, size)); }

// PNG stores integers with the most significant byte first: 00 00 01 00 gives 256. Each byte is
// widened before its shift, since a plain uint8_t would promote to int and a top byte of 0x80 or
// more would reach the sign bit.
uint32_t BigEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

// Bit depths that PNG allows for each colour type.
bool ValidDepth(uint8_t colourType, uint8_t depth) {
    switch (colourType) {
        case 0:  // grey
            return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3:  // palette
            return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        case 2:  // RGB
        case 4:  // grey and alpha
        case 6:  // RGBA
            return depth == 8 || depth == 16;
        default:
            return false;
    }
}
}  // namespace

std::optional<PngHeader> PngHeader::Declared(const uint8_t* data, size_t size) {
    // Signature, IHDR's length and name, then width and height.
    if (size < 24 || std::memcmp(data, SIGNATURE, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return std::nullopt;
    // The signature takes 8 bytes, the length 4 and the name 4, so width starts at 16 and height
    // at 20.
    const uint32_t w = BigEndian32(data + 16), h = BigEndian32(data + 20);
    // A side above the int maximum would turn negative in the casts below, so both sides are then
    // reported as that maximum.
    if (w > 0x7fffffffu || h > 0x7fffffffu) return PngHeader{0x7fffffff, 0x7fffffff};
    return PngHeader{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<PngHeader> PngHeader::Read(const uint8_t* data, size_t size) {
    if (!data || size < sizeof SIGNATURE || std::memcmp(data, SIGNATURE, sizeof SIGNATURE) != 0)
        return std::nullopt;
    PngHeader header;
    bool first = true, sawData = false, sawEnd = false, sawPalette = false;
    uint8_t colourType = 0;
    size_t at = sizeof SIGNATURE;
    while (at < size && !sawEnd) {
        // Length, type and CRC take 12 bytes around the body. Checking for them first keeps the
        // subtraction in the next test from wrapping; with 25 bytes left, a body may have up to
        // 13.
        if (size - at < 12) return std::nullopt;
        const uint32_t length = BigEndian32(data + at);
        if (length > size - at - 12) return std::nullopt;
        const uint8_t* type = data + at + 4;
        const uint8_t* body = type + 4;
        // The CRC covers type and body but not the length field, and is stored right after the
        // body.
        if (Crc32(type, length + 4) != BigEndian32(body + length)) return std::nullopt;
        const bool isHeader = std::memcmp(type, "IHDR", 4) == 0;
        // Rejects both a first chunk that is not IHDR and a second IHDR later on.
        if (first != isHeader) return std::nullopt;
        if (isHeader) {
            if (length != 13) return std::nullopt;
            const uint32_t w = BigEndian32(body), h = BigEndian32(body + 4);
            colourType = body[9];
            if (w == 0 || h == 0 || w > MAX_SIDE || h > MAX_SIDE) return std::nullopt;
            // Body bytes 8 to 12 are bit depth, colour type, compression, filter and interlace;
            // only interlace may be nonzero, and at most 1.
            if (!ValidDepth(colourType, body[8]) || body[10] != 0 || body[11] != 0 || body[12] > 1)
                return std::nullopt;
            header.width = static_cast<int>(w);
            header.height = static_cast<int>(h);
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            sawPalette = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            sawData = true;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            sawEnd = true;
        }
        first = false;
        at += 12 + static_cast<size_t>(length);
    }
    // The loop also ends when the data stops exactly at a chunk boundary, so IEND has to be tested
    // here.
    if (!sawData || !sawEnd || (colourType == 3 && !sawPalette)) return std::nullopt;
    return header;
}

}  // namespace engine
