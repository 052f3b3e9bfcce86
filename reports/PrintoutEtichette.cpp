/*
 * Lays out and draws labels as a grid of Across() by Down() cells per page, where each label bag
 * is printed copies_ times in a row. BeginLayout converts the layout's margins from tenths of a
 * millimetre into device pixels and divides what remains into cells. PrintLabelsPage maps a page
 * to its first label index, shrinks the font for each label until it fits its cell, marks the
 * labels that do not fit, and draws only when it is given a canvas. TestLabelFit makes the same
 * pass without drawing, on the printer's information canvas, to count too-long labels before any
 * preview or print. Fonts are cached per point size and dropped when the canvas changes or
 * printing ends.
 */
#include "reports/PrintoutEtichette.h"

#include "core/ContCampo.h"
#include "core/ListaContCampo.h"
#include "document/DocumentHost.h"
#include "platform/Canvas.h"
#include "platform/FontRequest.h"
#include "platform/Printer.h"
#include "services/MsgMgr.h"
#include "services/ProgramSettings.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

int ToInt(int64_t value) {
    return int(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// Tenths of a millimetre as the nearest pixel at pixelsPerTenth, held in the
// int range (a value that is no number gives 0).
int TenthsToPixels(double tenthsMm, double pixelsPerTenth) {
    // Rounding comes before the range check. A NaN product, which fails every comparison, is
    // caught and turned into 0.
    const double pixels = std::round(tenthsMm * pixelsPerTenth);
    if (std::isnan(pixels)) return 0;
    return int(std::clamp(pixels, double(INT_MIN), double(INT_MAX)));
}

// a * b / c rounded to the nearest, as the font height of a point size.
int PointsToPixels(int points, int dpi) {
    // Adding half the divisor before dividing rounds to the nearest pixel: 10 points at 600 dpi
    // gives (12000 + 72) / 144 = 83.
    return ToInt((int64_t(points) * dpi * 2 + 72) / (72 * 2));
}

} // namespace

PrintoutEtichette::PrintoutEtichette(const std::u16string& title, ListaContCampo& labels,
                                     const StruStampaEtichette& layout)
    : title_(title), layout_(layout), copies_(layout.Copies()) {
    // The list is walked once: a page far down reaches its labels directly.
    labelIndex_.reserve(size_t(labels.GetCount()));
    // Only pointers to the list's elements are kept, so the list must outlive this printout.
    labels.ForEach([this](void* element) { labelIndex_.push_back(static_cast<ContCampo*>(element)); });
    // A start outside the grid is read as its first row or column.
    if (layout_.startRow < 0 || layout_.startRow >= layout_.Down()) layout_.startRow = 0;
    if (layout_.startColumn < 0 || layout_.startColumn >= layout_.Across()) layout_.startColumn = 0;
}

PrintoutEtichette::~PrintoutEtichette() = default;

Printout::PageRange PrintoutEtichette::GetPageRange() const {
    // The count is held between 1 and kMaxPage, so an empty list still reports one page.
    const int last = int(std::clamp<int64_t>(PageCount(), 1, kMaxPage));
    // A job range is capped at the last page: a job range of 3 to 10 over 5 pages reports 3 to 5.
    if (jobFrom_ > 0) return PageRange{1, last, std::min(jobFrom_, last), std::min(jobTo_, last)};
    return PageRange{1, last, 1, last};
}

void PrintoutEtichette::SetJobPages(int fromPage, int toPage) {
    // Once set, jobFrom_ is at least 1, which is what GetPageRange tests for. A toPage below it is
    // raised to it, so (0, 0) becomes 1 to 1.
    jobFrom_ = std::max(1, fromPage);
    jobTo_ = std::max(jobFrom_, toPage);
}

void PrintoutEtichette::BeginDocument(int /*fromPage*/, int /*toPage*/) {
    // The too-long count starts again for each document, so TestAllPages counts only its own pass.
    tooLong_ = 0;
}

void PrintoutEtichette::EndPrinting() {
    // Cached fonts belong to the canvas they were made on, so they are dropped together with the
    // pointers to it.
    fonts_.clear();
    font_ = nullptr;
    fontCanvas_ = nullptr;
}

bool PrintoutEtichette::BeginLayout() {
    Canvas* canvas = GetPrintCanvas();
    if (!canvas) return false;
    metrics_.Read(*canvas);
    const int64_t width = metrics_.physicalWidthPx;
    const int64_t height = metrics_.physicalHeightPx;
    areaLeft_ = ToPixelsX(layout_.pageMarginLeft);
    areaTop_ = ToPixelsY(layout_.pageMarginTop);
    const int64_t right = width - ToPixelsX(layout_.pageMarginRight);
    const int64_t bottom = height - ToPixelsY(layout_.pageMarginBottom);
    // The remainder of the division is left unused at the bottom and right. For example, with the
    // top edge at 100 px, the bottom edge at 2000 px and Down() 8, each cell is (2000 - 100) / 8 =
    // 237 px high.
    const int64_t labelHeight = (bottom - areaTop_) / layout_.Down();
    const int64_t labelWidth = (right - areaLeft_) / layout_.Across();
    labelWidth_ = ToInt(labelWidth);
    labelHeight_ = ToInt(labelHeight);
    laidOut_ = true;
    // Margins that leave no room, or a cell larger than the page, are reported once per printout
    // through sizeReported_. Layout still counts as done.
    const bool unusable = labelHeight <= 0 || labelWidth <= 0 || labelHeight > height || labelWidth > width;
    if (unusable && !sizeReported_) {
        sizeReported_ = true;
        if (MsgMgr* messages = GetMsgMgr()) messages->Report(kTextLabelSize);
    }
    return true;
}

int PrintoutEtichette::ToPixelsX(double tenthsMm) const {
    return TenthsToPixels(tenthsMm, PixelsPerTenthMmX(metrics_, kScale));
}

int PrintoutEtichette::ToPixelsY(double tenthsMm) const {
    return TenthsToPixels(tenthsMm, PixelsPerTenthMmY(metrics_, kScale));
}

int64_t PrintoutEtichette::FirstPageCapacity() const {
    // With Down() 8, Across() 3, startRow 2 and startColumn 1, the first page holds (8 - 2) * 3 -
    // 1 = 17 labels.
    return int64_t(layout_.Down() - layout_.startRow) * layout_.Across() - layout_.startColumn;
}

int64_t PrintoutEtichette::FirstLabelOfPage(int64_t page) const {
    const int64_t count = LabelCount();
    if (count == 0 || page < 1) return -1;
    if (page == 1) return 0;
    const int64_t perPage = int64_t(layout_.Down()) * layout_.Across();
    // Past the labels long before the product could overflow.
    if (page - 2 > count) return -1;
    // With 50 labels, 17 on the first page and 24 per page after it: page 2 starts at 17, page 3
    // at 41, and page 4 at 65, which is past the end and gives -1.
    const int64_t first = FirstPageCapacity() + (page - 2) * perPage;
    return first < count ? first : -1;
}

int64_t PrintoutEtichette::PageCount() const {
    const int64_t count = LabelCount();
    if (count == 0) return 0;
    const int64_t capacity = FirstPageCapacity();
    if (count <= capacity) return 1;
    const int64_t perPage = int64_t(layout_.Down()) * layout_.Across();
    // Same numbers: 1 + (33 + 23) / 24 = 3 pages, which matches page 4 being empty.
    return 1 + (count - capacity + perPage - 1) / perPage;
}

PixelRect PrintoutEtichette::LabelRect(int column, int row) const {
    // The cell's corner comes from the grid, and the label margins then shrink the rect inside it.
    // metrics_ then shifts the result to the printable origin and clips it.
    int64_t left = areaLeft_ + int64_t(column) * labelWidth_;
    int64_t top = areaTop_ + int64_t(row) * labelHeight_;
    int64_t right = left + labelWidth_;
    int64_t bottom = top + labelHeight_;
    left += ToPixelsX(layout_.labelMarginLeft);
    right -= ToPixelsX(layout_.labelMarginRight);
    top += ToPixelsY(layout_.labelMarginTop);
    bottom -= ToPixelsY(layout_.labelMarginBottom);
    DeviceRect shifted;
    metrics_.ToPrintableOrigin(shifted, ToInt(left), ToInt(top), ToInt(right), ToInt(bottom));
    DeviceRect clipped;
    metrics_.ClipRect(clipped, shifted.left, shifted.top, shifted.right, shifted.bottom);
    return PixelRect{clipped.left, clipped.top, clipped.right, clipped.bottom};
}

const Font* PrintoutEtichette::SelectFont(Canvas& canvas, int points) {
    // The cache is keyed on the canvas's identity; a different canvas clears every cached font.
    if (fontCanvas_ != &canvas) {
        fonts_.clear();
        fontCanvas_ = &canvas;
    }
    std::unique_ptr<Font>& font = fonts_[points];
    if (!font) {
        const ProgramSettings& settings = CurrentProgramSettings();
        FontRequest request;
        request.face.assign(settings.FontName.GetData(), settings.FontName.GetLength());
        request.height = -PointsToPixels(points, canvas.DpiY());
        request.weight = FontRequest::kWeightNormal;
        request.pitchAndFamily = FontRequest::kVariablePitch | FontRequest::kFamilySwiss;
        request.charSet = FontRequest::kDefaultCharSet;
        font = canvas.CreateFont(request);
    }
    font_ = font.get();
    return font_;
}

PrintoutEtichette::Extent PrintoutEtichette::MeasureLabel(const ContCampo& label) const {
    Extent extent;
    if (!font_) return extent;
    CStringW line;
    int64_t height = 0;
    const int last = label.MaxKey();
    // Lines run from kLabelFirstLineKey up to the bag's highest key. Every line, including an
    // empty one, adds one font height, and the width is that of the widest line.
    for (int key = StruStampaEtichette::kLabelFirstLineKey; key <= last; ++key) {
        label.GetText(key, line);
        extent.width = std::max(extent.width, font_->TextWidth(line.Units()));
        height += font_->Metrics().height;
    }
    extent.height = ToInt(height);
    return extent;
}

bool PrintoutEtichette::FitFont(Canvas& canvas, const ContCampo& label, const PixelRect& rect) {
    const int width = rect.Width();
    const int height = rect.Height();
    if (layout_.reduceToFit) {
        // The smallest size tried is one above the minimum: a label that
        // fits only at the minimum counts as too long.
        const int minimum = layout_.MinimumSize();
        int size = layout_.BaseSize();
        // With base size 12 and minimum 8, the sizes tried are 12, 11, 10 and 9. If the base is at
        // or below the minimum, only the base is tried.
        do {
            SelectFont(canvas, size);
            const Extent extent = MeasureLabel(label);
            if (extent.width < width && extent.height < height) break;
            --size;
        } while (size > minimum);
    } else {
        SelectFont(canvas, layout_.BaseSize());
    }
    // The result comes from the font selected last. The comparison is strict, so a label exactly
    // as wide or as tall as its cell does not fit.
    const Extent extent = MeasureLabel(label);
    return extent.width < width && extent.height < height;
}

void PrintoutEtichette::DrawLabel(Canvas& canvas, const ContCampo& label, const PixelRect& rect) {
    if (!font_) return;
    const Extent extent = MeasureLabel(label);
    int left = rect.left;
    int top = rect.top;
    // Centring applies only when the text is smaller than the cell; otherwise it starts at the
    // cell's top left.
    if (layout_.centreVertically && extent.height < rect.Height()) top += (rect.Height() - extent.height) / 2;
    if (layout_.centreHorizontally && extent.width < rect.Width()) left += (rect.Width() - extent.width) / 2;
    CStringW line;
    const int last = label.MaxKey();
    for (int key = StruStampaEtichette::kLabelFirstLineKey; key <= last; ++key) {
        label.GetText(key, line);
        canvas.DrawTextInRect(PixelRect{left, top, rect.right, rect.bottom}, line.Units(), *font_, Colour(),
                              TextFormat{});
        // Each line moves down by one font height; the sum is taken in 64 bits and then clamped.
        top = ToInt(int64_t(top) + font_->Metrics().height);
    }
}

void PrintoutEtichette::PrintLabelsPage(int page, Canvas* canvas) {
    const int64_t first = FirstLabelOfPage(page);
    if (first < 0) return;
    // During the fit test no drawing canvas is given, so measuring uses the print canvas.
    Canvas* measuring = canvas ? canvas : GetPrintCanvas();
    if (!measuring) return;
    if (!laidOut_) {
        // Layout happens on first use when BeginLayout has not run. The drawing canvas becomes the
        // print canvas only when none is set.
        if (!GetPrintCanvas()) SetPrintParams(measuring);
        BeginLayout();
    }
    const int across = layout_.Across();
    const int down = layout_.Down();
    int column = page == 1 ? layout_.startColumn : 0;
    int row = page == 1 ? layout_.startRow : 0;
    const int64_t count = LabelCount();
    // Stops at the end of the labels or below the grid's last row.
    for (int64_t index = first; index < count && row < down; ++index) {
        // Dividing by copies_ makes consecutive indices share one bag: with 2 copies, indices 0
        // and 1 use label 0, and 2 and 3 use label 1.
        ContCampo* label = labelIndex_[size_t(index / copies_)];
        const PixelRect rect = LabelRect(column, row);
        if (!FitFont(*measuring, *label, rect)) {
            ++tooLong_;
            // The mark goes on the shared bag, so all of its copies carry it, and it stays in the
            // caller's list after the pass.
            label->SetText(StruStampaEtichette::kLabelTooLongKey, CStringW(u"1"));
        }
        if (canvas) DrawLabel(*canvas, *label, rect);
        if (++column >= across) {
            column = 0;
            ++row;
        }
    }
}

void PrintoutEtichette::PrintPage(int page, Canvas& canvas) {
    PrintLabelsPage(page, &canvas);
}

// Pages beyond kMaxPage are not tested. The result is true only when no label on the tested pages
// was too long.
bool PrintoutEtichette::TestAllPages() {
    if (!BeginLayout()) return false;
    BeginDocument(1, kMaxPage);
    const int64_t pages = std::min<int64_t>(PageCount(), kMaxPage);
    for (int64_t page = 1; page <= pages; ++page)
        PrintLabelsPage(int(page), nullptr);
    return tooLong_ == 0;
}

bool TestLabelFit(PrintoutEtichette& printout, Printer& printer) {
    std::unique_ptr<Canvas> device = printer.MakeInfoCanvas();
    // A printer without an information canvas counts as not fitting.
    if (!device) return false;
    printout.SetPrintParams(device.get());
    const bool fits = printout.TestAllPages();
    // The fonts and the canvas pointer are released before the device goes out of scope here, so
    // the printout keeps nothing that points into it.
    printout.EndPrinting();
    printout.SetPrintParams(nullptr);
    return fits;
}
