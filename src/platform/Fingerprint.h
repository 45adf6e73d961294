#pragma once
// A fingerprint of what was drawn, taken a word at a time: equal drawings
// print alike, and a record or a cache finds them by it.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/Geometry.h"

namespace toy {

// Each step, h = (h ^ w) * odd, is one to one in h, so two drawings that
// differ in a single word never print alike.
struct Fingerprint {
    static constexpr std::uint64_t kPrime = 1099511628211ull;
    std::uint64_t h = 1469598103934665603ull;
    void word(std::uint64_t w) { h = (h ^ w) * kPrime; }
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, b + i, 8);
            word(w);
        }
        if (i < n) {
            std::uint64_t w = 0;
            std::memcpy(&w, b + i, n - i);
            word(w ^ (std::uint64_t{n - i} << 56));
        }
    }
    void num(double d) {
        std::uint64_t w;
        std::memcpy(&w, &d, sizeof w);
        word(w);
    }
    void colour(Color c) {
        word(std::uint64_t{c.r} | std::uint64_t{c.g} << 8 | std::uint64_t{c.b} << 16 | std::uint64_t{c.a} << 24 |
             std::uint64_t{1} << 32);
    }
};

}  // namespace toy
