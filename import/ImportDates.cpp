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
            if (text.HasText()) {
                text.ParseDateText(pattern, today.year, today.month, today.day);
                if (!CheckDateText(text)) text.Clear();
            }
            row.SetText(field, text);
        }
        first = false;
        converted.Add(row);
    }
    rows.Assign(converted);
}
