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
#include <unistd.h>

namespace {

struct ImportEnvironment {
    ImportEnvironment() {
        char pattern[] = "/tmp/orv-fuzz-import-XXXXXX";
        if (mkdtemp(pattern)) folder = pattern;
        path = folder + "/rows.txt";
    }
    TestKindRegistration registration;
    std::string folder;
    std::string path;
};

ImportEnvironment& Environment() {
    static ImportEnvironment* environment = new ImportEnvironment();
    return *environment;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MsgMgr& messages = fuzz::Setup();
    ImportEnvironment& env = Environment();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const CStringW text = Utf8ToText(bytes);

    ListaContCampo lines;
    lines.ParseLines(text, u'\t', true);
    ContCampo fields;
    fields.SplitText(text, u',', true);
    fuzz::Check(fields.MaxKey() <= ContCampo::kMaxKey, "fields stop at the last key");

    if (env.folder.empty()) return 0;
    if (FILE* f = std::fopen(env.path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::unique_ptr<OrvCartella> document = MakeTestKindDocument();
    if (!document) return 0;
    document->SetFileName(Utf8ToText(env.folder + "/books.qv2"));
    ODTabDati* table = document->GetTable(TestKindLogic::kTableId);
    const TextImportResult result = ImportTextFileRows(*table, Utf8ToText(env.path), 0, CStringW(u"A"), true);
    fuzz::Check(result.rowsInserted == table->GetRowCount(), "every inserted row is in the table");
    std::remove(env.path.c_str());
    messages.Clear(true);
    return 0;
}
