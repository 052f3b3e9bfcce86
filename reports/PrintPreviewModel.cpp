/*
 * Implements the preview's page moves, zoom and scroll arithmetic over a printout held by
 * reference. ReadPageRange copies the printout's bounds once, and forward moves check both
 * maxPage_ and the printout's HasPage, so a printout with fewer pages than its range stops them
 * early. Command maps tool bar ids to these moves and, for Print or Setup, records the choice in
 * result_ as the preview ends. A zoom change re-runs Resize with the stored client size, which
 * rebuilds the scroll range and pulls the position back inside it.
 */
#include "reports/PrintPreviewModel.h"

#include "platform/Printout.h"

#include <algorithm>
#include <climits>

namespace {

// Scaled sizes stay in the int range whatever the window's size.
int ScaleClamped(int value, int factor) {
    // Negative sizes count as 0, and the product is taken in 64 bits and capped, so 2,000,000,000
    // at zoom 4 gives INT_MAX rather than a wrapped value.
    const long long scaled = static_cast<long long>(std::max(value, 0)) * factor;
    return static_cast<int>(std::min<long long>(scaled, INT_MAX));
}

} // namespace

PrintPreviewModel::PrintPreviewModel(Printout& printout) : printout_(printout) {}

std::vector<int> PrintPreviewModel::GetToolBarIds() const {
    std::vector<int> ids = {kCmdFirstPage, kCmdPreviousPage, kCmdNextPage, kCmdLastPage,
                            kPageGadget,   kCmdZoomIn,       kCmdZoomOut,  kCmdPrint};
    if (showSetup_) ids.push_back(kCmdSetup);
    ids.push_back(kCmdClose);
    return ids;
}

void PrintPreviewModel::ReadPageRange() {
    const Printout::PageRange range = printout_.GetPageRange();
    minPage_ = range.minPage;
    maxPage_ = range.maxPage;
    fromPage_ = range.fromPage;
    toPage_ = range.toPage;
}

bool PrintPreviewModel::CanNextPage() {
    // The bound first: the page after maxPage is never asked for.
    return currentPage_ < maxPage_ && printout_.HasPage(currentPage_ + 1);
}

bool PrintPreviewModel::FirstPage() {
    if (currentPage_ == 1) return false;
    currentPage_ = 1;
    return true;
}

bool PrintPreviewModel::PreviousPage() {
    if (currentPage_ <= minPage_) return false;
    --currentPage_;
    return true;
}

bool PrintPreviewModel::NextPage() {
    if (!CanNextPage()) return false;
    ++currentPage_;
    return true;
}

bool PrintPreviewModel::LastPage() {
    // Walks forward one page at a time, asking the printout at each step, so it stops at the last
    // page that exists: with maxPage_ 5 and only pages 1 to 3 present, page 1 moves to 3.
    int n = currentPage_;
    while (n < maxPage_ && printout_.HasPage(n + 1))
        ++n;
    if (n <= currentPage_) return false;
    currentPage_ = n;
    return true;
}

// Navigation and zoom return false, so the preview stays open whether or not the move happened;
// Close ends it with result_ unchanged.
bool PrintPreviewModel::Command(int id) {
    switch (id) {
    case kCmdFirstPage:
        FirstPage();
        return false;
    case kCmdPreviousPage:
        PreviousPage();
        return false;
    case kCmdNextPage:
        NextPage();
        return false;
    case kCmdLastPage:
        LastPage();
        return false;
    case kCmdZoomIn:
        ZoomIn();
        return false;
    case kCmdZoomOut:
        ZoomOut();
        return false;
    case kCmdPrint:
        result_ = kResultPrint;
        return true;
    case kCmdSetup:
        // Only the button asks it, and only when it is offered.
        if (!showSetup_) return false;
        result_ = kResultSetup;
        return true;
    case kCmdClose:
        return true;
    default:
        return false;
    }
}

bool PrintPreviewModel::ZoomIn() {
    if (!CanZoomIn()) return false;
    zoom_ *= 2;
    Resize(clientWidth_, clientHeight_);
    return true;
}

bool PrintPreviewModel::ZoomOut() {
    if (!CanZoomOut()) return false;
    zoom_ /= 2;
    Resize(clientWidth_, clientHeight_);
    return true;
}

void PrintPreviewModel::Resize(int clientWidth, int clientHeight) {
    clientWidth_ = std::max(clientWidth, 0);
    clientHeight_ = std::max(clientHeight, 0);
    // At zoom 1 the page fills the client area and nothing scrolls. At zoom 2 an 800 by 600 area
    // gives a range of 1600 / 10 = 160 by 1200 / 10 = 120 scroll units.
    if (zoom_ > 1)
        range_ = {ScaleClamped(clientWidth_, zoom_) / kScrollUnit, ScaleClamped(clientHeight_, zoom_) / kScrollUnit};
    else
        range_ = {0, 0};
    // Re-clamping the old position keeps it inside a range that has just shrunk, for example after
    // a zoom out.
    SetScrollPosition(position_);
}

void PrintPreviewModel::SetScrollPosition(Units position) {
    position_.x = std::clamp(position.x, 0, range_.x);
    position_.y = std::clamp(position.y, 0, range_.y);
}

PrintPreviewModel::Units PrintPreviewModel::GetLayoutSize() const {
    return {ScaleClamped(clientWidth_, zoom_), ScaleClamped(clientHeight_, zoom_)};
}

std::u16string PrintPreviewModel::PageText(const std::u16string& pattern) const {
    std::u16string shown = pattern;
    // Only the first "%d" is replaced; a pattern without one is shown as it is.
    const std::size_t place = shown.find(u"%d");
    if (place == std::u16string::npos) return shown;
    const std::string digits = std::to_string(currentPage_);
    // The digits are ASCII, so each char widens to one UTF-16 unit.
    shown.replace(place, 2, std::u16string(digits.begin(), digits.end()));
    return shown;
}

int PrintPreviewModel::PageWidthPercent(int printableWidth, int printableHeight) {
    if (printableHeight <= 0 || printableWidth <= 0) return 95;
    // For a printable area 2000 wide and 2800 high: 95 * 2000 / 2800 = 67.
    return static_cast<int>(std::min<long long>(95LL * printableWidth / printableHeight, INT_MAX));
}

PrintPreviewModel::Units PrintPreviewModel::PageSize(int areaHeight, int percent) {
    // An area 600 high gives a page 570 high; at 67 percent it is 570 * 67 / 100 = 381 wide. A
    // negative percentage counts as 0.
    const int height = std::max(areaHeight - 2 * kPageMargin, 0);
    const long long width = static_cast<long long>(height) * std::max(percent, 0) / 100;
    return {static_cast<int>(std::min<long long>(width, INT_MAX)), height};
}
