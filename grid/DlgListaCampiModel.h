#pragma once
// What the field set-up dialog (4061) holds and decides, without its window:
// the working copy of a view's fields in display order and the line
// selected. The column display and field data dialogs are reached through
// the editors the form gives; a field marked deleted stays listed, hidden,
// until the caller applies the list.

#include "core/CStringW.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"

#include <functional>

class DlgListaCampiModel {
public:
    static constexpr int kSystemFieldText = 3601;
    static constexpr int kDeletedNameText = 3605;
    // A new field's width: 4.00 cm.
    static constexpr int kNewFieldWidth = 400;

    // Edits a column's display attributes; false on Cancel.
    using DisplayEditor = std::function<bool(ColumnRecord&)>;
    // Edits a column's data definition against the other fields; false on Cancel.
    using DataEditor = std::function<bool(ColumnRecord&, const ColonnaList& otherFields, bool isNewField)>;

    DlgListaCampiModel(const ColonnaList& view, int initialLine, bool fixedStructure);

    bool IsFixedStructure() const { return fixedStructure_; }
    int GetLineCount() const { return workingView_.GetCount(); }
    // "*" and the name for a visible field, a blank and the name otherwise.
    CStringW GetLineText(int line) const;
    // -1: none.
    int GetSelection() const { return selection_; }
    void Select(int line) { selection_ = line >= 0 && line < GetLineCount() ? line : -1; }

    // Each false when nothing changed.
    bool MoveUp();
    bool MoveDown();
    bool EditAttributes(const DisplayEditor& edit);
    bool EditData(const DataEditor& edit);
    bool AddField(const DataEditor& edit);
    // A system field is refused with message 3601.
    bool DeleteField();
    // "Page format": the working view's print setup in the page set-up
    // dialog, titled with the view's name; false on Cancel.
    bool PageFormat();

    const ColonnaList& GetWorkingView() const { return workingView_; }

private:
    // The selected field into currentField_; false with no selection.
    bool LoadSelectedField();

    ColonnaList workingView_;
    ColumnRecord currentField_;
    int currentIndex_;
    int selection_;
    bool fixedStructure_;
};
