/*
 * Registers the XML page's controls: the selection box, the output edit with browse 28, the
 * display box, the XSLT edit with browse 33, and the visible-columns and view-list boxes under
 * group 103. Command routes 28 and 33 to their choosers.
 */
#include "export/DlgConvertToXml_Base.h"

#include "export/ConvertTo_Parametri.h"

DlgConvertToXml_Base::DlgConvertToXml_Base(OrvCartella* document, ConvertTo_Parametri* options)
    : ConvertToPage(kDialogId, kHelpTopic, document, options) {
    AddCheck(26, &ConvertTo_Parametri::selectionOnly);
    AddEdit(20, &ConvertTo_Parametri::outputFile, 101);
    Add(28, Kind::kButton, 0, 20);
    AddCheck(31, &ConvertTo_Parametri::displayFile);
    AddEdit(32, &ConvertTo_Parametri::styleSheet, 102);
    Add(33, Kind::kButton, 0, 32);
    Add(103, Kind::kGroup);
    AddCheck(62, &ConvertTo_Parametri::visibleColumnsOnly, 103);
    AddCheck(61, &ConvertTo_Parametri::includeViewList, 103);
}

void DlgConvertToXml_Base::SetupWindow() {
    ConvertToPage::SetupWindow();
    SetupSelectionBox();
}

void DlgConvertToXml_Base::Command(int id) {
    if (id == 28) CmBrowse();
    if (id == 33) CmBrowseXslt();
}

void DlgConvertToXml_Base::CmBrowse() {
    ChooseFile(20, true, 3433, 3434, ResolvedText(20));
}

void DlgConvertToXml_Base::CmBrowseXslt() {
    // Unlike the output browse, this chooser starts from the raw edit text, not a resolved path;
    // with no edit it starts empty.
    const Control* edit = Find(32);
    ChooseFile(32, false, 3437, 3438, edit ? edit->text : CStringW());
}
