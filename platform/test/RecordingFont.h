#pragma once
// A font with fixed, simple metrics, so that recorded drawings are exact on
// every machine. With c the character height (-height for a negative height,
// 4/5 of a positive cell height, 13 for height 0):
//   internal leading c/4, height c + c/4, descent height/5, ascent the rest,
//   external leading c/8, every character c/2 wide (one more when the weight
//   is 600 or above); a surrogate pair is one character.
// A 10-point font at 96 dpi (height -13) is thus 16 high with leading 1 and
// 6-pixel characters; a 9-point one (-12) 15 high with 6-pixel characters.

#include "platform/Font.h"

class RecordingFont : public Font {
public:
    explicit RecordingFont(const FontRequest& request);
    int TextWidth(std::u16string_view text) const override;
    int CharWidth() const { return charWidth_; }

private:
    int charWidth_ = 1;
};

// Characters (code points) of a UTF-16 text; a lone surrogate counts as one.
int CountCodePoints(std::u16string_view text);
