/*
 * Works on a copy of a view's field list, never on the list it was given; the caller reads the
 * result through GetWorkingView. Each action first loads the selected field and its index through
 * LoadSelectedField, then changes the working copy and moves the selection to follow. Edits go
 * through the editor callbacks on a copy of the field, so a Cancel leaves the list unchanged.
 */
#include "grid/DlgListaCampiModel.h"

#include "core/LangString.h"
#include "document/PromptService.h"
#include "services/MsgMgr.h"

DlgListaCampiModel::DlgListaCampiModel(const ColonnaList& view, int initialLine, bool fixedStructure)
    : workingView_(view), currentIndex_(initialLine), selection_(-1), fixedStructure_(fixedStructure) {
    Select(initialLine);
}

CStringW DlgListaCampiModel::GetLineText(int line) const {
    const ColumnRecord* column = workingView_.ColumnAt(line);
    if (!column) return CStringW();
    CStringW text(column->Visible ? u"*" : u" ");
    text += column->Name;
    return text;
}

bool DlgListaCampiModel::LoadSelectedField() {
    // The index is taken even when no field is selected, so it becomes -1 then.
    currentIndex_ = selection_;
    const ColumnRecord* column = workingView_.ColumnAt(selection_);
    if (!column) return false;
    currentField_ = *column;
    return true;
}

bool DlgListaCampiModel::MoveUp() {
    // The first line cannot move up, and the selection follows the moved field.
    if (!LoadSelectedField() || currentIndex_ <= 0) return false;
    workingView_.SwapColumns(currentIndex_, currentIndex_ - 1);
    Select(currentIndex_ - 1);
    return true;
}

bool DlgListaCampiModel::MoveDown() {
    // With 5 lines, index 4 cannot move down.
    if (!LoadSelectedField() || currentIndex_ >= GetLineCount() - 1) return false;
    workingView_.SwapColumns(currentIndex_, currentIndex_ + 1);
    Select(currentIndex_ + 1);
    return true;
}

bool DlgListaCampiModel::EditAttributes(const DisplayEditor& edit) {
    // A field marked deleted cannot be edited.
    if (!LoadSelectedField() || currentField_.DeleteMark || !edit) return false;
    ColumnRecord edited(currentField_);
    if (!edit(edited)) return false;
    currentField_ = edited;
    return workingView_.UpdateColumn(currentField_, false);
}

bool DlgListaCampiModel::EditData(const DataEditor& edit) {
    if (fixedStructure_ || !LoadSelectedField() || currentField_.DeleteMark || !edit) return false;
    ColumnRecord edited(currentField_);
    // Compared with the other fields too: two equal XML names break the
    // XML export and the import's header mapping.
    if (!edit(edited, workingView_, false)) return false;
    currentField_ = edited;
    return workingView_.UpdateColumn(currentField_, false);
}

bool DlgListaCampiModel::AddField(const DataEditor& edit) {
    // The result is ignored, so a field can be added with nothing selected.
    LoadSelectedField();
    const int number = workingView_.NextFreeUserColumnNumber();
    // A field number of 0 is refused.
    if (fixedStructure_ || number == 0 || !edit) return false;
    ColumnRecord field(CStringW(), number, FieldTypeInfo(FieldTypeInfo::kString), kNewFieldWidth);
    if (!edit(field, workingView_, true)) return false;
    if (!workingView_.InsertColumn(field, -1)) return false;
    // The last line is selected after the insert.
    Select(GetLineCount() - 1);
    return true;
}

bool DlgListaCampiModel::DeleteField() {
    if (fixedStructure_ || !LoadSelectedField()) return false;
    if (currentField_.System) {
        if (MsgMgr* messages = GetMsgMgr()) messages->Report(kSystemFieldText);
        return false;
    }
    // Deleting only marks the field: it is renamed with the deleted text, hidden, and stays
    // listed.
    currentField_.DeleteMark = true;
    currentField_.SetName(LoadLangString(kDeletedNameText), true);
    currentField_.Visible = false;
    workingView_.UpdateColumn(currentField_, false);
    // The selection goes back to the first line.
    Select(0);
    return true;
}

bool DlgListaCampiModel::PageFormat() {
    LoadSelectedField();
    // The ask gives the setup back only on OK.
    return GetPromptService().EditPageSetup(workingView_.PrintSetup(), workingView_.GetName());
}
