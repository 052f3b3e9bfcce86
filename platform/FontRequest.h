#pragma once
// What a font is asked for: face, height, weight, slant, underline and the two
// classification bytes the program keeps with a face (see FontSource.h).
//
// The height follows the program's rule: a negative height is the character
// height in pixels (the em box, without internal leading), a positive one the
// whole cell height (ascent plus descent), 0 the device's default size.

#include <string>

struct FontRequest {
    static constexpr int kWeightLight = 300;
    static constexpr int kWeightNormal = 400;
    static constexpr int kWeightBold = 700;
    static constexpr int kVariablePitch = 2;
    static constexpr int kFamilySwiss = 0x20;
    static constexpr int kDefaultCharSet = 1;

    std::u16string face;
    int height = 0;
    int weight = kWeightNormal;
    bool italic = false;
    bool underline = false;
    int pitchAndFamily = 0;
    int charSet = 0;

    bool operator==(const FontRequest& o) const {
        return face == o.face && height == o.height && weight == o.weight && italic == o.italic &&
               underline == o.underline && pitchAndFamily == o.pitchAndFamily && charSet == o.charSet;
    }
};
