#pragma once
// A page of the export option sheet without a window: its controls (check
// boxes, edits, buttons, labels, groups) as state bound to fields of the
// options, so that what a page does runs headless. The sheet's Qt form draws
// these controls and feeds clicks and typing back.
//
// The pages keep pointers to the document and to the sheet's working copy of
// the options; they validate nothing: texts are stored as typed.

#include "core/CStringW.h"

#include <memory>
#include <utility>
#include <vector>

class ConvertTo_Parametri;
class OrvCartella;

class ConvertToPage {
public:
    enum class Kind { kCheck, kEdit, kButton, kLabel, kGroup, kCombo };
    struct Control {
        int id = 0;
        Kind kind = Kind::kCheck;
        // The group box it sits in; 0: the page.
        int group = 0;
        // Laid out on the row of this control (an edit beside its label, a
        // button beside its edit); 0: a row of its own.
        int beside = 0;
        bool checked = false;
        CStringW text;
        bool enabled = true;
        bool visible = true;
        bool ConvertTo_Parametri::*flag = nullptr;
        CStringW ConvertTo_Parametri::*field = nullptr;
        // A combo's rows (value, text) and the selected row; -1: none.
        std::vector<std::pair<int, CStringW>> choices;
        int selected = -1;
    };

    ConvertToPage(int dialogId, int helpTopic, OrvCartella* document, ConvertTo_Parametri* options);
    ConvertToPage(const ConvertToPage&) = delete;
    ConvertToPage& operator=(const ConvertToPage&) = delete;
    virtual ~ConvertToPage();

    // The page of a dialog number (4040-4043, 4045); null for any other.
    static std::unique_ptr<ConvertToPage> Make(int dialogId, OrvCartella* document,
                                               ConvertTo_Parametri* options);

    int GetDialogId() const { return dialogId_; }
    int GetHelpTopic() const { return helpTopic_; }
    const std::vector<Control>& Controls() const { return controls_; }
    const Control* Find(int id) const;

    // The controls from the options (the page's setup when first shown).
    virtual void SetupWindow();
    // Every control into its field (a box on or off, an edit's text as it
    // is); true.
    virtual bool SaveToOptions();
    // A box clicked (its state already set) or a button pressed.
    virtual void Command(int /*id*/) {}

    // What the user does to a control.
    void SetChecked(int id, bool on);
    void SetText(int id, const CStringW& text);
    void SetSelected(int id, int row);

    // Set by a creator before the sheet runs: the selection-only box (26) is hidden.
    bool hideSelection = false;

protected:
    static constexpr int kSelectionOnlyBox = 26;

    Control* Find(int id);
    Control& Add(int id, Kind kind, int group = 0, int beside = 0);
    void AddCheck(int id, bool ConvertTo_Parametri::*flag, int group = 0);
    void AddEdit(int id, CStringW ConvertTo_Parametri::*field, int label, int group = 0);
    // Box 26 of the base pages: the user can clear the selection but not
    // set it, so it is enabled only when selectionOnly is on at setup.
    void SetupSelectionBox();
    // A file chooser over the page; the choice goes into the edit, made
    // relative to the document's folder when it lies there. Cancel keeps the edit.
    void ChooseFile(int editId, bool save, int filterText, int extensionText, const CStringW& initialName);
    // The edit's text resolved against the document's folder.
    CStringW ResolvedText(int editId);
    void SetEnabled(int id, bool on);

    OrvCartella* document_;
    ConvertTo_Parametri* options_;

private:
    int dialogId_;
    int helpTopic_;
    std::vector<Control> controls_;
};
