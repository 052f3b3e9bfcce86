#pragma once
// The measures of a font on one device, in device pixels. height is ascent
// plus descent; the internal leading is the part of it above the character
// height; the external leading is the gap the font suggests between lines.

struct TextMetrics {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int averageCharWidth = 0;
    int maxCharWidth = 0;
};
