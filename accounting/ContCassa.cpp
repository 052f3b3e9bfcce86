/*
 * Specialises ContBase for cash books and simple accounting: the constructor sets the accounting
 * properties from the file kind, CreateTables builds the tables, and the class's own commands are
 * answered through Find and ExecuteOwnCommand. An account card is built in an order that must be
 * kept. StartAccountCard writes the title and any opening line. AnalyseCardRow then analyses each
 * Transactions row and AddCashCardRow turns it into card lines. Last, FinishAccountCard sorts,
 * balances, filters by period and totals them. IndexCardRows records which rows touch which key,
 * and with cardRows_ set BuildAccountCard reads only the rows listed for its key.
 */
#include "accounting/ContCassa.h"
#include "accounting/TotalsHelpers.h"

#include "accounting/AccountingSchemas.h"
#include "accounting/CardRowIndex.h"
#include "accounting/CashBookSchemas.h"
#include "accounting/EnhancedReportLauncher.h"
#include "accounting/TipoMovBase.h"
#include "core/AmountDecimal.h"
#include "core/StruCampiChiaviSort.h"
#include "document/ColonnaList.h"
#include "document/FileTypeTriple.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"
#include "document/TipoVisteList.h"
#include "services/MsgMgr.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

#include <iterator>
#include <memory>

namespace {

// The ids answered by this class itself; the static_assert keeps the list as long as
// kCommandCount.
constexpr int kOwnCommands[] = {
    ContCassa::kCmdEnhancedStatement,
    ContCassa::kCmdBalanceByPeriod,
    ContCassa::kCmdCreateNewYear,
    ContCassa::kCmdUpdateOpeningBalances,
    ContCassa::kCmdSearchTransactionDifference,
};
static_assert(std::size(kOwnCommands) == ContCassa::kCommandCount);

bool IsOwnCommand(int commandId) {
    for (int id : kOwnCommands)
        if (id == commandId) return true;
    return false;
}

} // namespace

// Properties follow the file kind: VAT for kinds 110 and 150, a second currency for 140 and 150.
// The simple group marks simple accounting and the cash-book group drops address fields. Without a
// document the values set outside the ifs stay.
ContCassa::ContCassa(OrvCartella* document, const NewFileDescriptor& descriptor)
    : ContBase(document, descriptor) {
    if (document) {
        document->SetMainTableId(kTransactionsId);
        document->SetKindCode(OrvCartella::kKindCashBook);
    }
    properties.accountingKind = 2;
    properties.hasVat = false;
    if (document) {
        const FileTypeTriple& type = document->GetFileType();
        const int kind = type.GetKind();
        properties.hasVat = kind == 110 || kind == 150;
        if (kind == 140 || kind == 150) {
            properties.multiCurrency = true;
            properties.secondCurrency = true;
        }
        properties.simpleAccounting = type.GetGroup() == kGroupSimple;
        if (type.GetGroup() == kGroupCashBook) properties.withAddressFields = false;
    }
    properties.mustRecalculateTotals = false;
    properties.costCentreSignFromCategory = true;
}

ContCassa::~ContCassa() = default;

// Every command of the own table is built.
bool ContCassa::IsOwnCommandBuilt(int commandId) const {
    return IsOwnCommand(commandId);
}

bool ContCassa::ExecuteOwnCommand(int commandId) {
    // Returns false for an id outside kOwnCommands; the search command always reports success, and
    // the others pass on their command's result.
    if (!IsOwnCommand(commandId) || !IsOwnCommandBuilt(commandId)) return false;
    if (commandId == kCmdSearchTransactionDifference) {
        CmdSearchForTransactionDifference();
        return true;
    }
    if (commandId == kCmdCreateNewYear) return CmdCreateNewYear();
    if (commandId == kCmdUpdateOpeningBalances) return CmdUpdateOpeningBalances();
    if (commandId == kCmdBalanceByPeriod) return CmdCalculateBalanceByPeriod();
    if (commandId == kCmdEnhancedStatement) return CmdEnhancedStatement();
    return false;
}

