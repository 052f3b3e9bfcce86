/*
 * Attribute access by key; Set returns the item, so that calls can be chained.
 */
#include "reports/ReportItem.h"

ReportItem& ReportItem::Set(int key, const CStringW& value) {
    attributes.SetText(key, value);
    return *this;
}

CStringW ReportItem::Get(int key) const {
    CStringW value;
    attributes.GetText(key, value);
    return value;
}
