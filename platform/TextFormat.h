#pragma once
// How Canvas::DrawTextInRect places a text in its rectangle. With word break
// the text is cut into lines at blanks (a word wider than the rectangle is not
// split) and at line feeds; the lines are then placed as a block.

struct TextFormat {
    enum Horizontal { kLeft = 0, kRight = 1, kCentre = 2 };
    enum Vertical { kTop = 0, kMiddle = 1, kBottom = 2 };

    Horizontal horizontal = kLeft;
    Vertical vertical = kTop;
    bool wordBreak = false;

    constexpr bool operator==(const TextFormat& o) const {
        return horizontal == o.horizontal && vertical == o.vertical && wordBreak == o.wordBreak;
    }
};
