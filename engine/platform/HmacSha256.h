#pragma once
// HMAC-SHA-256 (RFC 2104 over FIPS 180-4), the device identifier's signature on every
// platform: one short digest does not need a crypto library paged in.
#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

class HmacSha256 {
public:
    using Digest = std::array<uint8_t, 32>;

    static Digest Sign(std::string_view key, std::string_view message);
    static Digest Hash(std::string_view message);
};

}  // namespace engine
