#pragma once
// The Excel 2003 XML export's base page (dialog 4043): selection, output
// file, display flag and the workbook's names and protection.

#include "export/ConvertToPage.h"

class DlgConvertToExcel_Base : public ConvertToPage {
public:
    static constexpr int kDialogId = 4043;
    static constexpr int kHelpTopic = 2231;

    DlgConvertToExcel_Base(OrvCartella* document, ConvertTo_Parametri* options);

    void SetupWindow() override;
    void Command(int id) override;
    // Button 28: the output file, with the Xml filter.
    void CmBrowse();
};
