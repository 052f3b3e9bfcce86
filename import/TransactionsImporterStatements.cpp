#include "import/TransactionsImporter.h"

#include "core/ContCampo.h"
#include "core/FileUtils.h"
#include "core/LangString.h"
#include "core/ListNode.h"
#include "core/ListaContCampo.h"
#include "import/ImportDates.h"
#include "import/Mt940Reader.h"
#include "services/MsgMgr.h"

#include <vector>

namespace {

CStringW Number(int value) {
    CStringW text;
    text.SetInt(value, true);
    return text;
}

// Each statement line left out, by its line and as written, then how many of
// how many were left out, with the file as subject.
void ReportLeftOut(const std::vector<Mt940Reader::LeftOut>& leftOut, int statementLines,
                   const CStringW& path) {
    MsgMgr* messages = GetMsgMgr();
    if (!messages || leftOut.empty()) return;
    for (const Mt940Reader::LeftOut& line : leftOut) {
        const int id = line.fault == Mt940Reader::Fault::kImpossibleDate
                           ? TransactionsImporter::kLineDateText
                           : TransactionsImporter::kLineAmountText;
        CStringW message = LoadLangString(id);
        message.ReplaceFirst(CStringW(u"@1"), Number(line.line));
        messages->AddMessage(MessageRecord(nullptr, MessageRecord::kRowNone, MessageRecord::kColumnNone,
                                           line.text, message, id));
    }
    CStringW summary = LoadLangString(TransactionsImporter::kLinesLeftOutText);
    summary.ReplaceFirst(CStringW(u"@1"), Number(int(leftOut.size())));
    summary.ReplaceFirst(CStringW(u"@2"), Number(statementLines));
    messages->SetWarningDialogOn(true);
    messages->AddMessage(MessageRecord(nullptr, MessageRecord::kRowNone, MessageRecord::kColumnNone, path,
                                       summary, TransactionsImporter::kLinesLeftOutText));
}

} // namespace

// The statement is read as the bank wrote it: a byte-order mark or text that
// is well-formed UTF-8 decides, else the ANSI code page, whatever the import
// dialog said.
bool TransactionsImporter::ReadMt940() {
    CStringW text;
    if (!sourcePath_.HasText() || !FileExists(sourcePath_) || !ReadTextFile(sourcePath_, text, false)) {
        ReportSource(kFileNotFoundText);
        return false;
    }
    ListaContCampo fields;
    std::vector<Mt940Reader::LeftOut> leftOut;
    std::vector<int> rowLines;
    const int statementLines = Mt940Reader::Read(text, fields, &leftOut, &rowLines);
    if (statementLines == 0) {
        ReportSource(kInvalidFormatText);
        return false;
    }
    // A line that cannot be imported is named, never dropped without a word.
    ReportLeftOut(leftOut, statementLines, sourcePath_);
    if (size_t(statementLines) == leftOut.size()) return false;
    // Each row's messages name its statement line; the header is made.
    fieldLines_.assign(1, 0);
    fieldLines_.insert(fieldLines_.end(), rowLines.begin(), rowLines.end());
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
        fieldLines_.insert(fieldLines_.begin(), 0);
        dateField = Mt940Reader::kDate;
    }
    const CStringW pattern = DetectImportDatePattern(fields, dateField);
    if (pattern.HasText()) ConvertImportDates(fields, dateField, pattern, false);
    return MapIncomeExpenseTable(fields);
}

bool TransactionsImporter::ImportReceiptPaymentText(bool askOptions) {
    return ReadReceiptPaymentText() && CompleteIncomeExpenseRows(askOptions);
}
