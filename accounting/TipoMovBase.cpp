/*
 * Analyses the shared part of a transaction row in three stages that the derived kinds call in
 * order. AnalyseCommon reads the date, VAT code and VAT cells, and looks up the VAT account and
 * the cost centres. DecidePostings turns the rows found and the error flags into postVat and each
 * centre's post flag. CheckCommon adds the period and lock flags and folds every flag into
 * rowState. The Get...Posting methods then return the stored amounts, with the sign reversed where
 * required. Reset must come before each row, because many flags are only ever set to true.
 */
#include "accounting/TipoMovBase.h"

#include "accounting/CalcoloIva.h"
#include "accounting/ContBase.h"
#include "accounting/TotalsHelpers.h"
#include "document/ODTabDati.h"
#include "document/RowRecord.h"

namespace {

// Amount type 1 or 2: the card percentage has no use.
bool IsAmountTypeWithoutVat(const CStringW& amountType) {
    // An empty cell counts as type 0, which is neither type, so the card percentage stays
    // relevant.
    const int type = amountType.HasText() ? amountType.ToInt() : 0;
    return type == CalcoloIva::kAmountExcludesVat || type == CalcoloIva::kAmountIsVat;
}

bool IsHundredOrMore(const CStringW& percentage) {
    if (!percentage.HasText()) return false;
    AmountDecimal value, hundred;
    value.SetText(percentage);
    hundred.SetInt(100);
    // A value that AmountDecimal marks as special never counts; otherwise 100 gives true and 99.5
    // gives false.
    return !value.IsSpecial() && !(value < hundred);
}

// The text is taken by value, so the sign prefix is stripped from a copy and the caller's text is
// left untouched.
CStringW WithoutSignPrefix(CStringW text) {
    TakeSignPrefix(text, 0);
    return text;
}

// Field by field: the texts keep their buffers, which a recheck reuses for every row.
void ResetCostCentre(TipoMovBase::CostCentre& centre) {
    centre.account.Clear();
    centre.currency.Clear();
    centre.amount.Clear();
    centre.amountInCurrency.Clear();
    centre.negative = false;
    centre.row = -1;
    centre.tableId = 0;
    centre.post = false;
    centre.notFound = false;
    centre.notInEnteredCurrency = false;
    centre.foreignWhileVatSplit = false;
    centre.error = false;
}

} // namespace

void TipoMovBase::Reset(int row) {
    // The state must go back to 0, because CheckCommon only raises it and never sets 1 over a 2,
    // so a stale 2 would carry into the next row.
    rowState = 0;
    rowIndex = row;
    notPosted = false;
    systemCode.Clear();
    date.Clear();
    hasPostings = false;
    vatCode.Clear();
    vatCodeRow = -1;
    noWarning = false;
    vatCodeNotFound = false;
    vatDataDiffer = false;
    vatAccount.Clear();
    vatAccountTyped.Clear();
    vatAccountCurrency.Clear();
    postedVat.Clear();
    postedVatInCurrency.Clear();
    grossAmount.Clear();
    grossLessPostedVat.Clear();
    vatSideAccount.Clear();
    vatAccountRow = -1;
    vatAccountTable = 0;
    postVat = false;
    vatNegative = false;
    vatMarkedNegative = false;
    vatAccountNotFound = false;
    vatAccountNotInBasicCurrency = false;
    vatGreaterThanAmount = false;
    recoverableVatWrong = false;
    dueVatWrong = false;
    vatAccountUsedTwice = false;
    vatNotPosted = false;
    cardPercentageWithAmountType = false;
    cardPercentageUsed = false;
    cardPercentageTooLarge = false;
    ResetCostCentre(costCentre1);
    ResetCostCentre(costCentre2);
    ResetCostCentre(costCentre3);
    costCentreMinusSign = false;
    dateBeforeOpening = false;
    dateAfterClosing = false;
    noEntryDate = false;
    lockedPeriod = false;
}

