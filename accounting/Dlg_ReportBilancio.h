#pragma once
// The base page of the enhanced balance sheet (dialog 9010) without a window:
// the header and heading edits, the fifteen boxes and which of them can be
// used. With a period, row 4 and the current headings edit the period texts
// (50, 18, 19) instead of 13, 14 and 16, which stay as they were.

#include "accounting/ReportBilancioOpzioni.h"

#include <array>

class Dlg_ReportBilancio {
public:
    static constexpr int kDialogId = 9010;
    static constexpr int kHelpTopic = 2280;
    static constexpr int kPrinterButton = 32;
    // Edits in field order of `edits`.
    enum Edit {
        kRow1,
        kRow2,
        kRow3,
        kRow4,
        kBalanceCurrent,
        kBalancePrior,
        kProfitCurrent,
        kProfitPrior,
        kEditCount
    };
    static constexpr std::array<int, kEditCount> kEditControls = {20, 21, 23, 24, 25, 26, 27, 28};
    // Check boxes in the record's option order.
    static constexpr std::array<int, ReportBilancioOpzioni::kOptionCount> kBoxControls = {
        40, 42, 43, 44, 45, 46, 58, 50, 51, 52, 53, 54, 55, 56, 57};

    // The page keeps its own copy of the record's period as it stands now.
    Dlg_ReportBilancio(ReportBilancioOpzioni& options, bool hasCurrencies);

    // When the record's period changed since the page last looked, the page
    // takes it; with a period on, texts 50 and 19 become the period text and
    // text 18 its end date.
    void SyncPeriod();
    // The controls from the record (set-up and each time the page is shown).
    void LoadControls();
    // The record from the controls (leaving the page, OK); never refuses.
    void StoreOptions();

    std::array<CStringW, kEditCount> edits;
    std::array<bool, kEditCount> editEnabled{};
    std::array<bool, ReportBilancioOpzioni::kOptionCount> boxes{};
    std::array<bool, ReportBilancioOpzioni::kOptionCount> boxEnabled{};
    std::array<bool, ReportBilancioOpzioni::kOptionCount> boxShown{};

private:
    // The record's text each edit stands for, by the period now chosen.
    std::array<int, kEditCount> EditTexts() const;

    ReportBilancioOpzioni& options_;
    DatiSelezionaPeriodo period_;
    bool hasCurrencies_;
};
