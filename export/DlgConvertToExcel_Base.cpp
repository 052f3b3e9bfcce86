/*
 * Registers the Excel page's controls against the shared options: the selection box, the output
 * edit with browse button 28, the display box and four workbook boxes. SetupWindow runs the base
 * set-up and then SetupSelectionBox. Command handles only button 28.
 */
#include "export/DlgConvertToExcel_Base.h"

#include "export/ConvertTo_Parametri.h"

DlgConvertToExcel_Base::DlgConvertToExcel_Base(OrvCartella* document, ConvertTo_Parametri* options)
    : ConvertToPage(kDialogId, kHelpTopic, document, options) {
    AddCheck(26, &ConvertTo_Parametri::selectionOnly);
    AddEdit(20, &ConvertTo_Parametri::outputFile, 101);
    Add(28, Kind::kButton, 0, 20);
    AddCheck(31, &ConvertTo_Parametri::displayFile);
    AddCheck(70, &ConvertTo_Parametri::cellNames);
    AddCheck(71, &ConvertTo_Parametri::tableNames);
    AddCheck(72, &ConvertTo_Parametri::useXmlNames);
    AddCheck(73, &ConvertTo_Parametri::protectTables);
}

void DlgConvertToExcel_Base::SetupWindow() {
    ConvertToPage::SetupWindow();
    SetupSelectionBox();
}

void DlgConvertToExcel_Base::Command(int id) {
    if (id == 28) CmBrowse();
}

void DlgConvertToExcel_Base::CmBrowse() {
    // The chooser starts on the edit's resolved text and uses the same text pair that the XML page
    // passes.
    ChooseFile(20, true, 3433, 3434, ResolvedText(20));
}
