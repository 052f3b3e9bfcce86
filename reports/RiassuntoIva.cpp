/*
 * Builds the VAT summary report table from the transactions and the VAT codes: it asks the
 * options, selects the codes, lays out the total rows, copies the transactions in the period,
 * computes their amounts, then lets a TotalsCalculator sum the groups and runs a balance down the
 * rows. Build fixes the order: code rows and codeIndex_ must exist before any group key is made,
 * totalIndex_ stops a total key being added twice, and negativeCode_ runs parallel to
 * transactionRows_ until the amounts are computed. Total rows carry a kind marker in ReservedA, a
 * parent key in kGrColumn, an order key, and a keep mark that decides which rows survive.
 */
#include "reports/RiassuntoIva.h"

#include "accounting/ContBase.h"
#include "accounting/ContDoppia.h"
#include "accounting/TipoMovBase.h"
#include "accounting/TotalsCalculator.h"
#include "accounting/TotalsHelpers.h"
#include "core/ExtractionCondition.h"
#include "core/ListaContCampo.h"
#include "core/StruCampiChiaviSort.h"
#include "document/ColonnaList.h"
#include "document/DataUnitPosition.h"
#include "document/ODTabDati.h"
#include "document/OptionRecordEditor.h"
#include "document/OrvCartella.h"
#include "document/OrvDataView.h"
#include "document/OrvDataWindow.h"
#include "document/PromptService.h"
#include "document/RowRecord.h"
#include "document/TipoVisteList.h"
#include "document/ViewNotification.h"
#include "document/WindowList.h"
#include "services/InfoPane.h"
#include "services/MsgMgr.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Transactions and VatReport columns.
constexpr int kDateColumn = 1010;
constexpr int kDescriptionColumn = 1012;
constexpr int kCc3Column = 1022;
constexpr int kTaxableColumn = 1100;
constexpr int kVatCodeColumn = 1111;
constexpr int kVatAmountColumn = 1115;
constexpr int kVatPostedColumn = 1117;
constexpr int kVatNumberColumn = 1118;
constexpr int kContraAccountColumn = 1123;
constexpr int kVatNonDeductibleColumn = 1126;
constexpr int kDueMarkerColumn = 1130;
constexpr int kTaxableCurrency2Column = 1137;
constexpr int kRecoverableCurrency2Column = 1138;
constexpr int kDueCurrency2Column = 1139;
constexpr int kBalanceCurrency2Column = 1140;
constexpr int kCommissionColumn = 1142;
constexpr int kDebitAccountColumn = 1350;
constexpr int kCreditAccountColumn = 1351;
constexpr int kExpensesColumn = 1352;
// VatCodes columns.
constexpr int kCodeGroupColumn = 1010;
constexpr int kCodeColumn = 1011;
constexpr int kCodeGrColumn = 1013;
constexpr int kIsDueColumn = 1015;
constexpr int kRateColumn = 1016;
// Accounts and Categories.
constexpr int kAccountDescriptionColumn = 1012;
constexpr int kAccountVatNumberColumn = 1040;

// Texts.
constexpr int kTotalCodeText = 5220;
constexpr int kPercentageTotalText = 5221;
constexpr int kTotalDueText = 5222;
constexpr int kTotalRecoverableText = 5223;
constexpr int kOverallTotalText = 5224;
constexpr int kTotalAccountText = 5226;
constexpr int kCodeNotFoundText = 5250;
constexpr int kDataPreparationText = 3132;

// Group keys of the fixed scheme: codes are sorted into the due or the recoverable group by their
// due column, and both sum into the overall group.
const char16_t kDueGroup[] = u"_due_";
const char16_t kRecoverableGroup[] = u"_rec_";
const char16_t kOverallGroup[] = u"_tot_";

// The non-empty ';'-separated parts of text.
std::vector<CStringW> SplitParts(const CStringW& text) {
    // Parts are not trimmed, so "A;;B;" gives {"A", "B"} while "A; B" gives {"A", " B"}.
    std::vector<CStringW> parts;
    CStringW part;
    for (unsigned i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text.Characters()[i];
        if (c == u';') {
            if (part.HasText()) parts.push_back(part);
            part = CStringW();
        } else {
            part += c;
        }
    }
    if (part.HasText()) parts.push_back(part);
    return parts;
}

CStringW Joined(const CStringW& a, const CStringW& b) {
    CStringW out = a;
    out += CStringW(u" ");
    out += b;
    return out;
}

// A leading '-' removed; true when there was one.
bool StripMinus(CStringW& text) {
    // The short-circuit means DeleteLeft runs only on a leading '-', and the result is then
    // whatever DeleteLeft returns.
    return text.GetLength() > 0 && text.Characters()[0] == u'-' && text.DeleteLeft(1);
}

} // namespace

