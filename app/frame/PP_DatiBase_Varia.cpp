/*
 * Fills a combo with the languages and selects the document's current one. It shows the creation
 * language as plain text only. On store it writes the chosen row's key back as the current
 * language.
 */
#include "app/frame/PP_DatiBase_Varia.h"

#include "app/frame/DialogControls.h"
#include "app/frame/FillLanguageList.h"
#include "app/frame/OrvDialogWindow.h"
#include "app/frame/QtText.h"
#include "app/frame/TLComboBox.h"
#include "core/ContCampo.h"
#include "core/LanguageModules.h"
#include "document/DocumentBaseData.h"

#include <QFormLayout>
#include <QLabel>

PP_DatiBase_Varia::PP_DatiBase_Varia(TLPropertySheet* sheet, DocumentBaseData& data)
    : TLPropertyPage(sheet, kDialogId, CStringW()), data_(data) {}

void PP_DatiBase_Varia::SetupPage() {
    language_ = new TLComboBox(this, kControlLanguage, false);
    auto* creation = new QLabel(this);
    creation->setObjectName(QString::number(kControlCreation));
    creation->setTextFormat(Qt::PlainText);
    auto* layout = new QFormLayout(this);
    layout->addRow(Text(kControlLanguage), language_);
    layout->addRow(Text(kControlCreation), creation);

    FillLanguageList(languages_, 0, data_.LangID_current, false);
    CStringW current;
    current.SetInt(data_.LangID_current, false);
    // StoreData reads the row at the combo's selected index, so the combo must list the rows of
    // languages_ in the same order.
    DialogControls::FillListFromRows(language_, languages_, current, true);
    CStringW name;
    // A zero creation language leaves the label empty. A language whose display name cannot be
    // found is shown as its number.
    if (data_.LangID_creazione != 0) {
        if (const LanguageModules* modules = GetLanguageModules())
            modules->GetDisplayName(name, data_.LangID_creazione, false);
        if (!name.HasText()) name.SetInt(data_.LangID_creazione, false);
    }
    creation->setText(QtText::ToQString(name));
}

bool PP_DatiBase_Varia::StoreData() {
    if (!IsBuilt()) return true;
    ContCampo row;
    const int selected = language_->GetCurSel();
    // With no selection, or with an index that has no row, the current language becomes 0.
    data_.LangID_current =
        selected >= 0 && languages_.GetAt(selected, row) ? row.GetInt(DialogControls::kKeyKey) : 0;
    return true;
}

void PP_DatiBase_Varia::ShowHelp() {
    OrvDialogWindow::OpenProgramHelp(kHelpTopic);
}
