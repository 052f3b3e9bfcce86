#include "import/AccountingImportRunner.h"

#include "accounting/ContBase.h"
#include "accounting/ImportFileChoice.h"
#include "import/AccountsImporter.h"
#include "import/ExchangeRatesImporter.h"
#include "import/TransactionsImporter.h"

bool AccountingImportRunner::Run(ContBase& owner, const ImportFileChoice& choice, const CStringW& path) {
    const int format = choice.formatCode;
    const int kind = choice.kind;
    // The text formats may come from the clipboard; a statement is always a file.
    if (format == ImportFileChoice::kFormatMt940) {
        TransactionsImporter importer(owner, path, false);
        return importer.ImportMt940();
    }
    if (format == ImportFileChoice::kFormatReceiptPayment) {
        TransactionsImporter importer(owner, path, choice.fromClipboard);
        importer.SetReadAsUtf8(choice.utf8);
        return importer.ImportReceiptPaymentText();
    }
    if (format != ImportFileChoice::kFormatTextWithHeaders) return false;
    switch (kind) {
    case ImportFileChoice::kKindTransactions: {
        TransactionsImporter importer(owner, path, choice.fromClipboard);
        importer.SetReadAsUtf8(choice.utf8);
        return importer.ImportTextWithHeaders(true);
    }
    case ImportFileChoice::kKindAccounts:
    case ImportFileChoice::kKindCategories: {
        const bool categories = kind == ImportFileChoice::kKindCategories;
        ODTabDati* target = categories ? owner.GetCategories() : owner.GetAccounts();
        if (!target) return false;
        AccountsImporter importer(owner, path, choice.fromClipboard);
        importer.SetReadAsUtf8(choice.utf8);
        importer.SetCategories(categories);
        return importer.ImportFromText(*target);
    }
    case ImportFileChoice::kKindExchangeRates: {
        ExchangeRatesImporter importer(owner, path, choice.fromClipboard);
        importer.SetReadAsUtf8(choice.utf8);
        return importer.ImportFromText();
    }
    default:
        return false;
    }
}