// Without an owner the options keep their defaults and the amount format stays default; a
// non-empty filter then replaces the saved code or group list for this run only.
RiassuntoIva::RiassuntoIva(ContBase* owner, const CStringW& filter) : owner_(owner) {
    if (owner_) {
        if (const OrvCartella* document = owner_->GetDocument())
            amountFormat_ = document->GetBaseData().amountFormat;
        options_ = owner_->GetProperties().vatReportOptions;
    }
    if (filter.HasText()) options_.codeOrGroup = filter;
}

RiassuntoIva::~RiassuntoIva() = default;

// An empty text when there is no owner or document, so descriptions then hold only their code or
// rate parts.
CStringW RiassuntoIva::ReportText(int textId) const {
    const OrvCartella* document = owner_ ? owner_->GetDocument() : nullptr;
    return document ? document->GetLangText(textId) : CStringW();
}

// Returns false only when there is no active window or the options sheet is cancelled; a failed
// Build still returns true and opens nothing.
bool RiassuntoIva::Run() {
    OrvCartella* document = owner_ ? owner_->GetDocument() : nullptr;
    if (!document || !document->GetActiveWindow()) return false;
    if (!AskOptions()) return false;
    if (MsgMgr* messages = GetMsgMgr()) messages->SetWarningDialogOn(true);
    // Messages raised while building, such as unknown codes, are shown as warnings.
    if (!Build()) return true;
    // The sheet may have closed the window's document meanwhile; ask again.
    if (OrvDataWindow* window = document->GetActiveWindow()) {
        DataUnitPosition position;
        position.unitId = ContBase::kVatReportId;
        // With transactions included the base view shows them; otherwise the totals view is
        // opened.
        position.viewIndex =
            options_.flags[RiassuntoIva_Parametri::kIncludeTransactions] ? kBaseView : kTotalsView;
        window->OpenDataUnit(position);
        // The rebuilt rows were never measured: wrapped totals need their height.
        OrvDataView* view = window->GetCurrentView();
        if (view && view->GetUnit() == owner_->GetVatReport()) view->RecalcAllRowHeights();
    }
    return true;
}

bool RiassuntoIva::AskOptions() {
    OrvCartella* document = owner_ ? owner_->GetDocument() : nullptr;
    if (!document || !document->GetActiveWindow()) return false;
    ListaContCampo sortColumns;
    ListTableColumns(owner_->GetTransactions(), sortColumns, true);
    // The sheet starts from this run's options (a drill-down's code included).
    RiassuntoIva_Parametri edited(options_);
    // The lambda edits a working copy: the period is refreshed from the transactions before the
    // prompt, and returning false leaves both the stored and the run's options untouched.
    const bool confirmed = OptionRecordEditor::Edit(edited, [&](RiassuntoIva_Parametri& working) {
        working.period.InitFromTable(owner_->GetProperties(), owner_->GetTransactions());
        if (!GetPromptService().EditVatReportOptions(working, sortColumns)) return false;
        // The text of the sheet is one code or group list: no blanks around it.
        working.codeOrGroup.TrimChar(u' ');
        return true;
    });
    // Only a confirmed sheet is written back, to the owner's properties and to this run alike, so
    // the next run starts from it.
    if (!confirmed) return false;
    owner_->GetProperties().vatReportOptions = edited;
    options_ = edited;
    if (InfoPane* pane = GetInfoPane()) pane->Clear();
    return true;
}

bool RiassuntoIva::Build() {
    if (!owner_) return false;
    ODTabDati* transactions = owner_->GetTransactions();
    ODTabDati* vatCodes = owner_->GetVatCodes();
    ODTabDati* report = owner_->GetVatReport();
    if (!transactions || !vatCodes || !report) return false;
    // The second currency columns must be ready before ComputeRowAmounts converts into them.
    if (ContDoppia* doubleEntry = owner_->AsContDoppia()) doubleEntry->PrepareCurrency2();

    // Every working list and index is emptied, so a second Build on the same object starts clean.
    transactionRows_.Clear();
    codeRows_.Clear();
    totalRows_.Clear();
    codeIndex_.Clear();
    totalIndex_.Clear();
    negativeCode_.clear();
    owner_->RebuildKeyIndexes(false);
    vatCodes->RebuildKeyIndex(false);

    // The code rows must be selected before any total rows: group keys and order keys read the
    // rate and group from codeRows_ through codeIndex_.
    PrepareReportTable(report);
    SelectVatCodes(vatCodes);
    if (!options_.flags[RiassuntoIva_Parametri::kOnlyCode]) {
        if (!options_.flags[RiassuntoIva_Parametri::kOwnGroupingScheme] &&
            !options_.flags[RiassuntoIva_Parametri::kOnlyGroup])
            AddFixedGroupRows();
        else
            AddOwnGroupRows(vatCodes);
    }
    // Fixed or own group rows are skipped when only codes are asked for, since then each code's
    // group is blanked and its totals sum straight to the top.
    CollectTransactions(transactions, vatCodes);
    FillVatNumbers();
    ComputeRowAmounts();
    WriteTransactionRows(report);
    // Total rows go after the transaction rows; PutRowsInTreeOrder later moves each one below its
    // members.
    report->GetRows().AppendAll(totalRows_, true);
    report->MarkKeyIndexDirty();
    ComputeTotals(report);
    // Balances run after totals because group rows take their recoverable and due amounts from the
    // calculator.
    ComputeBalances(report);

    RigaList& rows = report->GetRows();
    // Every row of the rebuilt report is protected against editing.
    for (int i = 0; i < rows.GetCount(); ++i)
        rows.RowAt(i)->SetProtection(RowRecord::kProtected);
    // A rebuilt report is part of the file: closing asks to save it.
    report->SetModified(true);
    report->NotifyViews(kNotifyWholeTable, 0, 0);
    if (WindowList* windows = GetWindowList())
        windows->NotifyDocumentWindows(owner_->GetDocument(), kWindowDerivedTable, 0, 0);
    return true;
}

