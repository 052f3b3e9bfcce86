/*
 * Holds the palette the program reads colours from: a fixed light palette built on first use, or
 * one installed from outside, which CurrentSystemColours prefers while set. InstallSystemColours
 * only swaps a pointer, so an installed palette must outlive its installation.
 */
#include "platform/SystemColours.h"

namespace {

const SystemColours* g_installed = nullptr;

// Set ignores ids outside 0 to kCount - 1 by this check, and Get answers a default-constructed
// Colour for them.
bool IsValidId(int id) {
    return id >= 0 && id < SystemColours::kCount;
}

} // namespace

FixedSystemColours::FixedSystemColours() {
    colours_[kWindowText] = Colour(0, 0, 0);
    colours_[kWindow] = Colour(255, 255, 255);
    colours_[kHighlight] = Colour(51, 153, 255);
    colours_[kHighlightText] = Colour(255, 255, 255);
    colours_[kButtonFace] = Colour(240, 240, 240);
    colours_[kButtonShadow] = Colour(160, 160, 160);
    colours_[kButtonHighlight] = Colour(255, 255, 255);
    colours_[kButtonText] = Colour(0, 0, 0);
    colours_[kDarkShadow3D] = Colour(105, 105, 105);
    colours_[kGrayText] = Colour(109, 109, 109);
    colours_[kActiveCaption] = Colour(153, 180, 209);
    colours_[kCaptionText] = Colour(0, 0, 0);
}

Colour FixedSystemColours::Get(int id) const {
    return IsValidId(id) ? colours_[id] : Colour();
}

void FixedSystemColours::Set(int id, Colour colour) {
    if (IsValidId(id)) colours_[id] = colour;
}

const SystemColours& CurrentSystemColours() {
    static const FixedSystemColours fixed;
    return g_installed ? *g_installed : fixed;
}

const SystemColours* InstallSystemColours(const SystemColours* colours) {
    const SystemColours* previous = g_installed;
    g_installed = colours;
    return previous;
}
