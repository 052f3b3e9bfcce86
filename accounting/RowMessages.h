#pragma once
// The texts of the row findings of the accounting tables and the info-pane
// entries of an analysed transaction. The messages themselves are reported
// by ContBase (ReportTransactionMessages, ReportVatCodeRowMessages).

#include "core/CStringW.h"

class TipoMovBase;

struct RowMessages {
    // Transactions.
    static constexpr int kNoEntryDate = 5364;
    static constexpr int kLockedPeriod = 5363;
    static constexpr int kVatCodeNotFound = 5350;
    static constexpr int kCardPercentageWithAmountType = 5366;
    static constexpr int kCardPercentageTooLarge = 5418;
    static constexpr int kVatDataDiffer = 5365;
    static constexpr int kVatAccountNotFound = 5356;
    static constexpr int kVatAccountNotInBasicCurrency = 5405;
    static constexpr int kVatGreaterThanAmount = 5406;
    static constexpr int kCostCentreNotInEnteredCurrency[3] = {5412, 5413, 5414};
    static constexpr int kCostCentreNotFound[3] = {5357, 5358, 5359};
    static constexpr int kCostCentreForeignWithVatSplit[3] = {5415, 5416, 5417};
    static constexpr int kRecoverableVatWrong = 5407;
    static constexpr int kDueVatWrong = 5408;
    static constexpr int kVatAccountUsedTwice = 5409;
    static constexpr int kCardPercentageUsed = 5410;
    static constexpr int kCostCentreMinusSign = 5411;
    static constexpr int kDateBeforeOpening = 5360;
    static constexpr int kDateAfterClosing = 5361;
    // VAT codes.
    static constexpr int kCodeExistsTwice = 5251;
    static constexpr int kCodeVatAccountNotFound = 5257;
    static constexpr int kGroupWithCode = 5355;
    static constexpr int kGrNotFound = 5352;
    static constexpr int kGroupEqualsGr = 5353;
    static constexpr int kGroupExistsTwice = 5349;
    // The difference search.
    static constexpr int kDifferenceRange = 5265;
};

// One info-pane entry per finding of the transaction (errors red, warnings
// blue), numbered from firstEntry; answers the next free number. Nothing is
// added (and firstEntry answered) while there is no info pane.
int AddTransactionInfoEntries(const TipoMovBase& mov, int firstEntry);

// "Possible difference (from row: @1  - to row: @2)" with both row numbers
// as plain integers (0 as nothing).
CStringW FormatDifferenceRange(int firstRow, int lastRow);
