/*
 * Computes the VAT breakdown of one transaction row and mirrors it in the sixteen row cells listed
 * in kStoredCells. StoreInRow, ClearFromRow and LoadFromRow all walk that one table, which keeps
 * the three in step. Calculate resets the state, and LoadVatCode takes the rate, account,
 * rounding, due marker and amount type from the VAT codes table, falling back to the owner's
 * properties. VatSplit then splits the unsigned amount according to the amount type.
 * CalculateAndStore writes or clears the cells from the resulting texts and sets rowChanged. The
 * code's leading minus and its due marker together decide the sign of the VAT texts.
 */
#include "accounting/CalcoloIva.h"

#include "accounting/ContBase.h"
#include "accounting/VatSplit.h"
#include "document/DocumentBaseData.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"

// Each entry pairs a column with the member text that fills it. StoreInRow and ClearFromRow write
// the cells in this order.
const CalcoloIva::StoredCell CalcoloIva::kStoredCells[16] = {
    {kVatRateColumn, &CalcoloIva::vatRate},
    {kEffectiveRateColumn, &CalcoloIva::effectiveRate},
    {kTaxableColumn, &CalcoloIva::taxableAmount},
    {kVatAmountColumn, &CalcoloIva::vatAmount},
    {kCardCommissionColumn, &CalcoloIva::cardCommission},
    {kNegativeMarkerColumn, &CalcoloIva::negativeMarker},
    {kNonDeductibleVatColumn, &CalcoloIva::nonDeductibleVat},
    {kPostedVatColumn, &CalcoloIva::postedVat},
    {kVatAccountColumn, &CalcoloIva::vatAccount},
    {kDueMarkerColumn, &CalcoloIva::dueMarker},
    {kTooLargeMarkerColumn, &CalcoloIva::tooLargeMarker},
    {kAmountTypeColumn, &CalcoloIva::amountTypeText},
    {kRateOnGrossColumn, &CalcoloIva::rateOnGross},
    {kRoundingStepColumn, &CalcoloIva::roundingStep},
    {kGrossColumn, &CalcoloIva::grossAmount},
    {kGrossLessPostedVatColumn, &CalcoloIva::grossLessPostedVat},
};

namespace {

// Removes a leading minus; true when there was one.
bool TakeLeadingMinus(CStringW& text) {
    // A zero or positive sign leaves the text untouched.
    if (text.GetSign() >= 0) return false;
    text.RemoveSign();
    return true;
}

// An empty text keeps the default value. A value that IsSpecial reports is replaced by 0, so
// callers always get a number they can use.
AmountDecimal Read(const CStringW& text) {
    AmountDecimal value;
    if (text.HasText()) value.SetText(text);
    if (value.IsSpecial()) value.SetInt(0);
    return value;
}

// The rate the split uses: a rate on gross becomes the rate on net; the
// sign of a stored (negative) rate stays with the result.
CStringW RateUsedFor(const CStringW& rate, const CStringW& onGross) {
    // The minus is taken off before the conversion and put back afterwards. For example, -22 comes
    // out as the negative of what 22 gives.
    CStringW unsignedRate = rate;
    const bool minus = TakeLeadingMinus(unsignedRate);
    CStringW out;
    RateOnNetFromRateOnGross(onGross, unsignedRate, out);
    if (minus) out.MakeNegative();
    return out;
}

} // namespace

// row is set to -1 first, so it is -1 on every early false. The key index is rebuilt only when the
// table is keyed on the code column; the lookup always runs on that column.
bool CalcoloIva::FindVatCodeRow(ODTabDati* codes, const CStringW& code, int& row) {
    row = -1;
    if (!codes) return false;
    if (codes->GetKeyColumn() == kCodeKeyColumn) codes->RebuildKeyIndex(false);
    return codes->FindRowByKey(kCodeKeyColumn, code, row);
}

// Without an owner or a document, format stays {0, 0}.
CalcoloIva::CalcoloIva(ContBase* ownerIn) : owner(ownerIn) {
    if (owner && owner->GetDocument()) format = owner->GetDocument()->GetBaseData().amountFormat;
    Reset(false);
}

