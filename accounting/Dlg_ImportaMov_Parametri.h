#pragma once
// Options of a transactions import: the destination account, the first
// document number, the date range and how the rows are completed. Only the
// destination account and the four flags are kept in the file; the rest is
// set from the rows before the dialog shows them.

#include "document/ParametriDlgCC.h"

class Dlg_ImportaMov_Parametri : public ParametriDlgCC {
public:
    static constexpr int kKeyDestinationAccount = 1000;
    static constexpr int kKeySkipExisting = 1001;
    static constexpr int kKeyReadAsUtf8 = 1002;
    static constexpr int kKeyCompleteValues = 1003;
    static constexpr int kKeyCompleteContraAccount = 1004;
    static constexpr int kSpareTextCount = 8;

    void Load(const ContCampo& bag, int keyBase) override;
    void Save(ContCampo& bag, int keyBase) override;

    CStringW fileName;
    int rowCount = 0;
    CStringW destinationAccount;
    CStringW initialDocumentNumber;
    // "yyyymmdd", both ends included; empty: no limit.
    CStringW startDate;
    CStringW endDate;
    CStringW spareTexts[kSpareTextCount];
    bool skipExisting = false;
    bool readAsUtf8 = true;
    bool completeValues = true;
    bool completeContraAccount = false;
    // Some imported row names no account of its own, so the destination
    // account must name one. Set from the rows; not stored.
    bool rowsNeedAccount = false;
};