bool TipoMovBase::AnalyseCommon(const RowRecord& row, ContBase& owner) {
    // The date and system code are read even for a generated row, so they stay filled after the
    // early false return.
    row.GetCellText(kDateColumn, date);
    row.GetCellText(kSystemCodeColumn, systemCode);
    if (row.GetReservedA() == ContBase::kGeneratedRowKind) return false;

    const AccountingProperties& properties = owner.GetProperties();
    const bool hasVat = properties.hasVat;
    if (hasVat) {
        row.GetCellText(CalcoloIva::kVatCodeColumn, vatCode);
        // Strips the sign prefix so that the lookup uses the bare code.
        TakeSignPrefix(vatCode, 0);
        if (vatCode.HasText()) {
            ODTabDati* codes = owner.GetVatCodes();
            if (!CalcoloIva::FindVatCodeRow(codes, vatCode, vatCodeRow)) {
                vatCodeNotFound = true;
            } else {
                const RigaList& rows = codes->GetRows();
                auto code = [&](int column) {
                    CStringW text;
                    rows.GetCellText(vatCodeRow, column, text);
                    return text;
                };
                noWarning = code(CalcoloIva::kCodeNoWarningColumn).HasText();
                CStringW rate = row.CellText(CalcoloIva::kVatRateColumn);
                // The row's rate is compared without its sign, so a signed rate does not count as
                // differing from the code.
                rate.RemoveSign();
                // An empty account or rounding in the code means the file-wide default, so the row
                // is compared with that default, not with an empty text.
                CStringW codeAccount = code(CalcoloIva::kCodeVatAccountColumn);
                if (!codeAccount.HasText()) codeAccount = properties.vatAccount;
                CStringW codeRounding = code(CalcoloIva::kCodeRoundingColumn);
                if (!codeRounding.HasText()) codeRounding = properties.vatRounding;
                // Any one difference marks the row: rate, due marker, amount type, VAT account
                // (sign prefixes ignored), rate on gross, or rounding step. For example, a code
                // whose rate changed after the row was entered no longer matches the rate stored
                // in the row.
                vatDataDiffer =
                    rate != code(CalcoloIva::kCodeRateColumn) ||
                    row.CellText(CalcoloIva::kDueMarkerColumn) != code(CalcoloIva::kCodeIsDueColumn) ||
                    row.CellText(CalcoloIva::kAmountTypeColumn) != code(CalcoloIva::kCodeAmountTypeColumn) ||
                    WithoutSignPrefix(row.CellText(CalcoloIva::kVatAccountColumn)) !=
                        WithoutSignPrefix(codeAccount) ||
                    row.CellText(CalcoloIva::kRateOnGrossColumn) !=
                        code(CalcoloIva::kCodeRateOnGrossColumn) ||
                    row.CellText(CalcoloIva::kRoundingStepColumn) != codeRounding;
            }
        }
    }

    // Most rows hold none of the VAT cells read below: one walk over the row
    // tells, where each read would walk the whole row to find nothing.
    using V = CalcoloIva;
    const bool vatCells =
        vatCode.HasText() ||
        row.HasAnyColumn({V::kTooLargeMarkerColumn, V::kCardPercentageColumn, V::kAmountTypeColumn,
                          V::kPostedVatColumn, V::kGrossColumn, V::kGrossLessPostedVatColumn,
                          kVatSideAccountColumn, V::kVatAccountColumn, V::kNegativeMarkerColumn});
    // Only the exact text "1" sets the flag. It is read even when the file has no VAT, because the
    // cells alone decide vatCells.
    if (vatCells) vatGreaterThanAmount = row.CellText(CalcoloIva::kTooLargeMarkerColumn).EqualsText(u"1");

    if (hasVat && vatCells) {
        const CStringW cardPercentage = row.CellText(CalcoloIva::kCardPercentageColumn);
        const bool withoutVat = IsAmountTypeWithoutVat(row.CellText(CalcoloIva::kAmountTypeColumn));
        // Left false for a code that is not found, so the row shows only that error and not this
        // warning as well.
        if (!vatCodeNotFound) cardPercentageWithAmountType = cardPercentage.HasText() && withoutVat;
        // Any card percentage at all makes the row a warning in CheckCommon, whether or not the
        // two checks around it fire.
        cardPercentageUsed = cardPercentage.HasText();
        // The calculation refuses such a percentage (CalcoloIva::Calculate).
        cardPercentageTooLarge =
            vatCode.HasText() && !vatCodeNotFound && !withoutVat && IsHundredOrMore(cardPercentage);

        // The cells of a code that is not found stay for the user to see, but
        // nothing posts from them: the row is in error and carries no VAT.
        if (!vatCodeNotFound) {
            row.GetCellText(CalcoloIva::kPostedVatColumn, postedVat);
            // The posted VAT is kept unsigned; its direction comes from vatNegative, which
            // GetVatPosting applies.
            postedVat.RemoveSign();
            row.GetCellText(CalcoloIva::kGrossColumn, grossAmount);
            row.GetCellText(CalcoloIva::kGrossLessPostedVatColumn, grossLessPostedVat);
        }
        row.GetCellText(kVatSideAccountColumn, vatSideAccount);
        row.GetCellText(CalcoloIva::kVatAccountColumn, vatAccountTyped);
        // vatAccountTyped keeps the whole cell, while vatAccount holds only the account part used
        // for the lookup.
        owner.GetAccountCodePart(vatAccount, vatAccountTyped, 0);
        if (vatAccount.HasText()) {
            // On a failed lookup the table and row go back to 0 and -1, so DecidePostings, which
            // tests the row, never posts to a stale position.
            if (!owner.FindAccountOrCategory(vatAccount, vatAccountTable, vatAccountRow)) {
                vatAccountNotFound = true;
                vatAccountTable = 0;
                vatAccountRow = -1;
            }
        } else if (postedVat.HasText()) {
            // VAT split off with no account to take it would unbalance the books unseen.
            vatAccountNotFound = true;
        }
        // Both flags start from the marker cell; only vatNegative is read by GetVatPosting.
        vatNegative = vatMarkedNegative = row.CellText(CalcoloIva::kNegativeMarkerColumn).HasText();
    }

    // The cost centres are read whether or not the file has VAT.
    ReadCostCentres(row, owner);
    return true;
}