// The old rows are dropped first; the period is stored in the table and its text becomes the
// second header of the three VAT columns and the print texts.
void RiassuntoIva::PrepareReportTable(ODTabDati* report) {
    report->ReplaceAllRows(RigaList());
    report->SetDerived(ContBase::kTransactionsId);
    report->SetShown(true);
    options_.period.StoreInUnit(report);
    const CStringW periodText = options_.period.GetPeriodText();
    TipoVisteList& views = report->GetViews();
    for (int column : {kVatRecoverableColumn, kVatDueColumn, kVatBalanceColumn})
        views.SetColumnHeader2(column, periodText);
    report->SetViewsPrintTexts(CStringW(), periodText);
}

// Null for an empty code or a code not selected for this run.
const RowRecord* RiassuntoIva::FindCodeRow(const CStringW& code) const {
    const int row = code.HasText() ? codeIndex_.Find(code) : -1;
    return row >= 0 ? codeRows_.RowAt(row) : nullptr;
}

// Copies each selected VAT code row with its group rewritten: the code's own group with an own
// scheme, else the due or recoverable key, and blank with only codes. Only the first row of a
// duplicated code is indexed.
void RiassuntoIva::SelectVatCodes(ODTabDati* vatCodes) {
    const bool onlyCode = options_.flags[RiassuntoIva_Parametri::kOnlyCode];
    const bool onlyGroup = options_.flags[RiassuntoIva_Parametri::kOnlyGroup];
    const bool ownGrouping = options_.flags[RiassuntoIva_Parametri::kOwnGroupingScheme];
    const std::vector<CStringW> parts = SplitParts(options_.codeOrGroup);
    const RigaList& rows = vatCodes->GetRows();
    for (int i = 0; i < rows.GetCount(); ++i) {
        const RowRecord& row = *rows.RowAt(i);
        const CStringW code = row.CellText(kCodeColumn);
        CStringW group;
        if (ownGrouping)
            group = row.CellText(kCodeGrColumn);
        else
            group = CStringW(row.CellText(kIsDueColumn).HasText() ? kDueGroup : kRecoverableGroup);
        bool selected = false;
        // A code is selected by exact equality with one of the parts; the group is cleared so its
        // totals have no parent.
        if (onlyCode) {
            group = CStringW();
            for (const CStringW& part : parts)
                if (code == part) selected = true;
        } else if (onlyGroup) {
            for (const CStringW& part : parts)
                if (FindGroupAncestor(&rows, i, part, kCodeGroupColumn, kCodeGrColumn) >= 0) selected = true;
        } else {
            // Without a code or group filter every row with a code is taken, and group rows
            // without a code are dropped.
            selected = code.HasText();
        }
        if (!selected) continue;
        RowRecord copy(row);
        copy.SetCellText(kCodeGrColumn, group);
        codeRows_.Append(copy, false);
        // Group rows kept by the group filter have no code: they are copied but get no index entry
        // and no totals.
        if (code.HasText()) codeIndex_.AddIfAbsent(code, codeRows_.GetCount() - 1);
        if (!code.HasText()) continue;
        if (options_.flags[RiassuntoIva_Parametri::kTotalsByPercentage]) AddPercentageTotalRow(code);
        if (options_.flags[RiassuntoIva_Parametri::kTotalsByCode]) AddCodeTotalRow(code, i);
    }
}

