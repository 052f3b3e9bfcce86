#pragma once
// Other settings page (4031): the document's current language, offered even
// when its module is missing, and its creation language shown only.

#include "app/frame/TLPropertyPage.h"
#include "core/ListaContCampo.h"

class DocumentBaseData;
class QLabel;
class TLComboBox;

class PP_DatiBase_Varia : public TLPropertyPage {
    Q_OBJECT
public:
    static constexpr int kDialogId = 4031;
    static constexpr int kHelpTopic = 2205;
    static constexpr int kControlCreation = 23;
    static constexpr int kControlLanguage = 24;

    PP_DatiBase_Varia(TLPropertySheet* sheet, DocumentBaseData& data);

    bool StoreData() override;
    void ShowHelp() override;

protected:
    void SetupPage() override;

private:
    DocumentBaseData& data_;
    ListaContCampo languages_;
    TLComboBox* language_ = nullptr;
};
