// The external accounting report (9006, "acc_externalreport") and the two
// account reports (9011, 9012). All of them build the result table
// "AccountingReport" (unit 151, shared with the balances by period), which
// is made afresh by every run and never saved with the file.

#include "accounting/ContDoppia.h"

#include "accounting/AccountKeyCounts.h"
#include "accounting/AccountingSheets.h"
#include "accounting/ContProsp1.h"
#include "accounting/ProspettoItems.h"
#include "accounting/ProspettoParam.h"
#include "accounting/TipoContiDoppia.h"
#include "core/FileUtils.h"
#include "document/DataUnitPosition.h"
#include "document/DocumentList.h"
#include "document/FileTypeTriple.h"
#include "document/ODTabDati.h"
#include "document/OperazioneUndo.h"
#include "document/OrvCartella.h"
#include "document/OrvDataView.h"
#include "document/OrvDataWindow.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "document/StoriaUndo.h"
#include "document/ViewNotification.h"
#include "document/WindowList.h"
#include "services/CmdExecute_param.h"
#include "services/MsgMgr.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

#include <vector>

namespace {

// Accounts columns.
constexpr int kGroupColumn = 1010;
constexpr int kAccountColumn = 1011;
constexpr int kBClassColumn = 1013;
constexpr int kGrColumn = 1014;
constexpr int kTotalsOnlyColumn = 1018;
constexpr int kKeepRowsColumn = 1019;
constexpr int kWithMovementsColumn = 1020;
constexpr int kOpeningColumn = 1024;
constexpr int kBudgetColumn = 1035;
constexpr int kPriorColumn = 1037;
constexpr int kOpeningCurrencyColumn = 1051;

constexpr int kReportListOrder = 99;
// The file type of accounting-report files (group and kind compared).
constexpr int kReportFileGroup = 100;
constexpr int kReportFileKind = 500;

// Texts.
constexpr int kReportTableText = 9191;     // "AccountingReport;Accounting Report"
constexpr int kReportNotFoundText = 9410;  // "Accounting report not found"
constexpr int kWithoutGroupingText = 9418; // "Account without grouping"
constexpr int kNotAReportFileText = 9419;  // "This is not an accounting report file"
constexpr int kEditReportDataText = 5336;  // "Edit report data"
constexpr int kFieldNotFoundText = 3056;   // "Field non found"

constexpr char16_t kItemsKey[] = u"PROSPETTI";
constexpr char16_t kItemsKey2[] = u"VALORI";

bool HasCell(const RowRecord& row, int column) {
    std::u16string_view view;
    if (row.GetCellView(column, view)) return !view.empty();
    return row.CellText(column).HasText();
}

CStringW NameOfFile(const CStringW& path) {
    const size_t slash = path.Characters().rfind(u'/');
    if (slash == std::u16string_view::npos) return path;
    CStringW name;
    path.TailFrom(name, unsigned(slash + 1));
    return name;
}

void Report(const CStringW& subject, int textId) {
    if (MsgMgr* messages = GetMsgMgr()) messages->ReportValue(subject, textId);
}

// The accounts of a group lie far apart in Accounts, so a copy in report order
// would wait for each row in turn. The row copied kAhead copies later is asked
// for now, the bag record of the one two thirds as far and the bag units of
// the one a third as far, so that each step finds what the one before brought.
constexpr int kAhead = 12;
void PrefetchCopies(const RigaList& rows, const std::vector<int>& order, int k, int step) {
    const auto at = [&](int distance) -> const RowRecord* {
        const int j = k + step * distance;
        return j >= 0 && j < int(order.size()) ? rows.RowAt(order[size_t(j)]) : nullptr;
    };
    if (const RowRecord* row = at(kAhead)) {
        const char* start = reinterpret_cast<const char*>(row);
        __builtin_prefetch(start);
        __builtin_prefetch(start + sizeof(RowRecord) - 1);
    }
    if (const RowRecord* row = at(2 * kAhead / 3)) row->Values().PrefetchRecord();
    if (const RowRecord* row = at(kAhead / 3)) row->Values().PrefetchUnits();
}

// Only the rows marked to stay remain, each protected, moved rather than
// copied; one empty row when none does.
void KeepMarkedRows(RigaList& rows) {
    const int count = rows.GetCount();
    std::vector<int> order;
    order.reserve(size_t(count));
    std::vector<bool> kept(size_t(count), false);
    for (int i = 0; i < count; ++i) {
        RowRecord* row = rows.RowAt(i);
        if (!HasCell(*row, kKeepRowsColumn)) continue;
        row->SetProtection(RowRecord::kProtected);
        kept[size_t(i)] = true;
        order.push_back(i);
    }
    const int keptCount = int(order.size());
    if (keptCount == 0) {
        rows.Clear();
        rows.Append(RowRecord(), true);
        return;
    }
    for (int i = 0; i < count; ++i)
        if (!kept[size_t(i)]) order.push_back(i);
    rows.Reorder(order);
    rows.DeleteRange(keptCount, count - keptCount);
}

} // namespace