void TipoMovBase::ReadCostCentres(const RowRecord& row, ContBase& owner) {
    struct Slot {
        CostCentre* centre;
        int column;
        char16_t prefix;
    };
    // A row with none of the three cells leaves every centre as Reset left it.
    if (!row.HasAnyColumn(kCostCentre1Column, kCostCentre2Column, kCostCentre3Column)) return;
    const AccountingProperties& properties = owner.GetProperties();
    for (const Slot& slot :
         {Slot{&costCentre1, kCostCentre1Column, u'.'}, Slot{&costCentre2, kCostCentre2Column, u','},
          Slot{&costCentre3, kCostCentre3Column, u';'}}) {
        CostCentre& centre = *slot.centre;
        row.GetCellText(slot.column, centre.account);
        // The return value tells whether the code was typed negative, which later reverses its
        // amounts.
        centre.negative = TakeSignPrefix(centre.account, slot.prefix);
        if (!centre.account.HasText()) continue;
        // Only a centre with a code counts toward hasPostings, which CheckCommon uses to require a
        // date.
        hasPostings = true;
        // As with the VAT account, a failed lookup resets table and row, so the centre cannot
        // post.
        if (!owner.FindAccountOrCategory(centre.account, centre.tableId, centre.row)) {
            centre.notFound = true;
            centre.tableId = 0;
            centre.row = -1;
        }
        // A negative centre is only a warning, and only when the file takes the centre's sign from
        // the category.
        if (centre.negative && properties.costCentreSignFromCategory) costCentreMinusSign = true;
    }
}

void TipoMovBase::DecidePostings(const RowRecord& /*row*/, const bool& hasVat) {
    // An earlier decision, either way, is kept. A row of 0 or more means the account was found, so
    // a found account not in basic currency becomes vatNotPosted instead of posting.
    if (hasVat && !vatNotPosted && !postVat && vatAccountRow >= 0) {
        if (vatAccountNotFound || vatAccountNotInBasicCurrency)
            vatNotPosted = true;
        else
            postVat = true;
    }
    for (CostCentre* centre : {&costCentre1, &costCentre2, &costCentre3}) {
        // The error is recomputed from its three causes on every call; a centre not found keeps
        // row -1 and so never posts.
        centre->error = centre->notFound || centre->notInEnteredCurrency || centre->foreignWhileVatSplit;
        if (centre->row >= 0 && !centre->error) centre->post = true;
    }
}

