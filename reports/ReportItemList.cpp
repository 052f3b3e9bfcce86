/*
 * Gives every item the same page, for example 0 for not placed.
 */
#include "reports/ReportItemList.h"

void ReportItemList::SetAllPages(int page) {
    for (ReportItem& item : items_)
        item.page = page;
}
