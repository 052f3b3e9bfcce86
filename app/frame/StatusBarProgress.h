#pragma once
// The progress indicator's drawing on the main window's status bar: a layer
// over the status bar that shows the running operation's message and bar and
// hides again when the operation ends, so the status bar's own texts return.
// Work runs on the GUI thread without returning to the event loop, so every
// change is painted at once.

#include "services/ProgressDisplay.h"

#include <QWidget>

class QProgressDialog;
class QStatusBar;

class StatusBarProgress : public QWidget, public ProgressDisplay {
    Q_OBJECT
public:
    // Lies over statusBar (its parent) and follows its size.
    explicit StatusBarProgress(QStatusBar* statusBar);
    ~StatusBarProgress() override;

    // ProgressDisplay
    bool GetArea(ProgressRect& client, int& lineHeight) override;
    int GetTextWidth(const CStringW& text) override;
    void DrawMessage(const ProgressRect& client, const CStringW& message, int x, int y) override;
    void DrawBarFrame(const ProgressRect& bar) override;
    void FillBar(const ProgressRect& filled) override;
    void RepaintStatusBar() override;
    // A wait the user may cancel: an application-modal box with the message
    // and Cancel, so the windows keep painting while no other input reaches them.
    void ShowCancel(bool shown, const CStringW& message) override;
    bool PollCancel() override;

    // What is shown now: the message, the bar's frame (zero: none) and its
    // filled part (zero: none).
    const CStringW& GetMessage() const { return message_; }
    const ProgressRect& GetBarFrame() const { return bar_; }
    const ProgressRect& GetFilled() const { return filled_; }
    // The Cancel box while a cancellable wait runs; null otherwise.
    QProgressDialog* GetCancelBox() const { return cancelBox_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void PaintNow();

    QStatusBar* statusBar_;
    CStringW message_;
    int messageX_ = 0;
    int messageY_ = 0;
    ProgressRect bar_;
    ProgressRect filled_;
    QProgressDialog* cancelBox_ = nullptr;
    bool cancelled_ = false;
};
