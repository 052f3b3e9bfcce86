#include "app/frame/TPrinterAbortDlgN.h"

#include "app/frame/DialogText.h"
#include "app/frame/NestedEvents.h"
#include "app/frame/TFormattedStatic.h"
#include "app/frame/TNumericStatic.h"
#include "platform/Printer.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TPrinterAbortDlgN::TPrinterAbortDlgN(QWidget* parent, const CStringW& title, const CStringW& device,
                                     const CStringW& output)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      page_(new TNumericStatic(this, kControlPage, DialogText::Get(kDialogId, kControlPage))),
      lastPage_(new TNumericStatic(this, kControlLastPage, DialogText::Get(kDialogId, kControlLastPage))),
      cancel_(new QPushButton(DialogText::Get(kDialogId, kControlCancel), this)) {
    setWindowTitle(DialogText::Get(kDialogId, 0));
    // Shown while the job runs without a loop of its own: the events it lets
    // through reach only this dialog, so nothing else (a menu, a key, a close
    // of the document being printed) starts under the running job.
    setWindowModality(Qt::ApplicationModal);
    cancel_->setObjectName(QString::number(kControlCancel));
    connect(cancel_, &QPushButton::clicked, this, [this] { Cancel(); });
    auto* titleText =
        new TFormattedStatic(this, kControlTitle, DialogText::Get(kDialogId, kControlTitle), title);
    auto* deviceText = new TFormattedStatic(this, kControlDevice, DialogText::Get(kDialogId, kControlDevice),
                                            device, output);
    auto* pages = new QHBoxLayout;
    pages->addWidget(page_);
    pages->addWidget(lastPage_);
    pages->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pages);
    layout->addWidget(titleText);
    layout->addWidget(deviceText);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    // The job's flag starts clear.
    Printer::SetPrintCancelled(false);
}

void TPrinterAbortDlgN::SetLastPage(int page) {
    lastPage_->SetNumber(page);
}

void TPrinterAbortDlgN::SetPage(int page) {
    page_->SetNumber(page);
}

// Events run at most every kEventInterval ms: often enough for the page
// number and a click on Cancel, rarely enough not to slow a fast job.
bool TPrinterAbortDlgN::IsCancelled() {
    if (!sinceEvents_.isValid() || sinceEvents_.elapsed() >= kEventIntervalMs) {
        NestedEvents::Process();
        sinceEvents_.start();
    }
    return cancelled_;
}

void TPrinterAbortDlgN::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void TPrinterAbortDlgN::Cancel() {
    cancelled_ = true;
    Printer::SetPrintCancelled(true);
    cancel_->setEnabled(false);
}