// Makes the key of a total at a level: 1 account, 2 code, 3 group plus rate, 4 group. With
// advance, levels whose totals are off are skipped, so a transaction's key is its nearest enabled
// total.
CStringW RiassuntoIva::MakeGroupKey(bool advance, int level, const CStringW& code, const CStringW& account,
                                    CStringW* description) const {
    // Example: level 1 with only percentage totals on moves to level 3, giving group plus rate,
    // such as "_due_" followed by the code's rate.
    if (advance) {
        if (level == 1 && !options_.flags[RiassuntoIva_Parametri::kTotalsByAccount]) level = 2;
        if (level == 2 && !options_.flags[RiassuntoIva_Parametri::kTotalsByCode]) level = 3;
        if (level == 3 && !options_.flags[RiassuntoIva_Parametri::kTotalsByPercentage]) level = 4;
    }
    CStringW group, rate, codeText;
    if (const RowRecord* codeRow = FindCodeRow(code)) {
        group = codeRow->CellText(kCodeGrColumn);
        rate = codeRow->CellText(kRateColumn);
        codeText = codeRow->CellText(kDescriptionColumn);
    }
    // A code without a rate, or not selected, is keyed as rate "0.0".
    if (!rate.HasText()) rate = CStringW(u"0.0");

    CStringW key;
    switch (level) {
    case 1: {
        key = CStringW(u"_a_");
        key += account;
        // The account key nests the advanced code key, so the same account under two codes gives
        // two distinct totals.
        key += MakeGroupKey(true, 2, code, account, nullptr);
        if (!description) break;
        CStringW accountText;
        int tableId = 0, row = -1;
        if (owner_ && account.HasText() && owner_->FindAccountOrCategory(account, tableId, row))
            owner_->GetAccountCellText(tableId, row, kAccountDescriptionColumn, accountText);
        *description = Joined(Joined(ReportText(kTotalAccountText), account), accountText);
        break;
    }
    case 2:
        key = CStringW(u"_c_");
        key += code;
        if (description) *description = Joined(Joined(ReportText(kTotalCodeText), code), codeText);
        break;
    case 3:
        key = group;
        key += rate;
        if (description) {
            *description = ReportText(kPercentageTotalText);
            *description += rate;
            *description += CStringW(u"%");
        }
        break;
    // Level 4 is the code's group alone, which is blank when only codes are reported.
    default:
        key = group;
        break;
    }
    return key;
}

// Adds a total row once per key. The base row holds kind, parent, keep mark and order; the total
// adds the key and description, and the optional blank row is the base alone.
void RiassuntoIva::AddTotalRow(const CStringW& key, const CStringW& description, const CStringW& into,
                               bool keep, bool blankAfter, const CStringW& order) {
    if (totalIndex_.Contains(key)) return;
    RowRecord base;
    base.SetReservedA(kTotalRowKind);
    base.SetCellText(kGrColumn, into);
    if (keep) base.SetCellText(kKeepColumn, CStringW(u"1"));
    base.SetCellText(kOrderColumn, order);
    // The blank row keeps the same parent and order key, so it sorts right after its total and
    // goes with it when unkept.
    RowRecord total(base);
    total.SetCellText(kGroupColumn, key);
    total.SetCellText(kDescriptionColumn, description);
    totalRows_.Append(total, true);
    totalIndex_.AddIfAbsent(key, totalRows_.GetCount() - 1);
    if (blankAfter) totalRows_.Append(base, true);
}

// Percentage totals sum into the next enabled level above them and are ordered by the rate's value
// through ToHundredths, not by its text.
void RiassuntoIva::AddPercentageTotalRow(const CStringW& code) {
    CStringW description;
    const CStringW key = MakeGroupKey(false, 3, code, CStringW(), &description);
    const CStringW into = MakeGroupKey(true, 4, code, CStringW(), nullptr);
    const RowRecord* codeRow = FindCodeRow(code);
    CStringW rate = codeRow ? codeRow->CellText(kRateColumn) : CStringW();
    CStringW order;
    // A code missing from codeRows_ gives an empty rate here while its key uses "0.0".
    order.SetInt(rate.ToHundredths(), true);
    AddTotalRow(key, description, into, options_.flags[RiassuntoIva_Parametri::kIncludeUnusedCodes], true,
                order);
}

void RiassuntoIva::AddCodeTotalRow(const CStringW& code, int vatCodesRow) {
    CStringW description;
    const CStringW key = MakeGroupKey(false, 2, code, CStringW(), &description);
    const CStringW into = MakeGroupKey(true, 3, code, CStringW(), nullptr);
    CStringW order;
    // Code totals are ordered by the code's row in the VAT codes table.
    order.SetInt(vatCodesRow, false);
    AddTotalRow(key, description, into, options_.flags[RiassuntoIva_Parametri::kIncludeUnusedCodes], true,
                order);
}

// Account totals are always kept, have no blank row and are ordered by the account text.
void RiassuntoIva::AddAccountTotalRow(const CStringW& code, const CStringW& account) {
    CStringW description;
    const CStringW key = MakeGroupKey(false, 1, code, account, &description);
    const CStringW into = MakeGroupKey(true, 2, code, account, nullptr);
    AddTotalRow(key, description, into, true, false, account);
}

// The order keys "1", "2", "3" put due before recoverable and the overall total last.
void RiassuntoIva::AddFixedGroupRows() {
    const CStringW overall(kOverallGroup);
    AddTotalRow(CStringW(kDueGroup), ReportText(kTotalDueText), overall, true, true, CStringW(u"1"));
    AddTotalRow(CStringW(kRecoverableGroup), ReportText(kTotalRecoverableText), overall, true, true,
                CStringW(u"2"));
    AddTotalRow(overall, ReportText(kOverallTotalText), CStringW(), true, true, CStringW(u"3"));
}