bool ContCassa::CmdEnhancedStatement() {
    return RunEnhancedReport(*this, [this](EnhancedReportLauncher& launcher, bool& again) {
        launcher.RunEnhancedStatement(*this, again);
    });
}

// Ids outside this class go to ContBase. For an own id a query fills enabled, otherwise the
// command runs and its result is dropped; either way true reports the id as handled here.
bool ContCassa::Find(int commandId, bool enableQuery, bool& enabled) {
    if (!IsOwnCommand(commandId)) return ContBase::Find(commandId, enableQuery, enabled);
    if (enableQuery)
        enabled = IsOwnCommandBuilt(commandId);
    else
        (void)ExecuteOwnCommand(commandId);
    return true;
}

bool ContCassa::CreateTables() {
    OrvCartella* document = GetDocument();
    if (!document) return false;
    const SchemaOptions options = MakeSchemaOptions();
    // Simple accounting and cash book share the schema builders, which receive cashBook to tell
    // them apart.
    const bool cashBook = !properties.simpleAccounting;

    // Each table is kept and handed to the document in the order the file lists them.
    auto add = [document](std::unique_ptr<ODTabDati> table, ODTabDati*& reference) {
        // The raw pointer is taken before the table is moved into AddUnit; if the document refuses
        // the table, the member is set to null.
        reference = table.get();
        if (!document->AddUnit(std::move(table))) reference = nullptr;
    };
    add(CashBookSchemas::CreateAccountTable(document, options, kCategoriesId, cashBook), categories);
    add(CashBookSchemas::CreateAccountTable(document, options, kAccountsId, cashBook), accounts);
    add(CashBookSchemas::CreateTransactionsTable(document, options, cashBook), transactions);
    add(CashBookSchemas::CreateAccountCardTable(document, options, cashBook), accountCard);
    // The VAT-code and VAT-report tables are only created for files with VAT, and the VAT report's
    // columns depend on cashBook.
    if (properties.hasVat) {
        add(AccountingSchemas::CreateVatCodesTable(document, options), vatCodes);
        ColonnaList columns;
        CashBookSchemas::BuildVatReportColumns(options, cashBook, columns);
        add(AccountingSchemas::CreateVatReportTable(document, options, columns), vatReport);
    }
    MarkMergedTables();
    return true;
}

// Menu and caption ids exist for indexes 0 and 1 only, chosen by simple accounting; any other
// index gives 0.
int ContCassa::GetMenuResource(int index) {
    const bool simple = properties.simpleAccounting;
    if (index == 0) return simple ? kMenuSimple1 : kMenuCash1;
    if (index == 1) return simple ? kMenuSimple2 : kMenuCash2;
    return 0;
}

int ContCassa::GetMenuCaption(int index) {
    const bool simple = properties.simpleAccounting;
    if (index == 0) return simple ? kCaptionSimple1 : kCaptionCash1;
    if (index == 1) return simple ? kCaptionSimple2 : kCaptionCash2;
    return 0;
}

int ContCassa::FindCashAccountRow() const {
    if (!accounts) return -1;
    int row = -1;
    // -1 both without an Accounts table and when no row carries CashBookSchemas::kCashAccountCode.
    if (!accounts->FindRowByKey(2, CStringW(CashBookSchemas::kCashAccountCode), row)) return -1;
    return row;
}

CStringW ContCassa::GetCashAccountCell(int column) const {
    CStringW text;
    const int row = FindCashAccountRow();
    if (row >= 0) accounts->GetCellText(row, column, text);
    return text;
}

// The row marked "ACCOUNT" is taken wherever it stands, not only as the
// second row of an untouched table.
CStringW ContCassa::GetCashAccountKey() const {
    // Column 1011 of that row; empty when there is no such row.
    return GetCashAccountCell(1011);
}

