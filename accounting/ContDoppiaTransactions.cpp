// ContDoppia: the analysis of a Transactions row, its messages, the cells the
// analysis completes, and the hook that takes a row's postings out before a
// change and posts them again after it.

#include "accounting/CalcoloIva.h"
#include "accounting/ContDoppia.h"
#include "accounting/TipoMovDoppia.h"
#include "accounting/TotalsHelpers.h"
#include "core/AmountDecimal.h"
#include "document/DocumentBaseData.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowChange.h"
#include "document/RowRecord.h"
#include "document/ViewNotification.h"
#include "services/MsgMgr.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// Transactions.
constexpr int kDateColumn = 1010;
constexpr int kDebitAccountColumn = 1350;
constexpr int kCreditAccountColumn = 1351;
constexpr int kAmountColumn = 1352;
constexpr int kDebitAmountColumn = 1353;
constexpr int kCreditAmountColumn = 1354;
constexpr int kDebitDescriptionColumn = 1356;
constexpr int kCreditDescriptionColumn = 1357;
constexpr int kCurrencyColumn = 1370;
constexpr int kAmountCurrencyColumn = 1371;
constexpr int kRateColumn = 1372;
constexpr int kMultiplierColumn = 1373;
constexpr int kVatSideAccountColumn = 1123;
constexpr int kVatAccountDescriptionColumn = 1120;
constexpr int kLockColumns[] = {1050, 1052, 1051, 1053};
constexpr int kVatCells[] = {1100, 1114, 1112, 1119, 1115, 1142, 1126, 1117};
// Accounts.
constexpr int kAccountBClassColumn = 1013;
constexpr int kAccountCurrencyColumn = 1050;
constexpr int kAccountVatCodeColumn = 1042;
// Exchange rates.
constexpr int kRateMultiplier = 1013;
constexpr int kRateRate = 1014;
constexpr int kRateMinimum = 1016;
constexpr int kRateMaximum = 1017;
constexpr int kRateFixed = 1020;

// Messages.
constexpr int kRateNotCalculatedText = 5377;
constexpr int kRateBelowMinimumText = 5375;
constexpr int kRateAboveMaximumText = 5376;
constexpr int kCurrencyNotFoundText = 5378;
constexpr int kTwoBasicAmountsText = 5382;
constexpr int kRateWithoutEffectText = 5383;
struct SideTexts {
    int notFound;
    int noBClass;
    int currencyDiffers;
    int vatInForeignCurrency;
    int vatWithoutAccount;
};
constexpr SideTexts kDebitTexts{9525, 9529, 9526, 9527, 9528};
constexpr SideTexts kCreditTexts{9530, 9534, 9531, 9532, 9533};
constexpr int kNegativeAmountExchangedText = 9535;
constexpr int kNegativeAmountWithoutAccountsText = 9536;
constexpr int kAmountsOfDifferentSignsText = 9537;
constexpr int kCodeOfTurnedRowText = 9538;
constexpr int kCostCentreColumns[] = {TipoMovBase::kCostCentre1Column, TipoMovBase::kCostCentre2Column,
                                      TipoMovBase::kCostCentre3Column};
// The codes whose sign a turned row reverses.
constexpr int kSignedCodeColumns[] = {CalcoloIva::kVatCodeColumn, TipoMovBase::kCostCentre1Column,
                                      TipoMovBase::kCostCentre2Column, TipoMovBase::kCostCentre3Column};

// One minus before an unsigned number that is not zero: "-0.00" turns
// nothing round, and "--5", "-+5" or "- 5" are no amount to turn by.
bool IsNegativeAmountText(const CStringW& text) {
    if (text.GetAt(0) != u'-') return false;
    const char16_t next = text.GetAt(1);
    if (!(next >= u'0' && next <= u'9') && next != u'.') return false;
    for (const char16_t c : text.Units())
        if (c >= u'1' && c <= u'9') return true;
    return false;
}

bool HasAccount(const RowRecord& row) {
    return row.CellText(kDebitAccountColumn).HasText() || row.CellText(kCreditAccountColumn).HasText();
}

bool IsAmountColumn(int column) {
    return column == kAmountColumn || column == kAmountCurrencyColumn;
}

// An amount written above zero, without a minus.
bool IsPositiveAmountText(const CStringW& text) {
    if (text.GetAt(0) == u'-') return false;
    for (const char16_t c : text.Units())
        if (c >= u'1' && c <= u'9') return true;
    return false;
}

