// The grid's Data menu searches: Search, Search next, Replace and Go to.
// Search and replace look at the cells' stored texts (a date is matched as
// "yyyymmdd"). The last search is kept program-wide and names its table by
// document serial and unit number, so F3 continues it in any table and a
// kept selected area applies only in the table it was made for.
#include "grid/ODTView.h"

#include "core/ContCampo.h"
#include "core/LangString.h"
#include "document/FieldTypeInfo.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/OrvCartella.h"
#include "document/PromptService.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"
#include "services/MsgMgr.h"
#include "services/SearchParams.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kCmdSearch = 2190;
constexpr int kCmdSearchNext = 2191;
constexpr int kCmdReplace = 2192;
constexpr int kCmdGoTo = 2193;
constexpr int kTextNotFound = 3018;
constexpr int kTextReplace = 3320;
constexpr int kTextGoToCaption = 3100;
// written here: the Go to box's prompt.
constexpr int kTextGoToPrompt = 9566;
constexpr int kGoToHelpTopic = 2410;
// The search dialog's answers; 2 is an empty search text, taken as Cancel.
constexpr int kAnswerFind = 1;
constexpr int kAnswerReplace = 2;
constexpr int kAnswerReplaceAll = 3;

// The program's kept parameters; a private copy where no program installed them.
SearchParams& KeptParams() {
    static SearchParams fallback;
    SearchParams* kept = GetKeptSearchParams();
    return kept ? *kept : fallback;
}

} // namespace

void ODTView::RegisterSearchCommands() {
    commands_.SetHandler(kCmdSearch, [this] { CmdSearch(); });
    commands_.SetHandler(kCmdSearchNext, [this] { CmdSearchNext(); });
    commands_.SetEnabler(kCmdSearchNext, [](CommandState& state) {
        const SearchParams& kept = KeptParams();
        state.enabled = !kept.replaceMode && kept.searchText.HasText();
    });
    commands_.SetHandler(kCmdReplace, [this] { CmdReplace(); });
    commands_.SetHandler(kCmdGoTo, [this] { CmdGoTo(); });
}

bool ODTView::SearchRange(const Posizione& from, const Posizione& to, SearchParams& params) {
    const int firstRow = std::max(from.row, 0);
    const int lastRow = std::min(to.row, LastRowIndex());
    const int firstColumn = std::max(from.column, 0);
    const int lastColumn = std::min(to.column, LastColumnIndex());
    if (firstColumn > lastColumn) return false;
    const RigaList& rows = table_->GetRows();
    CStringW text;
    for (int r = firstRow; r <= lastRow; ++r) {
        const RowRecord* row = rows.RowAt(r);
        if (!row) continue;
        for (int c = firstColumn; c <= lastColumn; ++c) {
            text.Clear();
            row->GetCellText(columnCache_[size_t(c)]->Number, text);
            if (params.Matches(text)) {
                params.found = Posizione(r, c);
                return true;
            }
        }
    }
    return false;
}

bool ODTView::FindNext(SearchParams& params, bool noWrap) {
    const Posizione first = params.areaFirst;
    const Posizione last = params.areaLast;
    Posizione at = params.current;
    // A position outside the area (the cursor moved away from a kept
    // selection) starts at the area's first cell.
    if (at.row < first.row || at.row > last.row) at = first;
    at.column = std::max(at.column, first.column);
    if (SearchRange(at, Posizione(at.row, last.column), params)) return true;
    if (SearchRange(Posizione(at.row + 1, first.column), last, params)) return true;
    if (noWrap) return false;
    if (SearchRange(first, Posizione(at.row - 1, last.column), params)) return true;
    return SearchRange(Posizione(at.row, first.column), at, params);
}

// Search and Search next

