/*
 * Registers the XHTML page's controls: the selection box, the output edit with browse button 28,
 * the display box, and three heading edits under group 102. Browsing picks the chooser's texts
 * from options_->type, so the page also serves type 2 options.
 */
#include "export/DlgConvertToHtml_Base.h"

#include "export/ConvertTo_Parametri.h"

DlgConvertToHtml_Base::DlgConvertToHtml_Base(OrvCartella* document, ConvertTo_Parametri* options)
    : ConvertToPage(kDialogId, kHelpTopic, document, options) {
    AddCheck(26, &ConvertTo_Parametri::selectionOnly);
    AddEdit(20, &ConvertTo_Parametri::outputFile, 101);
    Add(28, Kind::kButton, 0, 20);
    AddCheck(31, &ConvertTo_Parametri::displayFile);
    Add(102, Kind::kGroup);
    AddEdit(21, &ConvertTo_Parametri::header1, 103, 102);
    AddEdit(22, &ConvertTo_Parametri::header2, 104, 102);
    AddEdit(23, &ConvertTo_Parametri::header3, 105, 102);
}

void DlgConvertToHtml_Base::SetupWindow() {
    ConvertToPage::SetupWindow();
    SetupSelectionBox();
}

void DlgConvertToHtml_Base::Command(int id) {
    if (id == 28) CmBrowse();
}

void DlgConvertToHtml_Base::CmBrowse() {
    // Null options_ fall back to the Html pair 3431 and 3432.
    const bool xml = options_ && options_->type == 2;
    ChooseFile(20, true, xml ? 3433 : 3431, xml ? 3434 : 3432, ResolvedText(20));
}
