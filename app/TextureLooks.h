#pragma once
// Whether two textures show the same image: the same texture, or one image loaded twice. The
// built-in player asks it of every quad on screen, every frame, and comparing the pixels each
// time cost more than the rest of its look; so the answer for each pair of textures is kept
// until either is applied again (what is drawn changes only then) or resized.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/render/Texture.h"

namespace dropfort {

class TextureLooks {
public:
    bool Same(const engine::Texture* a, const engine::Texture* b) {
        if (a == b) return true;
        if (!a || !b || a->width() != b->width() || a->height() != b->height()) return false;
        return SameSize(*a, *b);
    }

private:
    bool SameSize(const engine::Texture& a, const engine::Texture& b);

    struct Pair {
        uint64_t a, b;  // ids: a texture freed never lends its id to another
        bool operator==(const Pair&) const = default;
    };
    struct PairHash {
        size_t operator()(const Pair& p) const { return p.a * 0x9E3779B97F4A7C15ull ^ p.b; }
    };
    struct Answer {
        uint64_t aVersion = 0, bVersion = 0;
        bool same = false;
    };
    std::unordered_map<Pair, Answer, PairHash> _answers;
};

}  // namespace dropfort
