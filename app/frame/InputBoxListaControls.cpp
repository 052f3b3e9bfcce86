#include "app/frame/InputBoxListaControls.h"

#include "app/frame/DialogControls.h"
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