// The amounts one change or one imported row wrote, by their signs: one
// decision for the whole row, whichever cell came first.
struct WrittenAmounts {
    // The first amount written negative, and the first written positive
    // (column 0: none), with their texts.
    int negativeColumn = 0;
    CStringW negativeText;
    int positiveColumn = 0;
    CStringW positiveText;
    bool positive = false;

    void Add(int column, const CStringW& text) {
        if (IsNegativeAmountText(text)) {
            if (negativeColumn == 0) {
                negativeColumn = column;
                negativeText = text;
            }
        } else if (IsPositiveAmountText(text) && !positive) {
            positive = true;
            positiveColumn = column;
            positiveText = text;
        }
    }
};

bool IsSignedCodeColumn(int column) {
    return std::find(std::begin(kSignedCodeColumns), std::end(kSignedCodeColumns), column) !=
           std::end(kSignedCodeColumns);
}

bool WroteColumn(const RowChange& change, int column) {
    return std::any_of(change.cells.begin(), change.cells.end(),
                       [column](const RowChange::Cell& cell) { return cell.column == column; });
}

enum class AmountTurn { kNone, kTurn, kMixedSigns, kNoAccount };

// A minus turns the row round; two amounts with different signs give no
// direction, nor does a row with neither account.
AmountTurn DecideAmountTurn(const WrittenAmounts& amounts, const RowRecord& row) {
    if (amounts.negativeColumn == 0) return AmountTurn::kNone;
    if (amounts.positive) return AmountTurn::kMixedSigns;
    return HasAccount(row) ? AmountTurn::kTurn : AmountTurn::kNoAccount;
}

int AmountTurnText(AmountTurn turn) {
    switch (turn) {
    case AmountTurn::kMixedSigns:
        return kAmountsOfDifferentSignsText;
    case AmountTurn::kNoAccount:
        return kNegativeAmountWithoutAccountsText;
    default:
        return kNegativeAmountExchangedText;
    }
}

// A VAT code or cost centre with the other sign; false for an empty cell.
bool ToggleCodeSign(RowRecord& row, int column) {
    CStringW code = row.CellText(column);
    // A cost centre's own mark ('.', ',', ';') goes when it is stored; the sign goes before the code.
    if (column != CalcoloIva::kVatCodeColumn)
        for (char16_t mark : {u'.', u',', u';', u':'})
            code.TrimLeadingChar(mark);
    if (!code.HasText()) return false;
    code.ToggleSign();
    row.SetCellText(column, code);
    return true;
}

void ExchangeCells(RowRecord& row, int a, int b) {
    const CStringW first = row.CellText(a);
    SetOrRemoveCell(row, a, row.CellText(b));
    SetOrRemoveCell(row, b, first);
}

void ReportAtRow(ODTabDati* table, const CStringW& subject, int textId, int row, int column) {
    if (MsgMgr* messages = GetMsgMgr()) messages->ReportValueAt(table, subject, textId, row, column);
}

// Refused: both amounts get back the texts they had before the change, also
// one the row's completion filled from the other meanwhile.
OrvAction::RowDecision RefuseAmounts(const RowChange& change, RowRecord& withRow) {
    OrvAction::RowDecision decision;
    decision.refused = decision.store = true;
    decision.column = kAmountColumn;
    for (int column : {kAmountColumn, kAmountCurrencyColumn})
        SetOrRemoveCell(withRow, column, change.Before(column));
    return decision;
}

// A positive amount written as the row already holds it (entered again
// unchanged): no new direction for the row.
bool EnteredAgain(const RowChange& change, const RowChange::Cell& cell) {
    return cell.held && IsPositiveAmountText(cell.written) && cell.checked == change.Before(cell.column);
}

// Typing into the row the previous typed cells turned round, before the
// cursor left it: the row stands for a negative amount. An amount typed
// negative belongs to that turn and is stored without its sign (the row is
// not turned again); one typed positive would give the row two directions and
// is refused, unless it is the amount the row holds. A code takes the turn's
// sign, as the code written with the negative amount in one change does.
OrvAction::RowDecision ContinueTypedTurn(const RowChange& change, RowRecord& withRow,
                                         std::vector<ContDoppia::RowMessage>& messages) {
    WrittenAmounts amounts;
    for (const RowChange::Cell& cell : change.cells)
        if (IsAmountColumn(cell.column) && !EnteredAgain(change, cell)) amounts.Add(cell.column, cell.written);
    if (amounts.positive) {
        messages.push_back({amounts.positiveText, kAmountsOfDifferentSignsText, amounts.positiveColumn, false});
        return RefuseAmounts(change, withRow);
    }
    // Its accounts cleared meanwhile, the row has no direction to keep.
    if (amounts.negativeColumn != 0 && !HasAccount(withRow)) {
        messages.push_back(
            {amounts.negativeText, kNegativeAmountWithoutAccountsText, amounts.negativeColumn, false});
        return RefuseAmounts(change, withRow);
    }
    OrvAction::RowDecision decision;
    for (const RowChange::Cell& cell : change.cells) {
        if (!cell.held) continue;
        withRow.SetCellText(cell.column, cell.checked);
        decision.store = true;
        decision.column = cell.column;
        if (!IsSignedCodeColumn(cell.column) || !ToggleCodeSign(withRow, cell.column)) continue;
        messages.push_back({withRow.CellText(cell.column), kCodeOfTurnedRowText, cell.column, true});
    }
    return decision;
}

