// Kind settings in the parameter table, the open check, the repairs of files
// saved by older versions and the filter of rows appended from another file.

#include "accounting/ContBase.h"
#include "accounting/ContDoppia.h"
#include "accounting/ReportBilancioOpzioni.h"
#include "core/LangString.h"
#include "core/VersionNumber.h"
#include "document/ColonnaList.h"
#include "document/ColumnRecord.h"
#include "document/FieldTypeInfo.h"
#include "document/FileKinds.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/ParamRowKeys.h"
#include "document/PromptService.h"
#include "document/RowRecord.h"
#include "document/TipoVisteList.h"
#include "services/MessageRecord.h"
#include "services/MsgMgr.h"

#include <memory>
#include <vector>

namespace {

// Columns.
constexpr int kSectionColumn = 4;
constexpr int kTxVatTaxable = 1100;
constexpr int kTxExtraInfo = 1110;
constexpr int kTxVatCode = 1111;
constexpr int kTxVatAccount = 1114;
constexpr int kTxVatNonDeductiblePct = 1116;
constexpr int kTxNonDeductible = 1126;
constexpr int kTxAccountDebit = 1350;
constexpr int kTxAccountCredit = 1351;
constexpr int kTxCostCentre = 1020;
constexpr int kAccGroup = 1010;
constexpr int kAccAccount = 1011;
constexpr int kAccGrVat = 1017;
constexpr int kAccFiscalNumber = 1041;
constexpr int kAccVatNumber = 1042;
constexpr int kAccCurrency2 = 1058;
constexpr int kAccAddress = 1100;
constexpr int kVatIsDue = 1015;
constexpr int kVatRate = 1016;
constexpr int kVatAccountColumn = 1017;
// PrepareNewRow removes these columns from an incoming transaction row that carries
// kLockedProtection, together with the protection itself.
constexpr int kLockColumns[] = {1050, 1052, 1051, 1053};
constexpr int kLockedProtection = 2;

// The text and the width used for the hidden fiscal-number column that UpgradeAfterLoad adds to
// the accounts.
constexpr int kFiscalNumberText = 5041;
constexpr double kFiscalNumberWidth = 250;

// Column attributes (ColumnRecord::SetAttribute).
constexpr int kAttrName = 3;
constexpr int kAttrXmlName = 4;
constexpr int kAttrSystemProtected = 10;
constexpr int kFirstColumn = 1;

// A null table counts as lacking the column. The withAddressFields, withCurrency2 and
// withCostCentres flags in UpgradeAfterLoad therefore become false when their table is missing.
bool HasColumn(const ODTabDati* table, int column) {
    return table && table->GetBaseColumns().HasColumn(column);
}

// True only when the cell is read and holds text, so an empty cell counts the same as an absent
// one.
bool CellText(const RowRecord& row, int column, CStringW& out) {
    return row.GetCellText(column, out) && out.HasText();
}

// Zero units, which a cell's text leaves out, change nothing here, so the
// stored units are read as they are.
bool IsSegmented(std::u16string_view code, bool minusSeparates) {
    // A colon always makes a code segmented; a minus does only when minusSeparates is set. For
    // example "10:20" counts, and "10-20" counts only with the option.
    for (const char16_t c : code)
        if (c == u':' || (minusSeparates && c == u'-')) return true;
    return false;
}

// The definition of column in table of the template, or false.
bool TemplateColumn(const OrvCartella& templateDocument, int tableId, int column, ColumnRecord& out) {
    const ODTabDati* table = templateDocument.GetTable(tableId);
    return table && table->GetBaseColumns().GetColumn(column, out);
}

// Nothing happens when the table is missing or its base columns already have this number, so
// running the repair twice adds nothing. The copy is made invisible and inserted after afterColumn
// in every view.
void InsertHiddenAfter(ODTabDati* table, ColumnRecord record, int afterColumn) {
    if (!table || table->GetBaseColumns().HasColumn(record.Number)) return;
    record.Visible = false;
    table->GetViews().InsertColumnAfterInAll(record, afterColumn);
}

} // namespace

