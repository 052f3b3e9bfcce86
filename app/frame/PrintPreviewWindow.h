#pragma once
// A print preview window as OpenPrintPreview drives it: a top-level window
// (a child of the hidden main window would be hidden with it) that runs
// modally and ends with 0 closed, 1 print or 2 printer set-up.

class QWidget;

class PrintPreviewWindow {
public:
    static constexpr int kResultClosed = 0;
    static constexpr int kResultPrint = 1;
    static constexpr int kResultSetup = 2;

    virtual ~PrintPreviewWindow() = default;
    virtual void SetSetupFlag(bool flag) = 0;
    virtual QWidget* GetWidget() = 0;
    // Until the preview ends; its result.
    virtual int RunModal() = 0;
};