bool IsHandledTransactionColumn(int column) {
    switch (column) {
    case -1:
    case kDateColumn:
    case TipoMovBase::kCostCentre1Column:
    case TipoMovBase::kCostCentre2Column:
    case TipoMovBase::kCostCentre3Column:
    case CalcoloIva::kVatCodeColumn:
    case CalcoloIva::kCardPercentageColumn:
    case CalcoloIva::kNonDeductiblePercentageColumn:
    case kDebitAccountColumn:
    case kCreditAccountColumn:
    case kAmountColumn:
    case kCurrencyColumn:
    case kAmountCurrencyColumn:
    case kRateColumn:
        return true;
    default:
        return false;
    }
}

// A typed amount in currency gives the basic amount; so does emptying the
// basic amount of a row that has one in currency: its currency amount is
// never posted without a basic amount behind it.
bool CompletesCurrencyColumns(const RowRecord& row, int column) {
    if (column == kAmountCurrencyColumn) return true;
    return column == kAmountColumn && !row.CellText(kAmountColumn).HasText() &&
           row.CellText(kAmountCurrencyColumn).HasText();
}

bool IsProfitLossClass(int bclass) {
    return bclass == 3 || bclass == 4;
}

bool IsBalanceSheetClass(int bclass) {
    return bclass == 1 || bclass == 2;
}

// One side of the row: its account and what keeps it from being posted.
void AnalyseSide(ContDoppia& logic, TipoMovDoppia& mov, TipoMovDoppia::Side& side, const RowRecord& row,
                 int accountColumn, int amountColumn, bool vatOnThisSide) {
    const AccountingProperties& properties = logic.GetProperties();
    row.GetCellText(accountColumn, side.typed);
    logic.GetAccountCodePart(side.key, side.typed, 0);
    side.key = ContBase::StripBracketedCode(side.key);
    // Without its VAT code the row posts no VAT, so each side takes the whole
    // amount (a locked row may still hold the split of a code since removed).
    side.amount = mov.vatCodeNotFound ? logic.FormattedRowAmount(mov.amount) : row.CellText(amountColumn);
    if (side.key.HasText()) {
        if (!logic.FindAccount(side.key, side.row)) {
            side.row = -1;
            side.notFound = true;
            return;
        }
        side.bclass = logic.GetAccounts()->GetRows().RowAt(side.row)->GetCellInt(kAccountBClassColumn);
        if (!properties.multiCurrency) return;
        logic.GetAccountCellText(ContBase::kAccountsId, side.row, kAccountCurrencyColumn, side.currency);
        if (side.currency == properties.baseCurrency) {
            side.amountInCurrency = side.amount;
            return;
        }
        side.currencyDiffers = mov.amountInCurrency.HasText() && mov.amount.HasText() &&
                               side.currency != mov.currency && !mov.currencyNotFound;
        side.vatInForeignCurrency = properties.hasVat && mov.postedVat.HasText() && vatOnThisSide;
        if (!side.currencyDiffers && !side.vatInForeignCurrency) side.amountInCurrency = mov.amountInCurrency;
        return;
    }
    side.vatWithoutAccount = properties.hasVat && mov.postedVat.HasText() && mov.vatAccount.HasText() &&
                             vatOnThisSide && !mov.noWarning && side.amount.HasText();
}

