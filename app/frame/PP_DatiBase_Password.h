#pragma once
// Password page (4034): old, new and confirmation. Leaving the page checks
// them; OK checks and stores. Three empty fields keep the password; a
// failing check reports 3064 or 3066 and keeps the page current. The typed
// texts go nowhere but into the base data's protected form.

#include "app/frame/TLPropertyPage.h"

class DocumentBaseData;
class TLEdit;

class PP_DatiBase_Password : public TLPropertyPage {
    Q_OBJECT
public:
    static constexpr int kDialogId = 4034;
    static constexpr int kHelpTopic = 2206;
    static constexpr int kControlOld = 25;
    static constexpr int kControlNew = 26;
    static constexpr int kControlConfirm = 27;
    static constexpr int kInvalidPasswordText = 3064;
    static constexpr int kNotTheSameText = 3066;

    PP_DatiBase_Password(TLPropertySheet* sheet, DocumentBaseData& data);
    // Off: the three fields are disabled.
    bool editable = true;

    bool StoreData() override;
    bool CanClose() override;
    void ShowHelp() override;

protected:
    void SetupPage() override;

private:
    bool Check(bool store);

    DocumentBaseData& data_;
    TLEdit* old_ = nullptr;
    TLEdit* new_ = nullptr;
    TLEdit* confirm_ = nullptr;
};
