/*
 * Keeps a period choice as an on flag, begin and end texts in yyyymmdd form and a date column,
 * read from command parameters or a bag and saved back to a bag or a unit's properties.
 * InitFromTable separately records the date span of a table's rows, clamped to the accounting
 * opening and closing dates. While the flag is off the getters return empty texts and every date
 * counts as inside.
 */
#include "accounting/DatiSelezionaPeriodo.h"

#include "accounting/AccountingProperties.h"
#include "accounting/PeriodText.h"
#include "services/NamedValues.h"
#include "document/ODTabDati.h"
#include "document/OrvDataUnit.h"

namespace {

// "yyyy-mm-dd" of the command language to the stored "yyyymmdd".
CStringW CommandDateToDate(const CStringW& text) {
    CStringW date(text);
    // Every '-' is removed; nothing else is checked.
    date.RemoveChar(u'-');
    return date;
}

} // namespace

void DatiSelezionaPeriodo::ReadCommandParameters(const NamedValues& params) {
    ParametriDlgCC::ReadCommandParameters(params);
    CStringW value;
    bool given = false;
    if (params.TryGetValue(u"period_begin", value)) {
        begin = CommandDateToDate(value);
        given = true;
    }
    if (params.TryGetValue(u"period_end", value)) {
        end = CommandDateToDate(value);
        given = true;
    }
    // The flag changes only when begin or end was given: on if either text is then non-empty, off
    // otherwise. period_all is looked at only when neither was given, and its value is ignored.
    if (given)
        periodOn = begin.HasText() || end.HasText();
    else if (params.TryGetValue(u"period_all", value))
        periodOn = false;
}

void DatiSelezionaPeriodo::Load(const ContCampo& bag, int keyBase) {
    ParametriDlgCC::Load(bag, keyBase);
    bag.GetText(keyBase + kKeyBegin, begin);
    bag.GetText(keyBase + kKeyEnd, end);
    // Any non-zero stored value turns the period on.
    periodOn = bag.GetLong(keyBase + kKeyPeriodOn) != 0;
    dateColumn = bag.GetLong(keyBase + kKeyDateColumn);
}

void DatiSelezionaPeriodo::Save(ContCampo& bag, int keyBase) {
    ParametriDlgCC::Save(bag, keyBase);
    bag.SetText(keyBase + kKeyBegin, begin);
    bag.SetText(keyBase + kKeyEnd, end);
    bag.SetInt(keyBase + kKeyPeriodOn, periodOn ? 1 : 0);
    bag.SetInt(keyBase + kKeyDateColumn, dateColumn);
}

// The name, frequency and table dates take no part in the comparison.
bool DatiSelezionaPeriodo::Equals(const DatiSelezionaPeriodo& other) const {
    return periodOn == other.periodOn && dateColumn == other.dateColumn && begin == other.begin &&
           end == other.end;
}

// dateColumn is left as it was.
void DatiSelezionaPeriodo::CopyPeriodFrom(const DatiSelezionaPeriodo& other) {
    periodOn = other.periodOn;
    begin = other.begin;
    end = other.end;
}

void DatiSelezionaPeriodo::ClearPeriod() {
    periodOn = false;
    begin = CStringW();
    end = CStringW();
}

CStringW DatiSelezionaPeriodo::GetPeriodBegin() const {
    return periodOn ? begin : CStringW();
}

CStringW DatiSelezionaPeriodo::GetPeriodEnd() const {
    return periodOn ? end : CStringW();
}

CStringW DatiSelezionaPeriodo::GetPeriodName() const {
    return periodOn ? periodText : CStringW();
}

CStringW DatiSelezionaPeriodo::GetPeriodText() const {
    CStringW text;
    if (periodOn) FormatPeriodText(text, begin, end);
    return text;
}

// Starts at usableFirstDate, which stays empty until InitFromTable has found a dated row.
CStringW DatiSelezionaPeriodo::GetRangeToEndText() const {
    CStringW text;
    if (periodOn) FormatPeriodText(text, usableFirstDate, end);
    return text;
}

CStringW DatiSelezionaPeriodo::GetFrequencyText() const {
    CStringW text;
    // A frequency of 3 gives "3M"; 0 gives an empty text.
    if (frequency == 0) return text;
    text.SetInt(frequency, false);
    text += u'M';
    return text;
}

bool DatiSelezionaPeriodo::Contains(const CStringW& date) const {
    return !IsBeforeBegin(date) && !IsAfterEnd(date);
}

// Plain text comparison, which orders equal-length yyyymmdd texts by date; an empty begin sets no
// lower bound.
bool DatiSelezionaPeriodo::IsBeforeBegin(const CStringW& date) const {
    return periodOn && begin.HasText() && date < begin;
}

bool DatiSelezionaPeriodo::IsAfterEnd(const CStringW& date) const {
    return periodOn && end.HasText() && date > end;
}

void DatiSelezionaPeriodo::InitFromTable(const AccountingProperties& properties, const ODTabDati* table) {
    firstDate = lastDate = usableFirstDate = usableLastDate = CStringW();
    if (!table) return;
    CStringW date;
    for (int row = 0; row < table->GetRowCount(); ++row) {
        // Rows whose date cannot be read or is empty are skipped; with none left, all four dates
        // stay empty.
        if (!table->GetCellText(row, kDefaultDateColumn, date) || !date.HasText()) continue;
        if (!firstDate.HasText() || date < firstDate) firstDate = date;
        if (!lastDate.HasText() || date > lastDate) lastDate = date;
    }
    if (!firstDate.HasText()) return;
    usableFirstDate = firstDate;
    usableLastDate = lastDate;
    // The usable span is clamped inside the opening and closing dates when those are set.
    if (properties.openingDate.HasText() && usableFirstDate < properties.openingDate)
        usableFirstDate = properties.openingDate;
    if (properties.closingDate.HasText() && usableLastDate > properties.closingDate)
        usableLastDate = properties.closingDate;
}

void DatiSelezionaPeriodo::StoreInUnit(OrvDataUnit* unit) const {
    if (!unit) return;
    // Begin and end are stored as held even when the period is off, while property 5 is then
    // empty.
    unit->SetProperty(1, periodText);
    unit->SetProperty(2, begin);
    unit->SetProperty(3, end);
    unit->SetProperty(4, GetFrequencyText());
    unit->SetProperty(5, GetPeriodText());
}
