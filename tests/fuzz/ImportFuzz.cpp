// Fuzz entry for the text import: the bytes are an import file. They are
// split into lines and fields as the import does, and imported through the
// command's road (header line, rows built, converted, appended) into a
// document of the test kind.

#include "FuzzSupport.h"
#include "LoaderFuzz.h"

#include "../document/TestKind.h"

#include "core/ContCampo.h"
#include "core/ListaContCampo.h"
#include "core/Utf8.h"
#include "document/ODTabDati.h"
#include "document/TextImport.h"

#include <cstdio>
#include <string>

namespace {

TestKindRegistration& Registration() {
    static TestKindRegistration* registration = new TestKindRegistration();
    return *registration;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MsgMgr& messages = fuzz::Setup();
    Registration();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const CStringW text = Utf8ToText(bytes);

    ListaContCampo lines;
    lines.ParseLines(text, u'\t', true);
    ContCampo fields;
    fields.SplitText(text, u',', true);
    fuzz::Check(fields.MaxKey() <= ContCampo::kMaxKey, "fields stop at the last key");

    const std::string path = fuzz::WriteInputFile(bytes, "rows.txt");
    if (path.empty()) return 0;
    std::unique_ptr<OrvCartella> document = MakeTestKindDocument();
    if (!document) return 0;
    document->SetFileName(Utf8ToText(fuzz::ScratchFolder() + "/books.qv2"));
    ODTabDati* table = document->GetTable(TestKindLogic::kTableId);
    const TextImportResult result = ImportTextFileRows(*table, Utf8ToText(path), 0, CStringW(u"A"), true);
    fuzz::Check(result.rowsInserted == table->GetRowCount(), "every inserted row is in the table");
    std::remove(path.c_str());
    messages.Clear(true);
    return 0;
}
