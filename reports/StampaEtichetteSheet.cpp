/*
 * Keeps the label sheet's page state. The constructor picks the first page and fills all three
 * pages. SelectPage and Close run the shown page's check before moving or closing, and Close also
 * repeats the Print page's check.
 */
#include "reports/StampaEtichetteSheet.h"

#include "reports/StruStampaEtichette.h"

StampaEtichetteSheet::StampaEtichetteSheet(const ColonnaList& columns, StruStampaEtichette& layout)
    : print_(layout), settings_(layout), compose_(columns, layout) {
    const int start = layout.GetStartPage();
    // A stored start page outside 0..2 falls back to Print; e.g. a stored 5 opens on Print.
    current_ = start >= 0 && start < kPageCount ? start : kPagePrint;
    print_.SetupWindow();
    settings_.SetupWindow();
    compose_.SetupWindow();
}

bool StampaEtichetteSheet::TransferPage(int page) {
    switch (page) {
    case kPagePrint:
        return print_.TransferFromControls();
    case kPageSettings:
        return settings_.TransferFromControls();
    default:
        return compose_.TransferFromControls();
    }
}

bool StampaEtichetteSheet::SelectPage(int page) {
    if (page < 0 || page >= kPageCount) return false;
    if (page == current_) return true;
    if (!TransferPage(current_)) return false;
    current_ = page;
    return true;
}

bool StampaEtichetteSheet::Close(Result button) {
    // Cancel skips every check and always closes.
    if (button == kCancelled) {
        Cancel();
        return true;
    }
    if (!TransferPage(current_)) return false;
    // When Print is shown it was already checked above. Otherwise a failing Print check moves the
    // sheet to Print so the user can mend it there.
    if (current_ != kPagePrint && !print_.TransferFromControls()) {
        current_ = kPagePrint;
        return false;
    }
    result_ = button;
    return true;
}
