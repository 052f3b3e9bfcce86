#pragma once
// The XHTML export's base page (dialog 4040): selection, output file,
// display flag and the three heading texts.

#include "export/ConvertToPage.h"

class DlgConvertToHtml_Base : public ConvertToPage {
public:
    static constexpr int kDialogId = 4040;
    static constexpr int kHelpTopic = 2225;

    DlgConvertToHtml_Base(OrvCartella* document, ConvertTo_Parametri* options);

    void SetupWindow() override;
    void Command(int id) override;
    // Button 28: the output file, with the Html filter (the Xml one for options of type 2).
    void CmBrowse();
};
