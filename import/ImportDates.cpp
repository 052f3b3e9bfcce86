#include "import/ImportDates.h"

#include "core/ContCampo.h"
#include "core/DateUtils.h"
#include "core/ListNode.h"
#include "core/ListaContCampo.h"
#include "core/LocaleInfo.h"
#include "platform/Clock.h"

namespace {

constexpr int kRowsLooked = 40;

bool AllDigits(const CStringW& text, unsigned first, unsigned count) {
    for (unsigned i = first; i < first + count; ++i) {
        const char16_t ch = text.GetAt(i);
        if (ch < u'0' || ch > u'9') return false;
    }
    return true;
}

// The text as a stored date when the pattern reads it whole; otherwise it
// stays as written, for the row's date check to refuse it in its own words.
void ReadImportDate(CStringW& text, const CStringW& pattern, const LocalDateTime& today) {
    CStringW plain(text);
    plain.NormalizeFullWidth(0);
    if (!IsPlainDateText(plain.Units())) return;
    CStringW date(text);
    if (!date.ParseDateText(pattern, today.year, today.month, today.day)) return;
    CStringW checked(date);
    if (CheckDateText(checked) && checked.GetLength() == 8) text = date;
}

} // namespace

CStringW DetectImportDatePattern(const ListaContCampo& rows, int field) {
    int looked = 0;
    for (const ListNode* node = rows.GetFirstNode(); node && looked < kRowsLooked;
         node = node->GetNext(), ++looked) {
        const auto* row = static_cast<const ContCampo*>(node->GetStorage());
        if (!row) continue;
        CStringW text;
        row->GetText(field, text);
        text.TrimChar(u' ');
        if (text.GetLength() == 8 && AllDigits(text, 0, 8)) return CStringW();
        if (text.GetLength() == 10 && AllDigits(text, 0, 4) && !AllDigits(text, 4, 1))
            return CStringW(u"yyyy-mm-dd");
    }
    return GetShortDatePattern(true);
}

void ConvertImportDates(ListaContCampo& rows, int field, const CStringW& pattern, bool withFirstRow) {
    const LocalDateTime today = CurrentClock().Now();
    // Rebuilt in one walk: rows reached by index would be found from an end each time.
    ListaContCampo converted;
    bool first = true;
    for (const ListNode* node = rows.GetFirstNode(); node; node = node->GetNext()) {
        const auto* stored = static_cast<const ContCampo*>(node->GetStorage());
        if (!stored) continue;
        ContCampo row(*stored);
        if (!first || withFirstRow) {
            CStringW text;
            row.GetText(field, text);
            text.TrimChar(u' ');
            if (text.HasText()) ReadImportDate(text, pattern, today);
            row.SetText(field, text);
        }
        first = false;
        converted.Add(row);
    }
    rows.Assign(converted);
}
