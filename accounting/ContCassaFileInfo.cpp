// The cash-book part of the file information and what a cash book or simple
// accounting does after the document merged another file's rows.

#include "accounting/ContCassa.h"

#include "core/CStringW.h"
#include "core/ContCampo.h"
#include "document/FileInfoBuilder.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"

namespace {

// Items ("name;description").
enum ItemText {
    kCurrency2 = 5532,
    kCurrencyDecimals = 5533,
    kCurrency2Decimals = 5534,
    kFixedExchange = 5535,
    kCurrency2Multiplier = 5536,
    kCurrency2ExchangeRate = 5537,
    kRateFromBasicCurrency = 5540,
    kTransactionsDifference = 5548,
};

// The Transactions columns of the digests: date, description, income,
// expenses, category, VAT code.
constexpr int kTransactionHashColumns[] = {1010, 1012, 1351, 1352, 1350, 1111};

// The second-currency cells of Accounts and Categories.
constexpr int kSecondCurrencyColumns[] = {1055, 1056, 1057, 1058};

// The cash-account cells the merged file hands over.
constexpr int kCashAccountColumns[] = {1011, 1012, 1024};

// Turns a count of decimals into the text form that AddTextItem takes, so the decimals are listed
// as plain text items rather than as typed amounts.
CStringW DecimalsText(int decimals) {
    CStringW text;
    text.SetInt(decimals, false);
    return text;
}

} // namespace

// The cash-account cells are taken over only when both files are cash books and each has a
// cash-account row; a null file or another kind skips that part. Everything after it runs on every
// merge: VAT data goes when the file has no VAT, second-currency cells go when it is not
// multi-currency, and then headers and totals are rebuilt. The result is always true.
bool ContCassa::MergeFrom(OrvCartella* other) {
    ContCassa* theirs = other ? dynamic_cast<ContCassa*>(other->GetAction()) : nullptr;
    const int ownRow = FindCashAccountRow();
    if (theirs && IsCashBook() && theirs->IsCashBook() && ownRow >= 0 && theirs->FindCashAccountRow() >= 0) {
        // ownRow was checked to be zero or more above, so the row exists in Accounts.
        RowRecord* row = accounts->GetRows().RowAt(ownRow);
        // Each of the three cash-account columns takes the merged file's value through
        // SetOrRemoveCell.
        for (int column : kCashAccountColumns)
            SetOrRemoveCell(*row, column, theirs->GetCashAccountCell(column));
        // The row was changed in place, so the key index is marked for rebuilding and the table as
        // modified.
        accounts->MarkKeyIndexDirty();
        accounts->SetModified(true);
    }
    if (!properties.hasVat) ClearVatData();
    // Merged rows can bring second-currency cells; a file without multi-currency strips them from
    // every row of Accounts and Categories, skipping a missing table.
    if (!properties.multiCurrency) {
        for (ODTabDati* table : {accounts, categories}) {
            if (!table) continue;
            RigaList& rows = table->GetRows();
            for (int i = 0; i < rows.GetCount(); ++i)
                for (int column : kSecondCurrencyColumns)
                    rows.RowAt(i)->RemoveColumn(column);
        }
    }
    ApplyCurrencyNamesToHeaders(nullptr);
    // RecheckAll replays every table and posts the transactions again, so balances and totals
    // include the merged rows.
    RecheckAll();
    return true;
}

// The base items come first. Currency items appear only with multi-currency, and the multiplier
// and rate only when secondCurrency is also set. The difference item is always listed, followed by
// Accounts, Categories, a Transactions digest over the six hashed columns when that table exists,
// and the VAT codes when hasVat is set.
void ContCassa::AddFileInfo(FileInfoBuilder& info) {
    ContBase::AddFileInfo(info);
    const AccountingProperties& p = properties;
    if (p.multiCurrency) {
        // The fixed-exchange yes/no shows the secondCurrency flag.
        info.AddYesNoItem(kFixedExchange, p.secondCurrency);
        info.AddTextItem(kCurrency2, p.currency2);
        info.AddTextItem(kCurrencyDecimals, DecimalsText(p.currencyFormat.decimals));
        info.AddTextItem(kCurrency2Decimals, DecimalsText(p.currency2Format.decimals));
        if (p.secondCurrency) {
            info.AddTextItem(kCurrency2Multiplier, p.currency2Multiplier);
            info.AddTextItem(kCurrency2ExchangeRate, p.currency2Rate);
        }
        info.AddYesNoItem(kRateFromBasicCurrency, p.rateValidFromBaseCurrency);
    }
    info.AddTypedItem(kTransactionsDifference, p.transactionsDifference, FileInfoBuilder::kValueAmount);
    AddAccountFileInfo(info, accounts);
    AddAccountFileInfo(info, categories);
    if (transactions) AddTransactionFileInfo(info, NumberedColumns(kTransactionHashColumns));
    if (p.hasVat) AddVatCodesFileInfo(info);
}