void RiassuntoIva::AddOwnGroupRows(ODTabDati* vatCodes) {
    // A copy, so blanking a named group's parent leaves the VAT codes table unchanged.
    RigaList rows(vatCodes->GetRows());
    // All groups are taken unless a group filter is set; then only rows under a named group are.
    std::vector<bool> taken(size_t(rows.GetCount()), true);
    if (options_.flags[RiassuntoIva_Parametri::kOnlyGroup]) {
        const std::vector<CStringW> parts = SplitParts(options_.codeOrGroup);
        for (int i = 0; i < rows.GetCount(); ++i) {
            bool below = false;
            for (const CStringW& part : parts)
                if (FindGroupAncestor(&rows, i, part, kCodeGroupColumn, kCodeGrColumn) >= 0) below = true;
            taken[size_t(i)] = below;
        }
        // A named group is a top group of this report.
        for (int i = 0; i < rows.GetCount(); ++i) {
            const CStringW group = rows.RowAt(i)->CellText(kCodeGroupColumn);
            for (const CStringW& part : parts)
                if (group.HasText() && group == part) rows.RowAt(i)->SetCellText(kCodeGrColumn, CStringW());
        }
    }
    // Each group row with a group code becomes a kept total with its description, summing into its
    // parent group.
    for (int i = 0; i < rows.GetCount(); ++i) {
        const RowRecord& row = *rows.RowAt(i);
        const CStringW group = row.CellText(kCodeGroupColumn);
        if (!taken[size_t(i)] || !group.HasText()) continue;
        AddTotalRow(group, row.CellText(kDescriptionColumn), row.CellText(kCodeGrColumn), true, false,
                    CStringW());
    }
}

void RiassuntoIva::CollectTransactions(ODTabDati* transactions, ODTabDati* vatCodes) {
    const RigaList& source = transactions->GetRows();
    MsgMgr* messages = GetMsgMgr();
    {
        ProgressScope progress(source.GetCount(), kDataPreparationText);
        for (int i = 0; i < source.GetCount(); ++i) {
            StepProgress();
            const RowRecord& row = *source.RowAt(i);
            CStringW code = row.CellText(kVatCodeColumn);
            // The sign prefix is taken off the code and remembered as negative; the bare code is
            // what is looked up.
            const bool negative = TakeSignPrefix(code, 0);
            if (!code.HasText() || !options_.period.Contains(row.CellText(kDateColumn))) continue;
            int codeRow = -1;
            // A code unknown to the VAT codes table is reported at its cell and the row skipped.
            if (!vatCodes->FindRowByKey(kCodeColumn, code, codeRow)) {
                if (messages)
                    messages->ReportValueAt(transactions, code, kCodeNotFoundText, i, kVatCodeColumn);
                continue;
            }
            // A code that exists but was not selected is skipped without a message.
            if (!FindCodeRow(code)) continue;
            transactionRows_.Append(row, true);
            RowRecord& copy = *transactionRows_.RowAt(transactionRows_.GetCount() - 1);
            // The source index lets ComputeRowAmounts analyse the original transaction row.
            copy.SetSourceRow(i);
            copy.SetPageBreak(false);
            // negativeCode_ stays index for index with transactionRows_, which the sort below must
            // keep.
            negativeCode_.push_back(negative);
        }
    }
    // A sort column found in the base columns replaces the period's date column as the sort key.
    if (options_.sortColumn.HasText()) {
        int column = 0;
        if (transactions->GetBaseColumns().FindColumnById(options_.sortColumn, column, true) && column > 0)
            options_.period.dateColumn = column;
    }
    if (options_.period.dateColumn > 0) {
        // The sign marks travel with their rows through the sort.
        for (int i = 0; i < transactionRows_.GetCount(); ++i)
            transactionRows_.RowAt(i)->SetReservedB(negativeCode_[size_t(i)] ? 1 : 0);
        StruCampiChiaviSort keys;
        keys.key[0] = options_.period.dateColumn;
        transactionRows_.Sort(keys);
        for (int i = 0; i < transactionRows_.GetCount(); ++i) {
            RowRecord& row = *transactionRows_.RowAt(i);
            negativeCode_[size_t(i)] = row.GetReservedB() == 1;
            row.SetReservedB(0);
        }
    }
}

