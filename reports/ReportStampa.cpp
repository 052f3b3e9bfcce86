/*
 * Lays out and draws a report item list as printed pages. BeginPrinting reads the canvas metrics
 * and runs Paginate, which walks every item in order, applies the layout items and measures each
 * text line to stamp it with a page number. HasPage starts that pass when it has not run yet.
 * PrintPage replays the whole list for one page, applying the same layout items so formats stand
 * as they did during pagination, but draws only the items stamped with that page. Fonts, resolved
 * formats and cell measures are cached per pass, and EndPrinting releases them together with the
 * canvas.
 */
#include "reports/ReportStampa.h"

#include "document/DocumentHost.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/FontRequest.h"
#include "platform/PixelRect.h"
#include "platform/TextFormat.h"
#include "reports/ReportItemList.h"
#include "services/ProgramSettings.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

namespace {

// Point size used when an item gives none, and always for the page footer.
constexpr int kDefaultFontSize = 10;
// Fonts kept at once; a report uses a handful.
constexpr size_t kMaxFonts = 64;
// Cell measures kept at once; a report repeats a few dozen.
constexpr size_t kMaxCellMeasures = 4096;
// Coordinates handed to the canvas stay far inside the int range, so that a
// rectangle's width never overflows: a measure that large is off the page.
constexpr int64_t kCoordinateLimit = int64_t(1) << 29;

const Colour kBlack(0, 0, 0);
const Colour kRed(255, 0, 0);
const Colour kBlue(0, 0, 255);

int ToCoordinate(int64_t value) {
    return int(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
}

int ClampToInt(int64_t value) {
    return int(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// a * b / c rounded half away from zero; -1 when c is 0 or the result leaves the int range.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    int64_t num = int64_t(a) * b;
    int64_t den = c;
    // A negative divisor is moved onto the numerator, so the rounding below only handles a
    // positive den.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // For example, MulDiv(3, 1, 2) = 1.5 gives 2, MulDiv(-3, 1, 2) gives -2, and MulDiv(10, 96,
    // 72) = 13.33 gives 13.
    const int64_t result = num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
    if (result > INT_MAX || result < INT_MIN) return -1;
    return int(result);
}

// Substring test, so a style of "bold italic" matches both "bold" and "italic".
bool HasWord(const ReportItem& item, int key, const char16_t* word) {
    CStringW value;
    item.attributes.GetText(key, value);
    return value.ContainsText(word);
}

// A value counts only when non-empty; it is read in place when possible, else through a copy from
// Get.
bool HasValue(const ReportItem& item, int key) {
    std::u16string_view view;
    if (!item.attributes.ValueView(key, view)) return item.Get(key).HasText();
    return !view.empty();
}

} // namespace

ReportStampa::ReportStampa(const std::u16string& title, ReportItemList& items)
    : title_(title), items_(items), pageFormat_(items.GetPageFormat()) {}

ReportStampa::~ReportStampa() = default;

// Without a print canvas nothing is set up; if pageCount_ is still -1, the next HasPage call tries
// again.
void ReportStampa::BeginPrinting() {
    Canvas* canvas = GetPrintCanvas();
    if (!canvas) return;
    canvas_ = canvas;
    metrics_.Read(*canvas);
    ClearWorkingLists();
    line_ = LinePosition();
    // -1 marks pagination as not done; Paginate stores the real count at its end.
    pageCount_ = -1;
    // Every item's page is reset to 0 so that Paginate's backward pass can tell unstamped items
    // (0) from stamped lines (1 and up) and skipped gaps (-1).
    items_.SetAllPages(0);
    Paginate();
}

bool ReportStampa::HasPage(int page) {
    if (pageCount_ == -1) BeginPrinting();
    return page >= 1 && page <= pageCount_;
}

// headerShown_ false makes the page's first line end draw the heading, the footer and the header
// lines before it.
void ReportStampa::PrintPage(int page, Canvas& canvas) {
    canvas_ = &canvas;
    ClearWorkingLists();
    headerShown_ = false;
    RenderPage(page);
}

void ReportStampa::EndPrinting() {
    cellMeasures_.clear();
    font_ = nullptr;
    fonts_.clear();
    fontsCanvas_ = nullptr;
    canvas_ = nullptr;
}

// Resets all state a walk over the items builds up. The font cache survives unless the canvas
// changed, since fonts are made by a canvas.
void ReportStampa::ClearWorkingLists() {
    formats_.clear();
    resolvedFormats_.clear();
    cellMeasures_.clear();
    headingLines_.clear();
    headerLines_.clear();
    spareList_.clear();
    currentLine_.clear();
    // Each pass starts from the list's own page format, so that pagination
    // and every page see the same one at the same item.
    pageFormat_ = items_.GetPageFormat();
    colour_ = kBlack;
    // Colour count of the device; with 2 or fewer, items stay black.
    deviceColours_ = canvas_ ? canvas_->GetPageGeometry().colours : 0;
    printAllBW_ = CurrentProgramSettings().PrintAllBW;
    if (fontsCanvas_ != canvas_) {
        font_ = nullptr;
        fonts_.clear();
        fontsCanvas_ = canvas_;
    }
}

// ---- Measures and rectangles ----

int ReportStampa::PageX(int key) const {
    // Page-format measures are tenths of a millimetre, converted to device pixels by the metrics.
    return metrics_.TenthsMmToPixelsX(pageFormat_.attributes.GetDouble(key), kScale);
}

int ReportStampa::PageY(int key) const {
    return metrics_.TenthsMmToPixelsY(pageFormat_.attributes.GetDouble(key), kScale);
}

int64_t ReportStampa::ItemX(const ReportItem& item, int key) const {
    return metrics_.TenthsMmToPixelsX(item.attributes.GetDouble(key), kScale);
}

int64_t ReportStampa::ItemY(const ReportItem& item, int key) const {
    return metrics_.TenthsMmToPixelsY(item.attributes.GetDouble(key), kScale);
}

// Spans from the body-left and body-top margins to the sheet size less the right and bottom
// margins, moved to the printable origin and clipped to it.
ReportStampa::Area ReportStampa::BodyRect() const {
    const int right = ClampToInt(int64_t(metrics_.physicalWidthPx) - PageX(ReportItem::kPageRightMargin));
    const int bottom = ClampToInt(int64_t(metrics_.physicalHeightPx) - PageY(ReportItem::kPageBottomMargin));
    DeviceRect shifted, clipped;
    metrics_.ToPrintableOrigin(shifted, PageX(ReportItem::kPageBodyLeft), PageY(ReportItem::kPageBodyTop),
                               right, bottom);
    metrics_.ClipRect(clipped, shifted.left, shifted.top, shifted.right, shifted.bottom);
    return Area{clipped.left, clipped.top, clipped.right, clipped.bottom};
}

ReportStampa::Area ReportStampa::HeadingRect() const {
    Area heading = BodyRect();
    // The heading keeps the body's left, right and bottom, but its top is the heading position
    // from the sheet's top, held between 0 and the vertical resolution.
    const int top = metrics_.TenthsMmToPixelsYFromTop(
        pageFormat_.attributes.GetDouble(ReportItem::kPageHeadingTop), kScale);
    heading.top = std::clamp(top, 0, std::max(metrics_.verticalResolution, 0));
    return heading;
}

// ---- Formats ----

const ReportItem* ReportStampa::FindFormat(const CStringW& name) const {
    for (const ReportItem& format : formats_)
        if (format.attributes.TextEquals(ReportItem::kKeyFormatName, name)) return &format;
    return nullptr;
}

void ReportStampa::DefineFormat(const ReportItem& item) {
    const CStringW name = item.Get(ReportItem::kKeyFormatName);
    // A format without a name is ignored. Any definition invalidates the resolved formats and cell
    // measures, since both hold format values; a name already defined is replaced where it stands.
    if (!name.HasText()) return;
    resolvedFormats_.clear();
    cellMeasures_.clear();
    for (ReportItem& format : formats_) {
        if (format.attributes.TextEquals(ReportItem::kKeyFormatName, name)) {
            format = item;
            return;
        }
    }
    formats_.push_back(item);
}

// Resolved chains are memoised by name. An undefined name yields an empty format item and false,
// and is not memoised.
bool ReportStampa::ResolveFormat(const CStringW& name, ReportItem& result) const {
    for (const auto& [resolvedName, resolved] : resolvedFormats_) {
        if (resolvedName != name) continue;
        result = resolved;
        return true;
    }
    result = ReportItem(ReportItem::kFormat);
    const ReportItem* found = FindFormat(name);
    if (!found) return false;
    result = *found;
    // A chain of bases ends at the first name seen before.
    std::vector<CStringW> seen{name};
    CStringW base = found->Get(ReportItem::kKeyBaseFormat);
    // For example, with A based on B and B on A, B is merged, then A is found in seen and the walk
    // stops. Nearer formats win, because merging fills only keys that are still empty.
    while (base.HasText() && std::find(seen.begin(), seen.end(), base) == seen.end()) {
        seen.push_back(base);
        const ReportItem* format = FindFormat(base);
        if (!format) break;
        MergeFormat(*format, result);
        base = format->Get(ReportItem::kKeyBaseFormat);
    }
    resolvedFormats_.emplace_back(name, result);
    return true;
}

void ReportStampa::MergeFormat(const ReportItem& format, ReportItem& item) {
    // Only inherited keys are copied, and only where the item has no value of its own, so an
    // item's own settings override every format in its chain.
    for (int key = ReportItem::kFirstInheritedKey; key <= ReportItem::kLastInheritedKey; ++key) {
        if (!HasValue(format, key) || HasValue(item, key)) continue;
        item.attributes.SetText(key, format.Get(key));
    }
}

ReportItem ReportStampa::Prepared(const ReportItem& item) const {
    // The list's own item stays untouched; callers draw or measure this merged copy.
    ReportItem copy = item;
    ReportItem format;
    if (ResolveFormat(item.Get(ReportItem::kKeyFormatName), format)) MergeFormat(format, copy);
    return copy;
}

void ReportStampa::ApplyLayoutItem(const ReportItem& item) {
    // Layout items change the state seen by the text items after them. Pagination and rendering
    // both call this for every item in list order, so each line meets the same formats and lines
    // in both passes.
    switch (item.kind) {
    case ReportItem::kFormat:
        DefineFormat(item);
        break;
    case ReportItem::kHeadingLine:
        headingLines_.push_back(item);
        break;
    case ReportItem::kHeaderLine:
        headerLines_.push_back(item);
        break;
    case ReportItem::kSpareLine:
        spareList_.push_back(item);
        break;
    case ReportItem::kPageFormat:
        pageFormat_ = item;
        break;
    case ReportItem::kClearFormats:
        // Clearing formats also drops everything derived from them.
        formats_.clear();
        resolvedFormats_.clear();
        cellMeasures_.clear();
        break;
    case ReportItem::kClearHeadingLines:
        headingLines_.clear();
        break;
    case ReportItem::kClearHeaderLines:
        headerLines_.clear();
        break;
    case ReportItem::kClearSpareList:
        spareList_.clear();
        break;
    default:
        break;
    }
}

// ---- Fonts ----

const Font* ReportStampa::FontFor(const FontRequest& request) {
    // Fonts are looked up by their full request; a font the canvas cannot make gives null and
    // nothing is cached.
    for (const MadeFont& made : fonts_)
        if (made.request == request) return made.font.get();
    std::unique_ptr<Font> font = canvas_ ? canvas_->CreateFont(request) : nullptr;
    if (!font) return nullptr;
    if (fonts_.size() >= kMaxFonts) {
        // Only the font in use is kept.
        auto current = std::find_if(fonts_.begin(), fonts_.end(),
                                    [this](const MadeFont& made) { return made.font.get() == font_; });
        MadeFont kept;
        if (current != fonts_.end()) kept = std::move(*current);
        fonts_.clear();
        if (kept.font) fonts_.push_back(std::move(kept));
    }
    // Each font lives behind its own unique_ptr, so the pointer returned stays valid as the vector
    // grows, until the cache is cleared.
    fonts_.push_back(MadeFont{request, std::move(font)});
    return fonts_.back().font.get();
}

FontRequest ReportStampa::ItemFontRequest(const ReportItem& item) const {
    const ProgramSettings& settings = CurrentProgramSettings();
    int size = item.attributes.GetLong(ReportItem::kKeyFontSize);
    // A size of 0 means the default of 10 points.
    if (size == 0) size = kDefaultFontSize;
    const int dpiY = canvas_ ? canvas_->DpiY() : 0;
    FontRequest request;
    const CStringW face = item.Get(ReportItem::kKeyFontFace);
    request.face.assign(face.GetData(), face.GetLength());
    // Without a face of its own, the item uses the program's font name.
    if (request.face.empty()) request.face.assign(settings.FontName.GetData(), settings.FontName.GetLength());
    // The height is negative points × dpi / 72; for example, 12 pt at 600 dpi gives -100.
    request.height = -MulDiv(size, dpiY, 72);
    request.weight = HasWord(item, ReportItem::kKeyFontStyle, u"bold") ? FontRequest::kWeightBold
                                                                       : FontRequest::kWeightNormal;
    request.italic = HasWord(item, ReportItem::kKeyFontStyle, u"italic");
    request.underline = HasWord(item, ReportItem::kKeyFontStyle, u"underline");
    request.pitchAndFamily = FontRequest::kVariablePitch | FontRequest::kFamilySwiss;
    request.charSet = FontRequest::kDefaultCharSet;
    return request;
}

void ReportStampa::UseFont(const FontRequest& request) {
    if (const Font* font = FontFor(request)) {
        // When the request cannot be made but a font is already in use, that font simply stays.
        font_ = font;
    } else if (!font_) {
        // Nothing made yet: the program's face at the default size.
        const ProgramSettings& settings = CurrentProgramSettings();
        FontRequest fallback = request;
        fallback.face.assign(settings.FontName.GetData(), settings.FontName.GetLength());
        fallback.height = -MulDiv(kDefaultFontSize, canvas_ ? canvas_->DpiY() : 0, 72);
        fallback.weight = FontRequest::kWeightNormal;
        fallback.italic = fallback.underline = false;
        font_ = FontFor(fallback);
    }
    // The metrics always follow whichever font ended up current; with none, they are default ones.
    textMetrics_ = font_ ? font_->Metrics() : TextMetrics();
}

bool ReportStampa::SelectItemFont(const ReportItem& item) {
    // A hidden item is skipped. Colour changes only when black-and-white printing is off and the
    // device has more than two colours; otherwise colour_ keeps its last value, black from
    // ClearWorkingLists.
    if (HasValue(item, ReportItem::kKeyHidden)) return false;
    UseFont(ItemFontRequest(item));
    if (!printAllBW_ && deviceColours_ > 2) {
        const CStringW colour = item.Get(ReportItem::kKeyColour);
        colour_ = colour == CStringW(u"red") ? kRed : colour == CStringW(u"blue") ? kBlue : kBlack;
    }
    return true;
}

// ---- Measuring ----

int64_t ReportStampa::MeasureWrapped(const ReportItem& item) {
    const CStringW text = item.Get(ReportItem::kKeyText);
    // Returns 0 without text, font or canvas; otherwise the text's height when wrapped to the
    // item's width.
    if (!font_ || !canvas_ || !text.HasText()) return 0;
    const int width = ToCoordinate(ItemX(item, ReportItem::kKeyWidth));
    return canvas_->MeasureWrappedTextHeight(std::u16string_view(text.GetData(), text.GetLength()), *font_,
                                             width);
}

const ReportStampa::CellMeasure& ReportStampa::MeasureOf(const ReportItem& cell) {
    // The key: the cell's units with its text item cut out (a cell's text
    // reaches the measure only through the wrapped height).
    const std::u16string_view units(cell.attributes.GetData(), cell.attributes.GetLength());
    // Cells that differ only in their text share one cached measure; MeasureLine reads the text
    // afresh for wrapping.
    const std::u16string_view text = cell.attributes.StoredUnits(ReportItem::kKeyText);
    if (text.data()) {
        // The three stored units before the text value are cut together with it.
        constexpr size_t kItemHeader = 3;
        const size_t start = size_t(text.data() - units.data()) - kItemHeader;
        const size_t end = size_t(text.data() - units.data()) + text.size();
        cellKey_.assign(units.substr(0, start));
        cellKey_.append(units.substr(end));
    } else {
        cellKey_.assign(units);
    }
    if (auto found = cellMeasures_.find(cellKey_); found != cellMeasures_.end()) return found->second;
    const ReportItem item = Prepared(cell);
    CellMeasure measure;
    measure.visible = !HasValue(item, ReportItem::kKeyHidden);
    if (measure.visible) {
        measure.request = ItemFontRequest(item);
        measure.setsColour = !printAllBW_ && deviceColours_ > 2;
        if (measure.setsColour) {
            const CStringW colour = item.Get(ReportItem::kKeyColour);
            measure.colour = colour == CStringW(u"red") ? kRed : colour == CStringW(u"blue") ? kBlue : kBlack;
        }
        measure.wordbreak = HasWord(item, ReportItem::kKeyAlignment, u"wordbreak");
        measure.width = ToCoordinate(ItemX(item, ReportItem::kKeyWidth));
        measure.spaces = ItemY(item, ReportItem::kKeySpaceAbove) + ItemY(item, ReportItem::kKeySpaceBelow);
    }
    // A full cache is emptied as a whole rather than trimmed.
    if (cellMeasures_.size() >= kMaxCellMeasures) cellMeasures_.clear();
    return cellMeasures_.emplace(cellKey_, std::move(measure)).first->second;
}

int64_t ReportStampa::MeasureLine(const std::vector<const ReportItem*>& line) {
    // A line is as tall as its tallest visible cell: the font's height plus external leading, or
    // the wrapped height when word-broken and larger, plus the space above and below. Measuring
    // selects each cell's font and colour, leaving the last visible cell's in force.
    int64_t height = 0;
    for (const ReportItem* cell : line) {
        const CellMeasure& measure = MeasureOf(*cell);
        if (!measure.visible) continue;
        UseFont(measure.request);
        if (measure.setsColour) colour_ = measure.colour;
        int64_t h = int64_t(textMetrics_.height) + textMetrics_.externalLeading;
        if (measure.wordbreak && font_ && canvas_) {
            std::u16string_view text;
            CStringW copy;
            if (!cell->attributes.ValueView(ReportItem::kKeyText, text)) {
                copy = cell->Get(ReportItem::kKeyText);
                text = std::u16string_view(copy.GetData(), copy.GetLength());
            }
            if (!text.empty())
                h = std::max<int64_t>(h, canvas_->MeasureWrappedTextHeight(text, *font_, measure.width));
        }
        h += measure.spaces;
        height = std::max(height, h);
    }
    return height;
}

int64_t ReportStampa::MeasureLines(const std::vector<ReportItem>& list) {
    int64_t height = 0;
    std::vector<const ReportItem*> line;
    for (const ReportItem& cell : list) {
        line.push_back(&cell);
        // Cells gather until one ends a line; trailing cells with no line end are not counted.
        if (!cell.lineEnd) continue;
        height += MeasureLine(line);
        line.clear();
    }
    return height;
}

// ---- Drawing ----

void ReportStampa::DrawItem(const ReportItem& item) {
    const CStringW text = item.Get(ReportItem::kKeyText);
    if (!text.HasText() || !font_ || !canvas_) return;
    const std::u16string_view units(text.GetData(), text.GetLength());
    // The position is relative to line_.x. Right alignment makes it the text's right edge and
    // centring its middle: at 500 px, a 120 px text right-aligned starts at 380.
    int64_t x = ItemX(item, ReportItem::kKeyPosition);
    const bool right = HasWord(item, ReportItem::kKeyAlignment, u"right");
    const bool centre = HasWord(item, ReportItem::kKeyAlignment, u"center");
    if (right || centre) {
        const int64_t width = font_->TextWidth(units);
        if (right) x -= width;
        if (centre) x -= width / 2;
    }
    // The space above moves the rest of the line down as well.
    line_.y += ItemY(item, ReportItem::kKeySpaceAbove);
    const int left = ToCoordinate(line_.x + x);
    const int top = ToCoordinate(line_.y);
    // Word-broken text goes into a rectangle as wide as the item and as tall as its wrapped
    // height; other text is drawn on one line.
    if (HasWord(item, ReportItem::kKeyAlignment, u"wordbreak")) {
        const int64_t width = ItemX(item, ReportItem::kKeyWidth);
        const PixelRect rect{left, top, ToCoordinate(line_.x + x + width),
                             ToCoordinate(line_.y + MeasureWrapped(item))};
        canvas_->DrawTextInRect(rect, units, *font_, colour_,
                                TextFormat{TextFormat::kLeft, TextFormat::kTop, true});
    } else {
        canvas_->DrawText(left, top, units, *font_, colour_);
    }
}

void ReportStampa::DrawLine(const std::vector<const ReportItem*>& line) {
    for (const ReportItem* cell : line) {
        // Each cell is drawn with its own format chain, font and colour; hidden cells draw
        // nothing.
        const ReportItem item = Prepared(*cell);
        if (SelectItemFont(item)) DrawItem(item);
    }
}

void ReportStampa::DrawLines(const std::vector<ReportItem>& list, int left) {
    std::vector<const ReportItem*> line;
    for (const ReportItem& cell : list) {
        line.push_back(&cell);
        if (!cell.lineEnd) continue;
        // The top is kept, and the height measured before drawing, because DrawItem moves line_.y
        // by each cell's space above.
        const int64_t top = line_.y;
        const int64_t height = MeasureLine(line);
        line_.x = left;
        DrawLine(line);
        // The next line starts below this one's measured height, whatever
        // space above its cells moved the drawing.
        line_.y = top + height;
        line.clear();
    }
}

void ReportStampa::DrawHeadingLines() {
    // Heading lines start at the heading area's top left, independent of where the body's lines
    // are.
    const Area heading = HeadingRect();
    line_.x = heading.left;
    line_.y = heading.top;
    DrawLines(headingLines_, heading.left);
}

void ReportStampa::DrawPageFooter(int page) {
    // The footer uses the program's face at the default size, whatever the item formats say. The
    // date is drawn at the body's left, and the page number ends at FooterRight.
    const Area body = BodyRect();
    const ProgramSettings& settings = CurrentProgramSettings();
    FontRequest request;
    request.face.assign(settings.FontName.GetData(), settings.FontName.GetLength());
    request.height = -MulDiv(kDefaultFontSize, canvas_->DpiY(), 72);
    request.pitchAndFamily = FontRequest::kVariablePitch | FontRequest::kFamilySwiss;
    request.charSet = FontRequest::kDefaultCharSet;
    const Font* font = FontFor(request);
    if (!font) return;
    // Below the body, at the footer position when that lies there.
    const int64_t lineHeight = font->Metrics().height;
    // For example, a 3000 px sheet with a 100 px footer and a 50 px offset gives 2850. That is
    // raised so the line ends within the vertical resolution, but never above the body's bottom,
    // which wins when the two conflict.
    int64_t top =
        int64_t(metrics_.physicalHeightPx) - PageY(ReportItem::kPageFooter) - metrics_.physicalOffsetY;
    top = std::min(top, int64_t(metrics_.verticalResolution) - lineHeight);
    top = std::max(top, int64_t(body.bottom));

    const LocalDateTime now = CurrentClock().Now();
    char buffer[32];
    // Today's date as eight digits, year then month then day, reformatted by the locale with a
    // four-digit year; the page number reads like "- 3 -".
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", now.year, now.month, now.day);
    const std::string digits(buffer);
    CStringW date(std::u16string(digits.begin(), digits.end()).c_str());
    date.FormatLocaleDateFullYear();
    const std::string number = "- " + std::to_string(page) + " -";
    const std::u16string numberText(number.begin(), number.end());
    canvas_->DrawText(body.left, ToCoordinate(top), date.Units(), *font, kBlack);
    canvas_->DrawText(ToCoordinate(int64_t(FooterRight()) - font->TextWidth(numberText)), ToCoordinate(top),
                      numberText, *font, kBlack);
}

// The body may run to the sheet's right edge (its right margin is 0 by
// default), where a printer prints nothing: the page number ends inside the
// right margin, or as far from the right edge as the body's left edge is from
// the left one when that is wider.
int ReportStampa::FooterRight() const {
    // For example, a right margin of 0 and a body left of 15 mm end the number 15 mm from the
    // right edge, before the shift to the printable origin and the clipping.
    const int margin = std::max(PageX(ReportItem::kPageRightMargin), PageX(ReportItem::kPageBodyLeft));
    DeviceRect shifted, clipped;
    metrics_.ToPrintableOrigin(shifted, 0, 0, ClampToInt(int64_t(metrics_.physicalWidthPx) - margin), 0);
    metrics_.ClipRect(clipped, shifted.left, shifted.top, shifted.right, shifted.bottom);
    return clipped.right;
}

void ReportStampa::DrawHeaderLines(int left) {
    // Header lines continue from the current line_.y and leave it below their last line.
    DrawLines(headerLines_, left);
}

// ---- Pages ----

void ReportStampa::Paginate() {
    // Pagination mirrors RenderPage. Header lines are counted before a page's first line, and a
    // section gap adds its own height plus another set of header lines. A line crossing the body's
    // bottom moves to a new page unless it is that page's first line.
    const Area body = BodyRect();
    const int64_t minimumSpace = PageY(ReportItem::kPageMinimumSpace);
    int64_t y = body.top;
    int page = 1;
    int linesOnPage = 0;
    headerShown_ = false;
    currentLine_.clear();
    const int count = items_.Count();
    for (int i = 0; i < count; ++i) {
        ReportItem& item = items_.At(i);
        ApplyLayoutItem(item);
        const bool last = i == count - 1;
        if (item.kind == ReportItem::kPageBreak) {
            // A page break as the last item opens no empty page.
            if (last) continue;
            ++page;
            y = body.top;
            headerShown_ = false;
            linesOnPage = 0;
        } else if (item.kind == ReportItem::kSectionGap) {
            // A gap before the page's first line, or at the list's end, keeps page 0, so the
            // backward pass gives it the next line end's page.
            if (!headerShown_ || last) continue;
            ReportItem gap = item;
            gap.kind = ReportItem::kText;
            y += MeasureLine({&gap}) + MeasureLines(headerLines_);
            // When the gap and the repeated header leave less than the minimum space, a new page
            // starts and the gap gets -1, which no page draws and the backward pass leaves alone.
            if (y + minimumSpace > body.bottom) {
                ++page;
                y = body.top;
                item.page = -1;
                headerShown_ = false;
                linesOnPage = 0;
            } else {
                item.page = page;
            }
        } else if (item.kind == ReportItem::kText) {
            currentLine_.push_back(&item);
            if (!item.lineEnd) continue;
            if (!headerShown_) {
                headerShown_ = true;
                y += MeasureLines(headerLines_);
            }
            const int64_t h = MeasureLine(currentLine_);
            currentLine_.clear();
            y += h;
            // The first line of a page stays there, however tall.
            if (y > body.bottom && linesOnPage > 0) {
                ++page;
                // Only the line-end item is stamped here; the line's earlier cells take its page
                // in the backward pass.
                item.page = page;
                // Rendering puts the header lines above the moved line.
                y = body.top + MeasureLines(headerLines_) + h;
                headerShown_ = true;
                linesOnPage = 1;
            } else {
                item.page = page;
                ++linesOnPage;
            }
        }
    }
    pageCount_ = page;
    // Cells and layout items take the page of the line end after them; those
    // after the last line end keep 0 and never print.
    int remembered = 0;
    for (int i = count - 1; i >= 0; --i) {
        ReportItem& item = items_.At(i);
        if (item.page >= 1)
            remembered = item.page;
        else if (item.page == 0)
            item.page = remembered;
    }
}

void ReportStampa::RenderPage(int page) {
    // Every item is applied in order so layout items take effect exactly as during pagination, but
    // only items stamped with this page are drawn.
    const Area body = BodyRect();
    int64_t y = body.top;
    bool clipped = false;
    const int count = items_.Count();
    for (int i = 0; i < count; ++i) {
        const ReportItem& item = items_.At(i);
        ApplyLayoutItem(item);
        if (item.page != page) continue;
        // A gap draws only after the page's header, moves y down by its own height, then repeats
        // the header lines.
        if (item.kind == ReportItem::kSectionGap && headerShown_) {
            ReportItem gap = item;
            gap.kind = ReportItem::kText;
            currentLine_.clear();
            y += MeasureLine({&gap});
            line_.y = y;
            DrawHeaderLines(body.left);
            y = line_.y;
        } else if (item.kind == ReportItem::kText) {
            currentLine_.push_back(&item);
            if (!item.lineEnd) continue;
            if (!headerShown_) {
                headerShown_ = true;
                DrawHeadingLines();
                DrawPageFooter(page);
                // The body's lines stay inside it; a line taller than the body is cut.
                canvas_->PushClip(
                    PixelRect{0, body.top, std::max(metrics_.horizontalResolution, 0), body.bottom});
                clipped = true;
                line_.y = body.top;
                DrawHeaderLines(body.left);
                y = line_.y;
            }
            // Measured before drawing, as in Paginate, so y advances by the same heights
            // pagination counted.
            const int64_t h = MeasureLine(currentLine_);
            line_.x = body.left;
            line_.y = y;
            DrawLine(currentLine_);
            currentLine_.clear();
            y += h;
        }
    }
    // The clip is pushed at most once per page and popped here, after the last item.
    if (clipped) canvas_->PopClip();
}