void AnalyseCurrency(ContDoppia& logic, TipoMovDoppia& mov, const RowRecord& row) {
    const AccountingProperties& properties = logic.GetProperties();
    row.GetCellText(kRateColumn, mov.rate);
    row.GetCellText(kMultiplierColumn, mov.multiplier);
    row.GetCellText(kAmountCurrencyColumn, mov.amountInCurrency);
    row.GetCellText(kCurrencyColumn, mov.currency);
    if (!mov.currency.HasText()) {
        mov.currencyNotFound = mov.amountInCurrency.HasText() || mov.amount.HasText();
        return;
    }
    if (mov.currency == properties.baseCurrency) {
        logic.RoundToBasicDecimals(mov.amountInCurrency, mov.calculatedBasicAmount);
        const AmountDecimal calculated = Decimal(mov.calculatedBasicAmount);
        if (mov.amountInCurrency.HasText()) {
            mov.twoBasicAmounts = AmountsDiffer(calculated, Decimal(mov.amount));
            mov.rateWithoutEffect = !AmountsDiffer(Decimal(mov.amountInCurrency), calculated) &&
                                    mov.rate.HasText() && mov.rate.ToInt() != 1;
        }
        return;
    }
    RowRecord rateRow;
    if (!logic.GetCurrencyRate(mov.currency, rateRow)) {
        mov.currencyNotFound = true;
        return;
    }
    mov.tableFixed = rateRow.CellText(kRateFixed);
    mov.tableRate = rateRow.CellText(kRateRate);
    mov.tableMultiplier = rateRow.CellText(kRateMultiplier);
    mov.minimumRate = rateRow.CellText(kRateMinimum);
    mov.maximumRate = rateRow.CellText(kRateMaximum);
    mov.multiplierDiffers = AmountsDiffer(Decimal(mov.tableMultiplier), Decimal(mov.multiplier));

    RowRecord working;
    working.SetCellText(kRateMultiplier, mov.multiplier);
    working.SetCellText(kRateRate, mov.rate);
    const bool converted = logic.ConvertToBasic(working, mov.amountInCurrency, mov.calculatedBasicAmount);
    logic.ConvertFromBasic(working, mov.amount, mov.calculatedAmountInCurrency);
    // A rate that is empty, zero or unreadable converts nothing: the amount
    // in currency has no basic amount behind it.
    if (!converted)
        mov.rateNotCalculated = true;
    else if (AmountsDiffer(Decimal(mov.calculatedBasicAmount), Decimal(mov.amount)))
        mov.rateNotCalculated =
            !(properties.rateValidFromBaseCurrency &&
              !AmountsDiffer(Decimal(mov.calculatedAmountInCurrency), Decimal(mov.amountInCurrency)));
    const AmountDecimal rate = Decimal(mov.rate);
    if (mov.minimumRate.HasText() && mov.rate.HasText())
        mov.rateBelowMinimum = rate < Decimal(mov.minimumRate);
    if (mov.maximumRate.HasText() && mov.rate.HasText())
        mov.rateAboveMaximum = Decimal(mov.maximumRate) < rate;
    if (mov.tableFixed.HasText() && AmountsDiffer(Decimal(mov.tableRate), rate)) {
        RowRecord fixedRow(working);
        fixedRow.SetCellText(kRateRate, mov.tableRate);
        CStringW atFixedRate;
        logic.ConvertToBasic(fixedRow, mov.amountInCurrency, atFixedRate);
        mov.notTheFixedRate = AmountsDiffer(Decimal(atFixedRate), Decimal(mov.calculatedBasicAmount));
    }
}

void AnalyseCostCentreAmounts(ContDoppia& logic, TipoMovDoppia& mov, const RowRecord& row) {
    const AccountingProperties& properties = logic.GetProperties();
    const int options[] = {properties.cc1VatAmount, properties.cc2VatAmount, properties.cc3VatAmount};
    TipoMovBase::CostCentre* centres[] = {&mov.costCentre1, &mov.costCentre2, &mov.costCentre3};
    const bool withVat = properties.hasVat && mov.postedVat.HasText();
    for (int i = 0; i < 3; ++i) {
        TipoMovBase::CostCentre& centre = *centres[i];
        if (centre.row < 0) continue;
        if (withVat && options[i] == 1)
            row.GetCellText(CalcoloIva::kGrossColumn, centre.amount);
        else if (withVat && options[i] == 2)
            row.GetCellText(CalcoloIva::kGrossLessPostedVatColumn, centre.amount);
        else
            centre.amount = mov.amount;
        if (!properties.multiCurrency) continue;
        logic.GetAccountCellText(centre.tableId, centre.row, kAccountCurrencyColumn, centre.currency);
        if (centre.currency == properties.baseCurrency) {
            centre.amountInCurrency = centre.amount;
        } else if (centre.currency == mov.currency) {
            if (!mov.vatCode.HasText())
                centre.amountInCurrency = mov.amountInCurrency;
            else if (options[i] != 0)
                centre.foreignWhileVatSplit = true;
            else
                centre.amountInCurrency = mov.amountInCurrency;
        } else if (!mov.currencyNotFound) {
            centre.notInEnteredCurrency = true;
        }
    }
}

} // namespace