void RiassuntoIva::FillVatNumbers() {
    ProgressScope progress(transactionRows_.GetCount(), kDataPreparationText);
    const bool doubleEntry = owner_->IsDoubleEntry();
    for (int i = 0; i < transactionRows_.GetCount(); ++i) {
        StepProgress();
        RowRecord& row = *transactionRows_.RowAt(i);
        const CStringW current = row.CellText(kVatNumberColumn);
        if (current.HasText()) continue;
        // Candidates are tried in order: debit account, credit account, then the cc3 value
        // prefixed with ';'; the first one found with a VAT number wins.
        std::vector<CStringW> candidates;
        if (doubleEntry) {
            for (int column : {kDebitAccountColumn, kCreditAccountColumn}) {
                CStringW account;
                owner_->GetAccountCodePart(account, row.CellText(column), 0);
                candidates.push_back(account);
            }
        }
        const CStringW cc3 = row.CellText(kCc3Column);
        // The ';' prefix marks the cc3 value as a category for FindAccountOrCategory.
        if (cc3.HasText()) candidates.push_back(CStringW(u";") + cc3);
        for (const CStringW& code : candidates) {
            int tableId = 0, accountRow = -1;
            if (!code.HasText() || !owner_->FindAccountOrCategory(code, tableId, accountRow)) continue;
            CStringW number;
            owner_->GetAccountCellText(tableId, accountRow, kAccountVatNumberColumn, number);
            if (!number.HasText()) continue;
            // Rows that already had a number were skipped above; an empty number moves on to the
            // next candidate.
            if (number != current) row.SetCellText(kVatNumberColumn, number);
            break;
        }
    }
}

// Fills the taxable, due or recoverable and second-currency amounts of each transaction row from
// its analysed transaction.
void RiassuntoIva::ComputeRowAmounts() {
    ProgressScope progress(transactionRows_.GetCount(), kDataPreparationText);
    std::unique_ptr<TipoMovBase> analysis = owner_->NewTransactionAnalysis();
    const int decimals = amountFormat_.decimals;
    const int rounding = amountFormat_.roundingType;
    ContDoppia* secondCurrency = HasSecondCurrency() ? owner_->AsContDoppia() : nullptr;
    for (int i = 0; i < transactionRows_.GetCount(); ++i) {
        StepProgress();
        RowRecord& row = *transactionRows_.RowAt(i);
        // With no analysis object every row is treated as in error.
        bool inError = !analysis;
        if (analysis) {
            owner_->AnalyseTransactionRowByKind(row.GetSourceRow(), row, *analysis);
            inError = analysis->rowState == RowRecord::kStateError;
        }
        // Rows whose analysis fails lose their amount columns, so they add nothing to the totals.
        if (inError) {
            for (int column : {kTaxableColumn, kVatAmountColumn, kVatDueColumn, kVatRecoverableColumn,
                               kTaxableCurrency2Column, kDueCurrency2Column, kRecoverableCurrency2Column})
                row.RemoveColumn(column);
            continue;
        }
        CStringW amount = row.CellText(kVatPostedColumn);
        CStringW taxable = row.CellText(kTaxableColumn);
        // Signs are dropped from the posted VAT and taxable; only a negative code puts one back.
        StripMinus(amount);
        StripMinus(taxable);
        // Example: posted "-12.50" with a negative code becomes "-12.50" again, without one it
        // becomes "12.50". The taxable cell is rewritten only in the negative case.
        if (negativeCode_[size_t(i)]) {
            if (taxable.HasText()) taxable.MakeNegative();
            row.ApplyAmount(kTaxableColumn, taxable, decimals, rounding, 0);
            if (amount.HasText()) amount.MakeNegative();
        }
        const bool due = row.CellText(kDueMarkerColumn).HasText();
        // The due marker decides whether the VAT amount lands in the due or the recoverable
        // column.
        row.ApplyAmount(due ? kVatDueColumn : kVatRecoverableColumn, amount, decimals, rounding, 0);
        if (!secondCurrency) continue;
        // Converted from the basic currency with the second currency's rate.
        const AmountFormat& format2 = owner_->GetProperties().currency2Format;
        const CStringW& basic = owner_->GetProperties().baseCurrency;
        CStringW converted;
        // The same basic amounts, signs included, are converted, and rounded with the second
        // currency's format.
        secondCurrency->ConvertToCurrency2(basic, taxable, taxable, converted);
        row.ApplyAmount(kTaxableCurrency2Column, converted, format2.decimals, format2.roundingType, 0);
        secondCurrency->ConvertToCurrency2(basic, amount, amount, converted);
        row.ApplyAmount(due ? kDueCurrency2Column : kRecoverableCurrency2Column, converted, format2.decimals,
                        format2.roundingType, 0);
    }
}

// Only double-entry files with multiple currencies and a second currency set get second-currency
// columns.
bool RiassuntoIva::HasSecondCurrency() const {
    const AccountingProperties& properties = owner_->GetProperties();
    return owner_->IsDoubleEntry() && properties.multiCurrency && properties.currency2.HasText();
}

