/*
 * Imports account or category rows into the file's table, either from text or from another
 * accounting file, and merges them by Account code. Both readers fill rows_ and then call
 * ApplyAccounts, which asks for the options, updates or appends rows and records one undo step
 * that holds the whole table as it was. The text reader also fills held_, one flag byte per row
 * saying whether its description and opening balance may replace the target's. The file reader
 * clears held_, which Held treats as every column held.
 */
#include "import/AccountsImporter.h"

#include "accounting/AccountKeyCounts.h"
#include "accounting/AccountingSheets.h"
#include "accounting/ContBase.h"
#include "core/ContCampo.h"
#include "core/ListaContCampo.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"
#include "document/TextImport.h"
#include "document/ViewNotification.h"
#include "services/MsgMgr.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace {

// Account, Description and Opening columns; with multiple currencies the opening balance is read
// from kOpeningCurrencyColumn instead.
constexpr int kAccountColumn = 1011;
constexpr int kDescriptionColumn = 1012;
constexpr int kOpeningColumn = 1024;
constexpr int kOpeningCurrencyColumn = 1051;

} // namespace

AccountsImporter::AccountsImporter(ContBase& owner, const CStringW& sourcePath, bool fromClipboard)
    : AccountingImporter(owner, sourcePath, fromClipboard) {
    // The stored record is loaded first and fileName is then overwritten, so it names the current
    // source.
    LoadOptions(params_, CStringW(kSection));
    params_.fileName = sourcePath;
}

unsigned char AccountsImporter::Held(int row) const {
    // An empty held_ means every column is held; a row past its end holds none.
    if (held_.empty()) return kDescriptionHeld | kOpeningHeld;
    return size_t(row) < held_.size() ? held_[size_t(row)] : 0;
}

bool AccountsImporter::ImportFromAccountingFile(ODTabDati& target) {
    SourceDocument source(nullptr, sourcePath_);
    if (!source.Get()) return false;
    const ContBase* logic = source.GetLogic();
    const ODTabDati* from = nullptr;
    // For categories the source's Categories table is used when it has one, otherwise its
    // Accounts.
    if (logic) from = categories_ && logic->GetCategories() ? logic->GetCategories() : logic->GetAccounts();
    if (!from) {
        // The source is closed before the report, because closing drops messages about tables that
        // are no longer open.
        source.Close();
        ReportSource(kNotAccountingText);
        return false;
    }
    CopyRowsFrom(*from, target);
    source.Close();
    // Copied rows without an Account code are removed, walking backwards so the remaining indexes
    // stay valid.
    for (int i = rows_.GetCount() - 1; i >= 0; --i)
        if (!rows_.RowAt(i)->CellText(kAccountColumn).HasText()) rows_.DeleteAt(i);
    held_.clear();
    return ApplyAccounts(target);
}

bool AccountsImporter::ImportFromText(ODTabDati& target) {
    ListaContCampo fields;
    if (!ReadImportText(fields)) return false;
    ContCampo mapping;
    // normalize is false so that the loop below can see each value both before and after it is
    // checked.
    if (!MapHeaderAndBuildRows(target, fields, false, &mapping)) return false;
    const int opening = owner_.GetProperties().multiCurrency ? kOpeningCurrencyColumn : kOpeningColumn;
    // The mapping's values are column numbers as text; a key above 0 means some field maps to that
    // column.
    const bool descriptionColumn = mapping.FindKeyByValue(CStringW(u"1012")) > 0;
    CStringW openingText;
    openingText.SetInt(opening, true);
    const bool openingColumn = mapping.FindKeyByValue(openingText) > 0;
    held_.assign(size_t(rows_.GetCount()), 0);
    for (int i = 0; i < rows_.GetCount(); ++i) {
        const MsgMgr::SourceLineScope line(GetMsgMgr(), SourceLine(i));
        RowRecord& row = *rows_.RowAt(i);
        // A value given and then refused is no value to replace with; an
        // empty field of a held column is one.
        const bool hadDescription = row.CellText(kDescriptionColumn).HasText();
        const bool hadOpening = row.CellText(opening).HasText();
        RefuseNonNumbers(target, row);
        NormalizeImportedRow(target, kImportModeText, row);
        unsigned char held = 0;
        // Example: an opening field "abc" is refused and removed, so hadOpening is true but the
        // cell is now empty, and the opening balance is not held; an empty opening field is held
        // and can clear the old balance.
        if (descriptionColumn && (!hadDescription || row.CellText(kDescriptionColumn).HasText()))
            held |= kDescriptionHeld;
        if (openingColumn && (!hadOpening || row.CellText(opening).HasText())) held |= kOpeningHeld;
        held_[size_t(i)] = held;
    }
    return ApplyAccounts(target);
}

