/*
 * Builds the export sheet's pages by dialog number and gives them a shared list of controls tied
 * to option fields through member pointers. Make picks the page class, and each page fills
 * controls_ through Add, AddCheck and AddEdit. SetupWindow copies the options into the controls,
 * the user's actions change them through SetChecked, SetText and SetSelected, and SaveToOptions
 * writes them back. Find searches by id in order of addition, so the first control with an id
 * wins.
 */
#include "export/ConvertToPage.h"

#include "core/LangString.h"
#include "document/FileDialogData.h"
#include "document/OrvCartella.h"
#include "document/PromptService.h"
#include "export/CB_ArchiviaTo_parametri.h"
#include "export/ConvertTo_Parametri.h"
#include "export/DlgConvertToExcel_Base.h"
#include "export/DlgConvertToHtml_Base.h"
#include "export/DlgConvertToHtml_Options.h"
#include "export/DlgConvertToXml_Base.h"
#include "export/DlgContaConvertTo_Include.h"
#include "export/Dlg_ConvertTo_IncludeBase.h"

ConvertToPage::ConvertToPage(int dialogId, int helpTopic, OrvCartella* document, ConvertTo_Parametri* options)
    : document_(document), options_(options), dialogId_(dialogId), helpTopic_(helpTopic) {}

ConvertToPage::~ConvertToPage() = default;

std::unique_ptr<ConvertToPage> ConvertToPage::Make(int dialogId, OrvCartella* document,
                                                   ConvertTo_Parametri* options) {
    switch (dialogId) {
    case DlgConvertToHtml_Base::kDialogId:
        return std::make_unique<DlgConvertToHtml_Base>(document, options);
    case DlgConvertToHtml_Options::kDialogId:
        return std::make_unique<DlgConvertToHtml_Options>(document, options);
    case DlgConvertToXml_Base::kDialogId:
        return std::make_unique<DlgConvertToXml_Base>(document, options);
    case DlgConvertToExcel_Base::kDialogId:
        return std::make_unique<DlgConvertToExcel_Base>(document, options);
    case Dlg_ConvertTo_IncludeBase::kDialogId:
        return std::make_unique<Dlg_ConvertTo_IncludeBase>(options);
    // This page takes the accounting options subtype; with any other options it yields null, as an
    // unknown dialog number does.
    case DlgContaConvertTo_Include::kDialogId:
        if (auto* accounting = dynamic_cast<CB_ArchiviaTo_parametri*>(options))
            return std::make_unique<DlgContaConvertTo_Include>(accounting);
        return nullptr;
    default:
        return nullptr;
    }
}

const ConvertToPage::Control* ConvertToPage::Find(int id) const {
    for (const Control& control : controls_)
        if (control.id == id) return &control;
    return nullptr;
}

ConvertToPage::Control* ConvertToPage::Find(int id) {
    for (Control& control : controls_)
        if (control.id == id) return &control;
    return nullptr;
}

// The returned reference points into controls_ and holds only until the next Add grows the vector,
// so callers set its pointer field at once.
ConvertToPage::Control& ConvertToPage::Add(int id, Kind kind, int group, int beside) {
    Control control;
    control.id = id;
    control.kind = kind;
    control.group = group;
    control.beside = beside;
    controls_.push_back(control);
    return controls_.back();
}

void ConvertToPage::AddCheck(int id, bool ConvertTo_Parametri::*flag, int group) {
    Add(id, Kind::kCheck, group).flag = flag;
}

// The label goes in first, then the edit with beside set to the label's id so it shares the
// label's row; AddEdit(30, f, 31) gives label 31, then edit 30 beside 31.
void ConvertToPage::AddEdit(int id, CStringW ConvertTo_Parametri::*field, int label, int group) {
    Add(label, Kind::kLabel, group);
    Add(id, Kind::kEdit, group, label).field = field;
}

// Without options the controls keep their defaults; labels, buttons and other controls with
// neither pointer are left as they are.
void ConvertToPage::SetupWindow() {
    if (!options_) return;
    for (Control& control : controls_) {
        if (control.flag) control.checked = options_->*control.flag;
        if (control.field) control.text = options_->*control.field;
    }
}

// Without options nothing is written, and the save still reports success.
bool ConvertToPage::SaveToOptions() {
    if (!options_) return true;
    for (const Control& control : controls_) {
        if (control.flag) options_->*control.flag = control.checked;
        if (control.field) options_->*control.field = control.text;
    }
    return true;
}

void ConvertToPage::SetChecked(int id, bool on) {
    if (Control* control = Find(id)) control->checked = on;
}

void ConvertToPage::SetText(int id, const CStringW& text) {
    if (Control* control = Find(id)) control->text = text;
}

void ConvertToPage::SetSelected(int id, int row) {
    if (Control* control = Find(id)) control->selected = row;
}

void ConvertToPage::SetEnabled(int id, bool on) {
    if (Control* control = Find(id)) control->enabled = on;
}

// The box's enabled state is read from the options once, at this call, so turning selectionOnly on
// later does not enable it.
void ConvertToPage::SetupSelectionBox() {
    Control* box = Find(kSelectionOnlyBox);
    if (!box) return;
    box->enabled = options_ && options_->selectionOnly;
    box->visible = !hideSelection;
}

// A missing edit gives an empty text; without a document the text comes back unresolved.
CStringW ConvertToPage::ResolvedText(int editId) {
    const Control* edit = Find(editId);
    const CStringW text = edit ? edit->text : CStringW();
    return document_ ? document_->ResolvePath(text, false) : text;
}

void ConvertToPage::ChooseFile(int editId, bool save, int filterText, int extensionText,
                               const CStringW& initialName) {
    FileDialogData data(save ? FileDialogData::kSave : FileDialogData::kOpenExplorer);
    data.SetFilter(LoadLangString(filterText));
    data.SetDefaultExtension(LoadLangString(extensionText));
    data.SetFileName(initialName);
    PromptService::FileChoice choice = data.MakeChoice(CStringW());
    // Replacing the output is asked when the sheet closes, not here.
    choice.askBeforeOverwrite = false;
    CStringW chosen;
    // A cancelled chooser returns before SetText, so the edit keeps its text.
    if (!GetPromptService().ChooseFile(choice, chosen)) return;
    SetText(editId, document_ ? document_->MakeRelativePath(chosen) : chosen);
}
