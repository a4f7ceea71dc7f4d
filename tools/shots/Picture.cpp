/*
 * Saves a frame as PNG and, while the file is too big, halves the picture and writes it again to
 * the same path. The size is measured on the written file, since PNG compression depends on the
 * content. When even the smallest permitted picture is too big, the call fails and that last file
 * stays on disk.
 */
#include "tools/shots/Picture.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace dropfort::shots {

void HalveInto(const engine::Texture& frame, engine::Texture& out) {
    const int w = std::max(1, frame.width() / 2), h = std::max(1, frame.height() / 2);
    std::vector<engine::Color32> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    const auto& in = frame.GetPixels32();
    // Clamping matters when a side is one pixel long: 2 * x + 1 would lie outside, so that pixel
    // is counted twice.
    const auto at = [&](int x, int y) {
        x = std::min(x, frame.width() - 1);
        y = std::min(y, frame.height() - 1);
        return in[static_cast<size_t>(y) * static_cast<size_t>(frame.width()) + static_cast<size_t>(x)];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const engine::Color32 a = at(2 * x, 2 * y), b = at(2 * x + 1, 2 * y), c = at(2 * x, 2 * y + 1),
                                  d = at(2 * x + 1, 2 * y + 1);
            const auto mean = [](int p, int q, int r, int s) {
                // Adding 2 rounds to nearest: 1, 1, 1, 0 gives 5 / 4 = 1 instead of 0.
                return static_cast<uint8_t>((p + q + r + s + 2) / 4);
            };
            px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = {
                mean(a.r, b.r, c.r, d.r), mean(a.g, b.g, c.g, d.g), mean(a.b, b.b, c.b, d.b),
                mean(a.a, b.a, c.a, d.a)};
        }
    out.Resize(w, h);
    out.SetPixels32(px);
    out.Apply();
}

bool SavePicture(const engine::Texture& frame, const std::string& path) {
    engine::Texture first(1, 1), second(1, 1);
    const engine::Texture* shot = &frame;
    for (;;) {
        if (!shot->SavePNG(path)) return false;
        std::error_code error;
        const uintmax_t size = std::filesystem::file_size(path, error);
        if (!error && size <= MAX_PNG_BYTES) return true;
        // A 600-pixel-wide frame may shrink to 300, but not on to 150.
        if (shot->width() / 2 < 256) {
            engine::Log::Error("shots: " + path + " stays over " + std::to_string(MAX_PNG_BYTES) + " bytes");
            return false;
        }
        // The two textures take turns, so the picture being read is never the one being resized.
        engine::Texture& next = shot == &first ? second : first;
        HalveInto(*shot, next);
        shot = &next;
    }
}

}  // namespace dropfort::shots
