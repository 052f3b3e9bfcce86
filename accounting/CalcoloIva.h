#pragma once
// The VAT calculation of one transaction row: from the row's amount and its
// VAT code it derives the taxable amount, the VAT, the deductible (posted) and
// non-deductible VAT, the gross amount and what remains after the posted VAT,
// and keeps them in sixteen cells of the row. Those cells are also the cache
// that LoadFromRow reads back for reports and the info pane.

#include "core/AmountDecimal.h"
#include "core/CStringW.h"

class ContBase;
class ODTabDati;
class RowRecord;

class CalcoloIva {
public:
    // Transaction cells.
    static constexpr int kTaxableColumn = 1100;
    static constexpr int kVatCodeColumn = 1111;
    static constexpr int kVatRateColumn = 1112;
    static constexpr int kCardPercentageColumn = 1113;
    static constexpr int kVatAccountColumn = 1114;
    static constexpr int kVatAmountColumn = 1115;
    static constexpr int kNonDeductiblePercentageColumn = 1116;
    static constexpr int kPostedVatColumn = 1117;
    static constexpr int kEffectiveRateColumn = 1119;
    static constexpr int kGrossColumn = 1121;
    static constexpr int kGrossLessPostedVatColumn = 1122;
    static constexpr int kNegativeMarkerColumn = 1124;
    static constexpr int kTooLargeMarkerColumn = 1125;
    static constexpr int kNonDeductibleVatColumn = 1126;
    static constexpr int kDueMarkerColumn = 1130;
    static constexpr int kAmountTypeColumn = 1131;
    static constexpr int kRoundingStepColumn = 1141;
    static constexpr int kCardCommissionColumn = 1142;
    static constexpr int kRateOnGrossColumn = 1144;
    // VAT codes table.
    static constexpr int kCodeKeyColumn = 1011;
    static constexpr int kCodeIsDueColumn = 1015;
    static constexpr int kCodeRateColumn = 1016;
    static constexpr int kCodeVatAccountColumn = 1017;
    static constexpr int kCodeAmountTypeColumn = 1018;
    static constexpr int kCodeRateOnGrossColumn = 1019;
    static constexpr int kCodeNoWarningColumn = 1020;
    static constexpr int kCodeRoundingColumn = 1021;
    // Amount types of a VAT code.
    static constexpr int kAmountIncludesVat = 0;
    static constexpr int kAmountExcludesVat = 1;
    static constexpr int kAmountIsVat = 2;

    // The row of code in the VAT codes table (through its key index, made on
    // first use: every transaction looks its code up); false and -1 when none.
    static bool FindVatCodeRow(ODTabDati* codes, const CStringW& code, int& row);
    // No VAT code and none of the cells the calculation stores (in the values
    // or the typed texts): the calculation would find nothing to do, as for
    // most rows of a file.
    static bool RowHoldsNoVat(const RowRecord& row);

    // Takes the owner's document amount format (none without an owner) and
    // resets without texts.
    explicit CalcoloIva(ContBase* owner);

    // VAT-code row -1, every flag false, amount type 0; alsoTexts empties every text.
    void Reset(bool alsoTexts);
    // The row's VAT code (1111, a leading minus remembered) looked up in the
    // VAT codes table, and what the calculation takes from that code and from
    // the row. False for an empty code or one not found (code not found).
    bool LoadVatCode(const RowRecord& row);
    // Reads back what StoreInRow wrote. True.
    bool LoadFromRow(const RowRecord& row);
    // Calculates from amount (its sign ignored). False without an owner or a
    // VAT codes table, for a code LoadVatCode refuses, for a VAT larger than
    // the amount and for a card percentage of 100 or more.
    bool Calculate(const RowRecord& row, const CStringW& amount);
    // Calculate, then store (rowChanged tells whether the row changed). When it
    // fails the VAT cells are cleared, except for a code not found, which
    // leaves them as they were.
    bool CalculateAndStore(RowRecord& row, const CStringW& amount);
    // Writes all sixteen cells when any of them differs; true when it wrote.
    bool StoreInRow(RowRecord& row);
    // Removes the fifteen cells and writes the too-large marker; true when
    // the row changed.
    bool ClearFromRow(RowRecord& row);

    ContBase* owner = nullptr;
    AmountFormat format{0, 0};

    CStringW cardPercentage;
    CStringW cardCommission;
    CStringW nonDeductiblePercentage;
    CStringW nonDeductibleVat;
    CStringW postedVat;
    CStringW taxableAmount;
    CStringW amountWithCommission;
    CStringW vatAmount;
    CStringW vatRate;
    // The rate the split uses: the VAT rate, or the rate on net made from a rate
    // on gross in full precision.
    CStringW rateUsed;
    CStringW effectiveRate;
    CStringW rateOnGross;
    CStringW vatCode;
    CStringW vatAccount;
    CStringW amountTypeText;
    CStringW dueMarker;
    CStringW negativeMarker;
    CStringW roundingStep;
    CStringW grossAmount;
    CStringW grossLessPostedVat;
    CStringW tooLargeMarker;
    CStringW unsignedAmount;
    int vatCodeRow = -1;
    int amountType = 0;
    bool codeNotFound = false;
    bool vatGreaterThanAmount = false;
    bool rowChanged = false;
    bool minusPrefix = false;
    bool isDue = false;
    bool negative = false;
    // A card percentage of 100 or more with an amount that includes VAT.
    bool cardPercentageTooLarge = false;

private:
    // The sixteen stored cells and the texts that go into them.
    struct StoredCell {
        int column;
        CStringW CalcoloIva::*text;
    };
    static const StoredCell kStoredCells[16];

    // The row's values hold one of the sixteen cells.
    static bool HoldsAnyStoredCell(const RowRecord& row);
};
