#pragma once
// The label printout: a sheet of equal labels in a grid of columns across and
// rows down, each label's lines drawn in the largest font size that fits (or
// the base size), centred as a block. Page 1 may start at any cell of the
// grid; every further page is full. Page arithmetic is 64-bit: a layout
// read from a file may hold any count.
//
// Each label of the list is printed as many times in a row as the layout's
// copies say; the copies are counted, never stored, so memory does not grow
// with them.
//
// A label that does not fit is counted and marked (key 2 = "1"); message
// 7223 about an unusable label size goes out once per printout, however
// often a preview lays it out again.

#include "core/DeviceMetrics.h"
#include "platform/Font.h"
#include "platform/PixelRect.h"
#include "platform/Printout.h"
#include "reports/StruStampaEtichette.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Canvas;
class Printer;
class ContCampo;
class ListaContCampo;

class PrintoutEtichette : public Printout {
public:
    static constexpr int kScale = 100;
    static constexpr int kMaxPage = 2147483647;
    // Message 7223: the label size is unusable.
    static constexpr int kTextLabelSize = 7223;

    // labels must outlive the printout and keep their number while it exists.
    PrintoutEtichette(const std::u16string& title, ListaContCampo& labels, const StruStampaEtichette& layout);
    ~PrintoutEtichette() override;

    std::u16string GetTitle() const override { return title_; }
    // 1 to the page count, all selected (or the pages chosen for the job).
    PageRange GetPageRange() const override;
    void BeginPrinting() override { BeginLayout(); }
    void BeginDocument(int fromPage, int toPage) override;
    bool HasPage(int page) override { return FirstLabelOfPage(page) >= 0; }
    void PrintPage(int page, Canvas& canvas) override;
    void EndPrinting() override;

    // The pages a print job prints (the print dialog's choice).
    void SetJobPages(int fromPage, int toPage);

    // Reads the print canvas's metrics and sizes the grid; false without a canvas.
    bool BeginLayout();
    // Index of the first label of the page, -1 when the page has none.
    int64_t FirstLabelOfPage(int64_t page) const;
    int64_t PageCount() const;
    // The label of column c, row r with its margins, on the printable area.
    PixelRect LabelRect(int column, int row) const;
    // Lays a page out (and draws it on canvas when draw is set).
    void PrintLabelsPage(int page, Canvas* canvas);
    // Lays every page out without drawing: true when every label fits.
    bool TestAllPages();

    int GetLabelsTooLong() const { return tooLong_; }
    int GetLabelWidth() const { return labelWidth_; }
    int GetLabelHeight() const { return labelHeight_; }
    const StruStampaEtichette& GetLayout() const { return layout_; }

private:
    struct Extent {
        int width = 0;
        int height = 0;
    };

    // A measure of the layout as device pixels, from the device's resolution:
    // the printable size in whole millimetres would put every margin short
    // of what the user set (a label's text a pixel outside its margin).
    int ToPixelsX(double tenthsMm) const;
    int ToPixelsY(double tenthsMm) const;
    // Capacity of page 1 (at least 1).
    int64_t FirstPageCapacity() const;
    // The labels printed: every label of the list with its copies.
    int64_t LabelCount() const { return int64_t(labelIndex_.size()) * copies_; }
    // The font of the size on canvas, made once per canvas and size.
    const Font* SelectFont(Canvas& canvas, int points);
    Extent MeasureLabel(const ContCampo& label) const;
    // True when the label fits the rectangle in the font left selected.
    bool FitFont(Canvas& canvas, const ContCampo& label, const PixelRect& rect);
    void DrawLabel(Canvas& canvas, const ContCampo& label, const PixelRect& rect);

    std::u16string title_;
    std::vector<ContCampo*> labelIndex_;
    StruStampaEtichette layout_;
    int64_t copies_ = 1;
    DeviceMetrics metrics_;
    bool laidOut_ = false;
    int64_t areaLeft_ = 0;
    int64_t areaTop_ = 0;
    int labelWidth_ = 0;
    int labelHeight_ = 0;
    int tooLong_ = 0;
    bool sizeReported_ = false;
    int jobFrom_ = 0;
    int jobTo_ = 0;
    Canvas* fontCanvas_ = nullptr;
    std::map<int, std::unique_ptr<Font>> fonts_;
    const Font* font_ = nullptr;
};

// The fit test on the device of the printer the labels go to (the
// application printer, taken once by the print flow): false without a
// device, or when a label is too long.
bool TestLabelFit(PrintoutEtichette& printout, Printer& printer);