bool ContDoppia::BindTables() {
    const bool usable = ContBase::BindTables();
    if (OrvCartella* document = GetDocument())
        if (ODTabDati* report = document->GetTable(kAccountingReportId)) {
            report->SetSaveRows(false);
            report->SetSaveStructure(false);
        }
    return usable;
}

ODTabDati* ContDoppia::CreateAccountingReportTable() {
    OrvCartella* document = GetDocument();
    if (!document || !accounts) return nullptr;
    ODTabDati* table = document->CreateDerivedTable(kAccountingReportId, kAccountsId);
    if (!table) return nullptr;
    // Out of the file before anything changes, so the run does not mark the document modified.
    table->SetSaveRows(false);
    table->SetSaveStructure(false);
    // Whatever the balances by period left in the unit goes.
    table->SetProperties(ContCampo());
    table->SetKeyColumn(0);
    table->SetNamesFromString(kReportTableText);
    // Derived names the unit whose rows "Go to original row" opens.
    table->SetDerived(kAccountsId);
    table->SetSourceTable(0);
    table->SetDisplayOrder(kReportListOrder);
    table->SetShown(true);
    return table;
}

void ContDoppia::ShowAccountingReport(ODTabDati* report) {
    OrvCartella* document = GetDocument();
    if (!document || !report) return;
    report->NotifyViews(kNotifyWholeTable, 0, 0);
    if (WindowList* windows = GetWindowList())
        windows->NotifyDocumentWindows(document, kWindowDerivedTable, 0, 0);
    if (OrvDataWindow* window = document->GetActiveWindow()) {
        DataUnitPosition position;
        position.unitId = kAccountingReportId;
        window->OpenDataUnit(position);
    }
}

void ContDoppia::WithdrawAccountingReport() {
    OrvCartella* document = GetDocument();
    ODTabDati* report = document ? document->GetTable(kAccountingReportId) : nullptr;
    if (!report) return;
    if (OrvDataWindow* window = document->GetActiveWindow()) {
        const OrvDataView* view = window->GetCurrentView();
        if (view && view->GetUnit() == report) {
            DataUnitPosition position;
            position.unitId = kAccountsId;
            window->OpenDataUnit(position);
        }
    }
    report->ReplaceAllRows(RigaList());
    report->SetShown(false);
    report->NotifyViews(kNotifyWholeTable, 0, 0);
    if (WindowList* windows = GetWindowList())
        windows->NotifyDocumentWindows(document, kWindowDerivedTable, 0, 0);
}

CStringW ContDoppia::FindReportFile(const CStringW& reportFile) const {
    // A path stored on another system may separate its folders with backslashes.
    CStringW path = reportFile;
    path.TrimChar(u' ');
    path.ReplaceChar(u'\\', u'/');
    if (!path.HasText()) return CStringW();
    std::vector<CStringW> candidates;
    const OrvCartella* document = GetDocument();
    if (path.GetAt(0) == u'/') {
        candidates.push_back(path);
    } else {
        // Beside the current file first: the working folder may hold an unrelated file of that name.
        if (document && document->GetFileName().HasText())
            candidates.push_back(document->ResolvePath(path, false));
        CStringW full;
        if (GetFullPath(full, path).HasText()) candidates.push_back(full);
    }
    for (const CStringW& candidate : candidates) {
        const PathKind kind = ClassifyPath(candidate);
        if (kind == PathKind::kReadableFile || kind == PathKind::kUnreadable) return candidate;
    }
    return CStringW();
}

