#pragma once
// The program XML export's base page (dialog 4042): selection, output file,
// display flag, the XSLT style sheet and the column and view-list options.

#include "export/ConvertToPage.h"

class DlgConvertToXml_Base : public ConvertToPage {
public:
    static constexpr int kDialogId = 4042;
    static constexpr int kHelpTopic = 2230;

    DlgConvertToXml_Base(OrvCartella* document, ConvertTo_Parametri* options);

    void SetupWindow() override;
    void Command(int id) override;
    // Button 28: the output file, with the Xml filter.
    void CmBrowse();
    // Button 33: an existing XSL file; the dialog starts on the edit's text as it is.
    void CmBrowseXslt();
};
