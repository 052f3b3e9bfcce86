/*
 * Builds the report options page over a DlgCalcolaIva_Opzioni model: one check box per flag, a
 * combo listing the sort rows and a text line. A click on a box sets the flag in the model and
 * then shows every flag again from the model, so the boxes follow whatever SetFlag decides.
 * CanClose copies the sort choice and the text into the model before the model judges them.
 */
#include "app/frame/VatOptionsPageForm.h"

#include "app/frame/DialogText.h"
#include "app/frame/QtText.h"
#include "core/ContCampo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

VatOptionsPageForm::VatOptionsPageForm(QWidget* parent, RiassuntoIva_Parametri& options,
                                       const ListaContCampo& sortRows)
    : QWidget(parent), model_(options, sortRows) {
    constexpr int dialog = DlgCalcolaIva_Opzioni::kDialogId;
    model_.Setup();
    auto* layout = new QVBoxLayout(this);
    for (int flag = 0; flag < RiassuntoIva_Parametri::kFlagCount; ++flag) {
        QCheckBox* box =
            new QCheckBox(DialogText::Get(dialog, DlgCalcolaIva_Opzioni::kFlagControls[size_t(flag)]), this);
        boxes_[size_t(flag)] = box;
        layout->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this, flag](bool on) {
            model_.SetFlag(flag, on);
            ShowFlags();
        });
    }
    sort_ = new QComboBox(this);
    for (int i = 0; i < sortRows.GetCount(); ++i) {
        ContCampo entry;
        CStringW name;
        // A row that cannot be read still adds an empty item, so item indices stay equal to row
        // indices.
        if (sortRows.GetAt(i, entry)) entry.GetText(3, name);
        sort_->addItem(QtText::ToQString(name));
    }
    sort_->setCurrentIndex(model_.sortIndex);
    text_ = new QLineEdit(QtText::ToQString(model_.text), this);
    auto* fields = new QFormLayout;
    fields->addRow(DialogText::Get(dialog, DlgCalcolaIva_Opzioni::kSortControl), sort_);
    fields->addRow(DialogText::Get(dialog, DlgCalcolaIva_Opzioni::kTextControl), text_);
    layout->addLayout(fields);
    layout->addStretch();
    ShowFlags();
}

void VatOptionsPageForm::ShowFlags() {
    for (int flag = 0; flag < RiassuntoIva_Parametri::kFlagCount; ++flag)
        boxes_[size_t(flag)]->setChecked(model_.flags[size_t(flag)]);
}

bool VatOptionsPageForm::CanClose() {
    model_.sortIndex = sort_->currentIndex();
    model_.text = QtText::FromQString(text_->text());
    return model_.CanClose();
}