ODTabDati* ContDoppia::OpenAccountingReport(const ProspettoParam& p) {
    OrvCartella* document = GetDocument();
    DocumentList* documents = GetDocumentList();
    if (!document || !accounts || !documents) return nullptr;
    const CStringW path = FindReportFile(p.reportFile);
    if (!path.HasText()) {
        Report(p.reportFile, kReportNotFoundText);
        return nullptr;
    }
    bool wasOpen = false;
    const CStringW noPassword;
    OrvCartella* reportDocument = documents->OpenDocumentSimple(path, &noPassword, wasOpen, false);
    if (!reportDocument) return nullptr;

    const FileTypeTriple reportType(kReportFileGroup, kReportFileKind, FileTypeTriple::kDefaultVariant);
    auto* logic = dynamic_cast<ContProsp1*>(reportDocument->GetAction());
    const ODTabDati* source =
        reportDocument->GetFileType().SameKind(reportType) && logic ? logic->GetReportTable() : nullptr;
    if (!source || reportDocument == document) {
        Report(NameOfFile(reportDocument->GetFileName()), kNotAReportFileText);
        documents->CloseUnlessWasOpen(reportDocument, wasOpen);
        return nullptr;
    }
    // Copied before the report document may close.
    const RigaList rows(source->GetRows());
    documents->CloseUnlessWasOpen(reportDocument, wasOpen);

    ODTabDati* report = CreateAccountingReportTable();
    if (report) report->ReplaceAllRows(rows);
    return report;
}

