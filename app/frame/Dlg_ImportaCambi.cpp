/*
 * Shows the exchange-rates import options over a Dlg_ImportaCambiModel built from the caller's
 * parameters and the rows of dates. SetupWindow fills the date list from those rows and copies the
 * model's selection and two flags into the controls; OK copies them back and lets the model's Ok
 * decide whether the dialog closes.
 */
#include "app/frame/Dlg_ImportaCambi.h"

#include "app/frame/QtText.h"
#include "app/frame/TLListBox.h"
#include "app/frame/TLStatic.h"
#include "core/ContCampo.h"
#include "core/LangString.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

using Model = Dlg_ImportaCambiModel;

Dlg_ImportaCambi::Dlg_ImportaCambi(QWidget* parent, const Dlg_ImportaCambi_Parametri& params,
                                   const ListaContCampo& dateRows)
    : OrvDialogWindow(parent, Model::kDialogId), model_(params, dateRows),
      replace_(new QCheckBox(Text(Model::kControlReplace), this)),
      addRows_(new QCheckBox(Text(Model::kControlAddRows), this)),
      dates_(new TLListBox(this, Model::kControlDates)) {
    helpTopic = Model::kHelpTopic;
    Number(replace_, Model::kControlReplace);
    Number(addRows_, Model::kControlAddRows);
    auto* fileName = new TLStatic(this, Model::kControlFileName);
    fileName->SetText(model_.fileNameText);
    auto* body = new QVBoxLayout;
    body->addWidget(fileName);
    body->addWidget(dates_);
    body->addWidget(replace_);
    body->addWidget(addRows_);
    QPushButton* ok = MakeButton(kIdOk);
    ok->setDefault(true);
    dates_->setAccessibleName(QtText::ToQString(LoadLangString(Model::kDatesNameText)));
    connect(ok, &QPushButton::clicked, this, [this] {
        // All three values are stored before Ok, so the model judges the current screen; on
        // refusal a prompt to choose a date is shown and focus goes back to the list.
        model_.selection = dates_->GetCurSel();
        model_.replaceRates = replace_->isChecked();
        model_.addRows = addRows_->isChecked();
        if (!model_.Ok()) {
            MessageBox(LoadLangString(Model::kChooseDateText), LoadLangString(kProductNameText));
            dates_->setFocus();
            return;
        }
        done(kIdOk);
    });
    LayOutWithButtonColumn(body, ok);
}

void Dlg_ImportaCambi::SetupWindow() {
    for (int i = 0; i < model_.dateRows.GetCount(); ++i) {
        ContCampo row;
        CStringW text;
        model_.dateRows.GetAt(i, row);
        // Column 3 of each row gives the text shown; list row i stands for dateRows row i, which
        // is what selection indexes.
        row.GetText(3, text);
        dates_->AddString(text);
    }
    dates_->SetCurSel(model_.selection);
    replace_->setChecked(model_.replaceRates);
    addRows_->setChecked(model_.addRows);
}
