#pragma once
// The printout of a table: the rows of a view's table (all or a range) in the
// view's visible columns, under a page header made of the view's print set-up
// (date, time, page number, document and table headers, autotext), with
// column titles, row numbers, grid, shrink-to-width zoom, the report tables'
// section rows and the rows' page breaks.
//
// Every page is laid out in table order from the first print row, but the
// layout keeps each page's first row and section state, so rendering page n
// starts at page n's own first row: any order of pages costs the same and
// gives the same drawing as a layout from the start.

#include "core/CStringW.h"
#include "core/DeviceMetrics.h"
#include "document/ColonnaList.h"
#include "document/ViewPrintSetup.h"
#include "grid/CellPainterPrintout.h"
#include "platform/Printout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Canvas;
class DrawingSet;
class FontCache;
class ODTabDati;
class ODTView;
class RowRecord;

class TabDatiStampa : public Printout, public CellPainterPrintout {
public:
    static constexpr int kMaxPage = 2147483647;
    static constexpr int kMinZoom = 30;
    static constexpr int kMaxZoom = 300;
    static constexpr int kDefaultKeepLines = 3;
    // Row markers of report tables.
    static constexpr int kMarkerColumn = 3;
    static constexpr int kSectionTitleColumn = 203;
    static constexpr int kSectionNoTitlesColumn = 204;
    static constexpr int kSectionKeepColumn = 205;

    // The view's table in its current field view. The table must outlive the
    // printout.
    TabDatiStampa(const std::u16string& title, ODTView& view);
    TabDatiStampa(const std::u16string& title, ODTabDati& table, int viewNumber);
    ~TabDatiStampa() override;

    // Set by the caller before printing.
    int fromPage = 1;
    int toPage = kMaxPage;
    // Percent; 0: the view's print set-up zoom; negative: shrink to the page
    // width at the absolute value.
    int zoom = 100;
    int firstPageNumber = 1;
    int firstPrintRow = 0;
    int lastPrintRow = 0;
    // Negative numbers in the text colour, as on a two-colour device.
    bool allBlackWhite = false;

    std::u16string GetTitle() const override { return title_; }
    // Another device lets go of what was measured on the last one.
    void SetPrintParams(Canvas* canvas) override;
    PageRange GetPageRange() const override { return PageRange{1, kMaxPage, fromPage, toPage}; }
    void BeginPrinting() override;
    void BeginDocument(int fromPage, int toPage) override;
    // Counts the pages first when their number is unknown, measuring on the
    // given device when begin printing has not (a preview asks before it
    // draws); without a device only page 1 of a table with rows.
    bool HasPage(int page) override;
    void PrintPage(int page, Canvas& canvas) override;
    // Lets go of the device's fonts; the page count stays for the same layout.
    void EndPrinting() override;

    // CellPainterPrintout: the printout's fonts at its zoom.
    const FontCacheEntry* GetFont(int style) override;
    Pen GridPen() const override;
    Colour TextColour() const override;
    const Font* TitleFont() const override;
    int FormattingLanguage() const override;
    FittedFonts* GetFittedFonts() override;

    // The zoom of shrinking to the page width (tenths of a millimetre
    // available and needed, wanted percent); at least 1.
    static int ShrinkZoom(int64_t available, int64_t needed, int wanted);

    // The layout's zoom after begin printing; the page count (0 until known).
    int GetLayoutZoom() const { return layoutZoom_; }
    int GetPageCount() const { return pageCount_; }
    const DeviceRect& GetBodyRect() const { return body_; }
    const ColonnaList& GetColumns() const { return columns_; }
    const ViewPrintSetup& GetPrintSetup() const { return setup_; }

private:
    // What section rows change as the layout passes them.
    struct SectionState {
        CStringW autotext;
        int64_t keepLines = kDefaultKeepLines;
        bool columnTitles = true;
        bool operator==(const SectionState&) const = default;
    };
    struct PageStart {
        int firstRow = 0;
        SectionState state;
    };
    // What a cached layout was made for.
    struct LayoutKey {
        DeviceRect body;
        int zoom = 0;
        int firstRow = 0;
        int lastRow = -1;
        int rowCount = 0;
        int dpiX = 0;
        int dpiY = 0;
        bool operator==(const LayoutKey&) const = default;
    };

    void ClampRowRange();
    void CheckLayoutKey();
    // Lays pages out up to page n, drawing page n on dc when given; false
    // when no row was placed.
    void RenderPage(int n, Canvas* dc);
    bool SectionFits(int fromRow, int64_t space);
    int64_t RowHeight(const RowRecord& row);
    int64_t DrawPageHeader(int page, int64_t y, const SectionState& state, Canvas* dc);
    int64_t DrawColumnTitles(int64_t y, Canvas* dc);
    int64_t DrawSectionHeading(int64_t y, const SectionState& state, Canvas* dc);
    void PrintRow(const RowRecord& row, int index, int64_t y, int64_t height, Canvas& dc);
    void DrawLeftRight(const CStringW& left, const CStringW& right, int64_t y, Canvas& dc);
    int HeaderStyle() const;
    int TitleStyle() const;
    int LineHeightOf(int style);
    int EffectiveZoom() const;

    std::u16string title_;
    ODTabDati& table_;
    ColonnaList columns_;
    ViewPrintSetup setup_;
    CStringW setupAutotext_;
    int tallestStyle_ = 0;
    int rowNumberWidth_ = 0;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<DrawingSet> drawingSet_;
    Canvas* device_ = nullptr;
    DeviceMetrics metrics_;
    DeviceRect body_;
    int layoutZoom_ = 100;
    int lastRowPlaced_ = -1;
    int pageLaidOutLast_ = 0;
    int pageCount_ = 0;
    bool laidOut_ = false;
    bool twoColourDevice_ = false;
    LayoutKey key_;
    std::vector<PageStart> pageStarts_;
};