// Each table that the template also has takes the template's name and XML name, and its caption
// only when that caption has text. Column XML names are always copied; display names are copied
// only when both files were created in the same language, because a name in another language would
// replace the user's.
void UpdateTableTextsFrom(OrvCartella& document, const OrvCartella& templateDocument) {
    const bool sameLanguage =
        document.GetBaseData().LangID_creazione == templateDocument.GetBaseData().LangID_creazione;
    for (int i = 0; i < document.GetUnitCount(); ++i) {
        OrvDataUnit* unit = document.GetUnitAt(i);
        if (!unit || !unit->IsTable()) continue;
        ODTabDati* table = static_cast<ODTabDati*>(unit);
        const ODTabDati* model = templateDocument.GetTable(table->GetUnitId());
        if (!model) continue;
        if (model->GetCaption().HasText()) table->SetCaption(model->GetCaption());
        table->SetName(model->GetName());
        table->SetXmlName(model->GetXmlName());

        TipoVisteList& views = table->GetViews();
        // The first column is marked system-protected in every view of the table.
        views.SetColumnAttributeInAll(kFirstColumn, kAttrSystemProtected, u"1");
        // Collected first: the attribute calls change the lists walked.
        std::vector<ColumnRecord> shared;
        const ColonnaList& base = table->GetBaseColumns();
        // The walk ends at the first index for which ColumnAt returns null. Only columns that the
        // template also defines are collected.
        for (int c = 0; const ColumnRecord* record = base.ColumnAt(c); ++c) {
            ColumnRecord source;
            if (model->GetBaseColumns().GetColumn(record->Number, source)) shared.push_back(source);
        }
        for (const ColumnRecord& source : shared) {
            views.SetColumnAttributeInAll(source.Number, kAttrXmlName, source.GetXmlName());
            if (sameLanguage) views.SetColumnAttributeInAll(source.Number, kAttrName, source.GetName());
        }
        // Views are matched by view number. A view that the template lacks keeps its own names and
        // its own system flag.
        for (int v = 0; ColonnaList* view = views.ViewAt(v); ++v) {
            const ColonnaList* modelView = model->GetViews().FindView(view->GetViewNumber());
            if (!modelView) continue;
            view->SetViewName(modelView->GetName(), false);
            view->SetViewXmlName(modelView->GetXmlName());
            view->SetSystemView(modelView->IsSystemView());
        }
    }
}

// The base settings are written first. After them come the properties and the three report bags,
// under the same report keys that LoadKindSettings reads back.
void ContBase::SaveKindSettings() {
    OrvAction::SaveKindSettings();
    OrvCartella* document = GetDocument();
    RigaList* params = document ? document->GetParamRows() : nullptr;
    if (!params) return;
    properties.Write(params);
    params->SetParamRow(reportMargins, kReportKey1, kReportKey2, kMarginsKey);
    params->SetParamRow(reportTexts, kReportKey1, kReportKey2, kTextsKey);
    params->SetParamRow(reportVariables, kReportKey1, kReportKey2, kVariablesKey);
}

void ContBase::LoadKindSettings() {
    OrvAction::LoadKindSettings();
    OrvCartella* document = GetDocument();
    const RigaList* params = document ? document->GetParamRows() : nullptr;
    // A source of settings that has been set replaces the document's parameter rows for this load.
    if (settingsSource_) params = settingsSource_;
    if (!params) return;
    properties.Read(params);
    // A bag keeps only its own values, not the keys of the row it came from.
    auto load = [params](ContCampo& bag, const char16_t* key3) {
        bag = ContCampo();
        if (params->GetParamRow(bag, kReportKey1, kReportKey2, key3))
            ClearParamKeys(bag);
        else
            bag = ContCampo();
    };
    load(reportMargins, kMarginsKey);
    load(reportTexts, kTextsKey);
    load(reportVariables, kVariablesKey);
}

// Returns true at the first account row with text in the section column, or at the first
// transaction whose debit, credit or VAT account holds a segmented code. It returns false only
// after all rows have been checked.
bool ContBase::NeedsOpenConfirmation() const {
    CStringW text;
    if (accounts) {
        const RigaList& rows = accounts->GetRows();
        for (int i = 0; i < rows.GetCount(); ++i)
            if (const RowRecord* row = rows.RowAt(i); row && CellText(*row, kSectionColumn, text))
                return true;
    }
    if (transactions) {
        const bool minus = properties.minusAsSegmentSeparator;
        const RigaList& rows = transactions->GetRows();
        for (int i = 0; i < rows.GetCount(); ++i) {
            const RowRecord* row = rows.RowAt(i);
            if (!row) continue;
            for (int column : {kTxAccountDebit, kTxAccountCredit, kTxVatAccount})
                if (IsSegmented(row->Values().StoredUnits(column), minus)) return true;
        }
    }
    return false;
}