// Cuts at the first ':' or, with minusSeparates set and no ':' present, at the first '-', then
// passes the rest to StripBracketedCode: "1000:Cash" keeps "1000", and "40-2" keeps "40" only with
// minusSeparates.
CStringW ContCassa::NormalizeKey(const CStringW& text, bool minusSeparates) {
    CStringW key = text;
    unsigned cut = 0;
    if (text.FindChar(u':', cut) || (minusSeparates && text.FindChar(u'-', cut))) text.Mid(key, 0, cut);
    return StripBracketedCode(key);
}

// Income minus expenses, formatted: 100 and 30 give 70, and expenses of 30 alone give -30; both
// empty give an empty string, not zero.
CStringW ContCassa::NetAmount(const CStringW& income, const CStringW& expenses) const {
    if (!income.HasText() && !expenses.HasText()) return CStringW();
    AmountDecimal net;
    AmountDecimal part;
    if (income.HasText()) net += part.SetText(income);
    if (expenses.HasText()) net -= part.SetText(expenses);
    return FormatAmount(net);
}

// Account cards: the card of one account, category or cost centre of a cash
// book or a simple accounting, with a running balance framed by the opening
// or balance-before-period row and the totals row.

namespace {

constexpr int kCardDescription = 1012;
constexpr int kCardOpening = 1024;
constexpr int kCardAccountBalance = 1025;
constexpr int kCardCategory = 1350;
constexpr int kCardIncome = 1351;
constexpr int kCardExpenses = 1352;
constexpr int kCardBalance = 1353;
constexpr int kCardAccountAmount = 1354;
constexpr int kCardCategoryAmount = 1355;
constexpr int kCardAccount = 1357;
constexpr int kCardNetAmount = 1359;
constexpr int kCardCurrency2 = 1360;
constexpr int kCardBalanceCurrency2 = 1361;
constexpr int kCardPreparationText = 3132; // "Data preparation"
constexpr int kCardVatText = 5212;         // "[VAT/Sales tax]"
constexpr int kCardMismatchText = 5256;    // "Account balance and account card total don't match..."
constexpr int kCardNotFoundText = 5258;    // "Account not found"

// What one transaction row moves, as the card needs it: the common part of
// the analysis with the row's account and category and their signed amounts.
struct CashCardPosting {
    TipoMovBase common;
    CStringW accountKey;
    CStringW categoryKey;
    // Signed amounts the row moves on its account and its category.
    CStringW accountAmount;
    CStringW categoryAmount;
    bool accountFound = false;
    bool categoryFound = false;
};

bool IsNegativeAmount(const CStringW& amount) {
    return amount.HasText() && amount.GetAt(0) == u'-';
}

CStringW Negated(const CStringW& amount) {
    CStringW out(amount);
    if (out.HasText()) out.ToggleSign();
    return out;
}

// The row's own cells 1354 and 1355 once its hooks wrote them; before that
// (a row never edited) both are its net amount, as the hooks would write
// them without VAT.
void AnalyseCardRow(ContCassa& owner, int index, const RowRecord& row, CashCardPosting& out) {
    // Every field is cleared first because ReadCashCardRows reuses one posting for all rows; a row
    // whose common analysis fails leaves keys and amounts empty.
    out.common.Reset(index);
    out.accountKey.Clear();
    out.categoryKey.Clear();
    out.accountAmount.Clear();
    out.categoryAmount.Clear();
    out.accountFound = out.categoryFound = false;
    if (!out.common.AnalyseCommon(row, owner)) return;
    const AccountingProperties& properties = owner.GetProperties();
    const CStringW net = owner.NetAmount(row.CellText(kCardIncome), row.CellText(kCardExpenses));
    // With any of the three hook-written columns present, both amounts are taken from the stored
    // cells, even an empty one.
    const bool derived = row.HasAnyColumn({kCardAccountAmount, kCardCategoryAmount, kCardNetAmount});
    out.accountAmount = derived ? row.CellText(kCardAccountAmount) : net;
    out.categoryAmount = derived ? row.CellText(kCardCategoryAmount) : net;

    const bool simple = properties.simpleAccounting;
    out.categoryKey =
        ContCassa::NormalizeKey(row.CellText(kCardCategory), properties.minusAsSegmentSeparator);
    // In a cash book every non-empty row moves the cash account; in simple accounting the row
    // names its own account.
    out.accountKey =
        simple ? ContCassa::NormalizeKey(row.CellText(kCardAccount), properties.minusAsSegmentSeparator)
               : (row.IsEmpty() ? CStringW() : owner.GetCashAccountKey());
    int found = -1;
    if (out.accountKey.HasText())
        out.accountFound = owner.FindAccountRowByKey(owner.GetAccounts(), out.accountKey, found);
    if (out.categoryKey.HasText()) {
        int tableId = 0;
        out.categoryFound = owner.FindAccountOrCategory(out.categoryKey, tableId, found);
        // A cash book's categories are never accounts.
        if (out.categoryFound && tableId == ContBase::kAccountsId) {
            if (!simple) out.categoryFound = false;
            out.categoryAmount = Negated(out.categoryAmount);
        }
    }
    // Each cost centre named on the row gets the unsigned net amount. Its direction comes from the
    // negative flag, set when the account amount is negative and costCentreSignFromCategory is on,
    // as the constructor sets it.
    for (TipoMovBase::CostCentre* centre :
         {&out.common.costCentre1, &out.common.costCentre2, &out.common.costCentre3}) {
        if (!centre->account.HasText()) continue;
        if (properties.costCentreSignFromCategory && IsNegativeAmount(out.accountAmount))
            centre->negative = true;
        CStringW amount = net;
        amount.RemoveSign();
        centre->amount = amount;
    }
    out.common.DecidePostings(row, properties.hasVat);
    // A key that is given but not found makes the row an error before CheckCommon runs.
    if ((out.accountKey.HasText() && !out.accountFound) || (out.categoryKey.HasText() && !out.categoryFound))
        out.common.rowState = RowRecord::kStateError;
    out.common.CheckCommon(row, owner);
}

// The line of an analysed row on the card of key (cost centre centreNumber
// 1-3, or 0 for an account or category), appended when the row moves it;
// rememberedAccount is the account of a category-only row.
void AddCashCardRow(ContCassa& owner, const SchedaConto_Parametri& options, int centreNumber, int i,
                    const RowRecord& row, const CashCardPosting& posting, const CStringW& rememberedAccount,
                    const CStringW& vatText) {
    // The card line starts as a copy of the transaction without its amount and balance columns and
    // remembers its source row. Each part of the posting that moves key writes its amount through
    // SetCardAmounts, and a row that moves key in no way is dropped.
    const CStringW& key = options.currentAccount;
    const TipoMovBase& common = posting.common;
    RowRecord cardRow(row);
    for (int column : {kCardIncome, kCardExpenses, kCardBalance, kCardCurrency2, kCardBalanceCurrency2})
        cardRow.RemoveColumn(column);
    cardRow.SetSourceRow(i);
    CStringW amount, inCurrency;
    bool matches = false;
    // On a cost-centre card the line appears whenever the centre names key, but it gets an amount
    // only when the centre has a posting.
    if (centreNumber > 0) {
        const TipoMovBase::CostCentre& centre = centreNumber == 1   ? common.costCentre1
                                                : centreNumber == 2 ? common.costCentre2
                                                                    : common.costCentre3;
        const bool posted = centreNumber == 1   ? common.GetCostCentre1Posting(amount, inCurrency)
                            : centreNumber == 2 ? common.GetCostCentre2Posting(amount, inCurrency)
                                                : common.GetCostCentre3Posting(amount, inCurrency);
        if (centre.account.HasText() && centre.account == key) {
            matches = true;
            if (posted) owner.SetCardAmounts(cardRow, amount);
        }
    } else if (key.HasText()) {
        if (posting.accountFound && posting.accountKey == key) {
            matches = true;
            // An account line with no category and no VAT account is marked with
            // MultipleAccountsMarker in the category column.
            if (posting.accountAmount.HasText() && !posting.categoryKey.HasText() &&
                !common.vatAccount.HasText())
                cardRow.SetCellText(kCardCategory, ContBase::MultipleAccountsMarker());
            owner.SetCardAmounts(cardRow, posting.accountAmount);
        }
        if (posting.categoryFound && posting.categoryKey == key) {
            matches = true;
            // A category-only row shows the account remembered from earlier rows.
            if (!posting.accountKey.HasText()) cardRow.SetCellText(kCardAccount, rememberedAccount);
            owner.SetCardAmounts(cardRow, posting.categoryAmount);
        }
        // The VAT part of the row marks its line by appending vatText to the description.
        if (common.postVat && common.vatAccount == key && common.GetVatPosting(amount, inCurrency)) {
            matches = true;
            CStringW description = cardRow.CellText(kCardDescription);
            description += vatText;
            cardRow.SetCellText(kCardDescription, description);
            owner.SetCardAmounts(cardRow, amount);
        }
    }
    if (!matches) return;
    // A row that is not posted still appears on the card, but without amounts.
    if (common.notPosted)
        for (int column : {kCardIncome, kCardExpenses, kCardCurrency2})
            cardRow.RemoveColumn(column);
    if (!ApplyCardDateColumn(options, cardRow)) return;
    owner.GetAccountCard()->GetRows().Append(cardRow, true);
}

// Every Transactions row analysed in table order, with the account a
// category-only row belongs to (the last row with an account alone).
template <class Visit> void ReadCashCardRows(ContCassa& owner, const RigaList& rows, Visit visit) {
    // One posting object is reused for every row. The visitor sees rememberedAccount as earlier
    // rows left it. Afterwards a row with an account alone replaces it with its bracketed key, a
    // row with both an account and a category clears it, and other rows keep it. E.g. row 3 has
    // account 1000 only and row 4 a category only: row 4 is visited with 1000 in brackets.
    ProgressScope progress(rows.GetCount(), kCardPreparationText);
    CashCardPosting posting;
    CStringW rememberedAccount;
    for (int i = 0; i < rows.GetCount(); ++i) {
        StepProgress();
        const RowRecord& row = *rows.RowAt(i);
        AnalyseCardRow(owner, i, row, posting);
        visit(i, row, posting, rememberedAccount);
        if (posting.accountKey.HasText() && posting.categoryKey.HasText())
            rememberedAccount.Clear();
        else if (posting.accountKey.HasText())
            rememberedAccount = EncloseInBrackets(posting.accountKey);
    }
}

} // namespace

