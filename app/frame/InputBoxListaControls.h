#pragma once
// The controls of the list choice shared by the dialog (4023) and the page
// (4025): the prompt, the list of the rows' texts and the edit with the
// chosen key (hidden unless asked for). A selection puts the row's key in
// the edit; a double click chooses and calls back.

#include "core/CStringW.h"
#include "core/ListaContCampo.h"

#include <QObject>
#include <functional>

class QVBoxLayout;
class QWidget;
class TLEdit;
class TLListBox;
class TLStatic;

class InputBoxListaControls {
public:
    static constexpr int kControlPrompt = 20;
    static constexpr int kControlKey = 21;
    static constexpr int kControlList = 23;

    // The controls are made in owner and added to layout.
    InputBoxListaControls(QWidget* owner, QVBoxLayout* layout);

    // Set by the creator before the set-up.
    CStringW prompt;
    // The key to preselect; after the choice, the key chosen.
    CStringW result;
    ListaContCampo rows;
    bool editVisible = false;

    // Fills the controls from the fields.
    void Setup();
    // The edit's text becomes the result.
    void Store();
    void SetOnDoubleClick(std::function<void()> chosen) { onDoubleClick_ = std::move(chosen); }

    TLListBox* List() const { return list_; }
    TLEdit* KeyEdit() const { return edit_; }

private:
    void TakeRow(int index);

    TLStatic* prompt_;
    TLListBox* list_;
    TLEdit* edit_;
    std::function<void()> onDoubleClick_;
};
