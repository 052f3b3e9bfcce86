#pragma once
// What a print job prints: a title, the pages it offers and each page drawn
// on a canvas. Table printouts, reports and labels implement it.

#include <string>

class Canvas;

class Printout {
public:
    virtual ~Printout() = default;
    virtual std::u16string GetTitle() const = 0;
    // The pages to print, first to last.
    virtual void GetPageRange(int& first, int& last) const = 0;
    virtual bool HasPage(int page) const = 0;
    virtual void PrintPage(int page, Canvas& canvas) = 0;
};