// Returns null without an account-card table. Otherwise StartAccountCard and FinishAccountCard
// frame the rows read in between, so without Transactions the card holds only their own lines.
ODTabDati* ContCassa::BuildAccountCard(SchedaConto_Parametri& options) {
    if (!accountCard) return nullptr;
    StartAccountCardTable(options);
    int tableId = 0;
    int keyRow = -1;
    StartAccountCard(options, tableId, keyRow);
    if (!transactions) {
        FinishAccountCard(options, tableId, keyRow);
        return accountCard;
    }

    const CStringW& key = options.currentAccount;
    const char16_t first = key.HasText() ? key.GetAt(0) : u'\0';
    // A leading '.', ',' or ';' marks a key of cost centre 1, 2 or 3, e.g. ",A1" reads as centre
    // 2; any other key is an account or category.
    const int centreNumber = first == u'.' ? 1 : first == u',' ? 2 : first == u';' ? 3 : 0;
    const OrvCartella* document = GetDocument();
    const CStringW vatText = document ? document->GetLangText(kCardVatText) : CStringW();
    const RigaList& rows = transactions->GetRows();
    // Without cardRows_ every Transactions row is read; with it, only the rows it lists for this
    // centre and key, and none when it lists none.
    if (!cardRows_) {
        ReadCashCardRows(
            *this, rows,
            [&](int i, const RowRecord& row, const CashCardPosting& posting, const CStringW& remembered) {
                AddCashCardRow(*this, options, centreNumber, i, row, posting, remembered, vatText);
            });
    } else if (const std::vector<int>* own = cardRows_->RowsOf(centreNumber, key)) {
        // In a card run only the key's own rows are read again.
        ProgressScope progress(int(own->size()), kCardPreparationText);
        CashCardPosting posting;
        for (const int i : *own) {
            StepProgress();
            const RowRecord& row = *rows.RowAt(i);
            AnalyseCardRow(*this, i, row, posting);
            // ContraOf supplies the remembered account that a full read would carry over from
            // earlier rows.
            AddCashCardRow(*this, options, centreNumber, i, row, posting, cardRows_->ContraOf(i), vatText);
        }
    }
    FinishAccountCard(options, tableId, keyRow);
    return accountCard;
}

