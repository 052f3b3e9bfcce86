#pragma once
// The enhanced statement's base page (6010) as widgets over its window-free
// model: the header and column-heading edits, the print-page and include
// boxes and "&Printer". Shown again, it reads the record afresh, so a period
// chosen on the period page shows its texts here.

#include "accounting/Dlg_ReportSemplice.h"
#include "app/frame/ReportBasePageControls.h"
#include "app/frame/TLPropertyPage.h"

class QCheckBox;
class QPushButton;
class TLEdit;

class ReportSempliceBasePage : public TLPropertyPage {
    Q_OBJECT
public:
    // Group boxes of the page.
    static constexpr int kGroupHeader = 60;
    static constexpr int kGroupColumns = 61;
    static constexpr int kGroupPages = 62;
    static constexpr int kGroupInclude = 63;

    ReportSempliceBasePage(TLPropertySheet* sheet, ReportSempliceOpzioni& options);

    bool StoreData() override;
    void ShowHelp() override;

    TLEdit* Edit(int index) const { return controls_.edits[size_t(index)]; }
    QCheckBox* Box(int option) const { return controls_.boxes[size_t(option)]; }
    QPushButton* PrinterButton() const { return printer_; }
    Dlg_ReportSemplice& Model() { return model_; }

protected:
    void SetupPage() override;
    void showEvent(QShowEvent* event) override;

private:
    Dlg_ReportSemplice model_;
    ReportBasePageControls<Dlg_ReportSemplice> controls_;
    QPushButton* printer_ = nullptr;
};
