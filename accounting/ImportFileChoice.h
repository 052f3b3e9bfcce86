#pragma once
// What the "Import to accounting" dialog (5070) answers: the kind of rows,
// the format, the source and how a file is read. The parameter rows go in as
// a copy of the document's settings (the last choices per format) and come
// back with the choices of the chosen format stored under "IMPORTACONTA".

#include "core/CStringW.h"
#include "document/RigaList.h"

struct ImportFileChoice {
    // Import kinds, as the dialog's radio buttons give them.
    static constexpr int kKindAccounts = 0;
    static constexpr int kKindTransactions = 1;
    static constexpr int kKindExchangeRates = 2;
    static constexpr int kKindCategories = 4;
    // Format codes built so far; the list is open to more.
    static constexpr int kFormatTextWithHeaders = 50;
    static constexpr int kFormatOutsideFilter = 51;
    static constexpr int kFormatDoubleEntryFile = 100;
    static constexpr int kFormatCashBook = 101;
    static constexpr int kFormatSimpleFile = 102;
    static constexpr int kFormatAccountingFile = 200;
    static constexpr int kFormatRatesFile = 300;
    static constexpr int kFormatReceiptPayment = 104;
    static constexpr int kFormatMt940 = 112;

    int kind = kKindTransactions;
    int formatCode = 0;
    // As typed (relative to the document's folder when it lies in it).
    CStringW fileName;
    bool utf8 = false;
    bool fromClipboard = false;
    RigaList params;
    // The outside filter's definition file (format 51).
    CStringW filterDefinitionPath;
};
