#pragma once
// The box asking for one line of text (dialog 4021): a prompt, the edit,
// OK, Cancel and "&?" (disabled without a help topic). As a date box it
// takes and gives "yyyymmdd" and shows the user's short date; a date that
// does not exist is refused with a message and the box stays open.

#include "app/frame/OrvDialogWindow.h"

class TLEdit;
class TLStatic;

class DlgInputBox : public OrvDialogWindow {
    Q_OBJECT
public:
    static constexpr int kDialogId = 4021;
    static constexpr int kControlPrompt = 20;
    static constexpr int kControlValue = 21;
    static constexpr int kControlHint = 22;
    static constexpr int kInvalidDateText = 3024;

    DlgInputBox(QWidget* parent, const CStringW& prompt, const CStringW& initialText);

    // The initial text becomes the date in the user's short form with the
    // full year; the typed text is checked as a date.
    void SetDate(const CStringW& date);
    // The initial text becomes the number (zero: empty); numeric checks on.
    void SetNumber(double number, int decimals, int roundingType);
    // The value after OK.
    CStringW GetText() const { return value_; }

    TLEdit* ValueEdit() const { return edit_; }

protected:
    // Takes the edit's text as the value; false keeps the box open.
    virtual bool ValidateInput();
    void SetupWindow() override;
    void OnOk();

    CStringW value_;
    CStringW initialText_;
    CStringW prompt_;
    bool numeric_ = false;
    bool date_ = false;
    TLStatic* promptStatic_;
    TLStatic* hint_;
    TLEdit* edit_;
};
