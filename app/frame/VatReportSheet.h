#pragma once
// The VAT/Sales tax report's sheet: "VAT/Sales tax report" with the period
// page and the options page, opened at the record's start page. OK closes
// it only when both pages accept; the page then current becomes the start
// page of the record. "?" and F1 open the help topic of the page shown.

#include <QDialog>

class ListaContCampo;
class QKeyEvent;
class PeriodPageForm;
class QTabWidget;
class RiassuntoIva_Parametri;
class VatOptionsPageForm;

class VatReportSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTitleText = 5320;
    static constexpr int kPeriodHelpTopic = 2251;

    VatReportSheet(QWidget* parent, RiassuntoIva_Parametri& options, const ListaContCampo& sortColumns);

    QTabWidget* Tabs() const { return tabs_; }
    PeriodPageForm* PeriodPage() const { return period_; }
    VatOptionsPageForm* OptionsPage() const { return options_; }

    void accept() override;
    void ShowHelp();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    RiassuntoIva_Parametri& record_;
    QTabWidget* tabs_;
    PeriodPageForm* period_;
    VatOptionsPageForm* options_;
};
