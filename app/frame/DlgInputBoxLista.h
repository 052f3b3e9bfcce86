#pragma once
// The list choice box (dialog 4023): a prompt, the rows' texts, the chosen
// key in an edit (hidden unless asked for), OK, Cancel and "&?". A double
// click chooses the row and closes the box with OK.

#include "app/frame/InputBoxListaControls.h"
#include "app/frame/OrvDialogWindow.h"

class DlgInputBoxLista : public OrvDialogWindow {
    Q_OBJECT
public:
    static constexpr int kDialogId = 4023;

    DlgInputBoxLista(QWidget* parent, const CStringW& prompt);

    // The prompt, the rows, the preselected (then chosen) key and the edit's
    // visibility, set by the creator.
    InputBoxListaControls& Choice() { return choice_; }
    CStringW GetText() const { return choice_.result; }

protected:
    void SetupWindow() override;

private:
    InputBoxListaControls choice_;
};
