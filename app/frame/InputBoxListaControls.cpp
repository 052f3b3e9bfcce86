#include "app/frame/InputBoxListaControls.h"

#include "app/frame/DialogControls.h"
#include "app/frame/QtText.h"
#include "app/frame/TLEdit.h"
#include "app/frame/TLListBox.h"
#include "app/frame/TLStatic.h"

#include <QVBoxLayout>

InputBoxListaControls::InputBoxListaControls(QWidget* owner, QVBoxLayout* layout)
    : prompt_(new TLStatic(owner, kControlPrompt, true)), list_(new TLListBox(owner, kControlList)),
      edit_(new TLEdit(owner, kControlKey)) {
    layout->addWidget(prompt_);
    layout->addWidget(list_);
    layout->addWidget(edit_);
    QObject::connect(list_, &QListWidget::itemSelectionChanged, list_,
                     [this] { TakeRow(list_->GetCurSel()); });
    QObject::connect(list_, &QListWidget::itemDoubleClicked, list_, [this](QListWidgetItem* item) {
        TakeRow(list_->row(item));
        if (onDoubleClick_) onDoubleClick_();
    });
}

void InputBoxListaControls::Setup() {
    if (prompt.HasText()) prompt_->SetText(prompt);
    // An empty prompt would be read out as a nameless text; the list and the
    // key edit are named by the prompt, else by the window's title.
    const QString shownPrompt = QtText::WithoutMnemonics(prompt_->text()).trimmed();
    prompt_->setVisible(!shownPrompt.isEmpty());
    const QString name = shownPrompt.isEmpty() ? list_->window()->windowTitle() : shownPrompt;
    list_->setAccessibleName(name);
    edit_->setAccessibleName(name);
    edit_->setVisible(editVisible);
    {
        // The fill's own selection is taken below, once.
        const QSignalBlocker quiet(list_);
        DialogControls::FillListFromRows(list_, rows, result, false);
    }
    TakeRow(list_->GetCurSel());
}

void InputBoxListaControls::Store() {
    result = edit_->GetText();
}

void InputBoxListaControls::TakeRow(int index) {
    result = rows.GetTextAt(index);
    edit_->SetText(result);
}
