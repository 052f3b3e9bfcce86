/*
 * Binds recheckFirst and includeFileInfo to the page. SetupWindow stores the boxes right after
 * filling them, so the options hold the page's state even if the user never touches it.
 */
#include "export/Dlg_ConvertTo_IncludeBase.h"

#include "export/ConvertTo_Parametri.h"

Dlg_ConvertTo_IncludeBase::Dlg_ConvertTo_IncludeBase(ConvertTo_Parametri* options)
    : ConvertToPage(kDialogId, kHelpTopic, nullptr, options) {
    AddCheck(27, &ConvertTo_Parametri::recheckFirst);
    Add(106, Kind::kGroup);
    AddCheck(26, &ConvertTo_Parametri::includeFileInfo, 106);
}

void Dlg_ConvertTo_IncludeBase::SetupWindow() {
    ConvertToPage::SetupWindow();
    SaveToOptions();
}