// With false, every text keeps its content. Only the flags, the code row and the amount type go
// back to their start values.
void CalcoloIva::Reset(bool alsoTexts) {
    vatCodeRow = -1;
    codeNotFound = false;
    vatGreaterThanAmount = false;
    rowChanged = false;
    minusPrefix = false;
    isDue = false;
    negative = false;
    cardPercentageTooLarge = false;
    amountType = 0;
    if (!alsoTexts) return;
    for (CStringW* text : {&cardPercentage,
                           &cardCommission,
                           &nonDeductiblePercentage,
                           &nonDeductibleVat,
                           &postedVat,
                           &taxableAmount,
                           &amountWithCommission,
                           &vatAmount,
                           &vatRate,
                           &rateUsed,
                           &effectiveRate,
                           &rateOnGross,
                           &vatCode,
                           &vatAccount,
                           &amountTypeText,
                           &dueMarker,
                           &negativeMarker,
                           &roundingStep,
                           &grossAmount,
                           &grossLessPostedVat,
                           &tooLargeMarker,
                           &unsignedAmount})
        text->Clear();
}

// vatCode is kept without its minus, and minusPrefix records whether there was one. An empty code
// returns false without setting codeNotFound, so CalculateAndStore clears the cells. Only a code
// missing from the table keeps them.
bool CalcoloIva::LoadVatCode(const RowRecord& row) {
    vatCode = row.CellText(kVatCodeColumn);
    minusPrefix = TakeLeadingMinus(vatCode);
    if (!vatCode.HasText()) return false;
    ODTabDati* codes = owner ? owner->GetVatCodes() : nullptr;
    if (!FindVatCodeRow(codes, vatCode, vatCodeRow)) {
        codeNotFound = true;
        return false;
    }
    // owner is non-null here: a null owner gives a null table, and FindVatCodeRow returns false
    // for that.
    const AccountingProperties& properties = owner->GetProperties();
    cardPercentage = row.CellText(kCardPercentageColumn);
    nonDeductiblePercentage = row.CellText(kNonDeductiblePercentageColumn);
    const RigaList& rows = codes->GetRows();
    rows.GetCellText(vatCodeRow, kCodeRateColumn, vatRate);
    rows.GetCellText(vatCodeRow, kCodeRateOnGrossColumn, rateOnGross);
    rows.GetCellText(vatCodeRow, kCodeVatAccountColumn, vatAccount);
    // An empty account cell in the code falls back to the file-wide property. The rounding step
    // below does the same.
    if (!vatAccount.HasText()) vatAccount = properties.vatAccount;
    rows.GetCellText(vatCodeRow, kCodeIsDueColumn, dueMarker);
    isDue = dueMarker.HasText();
    rows.GetCellText(vatCodeRow, kCodeRoundingColumn, roundingStep);
    if (!roundingStep.HasText()) roundingStep = properties.vatRounding;
    rows.GetCellText(vatCodeRow, kCodeAmountTypeColumn, amountTypeText);
    // Calculate treats any value other than 1 or 2 as "amount includes VAT".
    amountType = amountTypeText.ToInt();
    rateUsed = RateUsedFor(vatRate, rateOnGross);
    return true;
}

// Unlike LoadVatCode, this neither looks up the table nor checks the code. The flags come from
// whether their marker cells hold any text at all.
bool CalcoloIva::LoadFromRow(const RowRecord& row) {
    Reset(true);
    vatCode = row.CellText(kVatCodeColumn);
    minusPrefix = TakeLeadingMinus(vatCode);
    cardPercentage = row.CellText(kCardPercentageColumn);
    nonDeductiblePercentage = row.CellText(kNonDeductiblePercentageColumn);
    for (const StoredCell& cell : kStoredCells)
        this->*cell.text = row.CellText(cell.column);
    rateUsed = RateUsedFor(vatRate, rateOnGross);
    isDue = dueMarker.HasText();
    negative = negativeMarker.HasText();
    vatGreaterThanAmount = tooLargeMarker.HasText();
    amountType = amountTypeText.ToInt();
    return true;
}