bool ContBase::ConfirmOpen(bool /*showMessages*/) {
    if (!NeedsOpenConfirmation()) return true;
    // Nobody can answer in a command run. The file opens as after Yes in the
    // window: what typing or an import stored must stay reachable without one.
    // The log keeps the statement, without the question nobody was asked.
    if (!PromptService::CanAsk()) {
        if (MsgMgr* messages = GetMsgMgr()) {
            const CStringW text = LoadLangString(kNewerVersionFeaturesText);
            CStringW statement = text;
            // The log keeps only the first line of the text; a text without a newline is kept
            // whole.
            if (unsigned end = 0; text.FindChar(u'\n', end)) text.Mid(statement, 0, end);
            messages->AddMessage(MessageRecord(nullptr, MessageRecord::kRowNone, MessageRecord::kColumnNone,
                                               CStringW(), statement, kNewerVersionFeaturesText));
        }
        return true;
    }
    // Interactively, only Yes opens the file; No or any other answer gives false.
    return GetPromptService().AskYesNo(LoadLangString(kNewerVersionFeaturesText),
                                       LoadLangString(kProgramTitleText)) == PromptService::kYes;
}

// Returning false drops the incoming row. Transactions are always kept, with any lock removed. An
// account or category is dropped when its account code, or its group code, already exists; an
// incoming "1000" is dropped if the table has a "1000".
bool ContBase::PrepareNewRow(ODTabDati* table, RowRecord& row) {
    if (!table) return false;
    const int id = table->GetUnitId();
    if (id == kTransactionsId) {
        if (row.GetProtection() == kLockedProtection) {
            row.SetProtection(0);
            for (int column : kLockColumns)
                row.RemoveColumn(column);
        }
        return true;
    }
    if (id == kAccountsId || id == kCategoriesId) {
        CStringW key;
        int found = -1;
        for (int column : {kAccAccount, kAccGroup})
            if (CellText(row, column, key) && table->FindRowByKey(column, key, found)) return false;
        return true;
    }
    if (id == kVatCodesId) {
        CStringW code;
        int found = -1;
        // A row without a code, or with a code the table lacks, is kept as a new VAT code.
        if (!CellText(row, kAccAccount, code) || !table->FindRowByKey(kAccAccount, code, found)) return true;
        const RowRecord* existing = table->GetRows().RowAt(found);
        bool same = existing != nullptr;
        // The same code is dropped only when the rate, the VAT account and the due flag all match.
        // A difference keeps the row and reports the code at the index equal to the current row
        // count.
        for (int column : {kVatRate, kVatAccountColumn, kVatIsDue}) {
            if (!same) break;
            CStringW mine;
            CStringW theirs;
            row.GetCellText(column, mine);
            existing->GetCellText(column, theirs);
            same = mine == theirs;
        }
        if (same) return false;
        if (MsgMgr* messages = GetMsgMgr())
            messages->ReportValueAt(table->GetUnitRef(), code, kMergeVatCodeDiffersText, table->GetRowCount(),
                                    0);
        return true;
    }
    return true;
}

