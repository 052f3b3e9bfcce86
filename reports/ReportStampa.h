#pragma once
// The printout of a styled report: lays a ReportItemList out on pages and
// draws it through the Canvas, on a printer, a PDF, a preview or a recorder.
//
// Every pagination and every page replays the list from its first item, so
// formats, heading and header lines at any page are those of the list up to
// there. Pagination and rendering count a page alike: a line moved to a new
// page stands below the header lines there, and the first line of a page
// stays on it even when taller than the body (it is drawn clipped).

#include "core/DeviceMetrics.h"
#include "platform/Colour.h"
#include "platform/Font.h"
#include "platform/Printout.h"
#include "platform/TextMetrics.h"
#include "reports/ReportItem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class ReportItemList;

class ReportStampa : public Printout {
public:
    static constexpr int kScale = 100;
    static constexpr int kMaxPage = 2147483647;
    static constexpr int kSelectedToPage = 30000;

    // items must outlive the printout and stay unchanged while it exists.
    ReportStampa(const std::u16string& title, ReportItemList& items);
    ~ReportStampa() override;

    std::u16string GetTitle() const override { return title_; }
    PageRange GetPageRange() const override { return PageRange{1, kMaxPage, 1, kSelectedToPage}; }
    // Reads the device and paginates; nothing without a canvas.
    void BeginPrinting() override;
    bool HasPage(int page) override;
    void PrintPage(int page, Canvas& canvas) override;
    // Lets go of the device's fonts and canvas; the pages stay counted.
    void EndPrinting() override;

    // -1 until paginated.
    int GetPageCount() const { return pageCount_; }
    const DeviceMetrics& GetDeviceMetrics() const { return metrics_; }

private:
    struct LinePosition {
        int64_t x = 0;
        int64_t y = 0;
    };
    // A device rectangle of the body or the heading.
    struct Area {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    void ClearWorkingLists();
    Area BodyRect() const;
    Area HeadingRect() const;
    void Paginate();
    void RenderPage(int page);

    void ApplyLayoutItem(const ReportItem& item);
    void DefineFormat(const ReportItem& item);
    const ReportItem* FindFormat(const CStringW& name) const;
    bool ResolveFormat(const CStringW& name, ReportItem& result) const;
    static void MergeFormat(const ReportItem& format, ReportItem& item);
    // The item copied, its format resolved and merged in.
    ReportItem Prepared(const ReportItem& item) const;

    bool SelectItemFont(const ReportItem& item);
    // What SelectItemFont asks for a visible prepared item.
    FontRequest ItemFontRequest(const ReportItem& item) const;
    // Makes the request's font current (or keeps a fallback) with its metrics.
    void UseFont(const FontRequest& request);
    const Font* FontFor(const FontRequest& request);
    int64_t MeasureLine(const std::vector<const ReportItem*>& line);
    // The lines of a list (cells up to each line end); cells after the last
    // line end do not count.
    int64_t MeasureLines(const std::vector<ReportItem>& list);
    int64_t MeasureWrapped(const ReportItem& item);
    void DrawItem(const ReportItem& item);
    void DrawLine(const std::vector<const ReportItem*>& line);
    // Draws the lines of a list from the line position, x origin left.
    void DrawLines(const std::vector<ReportItem>& list, int left);
    void DrawHeadingLines();
    // The print date at the body's left and "- n -" ending at FooterRight,
    // at the footer position, as table printouts show them.
    void DrawPageFooter(int page);
    // Where the footer's page number ends: inside the page's margins.
    int FooterRight() const;
    void DrawHeaderLines(int left);

    int64_t ItemX(const ReportItem& item, int key) const;
    int64_t ItemY(const ReportItem& item, int key) const;
    int PageX(int key) const;
    int PageY(int key) const;

    std::u16string title_;
    ReportItemList& items_;
    Canvas* canvas_ = nullptr;
    DeviceMetrics metrics_;
    int pageCount_ = -1;
    bool headerShown_ = false;
    LinePosition line_;
    std::vector<ReportItem> formats_;
    // Formats with their bases merged in, by name, as cells asked for them;
    // emptied whenever a format is defined or the formats are cleared.
    mutable std::vector<std::pair<CStringW, ReportItem>> resolvedFormats_;
    std::vector<ReportItem> headingLines_;
    std::vector<ReportItem> headerLines_;
    std::vector<ReportItem> spareList_;
    std::vector<const ReportItem*> currentLine_;
    ReportItem pageFormat_;

    // What measuring a cell needs from its prepared item, by the cell's
    // attributes without its text: a report repeats a handful of them on
    // every line. Valid for one canvas and one set of formats.
    struct CellMeasure {
        bool visible = false;
        FontRequest request;
        bool setsColour = false;
        Colour colour;
        bool wordbreak = false;
        int width = 0;
        int64_t spaces = 0;
    };
    const CellMeasure& MeasureOf(const ReportItem& cell);
    std::unordered_map<std::u16string, CellMeasure> cellMeasures_;
    std::u16string cellKey_;

    // Fonts made on the working canvas, by request: an item's font is the
    // same object every time it is asked for again.
    struct MadeFont {
        FontRequest request;
        std::unique_ptr<Font> font;
    };
    std::vector<MadeFont> fonts_;
    Canvas* fontsCanvas_ = nullptr;
    const Font* font_ = nullptr;
    TextMetrics textMetrics_;
    // The text colour: black until an item on a colour device says otherwise.
    Colour colour_;
    int deviceColours_ = 0;
    bool printAllBW_ = false;
};
