#pragma once
// The XHTML export's options page (dialog 4041): style sheet (none, the
// built-in one or a CSS file, linked or copied in), columns, border,
// headings and page breaks.

#include "export/ConvertToPage.h"

class DlgConvertToHtml_Options : public ConvertToPage {
public:
    static constexpr int kDialogId = 4041;
    static constexpr int kHelpTopic = 2226;

    DlgConvertToHtml_Options(OrvCartella* document, ConvertTo_Parametri* options);

    void SetupWindow() override;
    void Command(int id) override;
    // A click on 50 or 51: the whole page is stored, then the enabling follows it.
    void CmStyleSheetChoice();
    // Button 56: an existing CSS file.
    void CmBrowseStyleSheet();
    // From the options, not the controls: 51 needs a style sheet, the
    // external group needs one that is not the built-in sheet.
    void UpdateEnabling();
};
