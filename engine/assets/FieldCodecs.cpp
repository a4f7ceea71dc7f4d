/*
 * Holds the colour text conversions and the loops shared by all record codecs, which call each
 * field's own read or write. ReadRecord follows the members of the JSON, so fields left out there
 * keep their values, while WriteRecord follows the fields of the type.
 */
#include "engine/assets/FieldCodecs.h"

#include <cstdio>

namespace engine {

bool ParseHexColor(std::string_view text, Color& out) {
    if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return false;
    // Alpha stays 255 when the text has only six digits.
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (text.size() - 1) / 2; ++i) {
        // Two digits make one channel: for "80" byte goes from 0 to 8 to 128.
        unsigned byte = 0;
        for (size_t k = 0; k < 2; ++k) {
            const char c = text[1 + i * 2 + k];
            byte <<= 4;
            if (c >= '0' && c <= '9') byte |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') byte |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') byte |= static_cast<unsigned>(c - 'A' + 10);
            else return false;
        }
        v[i] = byte;
    }
    out = Color(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f);
    return true;
}

std::string ToHexColor(const Color& c) {
    // 0.5 gives 127.5, which rounds to 128 and prints as 80.
    auto b = [](float f) { return static_cast<unsigned>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    // Room for "#", eight digits and the terminating zero.
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", b(c.r), b(c.g), b(c.b), b(c.a));
    return buf;
}

void ReadRecord(const TypeInfo& type, void* self, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) throw FieldError("expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const TypeInfo* owner = nullptr;
        const FieldInfo* f = type.FindField(it.key(), &owner);
        if (!f) throw FieldError("unknown field \"" + it.key() + "\" of " + type.name);
        try {
            f->read(self, it.value(), ctx);
        } catch (const FieldError& e) {
            // Each level puts its field in front, giving "outer: inner: expected a number".
            throw FieldError(it.key() + ": " + e.what());
        }
    }
}

Json WriteRecord(const TypeInfo& type, const void* self) {
    Json out = Json::object();
    for (const auto& [owner, f] : type.AllFields()) out[f->name] = f->write(self);
    return out;
}

}  // namespace engine
