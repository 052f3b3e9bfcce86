/*
 * Writes the shared top of an enhanced report into an item list. The margins go into the page
 * format, the cover page is a few large text lines followed by a page break, and the page header
 * is one heading line per non-empty row, with sizes falling from 16 to 12.
 */
#include "reports/ReportIntestazione.h"

#include "accounting/ReportBilancioOpzioni.h"
#include "reports/ReportItem.h"
#include "reports/ReportItemList.h"

void ReportIntestazione::ApplyPageFormat(ReportItemList& list, const ContCampo& margins) {
    ReportItem& page = list.GetPageFormat();
    // Only the margin keys are copied. Other page format keys, such as landscape, are not touched
    // here.
    for (int key : ReportBilancioOpzioni::kMarginKeys)
        page.attributes.CopyKeyFrom(key, margins);
}

void ReportIntestazione::AddCoverPage(ReportItemList& list, const Rows& rows) {
    auto line = [](const CStringW& text, const char16_t* size) {
        ReportItem item(ReportItem::kText, true);
        item.Set(ReportItem::kKeyFontSize, size);
        item.Set(ReportItem::kKeyText, text);
        return item;
    };
    // An empty first line with 400 (40 mm) of space above pushes the titles down the cover.
    ReportItem first = line(CStringW(), u"18");
    first.Set(ReportItem::kKeySpaceAbove, u"400");
    list.Add(first);
    list.Add(line(rows[0], u"18"));
    list.Add(line(rows[1], u"16"));
    if (rows[2].HasText()) list.Add(line(rows[2], u"14"));
    if (rows[3].HasText()) list.Add(line(rows[3], u"14"));
    list.Add(ReportItem(ReportItem::kPageBreak));
}

void ReportIntestazione::AddPageHeader(ReportItemList& list, const Rows& rows) {
    const char16_t* sizes[] = {u"16", u"14", u"12", u"12"};
    // The first row is bold; the rows below keep it while it is printed.
    const bool bold = rows[0].HasText();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].HasText()) continue;
        ReportItem item(ReportItem::kHeadingLine, true);
        if (bold) item.Set(ReportItem::kKeyFontStyle, u"bold");
        item.Set(ReportItem::kKeyFontSize, sizes[i]);
        item.Set(ReportItem::kKeyText, rows[i]);
        list.Add(item);
    }
}
