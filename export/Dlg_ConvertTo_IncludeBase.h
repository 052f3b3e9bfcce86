#pragma once
// The whole-file export's include page (dialog 4045): recheck first and the
// file-info table. It stores its state as soon as it is set up.

#include "export/ConvertToPage.h"

class Dlg_ConvertTo_IncludeBase : public ConvertToPage {
public:
    static constexpr int kDialogId = 4045;
    static constexpr int kHelpTopic = 2232;

    explicit Dlg_ConvertTo_IncludeBase(ConvertTo_Parametri* options);

    void SetupWindow() override;
};
