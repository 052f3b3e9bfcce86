// ContDoppia: the transactions that book the exchange differences of the
// foreign-currency accounts (9030) and the search for the transactions that
// leave debit and credit unbalanced (5018).

#include "accounting/ContDoppia.h"

#include "accounting/AccountKeyCounts.h"
#include "accounting/TipoContiDoppia.h"
#include "accounting/TipoMovDoppia.h"
#include "core/AmountDecimal.h"
#include "core/DateUtils.h"
#include "document/DataUnitPosition.h"
#include "document/DocumentBaseData.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/OrvDataWindow.h"
#include "document/PromptService.h"
#include "document/RigaList.h"
#include "document/RowRecord.h"
#include "services/MessageRecord.h"
#include "services/MsgMgr.h"
#include "services/ProgressIndicator.h"
#include "services/ProgressScope.h"

namespace {

// Accounts.
constexpr int kAccountColumn = 1011;
constexpr int kAccountDescriptionColumn = 1012;
// Transactions.
constexpr int kDateColumn = 1010;
constexpr int kDocColumn = 1011;
constexpr int kDescriptionColumn = 1012;
constexpr int kDebitAccountColumn = 1350;
constexpr int kCreditAccountColumn = 1351;
constexpr int kAmountColumn = 1352;
constexpr int kCurrencyColumn = 1370;

// Texts.
constexpr int kInsertDateText = 3138;
constexpr int kExchangeUndoText = 5335;
constexpr int kNoDifferencesText = 9437;
constexpr int kMissingAccountsText = 9438;
constexpr int kImbalancesText = 9439;
constexpr int kLossText = 9460;
constexpr int kProfitText = 9461;
constexpr int kDifferenceNotFoundText = 5266;

// The rates stay as they are while a pass analyses every row.
class RatePass {
public:
    explicit RatePass(ContDoppia& logic) : converter_(logic.GetCurrencyConverter()) {
        converter_.BeginRatePass();
    }
    ~RatePass() { converter_.EndRatePass(); }
    RatePass(const RatePass&) = delete;
    RatePass& operator=(const RatePass&) = delete;

private:
    CurrencyConverter& converter_;
};

} // namespace

// Answers false for any other command id, so the caller can try other handlers.
bool ContDoppia::ExecuteExchangeOrDifferenceCommand(int commandId) {
    if (commandId == kCmdExchangeRateVariation) return CmdCreateTransactionForExchangeRateVariation();
    if (commandId == kCmdSearchTransactionDifference) return CmdSearchForTransactionDifference();
    return false;
}

// Builds one base-currency row per account with a key, class 1 to 4 and a nonzero exchange
// difference; out holds only these rows. A positive difference is a loss, debiting the loss
// account and crediting the account. A negative one is a profit, debiting the account and
// crediting the profit account. Example: 12.5 gives loss, 12.50; -8 gives profit, 8.00.
bool ContDoppia::BuildExchangeDifferenceTransactions(const CStringW& date, RigaList& out) {
    out.Clear();
    if (!accounts) return false;
    // The rate index is rebuilt before the analysis reads rates.
    if (exchangeRates) exchangeRates->RebuildKeyIndex(true);
    const OrvCartella* document = GetDocument();
    // Without a document, amounts use two decimals with rounding type 1, and the descriptions
    // carry no loss or profit text.
    const AmountFormat format = document ? document->GetBaseData().amountFormat : AmountFormat(2, 1);
    const CStringW lossText = document ? document->GetLangText(kLossText) : CStringW();
    const CStringW profitText = document ? document->GetLangText(kProfitText) : CStringW();
    const RigaList& rows = accounts->GetRows();
    const AccountKeyCounts counts(rows);
    const RatePass pass(*this);
    ProgressScope progress(rows.GetCount(), 0);
    TipoContiDoppia account;
    for (int i = 0; i < rows.GetCount(); ++i) {
        StepProgress();
        const RowRecord& accountRow = *rows.RowAt(i);
        AnalyseAccountRow(accounts, i, accountRow, account, &counts);
        if (!account.account.HasText() || account.bclass < 1 || account.bclass > 4) continue;
        if (!account.exchangeDifference.HasText()) continue;
        AmountDecimal difference;
        account.exchangeDifference.ToDecimal(difference);
        if (difference.IsZero()) continue;
        const bool loss = difference.Sign() > 0;
        AmountDecimal amount = difference;
        // The amount is always written unsigned; the side choice above carries the direction.
        if (!loss) difference.Negated(amount);
        CStringW amountText;
        amountText.SetDecimal(amount, format.decimals, format.roundingType, false);
        CStringW description = loss ? lossText : profitText;
        description += u' ';
        description += accountRow.CellText(kAccountDescriptionColumn);

        RowRecord row;
        row.SetCellText(kDateColumn, date);
        row.SetCellText(kCurrencyColumn, properties.baseCurrency);
        row.SetCellText(kDebitAccountColumn, loss ? properties.exchangeLossAccount : account.account);
        row.SetCellText(kCreditAccountColumn, loss ? account.account : properties.exchangeProfitAccount);
        row.SetCellText(kDescriptionColumn, description);
        row.SetCellText(kAmountColumn, amountText);
        out.Append(row, false);
    }
    return true;
}

