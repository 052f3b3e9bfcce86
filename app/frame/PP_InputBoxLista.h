#pragma once
// The list choice as a page of a property sheet (page 4025): the controls
// of the list box without buttons. A double click presses the sheet's OK;
// leaving the page takes the edit's text as the result.

#include "app/frame/InputBoxListaControls.h"
#include "app/frame/TLPropertyPage.h"

#include <functional>

class PP_InputBoxLista : public TLPropertyPage {
    Q_OBJECT
public:
    static constexpr int kDialogId = 4025;

    PP_InputBoxLista(TLPropertySheet* sheet, const CStringW& prompt);

    // 0: none.
    int helpTopic = 0;
    InputBoxListaControls& Choice() { return *choice_; }

    bool StoreData() override;
    void ShowHelp() override;
    // The opener of help topics (default: the dialogs' program-wide one).
    void SetHelpOpener(std::function<void(int)> opener) { helpOpener_ = std::move(opener); }

protected:
    void SetupPage() override;

private:
    std::unique_ptr<InputBoxListaControls> choice_;
    std::function<void(int)> helpOpener_;
};