void TipoMovBase::CheckCommon(const RowRecord& row, ContBase& owner) {
    const AccountingProperties& properties = owner.GetProperties();
    if (date.HasText()) {
        dateBeforeOpening = properties.openingDate.HasText() && properties.openingDate > date;
        dateAfterClosing = properties.closingDate.HasText() && properties.closingDate < date;
        // A row dated on or before the lock date is locked unless it already carries a lock
        // number.
        lockedPeriod = properties.lockActiveDate.HasText() && date <= properties.lockActiveDate &&
                       !row.CellText(kLockNumberColumn).HasText();
    } else {
        // An undated row is in error only when dates are required or a lock is active, and only
        // when it actually posts something.
        noEntryDate = (properties.dateRequired || properties.lockActiveDate.HasText()) && hasPostings;
    }

    const bool warning = cardPercentageWithAmountType || cardPercentageUsed || dateBeforeOpening ||
                         dateAfterClosing || costCentreMinusSign || vatAccountUsedTwice ||
                         recoverableVatWrong || dueVatWrong;
    // A warning never lowers an error already set, for example by a derived kind's own checks.
    if (warning && rowState != 2) rowState = 1;

    const bool error = vatCodeNotFound || vatAccountNotFound || vatDataDiffer ||
                       vatAccountNotInBasicCurrency || vatGreaterThanAmount || cardPercentageTooLarge ||
                       costCentre1.error || costCentre2.error || costCentre3.error;
    if (error) rowState = 2;

    // Of all the errors, only these two also keep the row out of posting; the others leave
    // notPosted false.
    if (lockedPeriod || noEntryDate) {
        rowState = 2;
        notPosted = true;
    }
}

bool TipoMovBase::GetVatPosting(CStringW& amount, CStringW& amountInCurrency) const {
    amount.Clear();
    amountInCurrency.Clear();
    // Nothing posts unless DecidePostings chose to post the VAT and CheckCommon left the row
    // postable.
    if (!postVat || notPosted) return false;
    amount = postedVat;
    amountInCurrency = postedVatInCurrency;
    if (!amount.HasText() && !amountInCurrency.HasText()) return false;
    // For example, a posted VAT of 20.00 with the negative marker comes back as -20.00.
    if (vatNegative) {
        amount.ToggleSign();
        amountInCurrency.ToggleSign();
    }
    return true;
}

bool TipoMovBase::GetCostCentrePosting(const CostCentre& centre, CStringW& amount,
                                       CStringW& amountInCurrency) const {
    amount.Clear();
    amountInCurrency.Clear();
    if (!centre.post || notPosted) return false;
    amount = centre.amount;
    amountInCurrency = centre.amountInCurrency;
    // A centre with no amount in either currency posts nothing, even when post is set.
    if (!amount.HasText() && !amountInCurrency.HasText()) return false;
    // The sign of the code reverses the amount, whatever its own sign.
    if (centre.negative) {
        amount.ToggleSign();
        amountInCurrency.ToggleSign();
    }
    return true;
}

bool TipoMovBase::GetCostCentre1Posting(CStringW& amount, CStringW& amountInCurrency) const {
    return GetCostCentrePosting(costCentre1, amount, amountInCurrency);
}

bool TipoMovBase::GetCostCentre2Posting(CStringW& amount, CStringW& amountInCurrency) const {
    return GetCostCentrePosting(costCentre2, amount, amountInCurrency);
}

bool TipoMovBase::GetCostCentre3Posting(CStringW& amount, CStringW& amountInCurrency) const {
    return GetCostCentrePosting(costCentre3, amount, amountInCurrency);
}

const TipoMovBase::CostCentre& TipoMovBase::CostCentreAt(int index) const {
    // An index of 0 or less gives centre 1, and one of 2 or more gives centre 3, so any index maps
    // to a centre.
    return index <= 0 ? costCentre1 : index == 1 ? costCentre2 : costCentre3;
}

bool TipoMovBase::GetCostCentrePostingAt(int index, CStringW& amount, CStringW& amountInCurrency) const {
    return GetCostCentrePosting(CostCentreAt(index), amount, amountInCurrency);
}
