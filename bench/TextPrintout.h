/*
 * Pages 1 through the count given at construction exist; the first printed page makes the font
 * from its own canvas, and every later page, on whatever canvas, reuses it.
 */
#pragma once
// A plain printout for the printing benchmarks: every page draws its number
// on 40 lines with one font, made once.

#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/FontRequest.h"
#include "platform/Printout.h"

#include <memory>
#include <string>

class TextPrintout : public Printout {
public:
    static constexpr int kLinesPerPage = 40;

    explicit TextPrintout(int pages) : pages_(pages) {}
    std::u16string GetTitle() const override { return u"Bench"; }
    PageRange GetPageRange() const override { return PageRange{1, pages_, 1, pages_}; }
    bool HasPage(int page) override { return page >= 1 && page <= pages_; }
    void PrintPage(int page, Canvas& canvas) override {
        // Negative height is kept as given; the font lives as long as the printout.
        if (!font_) {
            FontRequest request;
            request.face = u"DejaVu Sans";
            request.height = -40;
            font_ = canvas.CreateFont(request);
        }
        const std::string text = "Page " + std::to_string(page);
        // Widening each char is exact because the text is only ASCII letters and digits.
        const std::u16string units(text.begin(), text.end());
        // Baselines run from y 100 to 100 + 39 × 60 = 2440.
        for (int line = 0; line < kLinesPerPage; ++line)
            canvas.DrawText(100, 100 + line * 60, units, *font_, Colour(0, 0, 0));
    }

private:
    int pages_;
    std::unique_ptr<Font> font_;
};