// Resetting first makes sure a failed call leaves no texts from an earlier row.
bool CalcoloIva::Calculate(const RowRecord& row, const CStringW& amount) {
    Reset(true);
    if (!owner || !owner->GetVatCodes() || !LoadVatCode(row)) return false;
    unsignedAmount = amount;
    // The amount's sign is dropped. The direction of the VAT comes only from the code's minus and
    // the due marker, further down.
    unsignedAmount.RemoveSign();

    // Each amount is read once and handed on with its value; the rate is
    // divided by 100 once for all steps.
    VatSplit::Amount unsignedValue;
    unsignedValue.Read(unsignedAmount, format);
    VatSplit::Rate rate;
    rate.Read(rateUsed);
    VatSplit::Amount vat, taxable, withCommission, commission;
    // For an amount of 100: "excludes VAT" takes 100 as the taxable part. "Is VAT" takes 100 as
    // the VAT and derives the taxable part from it. Otherwise 100 is the gross amount after any
    // card commission is added.
    switch (amountType) {
    case kAmountExcludesVat:
        taxable = unsignedValue;
        VatSplit::SplitNetAmount(taxable, rate, roundingStep, format, vat, withCommission);
        break;
    case kAmountIsVat:
        vat = unsignedValue;
        VatSplit::SplitVatAmount(vat, rate, roundingStep, format, taxable, withCommission);
        break;
    default:
        // Any other type is read as the default one: the amount includes VAT.
        if (!VatSplit::GrossUpForCardCommission(unsignedValue, cardPercentage, format, withCommission,
                                                commission)) {
            // Even on failure, the amount with commission is kept so it can be shown.
            amountWithCommission = withCommission.text;
            cardPercentageTooLarge = true;
            return false;
        }
        VatSplit::SplitGrossAmount(withCommission, rate, roundingStep, format, vat, taxable);
        break;
    }
    amountWithCommission = withCommission.text;
    cardCommission = commission.text;

    // The check runs on unsigned values, before any sign is applied. The flag makes
    // CalculateAndStore write the too-large marker.
    if (unsignedValue.value < vat.value) {
        vatGreaterThanAmount = true;
        return false;
    }

    VatSplit::Amount posted;
    // posted is the deductible part. The part kept back is taken as the difference, so posted plus
    // kept back always adds up to vat.
    VatSplit::DeductibleVat(vat, nonDeductiblePercentage, roundingStep, format, posted);
    nonDeductibleVat = VatSplit::Difference(vat, posted, format).text;

    // The gross amount: the amount with the VAT added, the VAT itself, or the
    // amount (rounded) that includes it.
    const VatSplit::Amount gross =
        amountType == kAmountExcludesVat ? withCommission : VatSplit::Rounded(unsignedValue, format);
    grossAmount = gross.text;
    grossLessPostedVat = VatSplit::Difference(gross, posted, format).text;
    vatAmount = vat.text;
    taxableAmount = taxable.text;
    postedVat = posted.text;

    // A due code and a minus-prefixed code each flip the sign. Due without a minus, or not due
    // with a minus, makes the VAT negative; both together cancel out.
    negative = isDue != minusPrefix;
    AmountDecimal vatValue = vat.value;
    if (negative) {
        negativeMarker = u"1";
        vatRate.MakeNegative();
        vatAmount.MakeNegative();
        postedVat.MakeNegative();
        // Rounding may post more than the VAT, so the part kept back can be
        // negative already: its sign turns, so posted + kept back stays the VAT.
        nonDeductibleVat.ToggleSign();
        // Read again from the negated text so that the effective rate below carries the sign.
        vatValue = Read(vatAmount);
    }

    effectiveRate = vatRate;
    // For example, VAT 22 on a taxable 100 gives 22 / 100 × 100 = 22.00, rounded to two decimals.
    // Without either text, the code's rate is kept.
    if (vatAmount.HasText() && taxableAmount.HasText()) {
        AmountDecimal rate;
        DecimalQuotient(rate, vatValue, taxable.value);
        AmountDecimal hundred;
        hundred.SetInt(100);
        rate *= hundred;
        RoundDecimalToText(rate, effectiveRate, 2, format.roundingType, false);
    }

    // The taxable amount turns negative only with the minus prefix. The VAT, by contrast, also
    // follows the due marker.
    if (minusPrefix) taxableAmount.MakeNegative();
    return true;
}

