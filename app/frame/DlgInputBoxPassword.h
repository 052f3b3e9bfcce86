#pragma once
// The password box (dialog 4022): two lines of text, a hidden edit, OK,
// Cancel and "&?". Comparing the password is the caller's work.

#include "app/frame/OrvDialogWindow.h"

class TLEdit;
class TLStatic;

class DlgInputBoxPassword : public OrvDialogWindow {
    Q_OBJECT
public:
    static constexpr int kDialogId = 4022;
    static constexpr int kControlFirst = 20;
    static constexpr int kControlValue = 21;
    static constexpr int kControlSecond = 24;

    DlgInputBoxPassword(QWidget* parent, const CStringW& firstText, const CStringW& secondText);

    // The password typed, after OK.
    CStringW GetText() const { return typed_; }
    TLEdit* ValueEdit() const { return edit_; }

protected:
    void SetupWindow() override;

private:
    CStringW firstText_;
    CStringW secondText_;
    CStringW typed_;
    TLStatic* first_;
    TLStatic* second_;
    TLEdit* edit_;
};
