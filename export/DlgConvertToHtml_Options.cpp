/*
 * Binds the style sheet and table boxes to the options and keeps their enabling consistent. After
 * set-up, and after each click on 50 or 51 (which stores the page first), UpdateEnabling derives
 * the enabled state from the options.
 */
#include "export/DlgConvertToHtml_Options.h"

#include "export/ConvertTo_Parametri.h"

DlgConvertToHtml_Options::DlgConvertToHtml_Options(OrvCartella* document, ConvertTo_Parametri* options)
    : ConvertToPage(kDialogId, kHelpTopic, document, options) {
    AddCheck(50, &ConvertTo_Parametri::useStyleSheet);
    AddCheck(51, &ConvertTo_Parametri::builtInStyleSheet);
    Add(53, Kind::kGroup);
    AddEdit(55, &ConvertTo_Parametri::styleSheet, 54, 53);
    Add(56, Kind::kButton, 53, 55);
    AddCheck(57, &ConvertTo_Parametri::embedStyleSheet, 53);
    AddCheck(62, &ConvertTo_Parametri::visibleColumnsOnly);
    AddCheck(60, &ConvertTo_Parametri::tableBorder);
    AddCheck(59, &ConvertTo_Parametri::columnHeadings);
    AddCheck(58, &ConvertTo_Parametri::keepPageBreaks);
}

void DlgConvertToHtml_Options::SetupWindow() {
    ConvertToPage::SetupWindow();
    UpdateEnabling();
}

void DlgConvertToHtml_Options::Command(int id) {
    // Both tests run on every click, but no id matches both.
    if (id == 50 || id == 51) CmStyleSheetChoice();
    if (id == 56) CmBrowseStyleSheet();
}

void DlgConvertToHtml_Options::CmStyleSheetChoice() {
    // The page is stored first because UpdateEnabling reads the options, not the controls; without
    // the save, the enabling would lag one click behind.
    SaveToOptions();
    UpdateEnabling();
}

void DlgConvertToHtml_Options::CmBrowseStyleSheet() {
    ChooseFile(55, false, 3435, 3436, ResolvedText(55));
}

void DlgConvertToHtml_Options::UpdateEnabling() {
    if (!options_) return;
    const bool useSheet = options_->useStyleSheet;
    // For example, useStyleSheet true with builtInStyleSheet false enables the file group, while
    // useStyleSheet false disables both 51 and the group.
    const bool external = useSheet && !options_->builtInStyleSheet;
    SetEnabled(51, useSheet);
    for (int id : {55, 57, 53, 54, 56})
        SetEnabled(id, external);
}