bool ContDoppia::AnalyseTransactionRow(int rowIndex, RowRecord& rowData, TipoMovDoppia& out) {
    out.Reset(rowIndex);
    // Generated rows of account cards are neither checked nor posted.
    if (!out.AnalyseCommon(rowData, *this)) return true;

    if (properties.hasVat && properties.multiCurrency && out.vatAccountRow >= 0) {
        GetAccountCellText(out.vatAccountTable, out.vatAccountRow, kAccountCurrencyColumn,
                           out.vatAccountCurrency);
        if (out.vatAccountCurrency != properties.baseCurrency)
            out.vatAccountNotInBasicCurrency = true;
        else
            out.postedVatInCurrency = out.postedVat;
    }
    rowData.GetCellText(kAmountColumn, out.amount);
    if (properties.multiCurrency) AnalyseCurrency(*this, out, rowData);

    AnalyseSide(*this, out, out.debit, rowData, kDebitAccountColumn, kDebitAmountColumn, !out.vatNegative);
    AnalyseSide(*this, out, out.credit, rowData, kCreditAccountColumn, kCreditAmountColumn, out.vatNegative);
    AnalyseCostCentreAmounts(*this, out, rowData);

    if (properties.hasVat && out.postedVat.HasText() && out.vatAccount.HasText() && !out.noWarning) {
        if (out.vatMarkedNegative)
            out.dueVatWrong = IsBalanceSheetClass(out.credit.bclass) && IsProfitLossClass(out.debit.bclass);
        else
            out.recoverableVatWrong =
                IsBalanceSheetClass(out.debit.bclass) && IsProfitLossClass(out.credit.bclass);
    }

    for (TipoMovDoppia::Side* side : {&out.debit, &out.credit}) {
        if (side->row < 0) continue;
        side->error = side->currencyDiffers || side->vatInForeignCurrency;
        side->post = !side->error;
        side->noBClass = side->post && side->bclass == 0;
    }

    if (out.debit.key.HasText() || out.credit.key.HasText() || out.vatAccount.HasText() ||
        out.amountInCurrency.HasText() || out.amount.HasText())
        out.hasPostings = true;

    out.DecidePostings(rowData, properties.hasVat);
    if (properties.hasVat && !out.noWarning && out.postVat)
        out.vatAccountUsedTwice = out.vatAccount == out.debit.key || out.vatAccount == out.credit.key;

    if (out.debit.vatWithoutAccount || out.credit.vatWithoutAccount || out.debit.noBClass ||
        out.credit.noBClass || out.notTheFixedRate || out.multiplierDiffers)
        out.rowState = RowRecord::kStateMessage;
    if (out.rateBelowMinimum || out.rateAboveMaximum || out.rateNotCalculated || out.currencyNotFound ||
        out.twoBasicAmounts || out.rateWithoutEffect || out.debit.notFound || out.debit.error ||
        out.credit.notFound || out.credit.error)
        out.rowState = RowRecord::kStateError;
    out.CheckCommon(rowData, *this);
    return true;
}

bool ContDoppia::ReportTransactionMessages(ODTabDati* table, const TipoMovDoppia& mov) {
    ContBase::ReportTransactionMessages(table, static_cast<const TipoMovBase&>(mov));
    MsgMgr* messages = GetMsgMgr();
    if (!messages || !table) return true;
    auto report = [&](bool flag, int text, const CStringW& subject) {
        if (flag) messages->ReportValueAt(table, subject, text, mov.rowIndex, 0);
    };
    const CStringW none;
    if (mov.rateNotCalculated)
        report(true, kRateNotCalculatedText, none);
    else if (mov.rateBelowMinimum)
        report(true, kRateBelowMinimumText, none);
    else if (mov.rateAboveMaximum)
        report(true, kRateAboveMaximumText, none);
    report(mov.currencyNotFound, kCurrencyNotFoundText, mov.currency);
    report(mov.twoBasicAmounts, kTwoBasicAmountsText, none);
    report(mov.rateWithoutEffect, kRateWithoutEffectText, none);
    const struct {
        const TipoMovDoppia::Side& side;
        const SideTexts& texts;
    } sides[] = {{mov.debit, kDebitTexts}, {mov.credit, kCreditTexts}};
    for (const auto& [side, texts] : sides) {
        report(side.notFound, texts.notFound, side.key);
        report(side.noBClass, texts.noBClass, side.key);
        report(side.currencyDiffers, texts.currencyDiffers, side.key);
        report(side.vatInForeignCurrency, texts.vatInForeignCurrency, side.key);
        report(side.vatWithoutAccount, texts.vatWithoutAccount, none);
    }
    return true;
}