// Reads every Transactions row once and records under each key the rows that touch it: the
// account, category and VAT account under CardRowIndex::kAccounts, and the cost centres under 1 to
// 3, the numbers BuildAccountCard takes from a key's first character. A row without an account
// also gets the remembered account as contra.
bool ContCassa::IndexCardRows(CardRowIndex& index) {
    if (!transactions || !accountCard) return false;
    ReadCashCardRows(
        *this, transactions->GetRows(),
        [&](int i, const RowRecord&, const CashCardPosting& posting, const CStringW& remembered) {
            const TipoMovBase& common = posting.common;
            index.Add(CardRowIndex::kAccounts, posting.accountKey, i);
            index.Add(CardRowIndex::kAccounts, posting.categoryKey, i);
            index.Add(CardRowIndex::kAccounts, common.vatAccount, i);
            index.Add(1, common.costCentre1.account, i);
            index.Add(2, common.costCentre2.account, i);
            index.Add(3, common.costCentre3.account, i);
            if (!posting.accountKey.HasText()) index.SetContra(i, remembered);
        });
    return true;
}

// Writes the title (key plus description). When the key's row has an opening balance, it also adds
// an opening line that carries the balance, with a conversion when there is a second currency. An
// unknown key gets the bracketed not-found text in the title, with tableId 0 and row -1.
void ContCassa::StartAccountCard(SchedaConto_Parametri& options, int& tableId, int& row) {
    OrvCartella* document = GetDocument();
    const CStringW& key = options.currentAccount;
    CStringW title(key);
    title += u' ';
    tableId = 0;
    row = -1;
    if (key.HasText() && FindAccountOrCategory(key, tableId, row)) {
        const RowRecord* record = GetAccountTable(tableId)->GetRows().RowAt(row);
        title += record->CellText(kCardDescription);
        const CStringW opening = record->CellText(kCardOpening);
        if (opening.HasText()) {
            RowRecord openingRow;
            MakeOpeningRow(openingRow, options);
            openingRow.SetCellText(kCardBalance, opening);
            if (properties.secondCurrency) {
                CStringW converted;
                ConvertToCurrency2(opening, converted);
                openingRow.SetCellText(kCardCurrency2, converted);
            }
            accountCard->GetRows().Append(openingRow, true);
        }
    } else {
        tableId = 0;
        row = -1;
        title += EncloseInBrackets(document ? document->GetLangText(kCardNotFoundText) : CStringW());
    }
    SetCardTitle(title, key, options);
}

