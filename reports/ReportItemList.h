#pragma once
// The items of a styled report in order, with the page format the builder
// fills (a kind-8 item). The list owns copies of its items; it must not change
// while a printout of it exists.

#include "reports/ReportItem.h"

#include <algorithm>
#include <vector>

class ReportItemList {
public:
    ReportItemList() : pageFormat_(ReportItem::kPageFormat) {}

    ReportItem& GetPageFormat() { return pageFormat_; }
    const ReportItem& GetPageFormat() const { return pageFormat_; }

    // Appends a copy.
    void Add(const ReportItem& item) { items_.push_back(item); }
    // Room for count items in all, so that a long report is not copied as it grows.
    void Reserve(int count) { items_.reserve(size_t(std::max(count, 0))); }
    int Count() const { return int(items_.size()); }
    ReportItem& At(int index) { return items_[size_t(index)]; }
    const ReportItem& At(int index) const { return items_[size_t(index)]; }
    void SetAllPages(int page);

private:
    std::vector<ReportItem> items_;
    ReportItem pageFormat_;
};