// A single-currency file succeeds with nothing to do. An empty date defaults to today, or to the
// closing date when that is earlier. The user may then change it, and cancelling answers false.
// The chosen date is handed back through the argument.
bool ContDoppia::CreateExchangeDifferenceTransactions(CStringW& date) {
    if (!properties.multiCurrency) return true;
    OrvCartella* document = GetDocument();
    if (!document || !transactions) return false;
    if (!date.HasText()) {
        date = GetTodayDate();
        if (properties.closingDate.HasText() && properties.closingDate.Units() < date.Units())
            date = properties.closingDate;
        if (!GetPromptService().AskDate(document->GetLangText(kInsertDateText),
                                        document->GetLangText(kProgramTitleText), date))
            return false;
    }
    RigaList rows;
    if (!BuildExchangeDifferenceTransactions(date, rows)) return false;
    // Inserted as one undoable step only when there is something to book; the document is
    // refreshed either way.
    if (rows.GetCount() > 0) document->InsertRows(transactions, kExchangeUndoText, true, &rows, -1);
    document->UpdateAfterChange();
    return true;
}

// Answers false only without a document, window or Transactions; every other outcome answers true.
// That includes a user refusal. The checks run in order: nothing to book, then an unbalanced file,
// then missing profit or loss accounts.
bool ContDoppia::CmdCreateTransactionForExchangeRateVariation() {
    OrvCartella* document = GetDocument();
    if (!document || !document->GetActiveWindow() || !transactions) return false;
    const CStringW caption = document->GetLangText(kProgramTitleText);
    PromptService& prompts = GetPromptService();
    if (!HasUnregisteredExchangeDifferences()) {
        prompts.ShowMessageOk(document->GetLangText(kNoDifferencesText), caption);
        return true;
    }
    if (HasAccountingDifferences() &&
        prompts.AskYesNo(document->GetLangText(kImbalancesText), caption) != PromptService::kYes)
        return true;
    if ((!properties.exchangeProfitAccount.HasText() || !properties.exchangeLossAccount.HasText()) &&
        prompts.AskYesNo(document->GetLangText(kMissingAccountsText), caption) != PromptService::kYes)
        return true;
    // Counting rows first lets the view jump to the first row that was added.
    const int firstNew = transactions->GetRowCount();
    CStringW date;
    if (!CreateExchangeDifferenceTransactions(date)) return true;
    if (transactions->GetRowCount() > firstNew) ShowTransactionsAt(firstNew);
    return true;
}

// Looks for runs of one-sided rows whose posted sums do not net to zero. A row with a posted sum
// starts or extends the run. The run is dropped when its rounded sum comes out empty. A complete
// row without a posted sum closes an open unbalanced run, unless it repeats the previous document
// number on a new date.
bool ContDoppia::CmdSearchForTransactionDifference() {
    OrvCartella* document = GetDocument();
    if (!document || !transactions) return false;
    MsgMgr* messages = GetMsgMgr();
    if (messages) {
        messages->Clear(false);
        messages->SetWarningDialogOn(true);
    }
    const AmountFormat format = document->GetBaseData().amountFormat;
    const int rowCount = transactions->GetRowCount();
    const RatePass pass(*this);
    ProgressScope progress(rowCount, 0);

    AmountDecimal sum;
    int runStart = -1;
    int firstReported = -1;
    CStringW previousDoc;
    CStringW previousDate;
    // Reports the rows from runStart up to the given end. It remembers the first run reported and
    // resets the run.
    auto reportRun = [&](int lastRowNumber) {
        ReportPossibleDifference(runStart, lastRowNumber, sum);
        if (firstReported < 0) firstReported = runStart;
        runStart = -1;
        sum = AmountDecimal();
    };

    TipoMovDoppia mov;
    for (int i = 0; i < rowCount; ++i) {
        StepProgress();
        RowRecord& row = *transactions->GetRows().RowAt(i);
        AnalyseTransactionRow(i, row, mov);
        // The stored state is written only when the analysis changes it.
        if (row.GetState() != mov.rowState) transactions->SetRowState(i, mov.rowState);
        ReportTransactionMessages(transactions, mov);

        const CStringW doc = row.CellText(kDocColumn);
        const CStringW date = row.CellText(kDateColumn);
        const bool hasAccount = row.CellText(kDebitAccountColumn).HasText() ||
                                row.CellText(kCreditAccountColumn).HasText() || mov.postedVat.HasText();
        const bool complete = hasAccount && row.CellText(kAmountColumn).HasText();
        // The same document number on a new date does not close a run, so a document split across
        // dates stays one candidate.
        const bool splitDocument = doc.HasText() && doc == previousDoc && date != previousDate;
        previousDoc = doc;
        previousDate = date;

        const CStringW signedAmount = mov.GetPostedSum(format);
        if (signedAmount.HasText()) {
            if (runStart < 0) runStart = i;
            AmountDecimal value;
            signedAmount.ToDecimal(value);
            DecimalSum(sum, sum, value);
            CStringW rounded;
            rounded.SetDecimal(sum, format.decimals, format.roundingType, false);
            if (!rounded.HasText()) {
                runStart = -1;
                sum = AmountDecimal();
            }
        } else if (runStart >= 0 && !sum.IsZero() && complete && !splitDocument) {
            // The balanced row ends the run: the run is the rows before it.
            reportRun(i);
        }
    }
    // A run still open after the last row is reported up to the row count.
    if (runStart >= 0 && !sum.IsZero()) reportRun(rowCount);

    // Jumps to the first reported run; with no run found, the not-found message goes to
    // Transactions instead.
    if (firstReported >= 0)
        ShowTransactionsAt(firstReported);
    else if (messages)
        messages->ReportInUnit(transactions, kDifferenceNotFoundText);
    document->UpdateAfterChange();
    return true;
}