namespace {

// Fresh parameters for the table: options and histories from the kept ones,
// the search text from the cell.
SearchParams FreshParams(const DataUnitRef& unit, bool replaceMode, const CStringW& cellText,
                         bool selectedArea) {
    const SearchParams& kept = KeptParams();
    SearchParams params = SearchParams::ForView(unit, replaceMode);
    params.wholeWords = kept.wholeWords;
    params.ignoreCase = kept.ignoreCase;
    // The dialog offers the compare text first: the cell's text as it stands,
    // prepared for the case option only when the dialog ends.
    params.searchText = cellText;
    params.compareText = cellText;
    if (replaceMode) params.replaceText = cellText;
    params.searchHistory = kept.searchHistory;
    params.replaceHistory = kept.replaceHistory;
    params.selectedArea = selectedArea;
    return params;
}

} // namespace

bool ODTView::CmdSearch() {
    CmdKeyEsc();
    CStringW cellText;
    GetCurrentCellText(cellText);
    SearchParams params = FreshParams(table_->GetUnitRef(), false, cellText, !selection_.IsSingleCell());
    const int answer = GetPromptService().AskSearchParams(params);
    if (answer != kAnswerFind && answer != kAnswerReplaceAll) return false;
    // The compare text follows the case option the dialog left.
    params.SetSearchText(params.searchText);
    if (!params.searchText.HasText()) return false;
    if (params.selectedArea) {
        SelectionBlock(params.areaFirst.row, params.areaFirst.column, params.areaLast.row,
                       params.areaLast.column);
    } else {
        params.areaFirst = Posizione(0, 0);
        params.areaLast = Posizione(LastRowIndex(), LastColumnIndex());
    }
    params.current = Posizione(cursor_.row, cursor_.column + 1);
    const bool found = FindNext(params, false);
    if (found)
        GoToCell(params.found.row, params.found.column);
    else if (MsgMgr* messages = GetMsgMgr())
        messages->ReportValueInUnit(table_->GetUnitRef(), params.searchText, kTextNotFound);
    KeptParams() = params;
    return found;
}

bool ODTView::CmdSearchNext() {
    CmdKeyEsc();
    SearchParams& kept = KeptParams();
    if (kept.replaceMode || !kept.searchText.HasText()) return false;
    SearchParams params = kept;
    const bool ownArea = params.selectedArea && params.unit == table_->GetUnitRef();
    if (!ownArea) {
        params.areaFirst = Posizione(0, 0);
        params.areaLast = Posizione(LastRowIndex(), LastColumnIndex());
    }
    params.current = Posizione(cursor_.row, cursor_.column + 1);
    const bool found = FindNext(params, false);
    if (found)
        GoToCell(params.found.row, params.found.column);
    else if (MsgMgr* messages = GetMsgMgr())
        messages->ReportValueInUnit(table_->GetUnitRef(), params.searchText, kTextNotFound);
    // Another table's whole area never replaces the area kept for the parameters' own table.
    if (!ownArea) {
        params.areaFirst = kept.areaFirst;
        params.areaLast = kept.areaLast;
    }
    kept = params;
    return found;
}

// Replace

namespace {

// Saves the row into the step with values of its own. A plain copy shares the
// values with the table's row, whose next write then moves it to a fresh
// buffer: over a long run the table's rows end up scattered among the saved
// copies and every later pass over the table slows down with them.
void SaveRowForReplace(OperazioneUndo& step, const RowRecord& row, int index) {
    RowRecord copy(row);
    ContCampo values(row.Values());
    if (values.GetCapacity() > 0) values.Reserve(values.GetCapacity() + 1);
    copy.SetValues(values);
    step.AddSavedRow(copy, index);
}

} // namespace

