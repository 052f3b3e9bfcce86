#pragma once
// The styled report list of the printing benchmarks: a heading and a header
// line on every page, numbered text lines, optional section gaps and page
// breaks at fixed intervals.

#include "core/Utf8.h"
#include "reports/ReportItemList.h"

#include <string>
#include <utility>

namespace reportbench {

inline ReportItem Line(int kind, const std::string& text) {
    ReportItem item(kind, true);
    item.Set(ReportItem::kKeyText, Utf8ToText(text));
    return item;
}

// gapEvery, breakEvery: a section gap or a page break after every so many
// lines; 0 for none.
inline void BuildList(ReportItemList& list, int lines, int gapEvery, int breakEvery) {
    for (const auto& [key, value] :
         {std::pair{1, u"650"}, {2, u"300"}, {3, u"320"}, {4, u"0"}, {7, u"250"}, {10, u"400"}})
        list.GetPageFormat().Set(key, value);
    list.Add(Line(ReportItem::kHeadingLine, "Report heading"));
    list.Add(Line(ReportItem::kHeaderLine, "Column header"));
    ReportItem gap(ReportItem::kSectionGap);
    gap.Set(ReportItem::kKeySpaceAbove, u"50");
    for (int i = 1; i <= lines; ++i) {
        list.Add(Line(ReportItem::kText, "Line " + std::to_string(i)));
        if (gapEvery > 0 && i % gapEvery == 0) list.Add(gap);
        if (breakEvery > 0 && i % breakEvery == 0) list.Add(ReportItem(ReportItem::kPageBreak));
    }
}

} // namespace reportbench
