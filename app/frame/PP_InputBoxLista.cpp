/*
 * Puts the list choice controls on a property page. The prompt is set when the page is made, the
 * controls are built on first show, and they store their result when the page is left.
 */
#include "app/frame/PP_InputBoxLista.h"

#include "app/frame/OrvDialogWindow.h"
#include "app/frame/TLPropertySheet.h"

#include <QVBoxLayout>

PP_InputBoxLista::PP_InputBoxLista(TLPropertySheet* sheet, const CStringW& prompt)
    : TLPropertyPage(sheet, kDialogId, CStringW()),
      choice_(std::make_unique<InputBoxListaControls>(this, new QVBoxLayout(this))) {
    choice_->prompt = prompt;
    choice_->SetOnDoubleClick([this] {
        if (TLPropertySheet* owner = GetSheet()) owner->Cmd200(OrvDialogWindow::kIdOk);
    });
}

void PP_InputBoxLista::SetupPage() {
    choice_->Setup();
}

bool PP_InputBoxLista::StoreData() {
    if (IsBuilt()) choice_->Store();
    return true;
}

void PP_InputBoxLista::ShowHelp() {
    // A help opener set by the caller takes precedence over the program-wide one.
    if (helpOpener_) {
        helpOpener_(helpTopic);
        return;
    }
    OrvDialogWindow::OpenProgramHelp(helpTopic);
}
