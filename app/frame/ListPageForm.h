#pragma once
// The list page (dialog 5020) of a property sheet over its window-free
// model: list 23, the value entry (static 24, edit 25) and the help text
// (static 26). A double click presses the sheet's OK.

#include "app/frame/TLPropertyPage.h"

class PP_SelezionaDaLista;
class TLEdit;
class TLListBox;
class TLStatic;

class ListPageForm : public TLPropertyPage {
    Q_OBJECT
public:
    static constexpr int kControlValueLabel = 24;
    static constexpr int kControlValue = 25;
    static constexpr int kControlHelpText = 26;
    static constexpr int kControlList = 23;

    // The caller has filled the model; an empty title keeps the template's.
    ListPageForm(TLPropertySheet* sheet, PP_SelezionaDaLista& model, const CStringW& title);

    TLListBox* List() const { return list_; }
    bool StoreData() override;
    void ShowHelp() override;

protected:
    void SetupPage() override;

private:
    PP_SelezionaDaLista& model_;
    TLListBox* list_ = nullptr;
};
