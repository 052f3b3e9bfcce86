/*
 * Edits the label arrangement, a sequence of codes in which each code is either a column number or
 * one of three dividers. SetupWindow fills the field list and the divider list. Each command
 * changes the layout and then calls ShowArrangement, which rebuilds the arrangement list from the
 * codes and selects its last line.
 */
#include "reports/DisponiCampiLabelDlg.h"

#include "core/LangString.h"
#include "document/ColumnRecord.h"
#include "reports/StruStampaEtichette.h"

namespace {

using S = StruStampaEtichette;

} // namespace

void DisponiCampiLabelDlg::SetupWindow() {
    std::vector<CStringW> names;
    for (int i = 0; i < columns_.GetCount(); ++i)
        if (const ColumnRecord* column = columns_.ColumnAt(i)) names.push_back(column->GetName());
    controls_.SetLines(kFieldList, std::move(names));
    controls_.SetLines(kDividerList, {LoadLangString(kTextSpace), LoadLangString(kTextReturn),
                                      LoadLangString(kTextAlwaysReturn)});
    ShowArrangement();
}

void DisponiCampiLabelDlg::ShowArrangement() {
    std::vector<CStringW> lines;
    CStringW line;
    for (const int code : layout_.ArrangementCodes()) {
        // Spaces and column names join the current line. Either return divider ends the line with
        // its own text included, so each list line ends with the divider that broke it.
        if (code == S::kCodeSpace) {
            line.Append(LoadLangString(kTextSpace));
        } else if (code == S::kCodeReturn || code == S::kCodeAlwaysReturn) {
            line.Append(LoadLangString(code == S::kCodeReturn ? kTextReturn : kTextAlwaysReturn));
            lines.push_back(line);
            line = CStringW();
        } else if (const ColumnRecord* column = columns_.FindColumn(code)) {
            line.Append(column->GetName());
        }
    }
    // Text after the last return becomes a final line, so the codes 1024, return, 1011 show as two
    // lines, the second holding only the name of column 1011.
    if (line.HasText()) lines.push_back(line);
    // The last index is taken before the lines are moved away; with no lines it is -1, and Select
    // then clears the selection.
    const int last = int(lines.size()) - 1;
    controls_.SetLines(kArrangementList, std::move(lines));
    // The last line in sight.
    controls_.Select(kArrangementList, last);
}

void DisponiCampiLabelDlg::CmAddField() {
    const int selected = controls_.GetSelection(kFieldList);
    // A negative selection means none, so no column is looked up.
    const ColumnRecord* column = selected >= 0 ? columns_.ColumnAt(selected) : nullptr;
    if (!column) return;
    layout_.AppendCode(column->Number);
    ShowArrangement();
}

void DisponiCampiLabelDlg::CmAddDivider() {
    static constexpr int kCodes[] = {S::kCodeSpace, S::kCodeReturn, S::kCodeAlwaysReturn};
    const int selected = controls_.GetSelection(kDividerList);
    // The divider list's three lines map in order to kCodes; any other selection, including none
    // (-1), does nothing.
    if (selected < 0 || selected > 2) return;
    layout_.AppendCode(kCodes[selected]);
    ShowArrangement();
}

void DisponiCampiLabelDlg::CmDeleteLast() {
    layout_.RemoveLastCode();
    ShowArrangement();
}

void DisponiCampiLabelDlg::CmDeleteAll() {
    layout_.ClearArrangement();
    ShowArrangement();
}
