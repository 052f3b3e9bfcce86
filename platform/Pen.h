#pragma once
// A one-pixel pen: its colour and whether it draws every pixel or every other.

#include "platform/Colour.h"

struct Pen {
    enum Style { kSolid = 0, kDotted = 1 };

    Colour colour;
    Style style = kSolid;

    constexpr Pen() = default;
    constexpr Pen(Colour c, Style s = kSolid) : colour(c), style(s) {}
    constexpr bool operator==(const Pen& o) const { return colour == o.colour && style == o.style; }
};
