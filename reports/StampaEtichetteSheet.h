#pragma once
// The label sheet "Label printing" as a model: its three pages on a working
// layout, the page shown, and how it closes. A page the user leaves checks
// its controls first and may keep the user on it; OK ("Previe&w") and
// "P&rint" check the page shown and then repeat page "Print"'s check, since
// the counts on "Page settings" may have changed under its start position.

#include "document/ColonnaList.h"
#include "reports/DatiLabelDlg.h"
#include "reports/DisponiCampiLabelDlg.h"
#include "reports/StampaLabelDlg.h"

class StruStampaEtichette;

class StampaEtichetteSheet {
public:
    enum Page { kPagePrint = 0, kPageSettings = 1, kPageCompose = 2, kPageCount = 3 };
    enum Result { kCancelled = 0, kPreview = 1, kPrint = 2 };
    static constexpr int kTitleText = 7210;
    static constexpr int kPreviewButtonText = 3228;
    static constexpr int kPrintButtonText = 3227;
    static constexpr int kPrintButtonId = 200;

    // The pages work on layout; columns: the fields offered. Both outlive
    // the sheet. The page shown first is the layout's start page.
    StampaEtichetteSheet(const ColonnaList& columns, StruStampaEtichette& layout);

    int GetCurrentPage() const { return current_; }
    // Leaves the page shown for another; false (staying) when its check fails.
    bool SelectPage(int page);
    // OK or Print: false, the sheet staying open on the page to mend, when a
    // check fails.
    bool Close(Result button);
    void Cancel() { result_ = kCancelled; }
    // The window's sheet moved to page after running the checks itself.
    void ShowPage(int page) {
        if (page >= 0 && page < kPageCount) current_ = page;
    }
    Result GetResult() const { return result_; }

    StampaLabelDlg& PrintPage() { return print_; }
    DatiLabelDlg& SettingsPage() { return settings_; }
    DisponiCampiLabelDlg& ComposePage() { return compose_; }

private:
    bool TransferPage(int page);

    StampaLabelDlg print_;
    DatiLabelDlg settings_;
    DisponiCampiLabelDlg compose_;
    int current_ = kPagePrint;
    Result result_ = kCancelled;
};