// An empty amount writes nothing. A negative or zero amount goes unsigned into expenses and any
// other into income, e.g. -25 gives expenses 25 and 40 gives income 40. The second-currency column
// gets the conversion of the signed amount.
void ContCassa::SetCardAmounts(RowRecord& row, const CStringW& amount) {
    if (!amount.HasText()) return;
    const OrvCartella* document = GetDocument();
    const AmountFormat format = document ? document->GetBaseData().amountFormat : AmountFormat();
    CStringW magnitude(amount);
    const bool expense = IsNegativeAmount(amount) || Decimal(amount).IsZero();
    magnitude.RemoveSign();
    row.ApplyAmount(expense ? kCardExpenses : kCardIncome, magnitude, format.decimals, format.roundingType,
                    1);
    if (!properties.secondCurrency) return;
    CStringW converted;
    ConvertToCurrency2(amount, converted);
    if (converted.HasText())
        row.ApplyAmount(kCardCurrency2, converted, properties.currency2Format.decimals,
                        properties.currency2Format.roundingType, 1);
}

void ContCassa::FinishAccountCard(SchedaConto_Parametri& options, int tableId, int keyRow) {
    const OrvCartella* document = GetDocument();
    const AmountFormat format = document ? document->GetBaseData().amountFormat : AmountFormat();
    const AmountFormat format2 = properties.currency2Format;
    const DatiSelezionaPeriodo& period = options.period;
    RigaList& card = accountCard->GetRows();
    // Card lines are put in date order only when the period names a date column.
    if (period.dateColumn > 0) {
        StruCampiChiaviSort keys;
        keys.key[0] = period.dateColumn;
        card.Sort(keys);
    }
    auto text = [](const AmountDecimal& value, AmountFormat f) {
        CStringW out;
        out.SetDecimal(value, f.decimals, f.roundingType, false);
        return out;
    };

    RowRecord totalsRow;
    RowRecord beforeRow;
    MakeTotalsRow(totalsRow, options);
    MakeCarryForwardRow(beforeRow, options);
    options.cardHasTransactions = false;
    bool anyBefore = false;
    AmountDecimal running, running2, income, expenses;
    RigaList kept;
    {
        ProgressScope progress(card.GetCount(), kCardPreparationText);
        // The running balance adds each line's balance cell (the opening amount) and its income
        // and subtracts its expenses. Rows inside the period are kept and summed. Rows before it
        // only leave the balance reached after them on the carry-forward row. Later rows are
        // dropped but still count in the running balance. E.g. opening 100, income 20 before the
        // period and income 5 inside it give a carry-forward of 120 and a kept line of 125.
        for (int i = 0; i < card.GetCount(); ++i) {
            StepProgress();
            RowRecord row(*card.RowAt(i));
            running += Decimal(row.CellText(kCardBalance));
            running += Decimal(row.CellText(kCardIncome));
            running -= Decimal(row.CellText(kCardExpenses));
            row.SetCellText(kCardBalance, text(running, format));
            if (properties.secondCurrency) {
                running2 += Decimal(row.CellText(kCardBalanceCurrency2));
                running2 += Decimal(row.CellText(kCardCurrency2));
                row.SetCellText(kCardBalanceCurrency2, text(running2, format2));
            }
            const CStringW date = period.dateColumn > 0 ? row.CellText(period.dateColumn) : CStringW();
            if (period.Contains(date)) {
                income += Decimal(row.CellText(kCardIncome));
                expenses += Decimal(row.CellText(kCardExpenses));
                options.cardHasTransactions = true;
                kept.Append(row, false);
            } else if (period.IsBeforeBegin(date)) {
                anyBefore = true;
                beforeRow.SetCellText(kCardBalance, text(running, format));
                if (properties.secondCurrency)
                    beforeRow.SetCellText(kCardBalanceCurrency2, text(running2, format2));
            }
        }
    }
    // The totals row sums only the kept lines' income and expenses, but its balance is the running
    // balance after the card's last line.
    totalsRow.SetCellText(kCardIncome, text(income, format));
    totalsRow.SetCellText(kCardExpenses, text(expenses, format));
    totalsRow.SetCellText(kCardBalance, text(running, format));
    if (properties.secondCurrency) totalsRow.SetCellText(kCardBalanceCurrency2, text(running2, format2));
    kept.Append(totalsRow, false);
    // The carry-forward row goes first only when some line fell before the period.
    if (anyBefore) kept.InsertAt(0, beforeRow, false);
    card.Clear();
    card.AppendAll(kept, true);

    ODTabDati* table = GetAccountTable(tableId);
    // Only a found account with no period selected is checked against its stored balance; a
    // mismatch asks for a full recalculation and reports the account.
    if (period.periodOn || !table || keyRow < 0) return;
    const RowRecord* record = table->GetRows().RowAt(keyRow);
    if (!record || Decimal(record->CellText(kCardAccountBalance)) == running) return;
    properties.mustRecalculateAll = true;
    if (MsgMgr* messages = GetMsgMgr())
        messages->ReportValueInUnit(table->GetUnitRef(), options.currentAccount, kCardMismatchText);
}