bool ContDoppia::ComputeAccountingReport(ODTabDati* report, ProspettoParam& p) {
    OrvCartella* document = GetDocument();
    if (!document || !report || !accounts) return false;
    if (p.groupingColumn == 0 && p.groupingColumnName.HasText()) {
        const ColonnaList& columns = report->GetBaseColumns();
        int column = 0;
        if (columns.FindColumnById(p.groupingColumnName, column, true) ||
            columns.FindColumnByName(p.groupingColumnName, column, true))
            p.groupingColumn = column;
        // A name that is no column would leave every account without its
        // group: the report is refused, naming the column.
        if (p.groupingColumn == 0) {
            Report(p.groupingColumnName, kFieldNotFoundText);
            return false;
        }
    }
    // The report's rows are its groups; the accounts they take are copied
    // below them and then moved into place, so that no row is copied twice.
    RigaList& out = report->GetRows();
    const int groupCount = out.GetCount();
    // Each group code to its first row: one lookup per account instead of a scan.
    RowKeyIndex groupRows;
    groupRows.Reserve(groupCount);
    std::vector<char> withMovements(size_t(groupCount), 0);
    for (int g = 0; g < groupCount; ++g) {
        const RowRecord& group = *out.RowAt(g);
        const CStringW code = group.CellText(kGroupColumn);
        if (code.HasText()) groupRows.AddIfAbsent(code, g);
        withMovements[size_t(g)] = HasCell(group, kWithMovementsColumn);
    }
    // The accounts taken, in the order of Accounts, and the group of each;
    // how many each group takes.
    std::vector<int> takenRow;
    std::vector<int> takenGroup;
    std::vector<int> groupStart(size_t(groupCount) + 1, 0);
    const RigaList& rows = accounts->GetRows();
    {
        ProgressScope progress(rows.GetCount(), 0);
        // The report reads the account's code, kind and amounts, nothing that
        // depends on the other rows: no counts are made for it.
        const AccountKeyCounts counts;
        MsgMgr* messages = GetMsgMgr();
        TipoContiDoppia account;
        for (int i = 0; i < rows.GetCount(); ++i) {
            StepProgress();
            const RowRecord& row = *rows.RowAt(i);
            AnalyseAccountRow(accounts, i, row, account, &counts);
            int g = -1;
            if (p.groupingColumn > 0 && account.account.HasText()) {
                std::u16string_view key;
                g = row.GetCellView(p.groupingColumn, key) ? (key.empty() ? -1 : groupRows.Find(key))
                                                           : groupRows.Find(row.CellText(p.groupingColumn));
            }
            const bool hasAmounts = account.HasBalance() || account.HasOpeningOrMovements(row);
            if (g < 0) {
                if (p.signalMissingGrouping && account.isOrdinaryAccount && hasAmounts && messages)
                    messages->ReportValueAt(accounts->GetUnitRef(), account.account, kWithoutGroupingText, i,
                                            0);
                continue;
            }
            if (!p.includeNoTransactions && !withMovements[size_t(g)] && !p.includeZeroBalance && !hasAmounts)
                continue;
            takenRow.push_back(i);
            takenGroup.push_back(g);
            ++groupStart[size_t(g) + 1];
        }
    }
    for (size_t g = 0; g + 1 < groupStart.size(); ++g)
        groupStart[g + 1] += groupStart[g];
    // The accounts of each group, in the order of Accounts.
    std::vector<int> byGroup(takenRow.size());
    {
        std::vector<int> next(groupStart.begin(), groupStart.end() - 1);
        for (size_t k = 0; k < takenRow.size(); ++k)
            byGroup[size_t(next[size_t(takenGroup[k])]++)] = takenRow[k];
    }
    // The copies are made from the report's last row to its first, so that
    // they lie in memory in report order (downwards) and the passes below,
    // which start at the first row, begin with the rows copied last, still
    // in the cache. Before group g's row come the accounts of groups 0..g and
    // g group rows; the keys are the final positions, as a list filled row
    // by row gives them.
    const int taken = int(byGroup.size());
    std::vector<int> order(size_t(groupCount + taken));
    for (int g = groupCount; g-- > 0;) {
        const int first = groupStart[size_t(g)];
        const int last = groupStart[size_t(g) + 1];
        RowRecord& group = *out.RowAt(g);
        if (first < last) {
            const bool totalsOnly = p.groupTotalsOnly || HasCell(group, kTotalsOnlyColumn);
            // The account's grouping cell equals the code that found the group.
            const CStringW key = group.CellText(kGroupColumn);
            for (int k = last; k-- > first;) {
                PrefetchCopies(rows, byGroup, k, -1);
                const int i = byGroup[size_t(k)];
                out.Append(*rows.RowAt(i), false);
                RowRecord& copy = *out.RowAt(out.GetCount() - 1);
                copy.SetIndexTag(0);
                if (totalsOnly)
                    copy.RemoveColumn(kKeepRowsColumn);
                else
                    copy.SetCellText(kKeepRowsColumn, CStringW(u"1"));
                copy.SetCellText(kGrColumn, key);
                copy.SetSourceRow(i);
                copy.SetRowKey(k + g + 1);
                order[size_t(k + g)] = groupCount + taken - 1 - k;
            }
            // A group that took an account is kept; the group totals below
            // mark it "1" again as they sum it.
            group.SetCellText(kKeepRowsColumn, CStringW(u"1"));
        }
        group.SetRowKey(last + g + 1);
        order[size_t(last + g)] = g;
    }
    out.Reorder(order);
    out.SetLastRowKey(out.GetCount());
    out.SetKind(RigaList::kKindRows);
    report->MarkKeyIndexDirty();
    if (!RecalculateGroupTotals(report)) {
        // Groups summing into each other have no totals: no half-built report stays.
        report->ReplaceAllRows(RigaList());
        report->NotifyViews(kNotifyWholeTable, 0, 0);
        return false;
    }
    KeepMarkedRows(out);
    report->MarkKeyIndexDirty();
    return true;
}