bool AccountsImporter::AskOptions() {
    // Without an active window no dialog can be shown, and params_ and categories_ are saved only
    // when the dialog is confirmed.
    if (!HasActiveWindow()) return false;
    if (!GetAccountingSheets().EditImportAccountOptions(params_, categories_)) return false;
    SaveOptions(params_, CStringW(kSection));
    return true;
}

bool AccountsImporter::ApplyAccounts(ODTabDati& target) {
    // A cancelled dialog returns false before the table is touched.
    if (!AskOptions()) return false;
    OrvCartella* document = GetDocument();
    // A copy of the rows before any change, which becomes the undo step's saved rows.
    const RigaList before(target.GetRows());
    const bool notify = target.IsNotifyViews();
    // View updates stay off during the changes, and one whole-table notification is sent at the
    // end.
    target.SetNotifyViews(false);
    const bool isCategories = target.GetUnitId() == ContBase::kCategoriesId;
    const int opening = owner_.GetProperties().multiCurrency ? kOpeningCurrencyColumn : kOpeningColumn;
    // Found through an index built once: the first row of each code.
    std::unordered_map<std::u16string, int> rowOf;
    // Walking from the last row up lets earlier rows overwrite later ones, so each code maps to
    // its first row.
    for (int i = target.GetRowCount() - 1; i >= 0; --i)
        rowOf[std::u16string(target.GetRows().RowAt(i)->CellText(kAccountColumn).Units())] = i;
    // Only openings, descriptions and appended rows change here: the row
    // hooks share one count of the keys instead of each counting the table.
    AccountKeyCounts::Hold keys(target.GetRows());
    bool changed = false;
    for (int i = 0; i < rows_.GetCount(); ++i) {
        const RowRecord& row = *rows_.RowAt(i);
        const CStringW account = row.CellText(kAccountColumn);
        // Cost-centre codes are skipped unless the options include them.
        if (ContBase::IsCostCentreCode(account) && !params_.includeCostCenters) continue;
        const auto found = account.HasText() ? rowOf.find(std::u16string(account.Units())) : rowOf.end();
        if (found != rowOf.end()) {
            const int at = found->second;
            const auto replace = [&](int column) {
                CStringW text = row.CellText(column);
                CStringW old;
                target.GetCellText(at, column, old);
                // Equal text is no change, so when nothing differs changed stays false and no undo
                // step is made.
                if (old == text) return;
                target.SetCellText(at, column, text);
                changed = true;
            };
            if (params_.replaceDescription && (Held(i) & kDescriptionHeld)) replace(kDescriptionColumn);
            // Categories have no opening balance to replace.
            if (!isCategories && params_.replaceOpeningBalance && (Held(i) & kOpeningHeld)) replace(opening);
        } else if (params_.addNewAccounts) {
            const int at = target.GetRowCount();
            // A row the table refuses is skipped and does not count as a change.
            if (!target.InsertRow(at, row, true)) continue;
            keys.AddAppendedRow(at);
            owner_.RowInserted(target.GetUnitId(), at);
            // The appended row joins the index, so a later import row with the same code updates
            // it instead of appending it again.
            if (account.HasText()) rowOf.emplace(std::u16string(account.Units()), at);
            changed = true;
        }
    }
    target.SetNotifyViews(notify);
    target.NotifyViews(kNotifyWholeTable, 0, 0);
    // The step restores the saved rows as a whole, undoing replacements and appends together.
    if (changed && document && document->GetUndoHistory().IsEnabled()) {
        auto step = std::make_unique<OperazioneUndo>(OperazioneUndo::kRowsReordered,
                                                     static_cast<OrvDataUnit*>(&target));
        step->SetName(kUndoText);
        step->GetSavedRows().Assign(before);
        document->GetUndoHistory().Add(std::move(step));
    }
    return true;
}
