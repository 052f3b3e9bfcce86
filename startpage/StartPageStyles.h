#pragma once
// The three text styles of the start page's entries: blue titles and links,
// black word-wrapped descriptions, all in the drawing set's 10-point font.

#include "startpage/TSharedStaticLine.h"

struct StartPageStyles {
    explicit StartPageStyles(const FontRequest& font10);
    TSharedStaticLine title;
    TSharedStaticLine description;
    TSharedStaticLine link;
};