void ContBase::UpgradeAfterLoad() {
    OrvCartella* document = GetDocument();
    if (!document) return;
    const VersionNumber lastSaved(document->GetVersions().lastSaved);
    const VersionNumber maxSaved(document->GetVersions().maxSaved);
    // The two transaction-column repairs below run only when lockActiveDate is empty.
    const bool noLock = !properties.lockActiveDate.HasText();

    const bool grVatMissing = accounts && vatCodes && !HasColumn(accounts, kAccGrVat);
    const bool nonDeductibleMissing =
        transactions && vatReport && noLock && !HasColumn(transactions, kTxNonDeductible);
    const bool extraInfoMissing =
        transactions && vatReport && noLock && !HasColumn(transactions, kTxExtraInfo);

    // Older versions had one pair of column headings for both statements.
    if (lastSaved < VersionNumber(u"5.0.7") && IsDoubleEntry()) {
        ReportBilancioOpzioni options;
        options.Load(reportVariables, 0);
        using R = ReportBilancioOpzioni;
        options.texts[R::kProfitCurrent] = options.texts[R::kBalanceCurrent];
        options.texts[R::kProfitPrior] = options.texts[R::kBalancePrior];
        options.Save(reportVariables, 0);
    }

    // Only files never saved by version 5.0.4 or later get the fiscal-number column, as a hidden
    // system column in every account view.
    if (maxSaved < VersionNumber(u"5.0.4") && accounts) {
        ColumnRecord fiscal(document->GetBaseData().LangID_current, kFiscalNumberText, kAccFiscalNumber,
                            FieldTypeInfo(FieldTypeInfo::kString), kFiscalNumberWidth);
        fiscal.System = true;
        fiscal.Visible = false;
        accounts->GetViews().UpdateColumnInAll(fiscal, true);
    }

    // The template: a new file of the same kind and settings, never shown nor listed.
    std::unique_ptr<OrvCartella> model;
    // The template is built only when one of the three columns is missing. If it cannot be
    // created, has no accounting logic or fails setup, it is dropped and the three column repairs
    // are skipped.
    if (grVatMissing || nonDeductibleMissing || extraInfoMissing) {
        NewFileDescriptor descriptor;
        document->FillNewFileDescriptor(descriptor);
        model = std::make_unique<OrvCartella>(descriptor);
        model->SetAction(CreateFileKindLogic(model.get(), descriptor));
        if (!model->GetAction() || !dynamic_cast<ContBase*>(model->GetAction()) || !model->SetupNewDocument())
            model.reset();
    }
    if (model) {
        ColumnRecord record;
        // The non-deductible column goes after the percentage column in the transactions, VAT
        // report and account card tables. The percentage column also takes the template's XML name
        // in each of them.
        if (nonDeductibleMissing && TemplateColumn(*model, kTransactionsId, kTxNonDeductible, record)) {
            ColumnRecord pct;
            const bool hasPct = TemplateColumn(*model, kTransactionsId, kTxVatNonDeductiblePct, pct);
            for (ODTabDati* table : {transactions, vatReport, accountCard}) {
                InsertHiddenAfter(table, record, kTxVatNonDeductiblePct);
                if (table && hasPct)
                    table->GetViews().SetColumnAttributeInAll(pct.Number, 4, pct.GetXmlName());
            }
        }
        // The column is added to the categories only when the template has a categories table too.
        if (grVatMissing && TemplateColumn(*model, kAccountsId, kAccGrVat, record)) {
            InsertHiddenAfter(accounts, record, kAccVatNumber);
            if (categories && model->GetTable(kCategoriesId))
                InsertHiddenAfter(categories, record, kAccVatNumber);
        }
        if (extraInfoMissing && TemplateColumn(*model, kTransactionsId, kTxExtraInfo, record))
            for (ODTabDati* table : {transactions, vatReport, accountCard})
                InsertHiddenAfter(table, record, kTxVatCode);
    }

    // Before 5.0.5, the taxable amount of an unlocked row whose VAT code starts with '-' is made
    // negative when it is positive. For example, code "-V1" with "100.00" becomes "-100.00", while
    // "0.00" and "-50" stay as they are.
    if (lastSaved < VersionNumber(u"5.0.5") && transactions) {
        RigaList& rows = transactions->GetRows();
        for (int i = 0; i < rows.GetCount(); ++i) {
            RowRecord* row = rows.RowAt(i);
            if (!row || row->GetProtection() == kLockedProtection) continue;
            CStringW code;
            CStringW taxable;
            if (!row->GetCellText(kTxVatCode, code) || code.GetLength() == 0 || code.GetAt(0) != u'-')
                continue;
            // CellText has already checked that the amount has text, so reading its first
            // character is in range.
            if (!CellText(*row, kTxVatTaxable, taxable) || taxable.GetAt(0) == u'-') continue;
            // Zero stays as it is: only a positive amount changes sign.
            bool nonZero = false;
            for (unsigned k = 0; k < taxable.GetLength(); ++k)
                if (taxable.GetAt(k) >= u'1' && taxable.GetAt(k) <= u'9') nonZero = true;
            if (nonZero) row->SetCellText(kTxVatTaxable, CStringW(u"-") + taxable);
        }
    }

    // Files older than 5.0.6 take these three options from the columns that are actually present.
    if (maxSaved < VersionNumber(u"5.0.6")) {
        properties.withAddressFields = HasColumn(accounts, kAccAddress);
        properties.withCurrency2 = HasColumn(accounts, kAccCurrency2);
        properties.withCostCentres = HasColumn(transactions, kTxCostCentre);
    }

    // The template texts are copied only for files never saved by 5.0.5 or later, and only when a
    // template was built above.
    if (model && maxSaved < VersionNumber(u"5.0.5")) UpdateTableTextsFrom(*document, *model);
}
