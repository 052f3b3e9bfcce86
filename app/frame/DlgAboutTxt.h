#pragma once
// A read-only text in a dialog of its own (dialog 4002), such as the legal
// notices of the about box; the creator sets the caption.

#include "app/frame/OrvDialogWindow.h"

class QPlainTextEdit;

class DlgAboutTxt : public OrvDialogWindow {
    Q_OBJECT
public:
    static constexpr int kDialogId = 4002;
    static constexpr int kControlText = 101;

    DlgAboutTxt(QWidget* parent, const CStringW& text);

    QPlainTextEdit* TextEdit() const { return edit_; }

protected:
    void SetupWindow() override;

private:
    CStringW text_;
    QPlainTextEdit* edit_;
};
