/*
 * Builds two labelled edits that show the base data's two header texts, and writes both edits back
 * into that data when the page stores.
 */
#include "app/frame/PP_DatiBase_Base.h"

#include "app/frame/OrvDialogWindow.h"
#include "app/frame/TLEdit.h"
#include "document/DocumentBaseData.h"

#include <QFormLayout>

PP_DatiBase_Base::PP_DatiBase_Base(TLPropertySheet* sheet, DocumentBaseData& data)
    : TLPropertyPage(sheet, kDialogId, CStringW()), data_(data) {}

void PP_DatiBase_Base::SetupPage() {
    left_ = new TLEdit(this, kControlLeft);
    right_ = new TLEdit(this, kControlRight);
    auto* layout = new QFormLayout(this);
    layout->addRow(Text(kControlLeft), left_);
    layout->addRow(Text(kControlRight), right_);
    left_->SetText(data_.Intestazione1);
    right_->SetText(data_.Intestazione2);
}

bool PP_DatiBase_Base::StoreData() {
    // A page that was never shown has no edits, so storing succeeds and leaves the data as it was.
    if (!IsBuilt()) return true;
    data_.Intestazione1 = left_->GetText();
    data_.Intestazione2 = right_->GetText();
    return true;
}

void PP_DatiBase_Base::ShowHelp() {
    OrvDialogWindow::OpenProgramHelp(helpTopic);
}
