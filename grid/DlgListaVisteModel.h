#pragma once
// What the View Manager (4058) holds and decides, without its window: the
// working copy of a table's views, the line selected and the selected
// view's name, XML name and visibility as the edits show them. The name
// edits are applied when the name edit is left and before OK closes, so a
// typed name is never lost.

#include "core/CStringW.h"
#include "document/TipoVisteList.h"

class DlgListaVisteModel {
public:
    static constexpr int kSystemViewText = 3600;

    DlgListaVisteModel(const CStringW& tableName, const CStringW& tableXmlName, const TipoVisteList& views);

    const CStringW& GetTableName() const { return tableName_; }
    const CStringW& GetTableXmlName() const { return tableXmlName_; }
    int GetLineCount() const { return views_.GetCount(); }
    // "*" and the name for the current view, a blank and the name otherwise.
    CStringW GetLineText(int line) const;
    int GetSelection() const { return selection_; }
    // Shows the selected view's texts and flags.
    void Select(int line);

    // The edits and boxes of the selected view.
    CStringW name;
    CStringW xmlName;
    bool visible = false;
    bool IsSystem() const;
    bool IsXmlNameEnabled() const { return !IsSystem(); }
    // Name edit 27 typed into, or edit 28: applied on leaving the edit or on OK.
    void MarkTextsEdited() { textsEdited_ = true; }

    // Name edit left: name, XML name and visibility go into the selected view.
    void ApplyViewTexts();
    // The visible box clicked: hiding the current view makes the first
    // visible one current.
    void SetVisible(bool on);
    // A visible view becomes current; false otherwise.
    bool SelectView();
    // A copy of the selected view under the typed name, as a user view.
    bool AddView(const CStringW& typedName);
    // Refused for the only view; a system view reports 3600.
    bool DeleteView();
    // "Page format": the selected view's print setup in the page set-up
    // dialog, titled with the view's name; false on Cancel or with no view.
    bool PageFormat();
    // The double-clicked line becomes current; true when the dialog closes.
    bool DoubleClick(int line);
    // OK: a pending name edit is applied first.
    void Finish();

    const TipoVisteList& GetViews() const { return views_; }

private:
    // The selected view's number; 0 or less: none.
    int SelectedViewNumber() const { return views_.ViewNumberAt(selection_); }
    void MakeFirstVisibleCurrent();

    CStringW tableName_;
    CStringW tableXmlName_;
    TipoVisteList views_;
    int selection_ = -1;
    bool textsEdited_ = false;
};
