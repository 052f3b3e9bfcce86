#pragma once
// "Printing" (dialog 4088): the page now printing, the last page, the title
// and the printer, with Cancel. Cancel sets the program's print-cancelled
// flag and disables itself; the job stops after the page it is drawing.
// Esc and the title bar cannot close it.

#include "core/CStringW.h"
#include "platform/PrintProgress.h"

#include <QDialog>
#include <QElapsedTimer>

class QPushButton;
class TNumericStatic;

class TPrinterAbortDlgN : public QDialog, public PrintProgress {
    Q_OBJECT
public:
    static constexpr int kDialogId = 4088;
    static constexpr int kControlCancel = 2;
    static constexpr int kControlTitle = 101;
    static constexpr int kControlDevice = 102;
    static constexpr int kControlUnused = 103;
    static constexpr int kControlPage = 104;
    static constexpr int kControlLastPage = 105;
    static constexpr int kEventIntervalMs = 20;

    TPrinterAbortDlgN(QWidget* parent, const CStringW& title, const CStringW& device, const CStringW& output);

    void SetLastPage(int page) override;
    void SetPage(int page) override;
    bool IsCancelled() override;

    QPushButton* CancelButton() const { return cancel_; }
    // What Cancel does; also how the end of the program by a signal stops
    // the job (the box stays until the job returns).
    void Cancel();

protected:
    void reject() override {}
    void closeEvent(QCloseEvent* event) override;

private:
    TNumericStatic* page_;
    TNumericStatic* lastPage_;
    QPushButton* cancel_;
    bool cancelled_ = false;
    QElapsedTimer sinceEvents_;
};
