#pragma once
// Options of a cash-book import: the range of dates, the account of this
// file that stands for the cash book, one document number for every row,
// and whether movements come one by one or as totals per category and
// period. Kept per target file; the cash book's first and last date and the
// next document number are set from the files each time.

#include "document/ParametriDlgCC.h"

class DlgCD_RiprendiCassa_Parametri : public ParametriDlgCC {
public:
    static constexpr int kKeyStartDate = 1001;
    static constexpr int kKeyEndDate = 1002;
    static constexpr int kKeyDestinationAccount = 1003;
    static constexpr int kKeyDocumentNumber = 1004;
    static constexpr int kKeyOnePerAccount = 1005;
    static constexpr int kKeyPeriodMonths = 1006;

    void Load(const ContCampo& bag, int keyBase) override;
    void Save(ContCampo& bag, int keyBase) override;

    CStringW firstDate;
    CStringW lastDate;
    // "yyyymmdd", both ends included.
    CStringW startDate;
    CStringW endDate;
    CStringW destinationAccount;
    CStringW documentNumber;
    CStringW nextDocumentNumber;
    bool onePerAccount = true;
    // 0 every movement; 1, 3, 6 or 12 totals per month, quarter, semester, year.
    int periodMonths = 1;
};