void RiassuntoIva::WriteTransactionRows(ODTabDati* report) {
    RigaList& target = report->GetRows();
    const bool keep = options_.flags[RiassuntoIva_Parametri::kIncludeTransactions];
    const bool byAccount = options_.flags[RiassuntoIva_Parametri::kTotalsByAccount];
    for (int i = 0; i < transactionRows_.GetCount(); ++i) {
        StepProgress();
        RowRecord& row = *transactionRows_.RowAt(i);
        CStringW code = row.CellText(kVatCodeColumn);
        TakeSignPrefix(code, 0);
        const CStringW account = row.CellText(kContraAccountColumn);
        // Each transaction's parent key is its nearest enabled total, from account down to group.
        const CStringW key = MakeGroupKey(true, 1, code, account, nullptr);
        // With totals by account the key is the account total's own.
        if (byAccount && !totalIndex_.Contains(key)) AddAccountTotalRow(code, account);
        row.SetCellText(kGrColumn, key);
        // Without the keep mark the transactions are removed after totalling, leaving totals only.
        if (keep) row.SetCellText(kKeepColumn, CStringW(u"1"));
        target.Append(row, true);
    }
    report->MarkKeyIndexDirty();
}

void RiassuntoIva::ComputeTotals(ODTabDati* report) {
    TotalsCalculator calculator;
    int slot = 0;
    // Cash book files also total the expenses column, in the first slot.
    if (owner_->IsCashBookFamily()) {
        calculator.amountFormats[slot] = amountFormat_;
        calculator.amountColumns[slot++] = kExpensesColumn;
    }
    for (int column : {kTaxableColumn, kVatAmountColumn, kCommissionColumn, kVatRecoverableColumn,
                       kVatDueColumn, kVatNonDeductibleColumn, kVatPostedColumn}) {
        calculator.amountFormats[slot] = amountFormat_;
        calculator.amountColumns[slot++] = column;
    }
    for (int column : {kTaxableCurrency2Column, kDueCurrency2Column, kRecoverableCurrency2Column}) {
        calculator.amountFormats[slot] = owner_->GetProperties().currency2Format;
        calculator.amountColumns[slot++] = column;
    }
    // Rows are grouped by kGroupColumn and sum into the row whose key their kGrColumn names; sign
    // prefixes are honoured.
    calculator.groupColumn = kGroupColumn;
    calculator.totalsIntoColumn = kGrColumn;
    calculator.signPrefix = true;
    calculator.reportMissingGroups = true;
    calculator.styleByLevel = true;
    // The tree order is made here in one pass over the links: the engine's
    // sort compares a path text per row, which does not scale to the report.
    const bool totalled = calculator.RecalculateGroupTotals(&report->GetRows(), report);
    report->MarkKeyIndexDirty();
    if (totalled) PutRowsInTreeOrder(report->GetRows(), calculator);

    // A total is used when a transaction reaches it: an empty code total is
    // a member of its percentage total, yet both go unless kept.
    RigaList& rows = report->GetRows();
    RowKeyIndex groups;
    calculator.BuildGroupIndex(rows, groups);
    std::vector<bool> reached(size_t(rows.GetCount()), false);
    // Each transaction walks up its parents and marks them kept; kMaxPasses bounds a walk in case
    // the links loop.
    for (int i = 0; i < rows.GetCount(); ++i) {
        const RowRecord& row = *rows.RowAt(i);
        if (row.GetReservedA() == kTotalRowKind) continue;
        bool subtract = false;
        CStringW into = calculator.TotalsIntoCodeOf(row, subtract);
        for (int step = 0; into.HasText() && step < TotalsCalculator::kMaxPasses; ++step) {
            const int target = groups.Find(into);
            // A chain walked before is marked to its top already.
            if (target < 0 || reached[size_t(target)]) break;
            reached[size_t(target)] = true;
            RowRecord& group = *rows.RowAt(target);
            group.SetCellText(kKeepColumn, CStringW(u"1"));
            into = calculator.TotalsIntoCodeOf(group, subtract);
        }
    }

    // Rows nobody keeps go: unused totals, their blank rows, and the
    // transactions when only totals are asked for.
    ExtractionCondition kept;
    kept.SetColumn(kKeepColumn);
    kept.SetCondition(ExtractionCondition::kNotBlank);
    report->KeepMatchingRows(kept);

    report->MarkKeyIndexDirty();
}