// rowChanged is set on every path except a failure before the code lookup.
bool CalcoloIva::CalculateAndStore(RowRecord& row, const CStringW& amount) {
    if (Calculate(row, amount)) {
        rowChanged = StoreInRow(row);
        return true;
    }
    // The cells of a code that is not found stay until the code is mended.
    if (codeNotFound) {
        rowChanged = false;
        return false;
    }
    if (vatGreaterThanAmount) tooLargeMarker = u"1";
    // Every cell is cleared except the too-large marker, which holds 1 only when the VAT exceeded
    // the amount.
    rowChanged = ClearFromRow(row);
    return false;
}

// Comparing first leaves untouched a row whose cells already match.
bool CalcoloIva::StoreInRow(RowRecord& row) {
    bool differs = false;
    for (const StoredCell& cell : kStoredCells) {
        if (!row.CellEquals(cell.column, this->*cell.text)) {
            differs = true;
            break;
        }
    }
    if (!differs) return false;
    // In a row without any of the cells (new, or cleared) writing an empty text
    // does nothing: only the others are written, in the same order.
    const bool holdsCells = HoldsAnyStoredCell(row);
    for (const StoredCell& cell : kStoredCells)
        if (holdsCells || (this->*cell.text).HasText()) row.SetCellText(cell.column, this->*cell.text);
    return true;
}

bool CalcoloIva::RowHoldsNoVat(const RowRecord& row) {
    CStringW code = row.CellText(kVatCodeColumn);
    // A minus with nothing after it counts as no code.
    if (code.GetSign() < 0) code.RemoveSign();
    if (code.HasText()) return false;
    return !row.HasAnyColumn({kVatRateColumn, kEffectiveRateColumn, kTaxableColumn, kVatAmountColumn,
                              kCardCommissionColumn, kNegativeMarkerColumn, kNonDeductibleVatColumn,
                              kPostedVatColumn, kVatAccountColumn, kDueMarkerColumn, kTooLargeMarkerColumn,
                              kAmountTypeColumn, kRateOnGrossColumn, kRoundingStepColumn, kGrossColumn,
                              kGrossLessPostedVatColumn});
}

bool CalcoloIva::HoldsAnyStoredCell(const RowRecord& row) {
    return row.Values().HasAnyKey({kVatRateColumn, kEffectiveRateColumn, kTaxableColumn, kVatAmountColumn,
                                   kCardCommissionColumn, kNegativeMarkerColumn, kNonDeductibleVatColumn,
                                   kPostedVatColumn, kVatAccountColumn, kDueMarkerColumn,
                                   kTooLargeMarkerColumn, kAmountTypeColumn, kRateOnGrossColumn,
                                   kRoundingStepColumn, kGrossColumn, kGrossLessPostedVatColumn});
}

// The first pass only looks for a difference. The second writes all sixteen cells, so the row ends
// in the same state however many of them differed.
bool CalcoloIva::ClearFromRow(RowRecord& row) {
    bool changed = false;
    for (const StoredCell& cell : kStoredCells) {
        if (cell.column == kTooLargeMarkerColumn) {
            if (!row.CellEquals(cell.column, tooLargeMarker)) changed = true;
        } else if (!row.CellEquals(cell.column, CStringW())) {
            changed = true;
        }
    }
    if (!changed) return false;
    for (const StoredCell& cell : kStoredCells)
        row.SetCellText(cell.column, cell.column == kTooLargeMarkerColumn ? tooLargeMarker : CStringW());
    return true;
}