bool ContDoppia::StoreVatAndSideAmounts(RowRecord& row, int /*rowIndex*/) {
    const CStringW amount = FormattedRowAmount(row.CellText(kAmountColumn));
    CStringW debitAmount = amount;
    CStringW creditAmount = amount;
    CStringW vatSideAccount;
    bool vatChanged = false;
    if (properties.hasVat && !CalcoloIva::RowHoldsNoVat(row)) {
        CalcoloIva vat(this);
        const bool calculated = vat.CalculateAndStore(row, amount);
        vatChanged = vat.rowChanged;
        if (calculated) {
            debitAmount = creditAmount = vat.grossAmount;
            CStringW debitKey, creditKey;
            GetAccountCodePart(debitKey, row.CellText(kDebitAccountColumn), 0);
            GetAccountCodePart(creditKey, row.CellText(kCreditAccountColumn), 0);
            // The VAT is taken off the side it belongs to: credit for a negative VAT.
            if (vat.negative) {
                creditAmount = vat.grossLessPostedVat;
                vatSideAccount = creditKey;
            } else {
                debitAmount = vat.grossLessPostedVat;
                vatSideAccount = debitKey;
            }
            if (!vat.postedVat.HasText() && !vatSideAccount.HasText())
                vatSideAccount = debitKey.HasText() ? debitKey : creditKey;
        }
    }
    bool changed = vatChanged;
    changed |= !row.CellEquals(kDebitAmountColumn, debitAmount);
    changed |= !row.CellEquals(kCreditAmountColumn, creditAmount);
    changed |= !row.CellEquals(kVatSideAccountColumn, vatSideAccount);
    if (!changed) return false;
    for (const auto& [column, text] : {std::pair<int, const CStringW&>{kDebitAmountColumn, debitAmount},
                                       {kCreditAmountColumn, creditAmount},
                                       {kVatSideAccountColumn, vatSideAccount}}) {
        if (text.HasText())
            row.SetCellText(column, text);
        else
            row.RemoveColumn(column);
    }
    return true;
}

CStringW ContDoppia::FormattedRowAmount(const CStringW& typed) const {
    const OrvCartella* document = GetDocument();
    const int decimals = document ? document->GetBaseData().amountFormat.decimals : 0;
    return IsFormattedAmount(typed, decimals) ? typed : FormatAmount(Decimal(typed));
}

bool ContDoppia::SuggestVatCode(RowRecord& row, int rowIndex, bool force) {
    TipoMovDoppia mov;
    AnalyseTransactionRow(rowIndex, row, mov);
    if (!force && row.CellText(CalcoloIva::kVatCodeColumn).HasText()) return false;
    CStringW debitCode, creditCode;
    if (mov.debit.row >= 0) GetAccountCellText(kAccountsId, mov.debit.row, kAccountVatCodeColumn, debitCode);
    if (mov.credit.row >= 0)
        GetAccountCellText(kAccountsId, mov.credit.row, kAccountVatCodeColumn, creditCode);
    // Two accounts with a code each: the user chooses.
    if (debitCode.HasText() && creditCode.HasText()) return false;
    const CStringW& code = debitCode.HasText() ? debitCode : creditCode;
    if (!code.HasText() || code == mov.vatCode) return false;
    row.SetCellText(CalcoloIva::kVatCodeColumn, code);
    return true;
}

bool ContDoppia::AnalyseAndCompleteCurrency(RowRecord& row, int rowIndex) {
    TipoMovDoppia mov;
    AnalyseTransactionRow(rowIndex, row, mov);
    CompleteTransactionCurrency(row, mov);
    return true;
}

