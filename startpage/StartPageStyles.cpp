/*
 * Builds the three entry styles from one font; the last argument is each style's spacing below the
 * text: 2 for titles, 12 for descriptions, 4 for links.
 */
#include "startpage/StartPageStyles.h"

namespace {

TextFormat WordBreak() {
    TextFormat format;
    format.wordBreak = true;
    return format;
}

constexpr Colour kBlue(0, 0, 255);

} // namespace

StartPageStyles::StartPageStyles(const FontRequest& font10)
    : title(font10, kBlue, TextFormat(), 2), description(font10, Colour(0, 0, 0), WordBreak(), 12),
      link(font10, kBlue, TextFormat(), 4) {}
