// The info-pane pieces the double-entry and cash-book kinds share: the file's
// state, a difference, a hint, and one posting line of an account row.

#include "accounting/ContBase.h"

#include "accounting/TipoContiBase.h"
#include "accounting/TipoMovBase.h"
#include "core/LangString.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"
#include "services/InfoPane.h"

namespace {

// Cells read from an account row by AddAccountLineEntries.
constexpr int kKeyColumn = 1011;
constexpr int kDescriptionColumn = 1012;
constexpr int kBalanceColumn = 1025;

constexpr int kRecheckNeededText = 5254;
constexpr int kRowsInErrorText = 5255;
constexpr int kTotalsNotUpdatedText = 5253;
constexpr int kAccountIntoGroupText = 5276;
constexpr int kGroupIntoGroupText = 5275;

// The pane's columns, in character widths.
constexpr int kTextStart = 1;
// Each entry is placed by a start column and a width. An account line runs code from 1,
// description from 16, amount from 55 and balance from 72, and both amounts use kAmountWidth.
constexpr int kDifferenceTextWidth = 55;
constexpr int kHintWidth = 150;
constexpr int kCodeWidth = 15;
constexpr int kDescriptionStart = 16;
constexpr int kDescriptionWidth = 40;
constexpr int kAmountStart = 55;
constexpr int kAmountWidth = 16;
constexpr int kBalanceStart = 72;

// Built once on first use and shared by every call.
const CStringW& Red() {
    static const CStringW name(u"red");
    return name;
}

} // namespace

// The pane is switched to text mode and cleared before callers add lines. It returns null when
// there is no pane, so callers must check.
InfoPane* ContBase::StartInfoPane() {
    InfoPane* pane = GetInfoPane();
    if (!pane) return nullptr;
    pane->SetMode(InfoPane::kModeText);
    pane->Clear();
    return pane;
}

const RowRecord* ContBase::GetInfoPaneRow(int tableId, int row) const {
    const OrvCartella* document = GetDocument();
    const ODTabDati* table = document ? document->GetTable(tableId) : nullptr;
    return table ? table->GetRows().RowAt(row) : nullptr;
}

bool ContBase::ShowsTransactionInfo(int tableId) const {
    switch (tableId) {
    case kTransactionsId:
    case kAccountCardId:
    case kVatReportId:
    case kJournalTableId:
        return true;
    default:
        return IsTransactionMemorizedTexts(tableId);
    }
}

// Adds at most one entry, chosen in priority order: full recheck needed, then rows in error, then
// totals not updated. The callback runs only when the first two do not apply. Returns the next
// free line: 3 becomes 4 after an entry and stays 3 without one.
int ContBase::AddFileStateEntry(InfoPane& pane, int line, const ODTabDati* table,
                                const std::function<bool()>& totalsNotUpdated) const {
    if (properties.mustRecalculateAll)
        pane.AddRedEntry(line++, CStringW(), kRecheckNeededText);
    else if (table && table->HasErrorRows())
        pane.AddRedEntry(line++, CStringW(), kRowsInErrorText);
    else if (totalsNotUpdated())
        pane.AddBlueEntry(line++, CStringW(), kTotalsNotUpdatedText);
    return line;
}

// Both entries share one line: the amount at kAmountStart and the text in red from the left edge.
void ContBase::AddDifferenceEntries(InfoPane& pane, int line, const CStringW& difference, int textId) {
    pane.AddEntry(line, kAmountStart, kAmountWidth, difference, true, CStringW());
    pane.AddEntry(line, kTextStart, kDifferenceTextWidth, LoadLangString(textId), false, Red());
}

void ContBase::AddHintEntry(InfoPane& pane, int line, int textId) {
    pane.AddEntry(line, kTextStart, kHintWidth, LoadLangString(textId), false, CStringW());
}

// Adds nothing and returns false when the table is missing or the row is negative or absent.
bool ContBase::AddAccountLineEntries(InfoPane& pane, int line, int tableId, int row,
                                     const CStringW& amount) const {
    const ODTabDati* table = GetAccountTable(tableId);
    const RowRecord* account = table && row >= 0 ? table->GetRows().RowAt(row) : nullptr;
    if (!account) return false;
    pane.AddEntry(line, kTextStart, kCodeWidth, account->CellText(kKeyColumn), false, CStringW());
    pane.AddEntry(line, kDescriptionStart, kDescriptionWidth, account->CellText(kDescriptionColumn), false,
                  CStringW());
    pane.AddEntry(line, kAmountStart, kAmountWidth, amount, true, CStringW());
    pane.AddEntry(line, kBalanceStart, kAmountWidth, account->CellText(kBalanceColumn), true, CStringW());
    return true;
}

void ContBase::ClearMemorizedTextFlags(TipoMovBase& mov) {
    mov.noEntryDate = false;
    mov.lockedPeriod = false;
    mov.dateBeforeOpening = false;
    mov.vatDataDiffer = false;
}

void ContBase::AddVatCodeEntry(InfoPane& pane, int line, const TipoMovBase& mov) const {
    if (!properties.hasVat || !vatCodes || mov.vatCodeRow < 0) return;
    CStringW description;
    vatCodes->GetCellText(mov.vatCodeRow, kDescriptionColumn, description);
    pane.AddLinkedEntry(line, mov.vatCode, description, CStringW());
}

// Returns 0 when the column has no common hint.
int ContBase::CommonTransactionHint(int column) {
    switch (column) {
    case 1010:
        return 5270;
    case 1015:
        return 5271;
    case 1011:
        return 5272;
    case 1012:
        return 5273;
    default:
        return 0;
    }
}

// Needs a gr value plus either an account or a group. The account is preferred: its code replaces
// @CN, and gr replaces @GN.
bool ContBase::AddGroupClosingEntry(InfoPane& pane, int line, const TipoContiBase& row) {
    const bool isAccount = row.account.HasText();
    if (!row.gr.HasText() || (!isAccount && !row.group.HasText())) return false;
    CStringW text = LoadLangString(isAccount ? kAccountIntoGroupText : kGroupIntoGroupText);
    text.ReplaceFirst(CStringW(u"@CN"), isAccount ? row.account : row.group);
    text.ReplaceFirst(CStringW(u"@GN"), row.gr);
    pane.AddEntry(line, kTextStart, kHintWidth, text, false, CStringW());
    return true;
}
