#include "import/TransactionsImporter.h"

#include "core/ContCampo.h"
#include "core/FileUtils.h"
#include "core/ListNode.h"
#include "core/ListaContCampo.h"
#include "import/ImportDates.h"
#include "import/Mt940Reader.h"

// The statement is read as the bank wrote it: a byte-order mark decides,
// else the ANSI code page, whatever the import dialog said.
bool TransactionsImporter::ReadMt940() {
    CStringW text;
    if (!sourcePath_.HasText() || !FileExists(sourcePath_) || !ReadTextFile(sourcePath_, text, false)) {
        ReportSource(kFileNotFoundText);
        return false;
    }
    ListaContCampo fields;
    if (Mt940Reader::Read(text, fields) == 0) {
        ReportSource(kInvalidFormatText);
        return false;
    }
    return MapIncomeExpenseTable(fields);
}

bool TransactionsImporter::ImportMt940(bool askOptions) {
    return ReadMt940() && CompleteIncomeExpenseRows(askOptions);
}

bool TransactionsImporter::ReadReceiptPaymentText() {
    ListaContCampo fields;
    if (!ReadImportText(fields)) return false;
    ContCampo header;
    fields.GetAt(0, header);
    int dateField = header.FindKeyByValue(CStringW(u"Date"));
    // Without a field named Date the text has no header line.
    if (dateField <= 0) {
        ListaContCampo withHeader;
        withHeader.Add(Mt940Reader::MakeIncomeExpenseHeader());
        for (const ListNode* node = fields.GetFirstNode(); node; node = node->GetNext())
            if (const auto* line = static_cast<const ContCampo*>(node->GetStorage())) withHeader.Add(*line);
        fields.Assign(withHeader);
        dateField = Mt940Reader::kDate;
    }
    const CStringW pattern = DetectImportDatePattern(fields, dateField);
    if (pattern.HasText()) ConvertImportDates(fields, dateField, pattern, false);
    return MapIncomeExpenseTable(fields);
}

bool TransactionsImporter::ImportReceiptPaymentText(bool askOptions) {
    return ReadReceiptPaymentText() && CompleteIncomeExpenseRows(askOptions);
}
