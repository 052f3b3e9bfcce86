#pragma once
// What a print job prints: a title, the pages it offers and each page drawn
// on a canvas. Table printouts, reports and labels implement it.
//
// A job calls the slots in this order: SetPrintParams (the device's canvas),
// GetPageRange, BeginPrinting, then BeginDocument(from, to), HasPage and
// PrintPage for each page from `from` while HasPage answers true and the page
// is not past `to`, EndDocument, and last EndPrinting. A preview calls the
// same slots on its own canvas.

#include <string>

class Canvas;

class Printout {
public:
    // The pages a print dialog offers (min to max) and the ones it selects
    // at first (from to to).
    struct PageRange {
        int minPage = 1;
        int maxPage = 1;
        int fromPage = 1;
        int toPage = 1;
    };

    virtual ~Printout() = default;
    virtual std::u16string GetTitle() const = 0;

    // The canvas of the device the next slots measure and draw on; null when
    // there is none. Not owned; the job clears it again after EndPrinting.
    virtual void SetPrintParams(Canvas* canvas) { canvas_ = canvas; }
    Canvas* GetPrintCanvas() const { return canvas_; }

    virtual PageRange GetPageRange() const = 0;
    virtual void BeginPrinting() {}
    virtual void BeginDocument(int /*fromPage*/, int /*toPage*/) {}
    virtual bool HasPage(int page) = 0;
    virtual void PrintPage(int page, Canvas& canvas) = 0;
    virtual void EndDocument() {}
    virtual void EndPrinting() {}

private:
    Canvas* canvas_ = nullptr;
};