// Reorders rows in post-order: each group's members, recursively, before the group, so totals
// stand under what they sum. Rows without a parent come first, then rows whose parent is missing,
// then top groups.
void RiassuntoIva::PutRowsInTreeOrder(RigaList& rows, const TotalsCalculator& calculator) const {
    const int count = rows.GetCount();
    RowKeyIndex groups;
    calculator.BuildGroupIndex(rows, groups);
    // Siblings are ordered by their order key, else by their position.
    std::vector<CStringW> sequence(static_cast<size_t>(count));
    std::vector<std::vector<int>> members(static_cast<size_t>(count));
    std::vector<int> plain, orphans, tops;
    for (int i = 0; i < count; ++i) {
        const RowRecord& row = *rows.RowAt(i);
        row.GetCellText(kOrderColumn, sequence[size_t(i)]);
        // Rows without an order key sort by their position, as text compared naturally.
        if (!sequence[size_t(i)].HasText()) sequence[size_t(i)].SetInt(i, true);
        bool subtract = false;
        const CStringW into = calculator.TotalsIntoCodeOf(row, subtract);
        const bool isGroup = calculator.GroupCodeOf(row).HasText();
        // A parent key with no matching group makes the row an orphan, placed before the top
        // groups.
        if (into.HasText()) {
            const int target = groups.Find(into);
            (target >= 0 ? members[size_t(target)] : orphans).push_back(i);
        } else {
            (isGroup ? tops : plain).push_back(i);
        }
    }
    auto bySequence = [&](std::vector<int>& list) {
        std::stable_sort(list.begin(), list.end(), [&](int a, int b) {
            return sequence[size_t(a)].CompareNatural(sequence[size_t(b)]) < 0;
        });
    };
    // The blank row of a top total has no group to sort under: it follows
    // the total it was made with instead of going to the top.
    std::vector<int> blankOf(size_t(count), -1);
    std::vector<int> others;
    // A blank total row without parent is paired with the first top total of the same order key,
    // such as the overall total's blank row.
    for (int i : plain) {
        const RowRecord& row = *rows.RowAt(i);
        int owner = -1;
        if (row.GetReservedA() == kTotalRowKind)
            for (int top : tops)
                if (rows.RowAt(top)->GetReservedA() == kTotalRowKind && blankOf[size_t(top)] < 0 &&
                    rows.RowAt(top)->CellText(kOrderColumn) == row.CellText(kOrderColumn))
                    owner = top;
        if (owner >= 0)
            blankOf[size_t(owner)] = i;
        else
            others.push_back(i);
    }
    bySequence(orphans);
    bySequence(tops);

    std::vector<int> order;
    order.reserve(size_t(count));
    std::vector<bool> placed(size_t(count), false);
    // A group's members (each with its own members first), then the group.
    std::function<void(int)> place = [&](int index) {
        if (placed[size_t(index)]) return;
        placed[size_t(index)] = true;
        std::vector<int>& list = members[size_t(index)];
        bool keyed = false;
        for (int member : list)
            keyed = keyed || rows.RowAt(member)->CellText(kOrderColumn).HasText();
        // Members without order keys are in position order already.
        if (keyed) bySequence(list);
        for (int member : list)
            place(member);
        order.push_back(index);
        if (blankOf[size_t(index)] >= 0) order.push_back(blankOf[size_t(index)]);
    };
    // Example with fixed groups: the due transactions, the due total and its blank, the
    // recoverable ones likewise, then the overall total and its blank.
    for (int i : others)
        order.push_back(i);
    for (int i : orphans)
        place(i);
    for (int i : tops)
        place(i);
    rows.Reorder(order);
}

// Runs a balance down the rows: recoverable minus due added to the running amount, which each
// group row resets to zero.
void RiassuntoIva::ComputeBalances(ODTabDati* report) {
    // The basic columns, and with a second currency its own, each with its format.
    struct Balance {
        int recoverable, due, balance;
        AmountFormat format;
        AmountDecimal running;
    };
    // One running balance per currency, each rounded with its own format.
    std::vector<Balance> balances = {
        {kVatRecoverableColumn, kVatDueColumn, kVatBalanceColumn, amountFormat_, AmountDecimal()}};
    if (HasSecondCurrency())
        balances.push_back({kRecoverableCurrency2Column, kDueCurrency2Column, kBalanceCurrency2Column,
                            owner_->GetProperties().currency2Format, AmountDecimal()});
    RigaList& rows = report->GetRows();
    ProgressScope progress(rows.GetCount(), kDataPreparationText);
    CStringW recoverable, due, text;
    for (int i = 0; i < rows.GetCount(); ++i) {
        StepProgress();
        RowRecord& row = *rows.RowAt(i);
        const bool isGroup = row.CellText(kGroupColumn).HasText();
        for (Balance& b : balances) {
            // Since groups follow their members, the rows after a total start again from zero, and
            // a group's balance is its own recoverable minus due.
            if (isGroup) b.running = AmountDecimal();
            row.GetCellText(b.recoverable, recoverable);
            row.GetCellText(b.due, due);
            // A row with neither amount gets no balance and leaves the running amount as it was.
            if (!recoverable.HasText() && !due.HasText()) continue;
            AmountDecimal plus, minus, partial, balance;
            recoverable.ToDecimal(plus);
            due.ToDecimal(minus);
            // Example: running 0, recoverable 100, due 30 gives 70; a next row with due 20 gives
            // 50.
            DecimalSum(partial, b.running, plus);
            DecimalDifference(balance, partial, minus);
            balance.ToText(text, false);
            row.ApplyAmount(b.balance, text, b.format.decimals, b.format.roundingType, 0);
            // Group balances are not carried on, so the next group starts afresh.
            if (isGroup) continue;
            // The running balance goes on from the rounded cell, as shown.
            row.GetCellText(b.balance, text);
            text.ToDecimal(b.running);
        }
    }
}
