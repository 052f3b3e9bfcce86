#pragma once
// The enhanced balance sheet's base page (9010) as widgets over its
// window-free model: the header and heading edits, the print-page and
// include boxes and "P&rinter". Shown again, it reads the record afresh, so
// a period chosen on the period page shows its texts here.

#include "accounting/Dlg_ReportBilancio.h"
#include "app/frame/ReportBasePageControls.h"
#include "app/frame/TLPropertyPage.h"

class QCheckBox;
class QPushButton;
class TLEdit;

class ReportBilancioBasePage : public TLPropertyPage {
    Q_OBJECT
public:
    // Group boxes of the page.
    static constexpr int kGroupHeader = 60;
    static constexpr int kGroupColumns = 61;
    static constexpr int kGroupPages = 62;
    static constexpr int kGroupInclude = 63;

    ReportBilancioBasePage(TLPropertySheet* sheet, ReportBilancioOpzioni& options, bool hasCurrencies);

    bool StoreData() override;
    void ShowHelp() override;

    TLEdit* Edit(int index) const { return controls_.edits[size_t(index)]; }
    QCheckBox* Box(int option) const { return controls_.boxes[size_t(option)]; }
    QPushButton* PrinterButton() const { return printer_; }

protected:
    void SetupPage() override;
    void showEvent(QShowEvent* event) override;

private:
    Dlg_ReportBilancio model_;
    ReportBasePageControls<Dlg_ReportBilancio> controls_;
    QPushButton* printer_ = nullptr;
};
