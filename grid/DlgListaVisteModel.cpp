/*
 * Holds the view list dialog's copy of a table's views. Select loads the selected view's name, XML
 * name and visibility into the public fields and clears textsEdited_. Each change copies the
 * selected view, edits the copy and writes it back with SetView. Hiding or deleting the current
 * view passes the current mark on through MakeFirstVisibleCurrent. Finish applies pending texts
 * only when textsEdited_ is set.
 */
#include "grid/DlgListaVisteModel.h"

#include "document/ColonnaList.h"
#include "document/PromptService.h"
#include "services/MsgMgr.h"

DlgListaVisteModel::DlgListaVisteModel(const CStringW& tableName, const CStringW& tableXmlName,
                                       const TipoVisteList& views)
    : tableName_(tableName), tableXmlName_(tableXmlName), views_(views) {
    Select(0);
}

CStringW DlgListaVisteModel::GetLineText(int line) const {
    const ColonnaList* view = views_.ViewAt(line);
    if (!view) return CStringW();
    // A "*" marks the current view, a blank the others.
    CStringW text(view->GetViewNumber() == views_.GetCurrentViewNumber() ? u"*" : u" ");
    text += view->GetName();
    return text;
}

void DlgListaVisteModel::Select(int line) {
    const ColonnaList* view = views_.ViewAt(line);
    // A line with no view gives the selection -1 and empty texts.
    selection_ = view ? line : -1;
    textsEdited_ = false;
    name = view ? view->GetName() : CStringW();
    xmlName = view ? view->GetXmlName() : CStringW();
    visible = view && view->IsVisible();
}

bool DlgListaVisteModel::IsSystem() const {
    const ColonnaList* view = views_.ViewAt(selection_);
    return view && view->IsSystemView();
}

void DlgListaVisteModel::MakeFirstVisibleCurrent() {
    int number = views_.GetViewNumberAt(0, true);
    // When GetViewNumberAt gives no number (0 or below), the first line's view number is used
    // instead.
    if (number <= 0) number = views_.ViewNumberAt(0);
    views_.SetCurrentView(number);
}

void DlgListaVisteModel::ApplyViewTexts() {
    textsEdited_ = false;
    // Actions that change a view need a selected view with a positive number.
    const ColonnaList* found = SelectedViewNumber() > 0 ? views_.ViewAt(selection_) : nullptr;
    if (!found) return;
    ColonnaList view(*found);
    view.SetViewName(name, false);
    // A system view keeps its XML name.
    if (!view.IsSystemView()) view.SetViewXmlName(xmlName);
    view.SetVisible(visible);
    views_.SetView(view);
    // Selecting again reloads the fields from the stored view and clears the edited mark.
    Select(selection_);
}

void DlgListaVisteModel::SetVisible(bool on) {
    const ColonnaList* found = SelectedViewNumber() > 0 ? views_.ViewAt(selection_) : nullptr;
    if (!found) return;
    ColonnaList view(*found);
    view.SetVisible(on);
    views_.SetView(view);
    // Hiding the current view moves the current mark to another view.
    if (!on && view.GetViewNumber() == views_.GetCurrentViewNumber()) MakeFirstVisibleCurrent();
    // The field is updated directly, with no reselect, so other typed texts stay.
    visible = on;
}

bool DlgListaVisteModel::SelectView() {
    const ColonnaList* view = SelectedViewNumber() > 0 ? views_.ViewAt(selection_) : nullptr;
    // A hidden view cannot be made current.
    if (!view || !view->IsVisible()) return false;
    return views_.SetCurrentView(view->GetViewNumber());
}

bool DlgListaVisteModel::AddView(const CStringW& typedName) {
    const ColonnaList* found = SelectedViewNumber() > 0 ? views_.ViewAt(selection_) : nullptr;
    if (!found) return false;
    // The new view copies the selected view's layout and takes the next free number; it is never a
    // system view. The last line is then selected.
    ColonnaList view(*found);
    view.SetViewName(typedName, false);
    view.SetViewNumber(views_.NextFreeViewNumber());
    view.SetSystemView(false);
    views_.SetView(view);
    Select(GetLineCount() - 1);
    return true;
}

bool DlgListaVisteModel::DeleteView() {
    const int number = SelectedViewNumber();
    // The only remaining view is never deleted.
    if (number <= 0 || views_.GetCount() < 2) return false;
    if (IsSystem()) {
        if (MsgMgr* messages = GetMsgMgr()) messages->Report(kSystemViewText);
        return false;
    }
    // Whether the view is current is read before removal, since the number is gone afterwards.
    const bool wasCurrent = number == views_.GetCurrentViewNumber();
    views_.RemoveView(number);
    if (wasCurrent) MakeFirstVisibleCurrent();
    Select(0);
    return true;
}

bool DlgListaVisteModel::DoubleClick(int line) {
    Select(line);
    const int number = SelectedViewNumber();
    if (number <= 0) return false;
    // Unlike SelectView, this makes the view current without a visibility check.
    views_.SetCurrentView(number);
    return true;
}

void DlgListaVisteModel::Finish() {
    if (textsEdited_) ApplyViewTexts();
}

bool DlgListaVisteModel::PageFormat() {
    const ColonnaList* found = SelectedViewNumber() > 0 ? views_.ViewAt(selection_) : nullptr;
    if (!found) return false;
    ColonnaList view(*found);
    // The copy is written back only when the page set-up returns true.
    if (!GetPromptService().EditPageSetup(view.PrintSetup(), view.GetName())) return false;
    views_.SetView(view);
    return true;
}
