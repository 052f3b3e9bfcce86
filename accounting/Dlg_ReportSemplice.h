#pragma once
// The base page of the enhanced statement (dialog 6010) without a window:
// the header and column-heading edits, the nine boxes and which of them can
// be used. With a period, row 4 and the two column headings edit the period
// texts (17, 18, 19) instead of 13, 14 and 15, which stay as they were.

#include "accounting/ReportSempliceOpzioni.h"

#include <array>

class Dlg_ReportSemplice {
public:
    static constexpr int kDialogId = 6010;
    static constexpr int kHelpTopic = 2281;
    static constexpr int kPrinterButton = 32;
    // Edits in field order of `edits`.
    enum Edit { kRow1, kRow2, kRow3, kRow4, kInitialDate, kFinalDate, kPreviousYear, kEditCount };
    static constexpr std::array<int, kEditCount> kEditControls = {20, 21, 23, 24, 25, 26, 27};
    // Check boxes in the record's option order.
    static constexpr std::array<int, ReportSempliceOpzioni::kOptionCount> kBoxControls = {40, 42, 57, 50, 51,
                                                                                          52, 53, 54, 56};

    // The page keeps its own copy of the record's period as it stands now.
    explicit Dlg_ReportSemplice(ReportSempliceOpzioni& options);

    // With a period on that differs from the page's copy, the copy takes it
    // and texts 17, 18 and 19 become the period text, its begin and its end.
    void UpdatePeriodTexts();
    // The controls from the record (set-up and each time the page is shown).
    void LoadControls();
    // The record from the controls (leaving the page, OK); never refuses.
    void StoreOptions();

    std::array<CStringW, kEditCount> edits;
    std::array<bool, kEditCount> editEnabled{};
    std::array<bool, ReportSempliceOpzioni::kOptionCount> boxes{};
    std::array<bool, ReportSempliceOpzioni::kOptionCount> boxEnabled{};

private:
    // The record's text each edit stands for, by the period now chosen.
    std::array<int, kEditCount> EditTexts() const;

    ReportSempliceOpzioni& options_;
    DatiSelezionaPeriodo period_;
};
