/*
 * Turns the finding flags of an analysed transaction row into numbered info-pane entries, and
 * formats the text of the difference-search range. AddTransactionInfoEntries checks the flags in a
 * fixed order. It adds a red entry for each error and a blue one for each warning, and each entry
 * takes the next number. The number it answers is where a caller can go on adding entries.
 * FormatDifferenceRange fills the two placeholders of a language string with row numbers.
 */
#include "accounting/RowMessages.h"

#include "services/InfoPane.h"
#include "accounting/TipoMovBase.h"
#include "core/LangString.h"

namespace {

// The row's date as the user reads it, with a four-digit year.
CStringW DateSubject(const TipoMovBase& mov) {
    // The date is copied before it is formatted, so the row's own date text stays as it is.
    CStringW text = mov.date;
    text.FormatLocaleDateFullYear();
    return text;
}

} // namespace

int AddTransactionInfoEntries(const TipoMovBase& mov, int firstEntry) {
    InfoPane* pane = GetInfoPane();
    // Without a pane nothing is counted, so firstEntry comes back unchanged.
    if (!pane) return firstEntry;
    int line = firstEntry;
    // Both helpers share line by reference, so only set flags use up numbers and numbering stays
    // continuous across colours; for example, starting at 4 with two findings set adds entries 4
    // and 5 and answers 6.
    auto red = [&](bool flag, int text, const CStringW& subject) {
        if (flag) pane->AddRedEntry(line++, subject, text);
    };
    auto blue = [&](bool flag, int text, const CStringW& subject) {
        if (flag) pane->AddBlueEntry(line++, subject, text);
    };
    const CStringW none;
    red(mov.noEntryDate, RowMessages::kNoEntryDate, none);
    red(mov.lockedPeriod, RowMessages::kLockedPeriod, DateSubject(mov));
    red(mov.vatCodeNotFound, RowMessages::kVatCodeNotFound, mov.vatCode);
    red(mov.vatDataDiffer, RowMessages::kVatDataDiffer, mov.vatCode);
    // The VAT code is the subject when the row names no VAT account.
    red(mov.vatAccountNotFound, RowMessages::kVatAccountNotFound,
        mov.vatAccount.HasText() ? mov.vatAccount : mov.vatCode);
    red(mov.vatAccountNotInBasicCurrency, RowMessages::kVatAccountNotInBasicCurrency, mov.vatAccount);
    red(mov.vatGreaterThanAmount, RowMessages::kVatGreaterThanAmount, mov.vatAccount);
    // The three cost centres go through the same three checks, and each one uses its own message
    // id from the three-entry tables.
    const TipoMovBase::CostCentre* centres[3] = {&mov.costCentre1, &mov.costCentre2, &mov.costCentre3};
    for (int i = 0; i < 3; ++i) {
        const TipoMovBase::CostCentre& centre = *centres[i];
        red(centre.foreignWhileVatSplit, RowMessages::kCostCentreForeignWithVatSplit[i], centre.account);
        red(centre.notInEnteredCurrency, RowMessages::kCostCentreNotInEnteredCurrency[i], centre.account);
        red(centre.notFound, RowMessages::kCostCentreNotFound[i], centre.account);
    }
    blue(mov.recoverableVatWrong, RowMessages::kRecoverableVatWrong, none);
    blue(mov.dueVatWrong, RowMessages::kDueVatWrong, none);
    blue(mov.vatAccountUsedTwice, RowMessages::kVatAccountUsedTwice, mov.vatAccount);
    blue(mov.cardPercentageWithAmountType, RowMessages::kCardPercentageWithAmountType, none);
    // This red finding sits among the blue ones, so entry numbers follow this order of checks and
    // not a grouping by colour.
    red(mov.cardPercentageTooLarge, RowMessages::kCardPercentageTooLarge, none);
    blue(mov.cardPercentageUsed, RowMessages::kCardPercentageUsed, none);
    blue(mov.costCentreMinusSign, RowMessages::kCostCentreMinusSign, none);
    blue(mov.dateBeforeOpening, RowMessages::kDateBeforeOpening, DateSubject(mov));
    blue(mov.dateAfterClosing, RowMessages::kDateAfterClosing, DateSubject(mov));
    return line;
}

CStringW FormatDifferenceRange(int firstRow, int lastRow) {
    CStringW text = LoadLangString(RowMessages::kDifferenceRange);
    CStringW first, last;
    first.SetInt(firstRow, false);
    last.SetInt(lastRow, false);
    // Only the first "@1" and the first "@2" are replaced; for example, rows 12 and 40 fill the
    // range as "from row: 12 - to row: 40".
    text.ReplaceFirst(CStringW(u"@1"), first);
    text.ReplaceFirst(CStringW(u"@2"), last);
    return text;
}