bool ODTView::CmdReplace() {
    CmdKeyEsc();
    CStringW cellText;
    GetCurrentCellText(cellText);
    SearchParams params = FreshParams(table_->GetUnitRef(), true, cellText, !selection_.IsSingleCell());
    int answer = GetPromptService().AskSearchParams(params);
    if (answer != kAnswerFind && answer != kAnswerReplaceAll) return false;
    params.SetSearchText(params.searchText);
    KeptParams() = params;
    if (!params.searchText.HasText()) return false;
    if (params.selectedArea) {
        SelectionBlock(params.areaFirst.row, params.areaFirst.column, params.areaLast.row,
                       params.areaLast.column);
    } else {
        params.areaFirst = Posizione(0, 0);
        params.areaLast = Posizione(LastRowIndex(), LastColumnIndex());
    }
    params.current = params.areaFirst;

    // However many of its rows report, one box after the change.
    const MsgMgr::DialogBatchScope oneBox(GetMsgMgr(), CStringW(), kTextChangeMessagesSummary);
    OrvCartella* document = GetDocument();
    StoriaUndo& history = document->GetUndoHistory();
    std::unique_ptr<OperazioneUndo> step;
    if (history.IsEnabled()) {
        step = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsChanged, this, cursor_.row, 0);
        step->SetName(kTextReplace);
        step->SetUnitWasModified(table_->IsModified());
    }
    // The rows this run has saved into its step: each is saved once, before
    // its first change. One bit a row keeps that check constant work per
    // match, with no allocation as it grows.
    std::vector<bool> savedRows;
    if (step) savedRows.resize(size_t(std::max(RowCount(), 0)));
    bool matched = false;
    PixelRect boxPlace;
    // One change: a row whose cells the run replaces is decided once, after its last one.
    ODTabDati::CellChange change(*table_);
    while (FindNext(params, true)) {
        matched = true;
        const Posizione found = params.found;
        const FieldTypeInfo& type = columnCache_[size_t(found.column)]->Type;
        const bool number = type.Type == FieldTypeInfo::kNumber || type.Type == FieldTypeInfo::kAmount;
        CStringW shown = params.lastText;
        CStringW replacement = params.replacedText;
        // The replacement in a number cell is typed by the user: it goes into
        // the cell's text as the user types it (the user's decimal mark, one
        // unit for the point, so the match keeps its place) and is read as a
        // typed cell is, so that "1.250" is 1250 where ',' is the decimal mark.
        if (number) {
            type.ToEditText(shown, FormattingLanguage());
            replacement = shown;
            replacement.ReplaceRange(params.matchAt, params.matchAt + params.matchLength, params.replaceText);
        }
        if (answer != kAnswerReplaceAll) {
            GoToCell(found.row, found.column);
            answer = GetPromptService().ConfirmReplace(shown, replacement, boxPlace);
            if (answer == 0) break;
        }
        if (answer == kAnswerReplace || answer == kAnswerReplaceAll) {
            if (IsCellProtected(found.row, found.column)) {
                if (MsgMgr* messages = GetMsgMgr())
                    messages->ReportAt(table_->GetUnitRef(), kTextProtectedCell, found.row,
                                       columnCache_[size_t(found.column)]->Number);
            } else {
                if (step) {
                    if (size_t(found.row) >= savedRows.size()) savedRows.resize(size_t(found.row) + 1);
                    if (!savedRows[size_t(found.row)]) {
                        savedRows[size_t(found.row)] = true;
                        SaveRowForReplace(*step, *table_->GetRows().RowAt(found.row), found.row);
                    }
                }
                // What is no number stays as written, for the check to refuse in those words.
                if (number) type.ParseInput(replacement);
                SetCellTextAt(found.row, found.column, replacement);
            }
        }
        params.current = Posizione(found.row, found.column + 1);
    }
    change.Finish();
    if (step) history.Add(std::move(step));
    if (!matched)
        if (MsgMgr* messages = GetMsgMgr())
            messages->ReportValueInUnit(table_->GetUnitRef(), params.searchText, kTextNotFound);
    document->UpdateAfterChange(true);
    return matched;
}

// Go to

bool ODTView::CmdGoTo() {
    CmdKeyEsc();
    const int rows = RowCount();
    // An empty table has no row to go to.
    if (rows == 0) return false;
    CStringW maximum;
    maximum.SetInt(rows, true);
    CStringW typed;
    if (!GetPromptService().AskNumber(LoadLangString(kTextGoToPrompt), LoadLangString(kTextGoToCaption),
                                      CStringW(u"1"), maximum, kGoToHelpTopic, typed))
        return false;
    const int number = typed.ToInt();
    if (number < 1 || number > rows) return false;
    GoToCell(number - 1, std::max(cursor_.column, 0));
    return true;
}