bool ContDoppia::CmdAccountsWithBalanceOnly() {
    if (!accounts) return false;
    RecalculateGroupTotals(accounts);
    CheckAccountRows(accounts, false);
    ODTabDati* report = CreateAccountingReportTable();
    if (!report) return false;
    const RigaList& rows = accounts->GetRows();
    RigaList listed;
    {
        ProgressScope progress(rows.GetCount(), 0);
        const AccountKeyCounts counts(rows);
        TipoContiDoppia account;
        for (int i = 0; i < rows.GetCount(); ++i) {
            StepProgress();
            const RowRecord& row = *rows.RowAt(i);
            AnalyseAccountRow(accounts, i, row, account, &counts);
            const bool separator = !HasCell(row, kGroupColumn) && !HasCell(row, kAccountColumn);
            const bool withAmounts = account.HasBalance() || HasCell(row, kOpeningColumn) ||
                                     (properties.multiCurrency && HasCell(row, kOpeningCurrencyColumn)) ||
                                     HasCell(row, kBudgetColumn) || HasCell(row, kPriorColumn);
            if (!separator && !withAmounts) continue;
            RowRecord copy(row);
            copy.SetProtection(RowRecord::kProtected);
            copy.SetSourceRow(i);
            listed.Append(copy, true);
        }
    }
    report->ReplaceAllRows(listed);
    ShowAccountingReport(report);
    return true;
}

bool ContDoppia::CmdBalanceSheetByClasses() {
    if (!totals) return false;
    // Copied first: the Totals rows serve as the report's groups.
    const RigaList classes(totals->GetRows());
    ODTabDati* report = CreateAccountingReportTable();
    if (!report) return false;
    report->ReplaceAllRows(classes);
    ProspettoParam options;
    options.groupingColumn = kBClassColumn;
    if (!ComputeAccountingReport(report, options)) {
        WithdrawAccountingReport();
        return false;
    }
    ShowAccountingReport(report);
    return true;
}

bool ContDoppia::CmdExternalAccountingReport() {
    OrvCartella* document = GetDocument();
    if (!document || !accounts || !document->GetActiveWindow()) return false;
    RigaList* params = document->GetParamRows();
    ProspettoItems dialog(document);
    dialog.columns = accounts->GetBaseColumns();
    if (params) dialog.rows.CopyParamsFrom(*params, kItemsKey, kItemsKey2, CStringW());
    dialog.Setup();
    if (!GetAccountingSheets().EditExternalAccountingReport(*this, dialog)) return false;

    if (params) {
        StoriaUndo& history = document->GetUndoHistory();
        if (history.IsEnabled()) {
            document->WriteBaseData();
            auto step = std::make_unique<OperazioneUndo>(OperazioneUndo::kViewsOrParams, accounts);
            step->SetName(kEditReportDataText);
            step->SetUnitWasModified(accounts->IsModified());
            RigaList saved;
            saved.CopyParamsFrom(*params, kItemsKey, CStringW(), CStringW());
            step->SetSavedParamSection(saved, CStringW(kItemsKey));
            history.Add(std::move(step));
        }
        params->DeleteParams(kItemsKey, CStringW(), CStringW());
        if (params->CopyParamsFrom(dialog.rows, kItemsKey, CStringW(), CStringW())) {
            if (ODTabDati* table = document->GetParameterTable()) table->SetModified(true);
            document->SetModified(true);
        }
    }

    ODTabDati* report = OpenAccountingReport(dialog.current);
    if (!report || !ComputeAccountingReport(report, dialog.current)) {
        WithdrawAccountingReport();
        return false;
    }
    ShowAccountingReport(report);
    return true;
}

void ContDoppia::RunNamedCommand(CmdExecute_param& request) {
    if (request.cmd != CStringW(u"acc_externalreport")) {
        ContBase::RunNamedCommand(request);
        return;
    }
    request.handled = true;
    // Neither the remembered items nor any property change.
    const AccountingProperties kept(properties);
    ProspettoParam options;
    options.ReadCommandParameters(request.values);
    ODTabDati* report = OpenAccountingReport(options);
    const bool built = report && ComputeAccountingReport(report, options);
    if (built)
        ShowAccountingReport(report);
    else
        WithdrawAccountingReport();
    properties = kept;
    // The caller must not read an older AccountingReport as this one: the
    // reason is in the log.
    if (!built) request.SetError(CmdExecute_param::kErrorNotCarriedOut, request.cmd);
}
