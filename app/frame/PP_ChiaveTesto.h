#pragma once
// Texts page (4090): a list of key and value pairs kept in two bags of the
// creator, entry i of the keys bag pairing with entry i of the values bag.
// Typing a key and a value enables the one button that applies: Add for a
// new key, Modify for a changed value, Remove for an unchanged row. OK keeps
// a typed pair not yet added and rewrites both bags in list order.

#include "app/frame/TLPropertyPage.h"
#include "core/ListaContCampo.h"

class ContCampo;
class QPushButton;
class TLEdit;
class TLListBox;

class PP_ChiaveTesto : public TLPropertyPage {
    Q_OBJECT
public:
    static constexpr int kDialogId = 4090;
    static constexpr int kDefaultHelpTopic = 2207;
    static constexpr int kControlList = 20;
    static constexpr int kControlValue = 22;
    static constexpr int kControlKey = 23;
    static constexpr int kControlAdd = 24;
    static constexpr int kControlModify = 25;
    static constexpr int kControlRemove = 26;
    static constexpr int kControlValueIsKey = 27;
    static constexpr int kValueKey = 7;

    PP_ChiaveTesto(TLPropertySheet* sheet, ContCampo& keys, ContCampo& values);

    bool keysEditable = false;
    bool valuesEditable = true;
    bool sorted = false;
    int helpTopic = kDefaultHelpTopic;

    const ListaContCampo& Rows() const { return rows_; }
    bool StoreData() override;
    void ShowHelp() override;

protected:
    void SetupPage() override;

private:
    enum class EditState { kNone, kAdd, kModify, kRemove };
    EditState Evaluate() const;
    void UpdateButtons();
    void Fill(int select);
    void ShowRow(int index);
    void AddOrModify();
    void Remove();
    void ValueIsKey();

    ContCampo& keys_;
    ContCampo& values_;
    ListaContCampo rows_;
    TLListBox* list_ = nullptr;
    TLEdit* key_ = nullptr;
    TLEdit* value_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* modify_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* valueIsKey_ = nullptr;
};
