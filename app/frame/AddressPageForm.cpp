/*
 * Shows the Address page as a Qt page over its model. SetupPage lays out one grid row per table
 * entry, each with a label and one or two edits filled from the model's texts. StoreData copies
 * every edit back into those texts before asking CanClose.
 */
#include "app/frame/AddressPageForm.h"

#include "app/frame/DialogControls.h"
#include "app/frame/OrvDialogWindow.h"
#include "app/frame/QtText.h"
#include "app/frame/TLEdit.h"

#include <QGridLayout>
#include <QLabel>
#include <QStringList>

AddressPageForm::AddressPageForm(TLPropertySheet* sheet, PP_DatiBase_ContBase_Address& model)
    : TLPropertyPage(sheet, PP_DatiBase_ContBase_Address::kDialogId, CStringW()), model_(model) {}

void AddressPageForm::SetupPage() {
    using Page = PP_DatiBase_ContBase_Address;
    model_.Setup();
    // Label, then one or two edits per line, as the template pairs them.
    const struct {
        int label;
        int first;
        int second;
    } lines[] = {{21, 0, -1}, {24, 1, -1}, {25, 2, -1}, {30, 3, -1}, {32, 4, 5},
                 {34, 6, 7},  {37, 8, 9},  {40, 10, 11}, {42, 12, -1}, {43, 13, -1}};
    auto* layout = new QGridLayout(this);
    int row = 0;
    for (const auto& line : lines) {
        const QString caption = Text(line.label);
        // A line of two edits has a caption of two names ("Zip / City"): each
        // edit is named by its own, or both by the whole caption.
        const QStringList names = caption.split(QLatin1Char('/'));
        const auto nameOf = [&](bool first) {
            return QtText::WithoutMnemonics(names.size() == 2 ? names[first ? 0 : 1].trimmed() : caption);
        };
        QLabel* label = nullptr;
        for (int field : {line.first, line.second}) {
            if (field < 0) continue;
            TLEdit* edit = new TLEdit(this, Page::kControls[size_t(field)]);
            edit->SetText(model_.texts[size_t(field)]);
            edits_[size_t(field)] = edit;
            if (!label) label = DialogControls::MakeLabel(this, caption, edit);
            if (line.second >= 0) edit->setAccessibleName(nameOf(field == line.first));
            // A single edit spans columns 1 and 2; a pair puts the first in column 1 and the
            // second in column 2, so {32, 4, 5} gives edit 4 then edit 5 beside its label.
            layout->addWidget(edit, row, field == line.first ? 1 : 2, 1, line.second < 0 ? 2 : 1);
        }
        layout->addWidget(label, row, 0);
        ++row;
    }
    // The stretch row after the last line keeps the lines at the top.
    layout->setRowStretch(row, 1);
}

bool AddressPageForm::StoreData() {
    if (!edits_[0]) return true;
    for (size_t i = 0; i < edits_.size(); ++i)
        model_.texts[i] = edits_[i]->GetText();
    return model_.CanClose();
}

void AddressPageForm::ShowHelp() {
    OrvDialogWindow::OpenProgramHelp(PP_DatiBase_ContBase_Address::kHelpTopic);
}
