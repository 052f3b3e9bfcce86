/*
 * Holds one colour as three bytes, compared channel by channel.
 */
#pragma once
// An opaque RGB colour, 8 bits a channel.

#include <cstdint>

struct Colour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    constexpr Colour() = default;
    // Each int keeps only its low eight bits, so 256 becomes 0 and -1 becomes 255.
    constexpr Colour(int r, int g, int b) : red(uint8_t(r)), green(uint8_t(g)), blue(uint8_t(b)) {}
    constexpr bool operator==(const Colour& o) const {
        return red == o.red && green == o.green && blue == o.blue;
    }
};