void ContDoppia::TransactionRowHook(bool after, int row, int column) {
    if (!transactions || !IsHandledTransactionColumn(column)) return;
    RowRecord* stored = transactions->GetRows().RowAt(row);
    // Generated rows are neither completed nor posted.
    if (!stored || stored->GetReservedA() == kGeneratedRowKind) return;

    HookRecord<TipoMovDoppia>::Lease lease(hookRecord_);
    TipoMovDoppia& mov = *lease;
    if (!after) {
        // Taking out uses the row as it was posted.
        AnalyseTransactionRow(row, *stored, mov);
    } else {
        RowRecord copy(*stored);
        const bool locked = copy.GetProtection() == RowRecord::kLocked;
        // The cells each step may have changed, for the views.
        std::vector<int> changed;
        auto mark = [&changed](std::initializer_list<int> columns) {
            // One allocation for whatever a row marks; most rows mark nothing.
            if (changed.capacity() == 0) changed.reserve(16);
            for (int id : columns)
                changed.push_back(id);
        };
        // A locked row is posted as it stands: its cells are never rewritten.
        if (!locked) {
            if (ClearLockColumnsOfUnlockedRow(copy))
                mark({kLockColumns[0], kLockColumns[1], kLockColumns[2], kLockColumns[3]});
            if (properties.hasVat && (column == kDebitAccountColumn || column == kCreditAccountColumn) &&
                SuggestVatCode(copy, row, true))
                mark({CalcoloIva::kVatCodeColumn});
            if (properties.multiCurrency && CompletesCurrencyColumns(copy, column) &&
                AnalyseAndCompleteCurrency(copy, row))
                mark({kAmountColumn, kMultiplierColumn, kRateColumn, kCurrencyColumn});
            if (StoreVatAndSideAmounts(copy, row))
                mark({kVatCells[0], kVatCells[1], kVatCells[2], kVatCells[3], kVatCells[4], kVatCells[5],
                      kVatCells[6], kVatCells[7], kDebitAmountColumn, kCreditAmountColumn});
        }
        AnalyseTransactionRow(row, copy, mov);
        // A row in state 0 has no finding to report.
        if (mov.rowState != RowRecord::kStateNormal) ReportTransactionMessages(transactions, mov);
        const bool stateChanged = copy.GetState() != mov.rowState;
        if (stateChanged) copy.SetState(mov.rowState);
        bool rowChanged = stateChanged || !changed.empty();
        if (!locked && WriteTransactionSideAmounts(copy, mov)) rowChanged = true;
        // The accounts' descriptions go into the row being worked on, which is
        // stored once; their cells are told to the views one by one.
        std::vector<int> described;
        if (!locked) {
            auto describe = [&](int accountRow, int tableId, int descriptionColumn) {
                if (CopyAccountDescription(accountRow, tableId, copy, descriptionColumn))
                    described.push_back(descriptionColumn);
            };
            describe(mov.debit.row, kAccountsId, kDebitDescriptionColumn);
            describe(mov.credit.row, kAccountsId, kCreditDescriptionColumn);
            if (properties.hasVat)
                describe(mov.vatAccountRow, mov.vatAccountTable, kVatAccountDescriptionColumn);
            CopyCostCentreDescriptions(mov, copy, described);
        }
        if (rowChanged || !described.empty()) transactions->ReplaceRowAt(row, copy);
        for (int descriptionColumn : described)
            transactions->NotifyViews(kNotifyCell, row, descriptionColumn);
        NotifyTransactionRowChanged(row, stateChanged, changed);
    }

    if (mov.notPosted) return;
    properties.mustRecalculateTotals = true;
    PostTransaction(mov, after, PostingRequest::kTotals);
    if (after && replayPeriod_) PostPeriodTransaction(mov, *replayPeriod_);
}

TurnMarks ContDoppia::TypedTurnMarks(const RowRecord& turned) {
    // Typing goes on with a turn while its accounts stand where it put them.
    return TurnMarksOf(turned, {kDebitAccountColumn, kCreditAccountColumn});
}

void ContDoppia::TurnRowRound(RowRecord& row) {
    ExchangeCells(row, kDebitAccountColumn, kCreditAccountColumn);
    ExchangeCells(row, kDebitDescriptionColumn, kCreditDescriptionColumn);
    // The sign of a VAT code puts its VAT on the other side, and that of a
    // cost centre reverses its amount: the turned row reverses them too.
    for (int column : kSignedCodeColumns)
        ToggleCodeSign(row, column);
}

ContDoppia::CellInRow ContDoppia::PrepareCellTextInRow(int tableId, const RowChange& change, int column,
                                                       CStringW& text) {
    if (tableId != kTransactionsId || !transactions) return CellInRow::kAlone;
    const RowRecord* stored = transactions->GetRows().RowAt(change.row);
    // A locked row's cells are never rewritten: the minus is left to the cell's own check.
    if (!stored || stored->GetProtection() == RowRecord::kLocked) return CellInRow::kAlone;
    if (IsAmountColumn(column) && IsNegativeAmountText(text)) {
        // Checked without its sign and held: what the row becomes is decided
        // once the change has written the row's other cells.
        text.RemoveSign();
        return CellInRow::kHeld;
    }
    // Typed into the row a typed minus turned: an amount or a code belongs to
    // that turn, so the row is never checked half turned.
    if (change.continuesTurn && text.HasText() && (IsAmountColumn(column) || IsSignedCodeColumn(column)))
        return CellInRow::kHeld;
    return CellInRow::kAlone;
}

