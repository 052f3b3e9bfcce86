/*
 * A list-choice dialog wrapped around `InputBoxListaControls`, which holds the prompt, the rows
 * and the result and builds its widgets into the layout the dialog hands it. OK stores the choice
 * and then closes. `SetupWindow` has the controls fill themselves and focuses the list.
 */
#include "app/frame/DlgInputBoxLista.h"

#include "app/frame/TLListBox.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Creating the layout with an owner installs it as the dialog's layout before the member
// initializer needs it; the constructor body later gets it back through `layout()`.
QVBoxLayout* MakeLayout(QWidget* owner) {
    return new QVBoxLayout(owner);
}

} // namespace

DlgInputBoxLista::DlgInputBoxLista(QWidget* parent, const CStringW& prompt)
    : OrvDialogWindow(parent, kDialogId), choice_(this, MakeLayout(this)) {
    choice_.prompt = prompt;
    QPushButton* ok = MakeButton(kIdOk);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        choice_.Store();
        done(kIdOk);
    });
    choice_.SetOnDoubleClick([this] { done(kIdOk); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(MakeButton(kIdCancel));
    buttons->addWidget(MakeButton(kIdHelp));
    // The cast holds because `MakeLayout` installed a `QVBoxLayout`.
    static_cast<QVBoxLayout*>(layout())->addLayout(buttons);
    setMinimumSize(320, 300);
}

void DlgInputBoxLista::SetupWindow() {
    choice_.Setup();
    choice_.List()->setFocus();
}
