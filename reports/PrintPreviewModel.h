#pragma once
// The state and rules of the print preview, without its window: the page
// shown, the printout's page range, which moves the printout allows, the
// zoom and the scroll range of the enlarged page, and what the user chose.
// Moves forward ask the printout whether the next page exists.

#include <string>
#include <vector>

class Printout;

class PrintPreviewModel {
public:
    static constexpr int kResultClosed = 0;
    static constexpr int kResultPrint = 1;
    static constexpr int kResultSetup = 2;

    // Commands of the tool bar and its keys.
    static constexpr int kCmdNextPage = 3021;
    static constexpr int kCmdPreviousPage = 3020;
    static constexpr int kCmdZoomIn = 3022;
    static constexpr int kCmdZoomOut = 3023;
    static constexpr int kPageGadget = 3024;
    static constexpr int kCmdClose = 3025;
    static constexpr int kCmdFirstPage = 3027;
    static constexpr int kCmdLastPage = 3028;
    static constexpr int kCmdSetup = 3030;
    static constexpr int kCmdPrint = 24337;
    static constexpr int kAccelerators = 3029;

    static constexpr int kMaxZoom = 4;
    // Pixels of one scroll step.
    static constexpr int kScrollUnit = 10;
    // The page's distance from the edges of its area, in pixels.
    static constexpr int kPageMargin = 15;

    struct Units {
        int x = 0;
        int y = 0;
        bool operator==(const Units&) const = default;
    };

    explicit PrintPreviewModel(Printout& printout);

    void SetShowSetup(bool show) { showSetup_ = show; }
    bool GetShowSetup() const { return showSetup_; }
    // The tool bar's buttons and gadget, left to right (Setup only when shown).
    std::vector<int> GetToolBarIds() const;

    // Reads the printout's page range; once, when the preview is set up.
    void ReadPageRange();
    int GetMinPage() const { return minPage_; }
    int GetMaxPage() const { return maxPage_; }
    int GetFromPage() const { return fromPage_; }
    int GetToPage() const { return toPage_; }
    int GetCurrentPage() const { return currentPage_; }

    // Enablers of the navigation and zoom commands.
    bool CanFirstPage() const { return currentPage_ != 1; }
    bool CanPreviousPage() const { return currentPage_ != 1; }
    bool CanNextPage();
    bool CanLastPage() { return CanNextPage(); }
    bool CanZoomIn() const { return zoom_ < kMaxZoom; }
    bool CanZoomOut() const { return zoom_ > 1; }

    // The navigation commands; true when the page shown changed.
    bool FirstPage();
    bool PreviousPage();
    bool NextPage();
    bool LastPage();

    // A command of the tool bar or its keys; true when the preview ends
    // (Print, Setup, Close). Zoom commands change the zoom only.
    bool Command(int id);

    int GetZoom() const { return zoom_; }
    bool ZoomIn();
    bool ZoomOut();

    // The client area's new size (pixels): the scroll range follows the zoom
    // and the position (in scroll units) is kept within it.
    void Resize(int clientWidth, int clientHeight);
    Units GetScrollRange() const { return range_; }
    Units GetScrollPosition() const { return position_; }
    void SetScrollPosition(Units position);
    // The size of the area that holds the page: the client size times zoom.
    Units GetLayoutSize() const;

    int GetResult() const { return result_; }

    // "Page %d" with the current page's number in place of "%d".
    std::u16string PageText(const std::u16string& pattern) const;

    // The page's width as a percentage of its height: 95 x width / height
    // of the printable area (integer division); 95 when the height is unknown.
    static int PageWidthPercent(int printableWidth, int printableHeight);
    // The page's size in an area of the given height: 15 pixels inside the
    // area's left, top and bottom edges, as wide as the percentage of its height.
    static Units PageSize(int areaHeight, int percent);

private:
    Printout& printout_;
    bool showSetup_ = true;
    int minPage_ = 1;
    int maxPage_ = 1;
    int fromPage_ = 1;
    int toPage_ = 1;
    int currentPage_ = 1;
    int zoom_ = 1;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    Units range_;
    Units position_;
    int result_ = kResultClosed;
};