ContDoppia::RowDecision ContDoppia::FinishRowChange(int tableId, const RowChange& change,
                                                    RowRecord& withRow) {
    if (tableId != kTransactionsId || !transactions || withRow.GetProtection() == RowRecord::kLocked)
        return RowDecision();
    std::vector<RowMessage> messages;
    const RowDecision decision = DecideRowChange(change, withRow, messages);
    TellRowMessages(change.row, messages, true);
    return decision;
}

ContDoppia::RowDecision ContDoppia::DecideRowChange(const RowChange& change, RowRecord& withRow,
                                                    std::vector<RowMessage>& messages) {
    if (change.continuesTurn) return ContinueTypedTurn(change, withRow, messages);
    RowDecision decision;
    // Held for a typed turn that the change itself ended: a code is taken as
    // in any row, turned below with the row when a minus turns it.
    for (const RowChange::Cell& cell : change.cells)
        if (cell.held && !IsAmountColumn(cell.column)) {
            withRow.SetCellText(cell.column, cell.checked);
            decision.store = true;
            decision.column = cell.column;
        }
    WrittenAmounts amounts;
    for (const RowChange::Cell& cell : change.cells) {
        if (!IsAmountColumn(cell.column)) continue;
        amounts.Add(cell.column, cell.written);
        // Stored as the last amount written: one written in basic currency
        // is kept, one in currency alone gives the basic amount.
        decision.column = cell.column;
    }
    // Typing a row cell by cell decides as one change writing them together:
    // an amount typed positive before counts against a minus typed now.
    for (const RowChange::Cell& cell : change.typedBefore)
        if (IsAmountColumn(cell.column) && !WroteColumn(change, cell.column))
            amounts.Add(cell.column, cell.written);
    const AmountTurn turn = DecideAmountTurn(amounts, withRow);
    if (turn == AmountTurn::kNone) {
        // No minus among them: an amount held for that turn is taken as written.
        for (const RowChange::Cell& cell : change.cells)
            if (cell.held) {
                withRow.SetCellText(cell.column, cell.checked);
                decision.store = true;
            }
        return decision;
    }
    messages.push_back(
        {amounts.negativeText, AmountTurnText(turn), amounts.negativeColumn, turn == AmountTurn::kTurn});
    if (turn == AmountTurn::kTurn) {
        for (const RowChange::Cell& cell : change.cells)
            if (cell.held) withRow.SetCellText(cell.column, cell.checked);
        TurnRowRound(withRow);
        decision.store = decision.turned = true;
        decision.turn = TypedTurnMarks(withRow);
        return decision;
    }
    return RefuseAmounts(change, withRow);
}

void ContDoppia::TellRowMessages(int row, const std::vector<RowMessage>& messages, bool withTurn) {
    for (const RowMessage& message : messages)
        if (withTurn || !message.ofTheTurn)
            ReportAtRow(transactions, message.subject, message.textId, row, message.column);
}

void ContDoppia::PrepareImportedRow(int tableId, RowRecord& row, int tableRow) {
    if (tableId != kTransactionsId || !transactions) return;
    WrittenAmounts amounts;
    for (int column : {kAmountColumn, kAmountCurrencyColumn}) {
        const CStringW written = row.CellText(column);
        // As when typed, a negative amount is checked without its sign before
        // it decides the row: one the cell refuses (too large) turns nothing.
        if (IsNegativeAmountText(written)) {
            CStringW checked = written;
            checked.RemoveSign();
            if (!transactions->ValidateCellText(tableRow, column, checked, &written)) {
                row.RemoveColumn(column);
                continue;
            }
        }
        amounts.Add(column, written);
    }
    const AmountTurn turn = DecideAmountTurn(amounts, row);
    if (turn == AmountTurn::kNone) return;
    ReportAtRow(transactions, amounts.negativeText, AmountTurnText(turn), tableRow, amounts.negativeColumn);
    for (int column : {kAmountColumn, kAmountCurrencyColumn}) {
        CStringW text = row.CellText(column);
        if (turn == AmountTurn::kMixedSigns ||
            (turn == AmountTurn::kNoAccount && IsNegativeAmountText(text))) {
            // Stored as read it would book the opposite of what was written;
            // the rest of the row is kept for the user to complete.
            row.RemoveColumn(column);
        } else if (turn == AmountTurn::kTurn && IsNegativeAmountText(text)) {
            text.RemoveSign();
            row.SetCellText(column, text);
        }
    }
    if (turn == AmountTurn::kTurn) TurnRowRound(row);
}

bool ContDoppia::AnalyseKindTransactionRow(int rowIndex, RowRecord& row, TipoMovBase& out) {
    auto* own = dynamic_cast<TipoMovDoppia*>(&out);
    return own && AnalyseTransactionRow(rowIndex, row, *own);
}
