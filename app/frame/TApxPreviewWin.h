#pragma once
// The print preview frame: a top-level window in the main window's place
// with a tool bar (page moves, the page number, zoom, Print, Setup when
// offered, Close) over one page of the printout drawn to scale. It runs
// modally and answers 0 closed, 1 print or 2 set-up.

#include "app/frame/PrintPreviewWindow.h"
#include "core/CStringW.h"
#include "reports/PrintPreviewModel.h"

#include <QEventLoop>
#include <QWidget>

#include <map>
#include <memory>

class PreviewCanvas;
class Printer;
class Printout;
class QLabel;
class QAbstractButton;
class TMyClientWindow;
class TMyPreviewPage;

class TApxPreviewWin : public QWidget, public PrintPreviewWindow {
    Q_OBJECT
public:
    // mainWindow gives the caption (null: the title); printer gives the
    // device of its next job (none: the pages stay white).
    TApxPreviewWin(QWidget* mainWindow, Printer& printer, Printout& printout, const CStringW& title);
    ~TApxPreviewWin() override;

    void SetSetupFlag(bool flag) override;
    QWidget* GetWidget() override { return this; }
    int RunModal() override;

    // A tool bar command or key, as the buttons send it.
    void RunCommand(int id);
    int GetCurrentPage() const { return model_.GetCurrentPage(); }
    int GetZoom() const { return model_.GetZoom(); }
    TMyClientWindow* GetClient() const { return client_; }
    TMyPreviewPage* GetPage() const { return page_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void BuildControlBar();
    void UpdatePageText();
    // The enablers of the buttons.
    void UpdateButtons();
    void End();

    Printout& printout_;
    PrintPreviewModel model_;
    std::unique_ptr<PreviewCanvas> printDC_;
    TMyClientWindow* client_ = nullptr;
    TMyPreviewPage* page_ = nullptr;
    QLabel* pageText_ = nullptr;
    std::map<int, QAbstractButton*> buttons_;
    QEventLoop loop_;
    bool ended_ = false;
};
