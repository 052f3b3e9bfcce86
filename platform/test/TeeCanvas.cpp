/*
 * Forwards each drawing and clip operation to the first canvas and then the second with the same
 * arguments, so both receive the same sequence of calls.
 */
#include "platform/test/TeeCanvas.h"

void TeeCanvas::PushClip(const PixelRect& rect) {
    // Both clip stacks are pushed and popped together, so they stay at the same depth and later
    // drawing is clipped alike on each canvas.
    first_.PushClip(rect);
    second_.PushClip(rect);
}

void TeeCanvas::PopClip() {
    first_.PopClip();
    second_.PopClip();
}

void TeeCanvas::FillRect(const PixelRect& rect, Colour colour) {
    first_.FillRect(rect, colour);
    second_.FillRect(rect, colour);
}

void TeeCanvas::DrawLine(int x1, int y1, int x2, int y2, const Pen& pen) {
    first_.DrawLine(x1, y1, x2, y2, pen);
    second_.DrawLine(x1, y1, x2, y2, pen);
}

void TeeCanvas::DrawText(int x, int y, std::u16string_view text, const Font& font, Colour colour) {
    first_.DrawText(x, y, text, font, colour);
    second_.DrawText(x, y, text, font, colour);
}

void TeeCanvas::DrawTextInRect(const PixelRect& rect, std::u16string_view text, const Font& font,
                               Colour colour, const TextFormat& format) {
    first_.DrawTextInRect(rect, text, font, colour, format);
    second_.DrawTextInRect(rect, text, font, colour, format);
}

void TeeCanvas::InvertRect(const PixelRect& rect) {
    first_.InvertRect(rect);
    second_.InvertRect(rect);
}
