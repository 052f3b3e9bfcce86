// Fuzz entry for the bank statement reader and the header mapping of the
// accounting imports: the bytes are a statement read as the import reads it
// (the ANSI code page unless a byte-order mark says otherwise), then the
// reader's table is mapped onto a table as an import text's header would be.

#include "FuzzSupport.h"
#include "LoaderFuzz.h"

#include "../document/TestKind.h"

#include "core/ContCampo.h"
#include "core/FileUtils.h"
#include "core/ListaContCampo.h"
#include "document/ODTabDati.h"
#include "document/RigaList.h"
#include "document/TextImport.h"
#include "import/Mt940Reader.h"

#include <string_view>
#include <vector>

namespace {

TestKindRegistration& Registration() {
    static TestKindRegistration* registration = new TestKindRegistration();
    return *registration;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MsgMgr& messages = fuzz::Setup();
    Registration();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CStringW text;
    DecodeTextBytes(bytes, text, false);

    ListaContCampo fields;
    std::vector<Mt940Reader::LeftOut> leftOut;
    const int lines = Mt940Reader::Read(text, fields, &leftOut);
    fuzz::Check(fields.GetCount() + int(leftOut.size()) == lines + 1,
                "one row per statement line after the header, unless the line is left out");
    for (const Mt940Reader::LeftOut& line : leftOut)
        fuzz::Check(line.line > 0 && line.text.StartsWith(CStringW(u":61:")),
                    "a left-out line is a statement line");
    for (int i = 1; i < fields.GetCount(); ++i) {
        ContCampo row;
        fields.GetAt(i, row);
        CStringW date;
        row.GetText(Mt940Reader::kDate, date);
        fuzz::Check(!date.HasText() || date.GetLength() == 8, "a date is empty or yyyymmdd");
    }

    // The same bytes as an import text whose first line names the columns.
    std::unique_ptr<OrvCartella> document = MakeTestKindDocument();
    if (!document) return 0;
    ODTabDati* table = document->GetTable(TestKindLogic::kTableId);
    ListaContCampo lines2;
    const char16_t separator = DetectFieldSeparator(text);
    lines2.ParseLines(text, separator ? separator : u'\t', true);
    const int count = lines2.GetCount();
    ContCampo mapping;
    MapHeaderToColumns(*table, lines2, mapping);
    RigaList rows;
    BuildImportedRows(lines2, mapping, rows);
    fuzz::Check(rows.GetCount() <= (count > 0 ? count - 1 : 0), "no more rows than lines under the header");
    NormalizeImportedRows(*table, kImportModeText, rows);
    messages.Clear(true);
    return 0;
}
