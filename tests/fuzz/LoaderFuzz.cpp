// Fuzz entry for the document loader: the bytes are a document file. Each
// input is opened twice: as it is (the header check, the import of version
// 2.02 files and the record stream of whatever version the header names,
// with the accounting, report and address-book kinds registered so that the
// conversions run), and with the header made valid for the test kind, so
// that the record tree reader, the table readers and the finishing step see
// the rest of the bytes.
//
// Built with libFuzzer by the "fuzz" preset; the plain driver
// (LoaderFuzzDriver.cpp) feeds the corpus to the same function in CI.

#include "LoaderFuzz.h"

#include "../document/TestKind.h"

#include "accounting/AccountingKinds.h"
#include "reports/RegisterAddressBookKinds.h"
#include "services/MsgMgr.h"
#include "core/CoreGlobals.h"
#include "core/Utf8.h"
#include "document/DocumentFileHeader.h"
#include "document/DocumentLoader.h"
#include "document/FileKinds.h"
#include "document/TipoFileKovrel.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

// Fontconfig keeps its parsed configuration where the leak checker cannot see
// it until FcFini, which nothing here calls.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

namespace {

void RemoveFiles();

struct FuzzEnvironment {
    FuzzEnvironment() {
        InitCoreGlobals();
        // The kinds whose old files convert: accounting, reports, address books.
        RegisterAccountingKinds();
        RegisterAddressBookKinds();
        SetMsgMgr(&messages);
        char pattern[] = "/tmp/orv-fuzz-XXXXXX";
        if (mkdtemp(pattern)) folder = pattern;
        path = folder + "/input.qv2";
        std::atexit(RemoveFiles);
    }
    MsgMgr messages;
    TestKindRegistration registration;
    std::string folder;
    std::string path;
};

// Made on the first input and kept to the end of the process: libFuzzer
// calls the entry from its own main.
FuzzEnvironment& Environment() {
    static FuzzEnvironment* environment = new FuzzEnvironment();
    return *environment;
}

void RemoveFiles() {
    const FuzzEnvironment& env = Environment();
    if (env.folder.empty()) return;
    std::remove(env.path.c_str());
    std::remove((env.path + ".out").c_str());
    rmdir(env.folder.c_str());
}

bool WriteInput(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

// The open road without the list of open documents.
void LoadFile(const CStringW& path) {
    TipoFileKovrel file(path);
    if (!file.Open(TipoFile::kRead, false)) return;
    DocumentFileHeader header;
    if (!ReadDocumentFileHeader(file, header)) {
        file.Close();
        ImportVersion2File(path);
        return;
    }
    const NewFileDescriptor descriptor(header.group, header.kind, FileTypeTriple::kDefaultVariant);
    auto document = std::make_unique<OrvCartella>(descriptor);
    std::unique_ptr<OrvAction> logic = CreateFileKindLogic(document.get(), descriptor);
    if (!logic) return;
    document->SetAction(std::move(logic));
    DocumentLoader loader(&file, document.get());
    const bool loaded = loader.Load();
    // A conversion replaces the document it was given by one it made.
    if (loader.GetDocument() != document.get()) {
        (void)document.release();
        document.reset(loader.GetDocument());
    }
    if (loaded && document) {
        // A loaded document must also save: the writer walks what the reader built.
        TipoFileKovrel out(path + CStringW(u".out"));
        if (out.Open(TipoFile::kWriteUpdate, false)) {
            DocumentLoader writer(&out, document.get());
            writer.Save();
            out.Close();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEnvironment& env = Environment();
    if (env.folder.empty()) return 0;
    const CStringW path = Utf8ToText(env.path);

    if (!WriteInput(env.path, data, size)) return 0;
    LoadFile(path);

    if (size >= size_t(DocumentFileHeader::kHeaderSize)) {
        std::string bytes(reinterpret_cast<const char*>(data), size);
        DocumentFileHeader header;
        std::array<uint8_t, DocumentFileHeader::kHeaderSize> raw{};
        std::copy_n(bytes.begin(), raw.size(), raw.begin());
        header.FromBytes(raw);
        header.group = TestKindLogic::kGroup;
        header.kind = TestKindLogic::kKind;
        header.checksum = header.ComputeChecksum();
        raw = header.ToBytes();
        std::copy(raw.begin(), raw.end(), bytes.begin());
        if (WriteInput(env.path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))
            LoadFile(path);
    }
    env.messages.Clear(true);
    return 0;
}
