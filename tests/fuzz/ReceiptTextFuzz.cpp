// Fuzz entry for the receipt/payment text import: the bytes are the text a
// bank or a user wrote. Its separator is guessed, its header (or the one put
// before a text without one) mapped, its dates read, the lines beyond the
// header left out, and the rows completed and inserted into a double-entry
// file, as Import to accounting does without its options dialog.

#include "FuzzSupport.h"

#include "../document/TestKind.h"

#include "accounting/AccountingKinds.h"
#include "accounting/ContBase.h"
#include "core/ListaContCampo.h"
#include "core/LocaleInfo.h"
#include "core/Utf8.h"
#include "document/NewFileDescriptor.h"
#include "document/ODTabDati.h"
#include "document/OrvCartella.h"
#include "document/RowRecord.h"
#include "document/TextImport.h"
#include "import/TransactionsImporter.h"

#include <cstdio>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MsgMgr& messages = fuzz::Setup();
    // The kinds register once, for the run.
    [[maybe_unused]] static const bool registered = (RegisterAccountingKinds(), true);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const CStringW text = Utf8ToText(bytes);

    const char16_t separator = DetectFieldSeparator(text);
    const LocaleInfo* locale = GetLocaleInfoCache();
    fuzz::Check(separator == 0 || separator == u'\t' || separator == u';' || separator == u',' ||
                    (locale && separator == locale->ListChar()),
                "the separator is one of the candidates");
    fuzz::Check(separator == 0 || text.Units().find(separator) != std::u16string_view::npos,
                "the separator occurs in the text");
    ListaContCampo records;
    records.ParseLines(text, separator ? separator : u'\t', true);

    const std::string path = fuzz::WriteInputFile(bytes, "receipts.txt");
    if (path.empty()) return 0;
    // A double-entry file, made as the test kind's documents are.
    std::unique_ptr<OrvCartella> document = MakeTestKindDocument(NewFileDescriptor(100, 100, 100));
    auto* logic = document ? dynamic_cast<ContBase*>(document->GetAction()) : nullptr;
    if (!logic || !logic->GetTransactions()) return 0;
    TransactionsImporter importer(*logic, Utf8ToText(path), false);
    if (importer.ReadReceiptPaymentText()) {
        RigaList& rows = importer.GetImportRows();
        // A header put before a text without one makes every record a data line.
        fuzz::Check(rows.GetCount() <= records.GetCount(), "no more rows than lines");
        for (int i = 0; i < rows.GetCount(); ++i) {
            const CStringW date = rows.RowAt(i)->CellText(1010);
            fuzz::Check(date.GetLength() == 8, "every row read has its date");
        }
        const int before = logic->GetTransactions()->GetRowCount();
        const int read = rows.GetCount();
        importer.CompleteIncomeExpenseRows(false);
        fuzz::Check(logic->GetTransactions()->GetRowCount() - before <= read,
                    "no more rows inserted than read");
    }
    std::remove(path.c_str());
    messages.Clear(true);
    return 0;
}
