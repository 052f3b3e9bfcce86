/*
 * The page keeps a reference to the caller's base data, which must outlive it. Its two edit
 * pointers stay null until SetupPage runs.
 */
#pragma once
// File properties page (4028): the two header texts of the base data.

#include "app/frame/TLPropertyPage.h"

class DocumentBaseData;
class TLEdit;

class PP_DatiBase_Base : public TLPropertyPage {
    Q_OBJECT
public:
    static constexpr int kDialogId = 4028;
    static constexpr int kControlLeft = 12;
    static constexpr int kControlRight = 14;

    PP_DatiBase_Base(TLPropertySheet* sheet, DocumentBaseData& data);
    // Passed as it stands to the program-wide help opener.
    int helpTopic = 0;

    bool StoreData() override;
    void ShowHelp() override;

protected:
    void SetupPage() override;

private:
    DocumentBaseData& data_;
    TLEdit* left_ = nullptr;
    TLEdit* right_ = nullptr;
};
